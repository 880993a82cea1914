#pragma once
// The reversible, randomised text encoding used for the fiscal year's state text and for
// passwords stored by older installations (new passwords are hashed, see PasswordHash.h).
//
// Each character, by its Windows-1256 code c, becomes one decimal digit n followed by n characters
// (three or four, codes 33..125): with a random k in 10..28, P = (355 - c) * k has four digits, and
// N = the first two digits of P, the two digits of k, the last two digits of P, written in base 93.
// unscramble() reads the same form back, so texts scrambled elsewhere remain readable.
#include <QString>
#include <functional>
#include <optional>

namespace modSecurity {

// The scrambled text; nullopt if a character has no Windows-1256 code.
std::optional<QString> tryScramble(const QString &text);
// As tryScramble, with an empty text for a refused one.
QString scramble(const QString &text);

// The original text; nullopt if `scrambled` is not in the scrambled form.
std::optional<QString> tryUnscramble(const QString &scrambled);
// As tryUnscramble, with an empty text for malformed input.
QString unscramble(const QString &scrambled);

// scramble() with the random factor drawn from `drawK` (once per character; it must yield 10..28,
// otherwise the text is refused). Lets a test fix the otherwise random output.
QString scrambleWithK(const QString &text, const std::function<int()> &drawK);

// The Windows-1256 code of a character, if it has one.
std::optional<uchar> toWindows1256(QChar c);
QChar fromWindows1256(uchar code);

} // namespace modSecurity
