#!/usr/bin/env bash
# Checks the Debian package: builds it from the build folder with CPack (or takes the .deb named by
# TAVO_PACKAGE), unpacks it into a temporary root, checks its files and control data, runs the
# installed program's --help (its options and forms against the manual page), validates the desktop
# entry, the AppStream file and the manual page, and runs lintian, whose errors fail the check.
# Usage: check_package.sh BUILD_DIR
set -uo pipefail
build_dir="$1"
app_id=ir.tavotransport.TavoTransport
skip=77
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for tool in dpkg-deb cpack; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing; the package is not checked."; exit $skip; }
done

work="$(mktemp -d /tmp/tavo-package-test.XXXXXX)"
trap 'rm -rf "$work"' EXIT

deb="${TAVO_PACKAGE:-}"
if [ -z "$deb" ]; then
  if ! (cd "$build_dir" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1); then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack could not build the package" >&2
    exit 1
  fi
  deb="$(ls "$work"/out/*.deb 2>/dev/null | head -n1)"
fi
[ -f "$deb" ] || { echo "FAIL: no package at '$deb'" >&2; exit 1; }
echo "Package: $deb"

root="$work/root"
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb cannot unpack $deb" >&2; exit 1; }

# Control data: the name, and dependencies both found by dpkg-shlibdeps and named for Qt's plug-ins.
[ "$(dpkg-deb -f "$deb" Package)" = tavo-transport ] || fail "the package is not named tavo-transport"
depends="$(dpkg-deb -f "$deb" Depends)"
for dep in libqt6widgets6 libqt6sql6 libsodium23 libc6 libqt6sql6-sqlite libqt6sql6-psql qt6-qpa-plugins; do
  echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$dep" || fail "Depends lacks $dep: $depends"
done

# Files, with their modes; every path stays under /usr.
expect_file() { [ -f "$root/$1" ] || fail "missing /$1"; }
expect_file usr/bin/tavo-transport
[ -x "$root/usr/bin/tavo-transport" ] || fail "/usr/bin/tavo-transport is not executable"
expect_file "usr/share/applications/$app_id.desktop"
expect_file "usr/share/metainfo/$app_id.metainfo.xml"
expect_file usr/share/man/man1/tavo-transport.1.gz
expect_file usr/share/icons/hicolor/scalable/apps/tavo-transport.svg
expect_file usr/share/doc/tavo-transport/copyright
expect_file usr/share/doc/tavo-transport/changelog.gz
# The copyright names our licence and the licence of every font compiled into the program.
copyright="$root/usr/share/doc/tavo-transport/copyright"
if [ -f "$copyright" ]; then
  head -n1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "the copyright file is not machine-readable"
  grep -q '^License: LicenseRef-proprietary$' "$copyright" || fail "the copyright file does not name our licence"
  for font in "$(dirname "$0")"/../../resources/fonts/*.ttf; do
    family="$(basename "$font" | sed 's/-[^-]*$//')"
    grep -q "^Files: resources/fonts/$family-" "$copyright" || fail "the copyright file leaves out the font $family"
  done
  grep -q '^ SIL OPEN FONT LICENSE Version 1.1' "$copyright" || fail "the copyright file lacks the OFL's text"
fi
for size in 16 22 24 32 48 64 128 256; do
  png="usr/share/icons/hicolor/${size}x${size}/apps/tavo-transport.png"
  expect_file "$png"
  if [ -f "$root/$png" ]; then
    # A PNG's width and height are the two big-endian words after its IHDR tag.
    read -r w h < <(od -An -tu1 -j16 -N8 "$root/$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$png is ${w}x${h}"
  fi
done
outside="$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/' | grep -v '^\./$' || true)"
[ -z "$outside" ] || fail "files outside /usr: $outside"

# The desktop entry starts the installed program and carries both names.
desktop="$root/usr/share/applications/$app_id.desktop"
if [ -f "$desktop" ]; then
  exec_cmd="$(sed -n 's/^Exec=//p' "$desktop")"
  [ "$exec_cmd" = tavo-transport ] || fail "the desktop entry runs '$exec_cmd'"
  [ -x "$root/usr/bin/$exec_cmd" ] || fail "the desktop entry's command is not in the package"
  grep -q '^Icon=tavo-transport$' "$desktop" || fail "the desktop entry names another icon"
  grep -q '^Name=Tavo Transport$' "$desktop" || fail "the desktop entry lacks its English name"
  grep -q '^Name\[fa\]=..*' "$desktop" || fail "the desktop entry lacks its Persian name"
  grep -q '^Categories=.*\bOffice;' "$desktop" || fail "the desktop entry is not in the Office category"
fi

# The installed program answers --help and lists its options.
help="$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/tavo-transport" --help 2>&1)" || fail "--help failed: $help"
echo "$help" | grep -q -- '--data-dir' || fail "--help lists no --data-dir: $help"

# The manual page is well formed and describes every option the program lists.
man_src="$(gzip -dc "$root/usr/share/man/man1/tavo-transport.1.gz")" || fail "the manual page is not gzip"
if command -v groff >/dev/null; then
  warnings="$(echo "$man_src" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)"
  [ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
else
  echo "groff is missing: the manual page's markup is not checked."
fi
for option in $(echo "$help" | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  escaped="${option//-/\\-}"
  echo "$man_src" | grep -qF -- "$escaped" || fail "the manual page does not describe $option"
done
# The forms of the command line: those --help lists and the manual page's synopsis are the same.
help_forms="$(echo "$help" | sed -n 's/^ *\(tavo-transport .*\)$/\1/p' | tr -s ' ' | sort)"
[ -n "$help_forms" ] || fail "--help lists no forms of the command line: $help"
if command -v groff >/dev/null; then
  man_forms="$(echo "$man_src" | groff -man -Tascii -rLL=300n -rHY=0 -P-cbou 2>/dev/null \
    | sed -n '/^SYNOPSIS/,/^[A-Z]/p' | sed -n 's/^ *\(tavo-transport.*\)$/\1/p' | sed 's/ *$//' | tr -s ' ' | sort)"
  [ "$help_forms" = "$man_forms" ] || fail "the forms in --help and in the manual page's synopsis differ:
$(diff <(echo "$help_forms") <(echo "$man_forms"))"
fi

if command -v desktop-file-validate >/dev/null; then
  out="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate: $out"
else
  echo "desktop-file-validate is missing (desktop-file-utils): the desktop entry is not validated."
fi
if command -v appstreamcli >/dev/null; then
  out="$(appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" 2>&1)" \
    || fail "appstreamcli validate: $out"
else
  echo "appstreamcli is missing (appstream): the metainfo file is not validated."
fi

# Debian's own checks of a package: any error fails.
if command -v lintian >/dev/null; then
  lint="$(lintian --tag-display-limit 0 "$deb" 2>&1)"
  echo "$lint"
  errors="$(echo "$lint" | grep '^E: ' || true)"
  [ -z "$errors" ] || fail "lintian reports errors:
$errors"
else
  echo "lintian is missing: the package is not checked against Debian's rules."
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of the package failed." >&2
  exit 1
fi
echo "The package's files, dependencies, --help, desktop entry, metainfo, manual page and lintian's checks are right."
