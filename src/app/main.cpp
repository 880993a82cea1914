// Tavo Transport: a road-freight office's waybills, accounts and reports.
#include "core/AdminTasks.h"
#include "core/BackupTasks.h"
#include "core/ClosedYearOffer.h"
#include "core/DataFolder.h"
#include "core/ServerBackup.h"
#include "core/ServerConnection.h"
#include "core/ServerOffice.h"
#include "core/ServerUpgrade.h"
#include "util/JalaliDate.h"
#include "core/Session.h"
#include "core/Startup.h"
#include "core/ui/AppController.h"
#include "accounting/ReportCommand.h"
#include "accounting/ui/ReportFile.h"
#include "widgets/AppStyle.h"
#include "widgets/FocusReturn.h"
#include "widgets/QtPrompter.h"
#include "widgets/WindowSizes.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QProcess>
#include <QSettings>
#include <QTextStream>
#include <QTranslator>
#include <cstdio>
#include <memory>
#include <termios.h>
#include <unistd.h>

namespace {

// Writes the prompt to standard error, which keeps standard output for results. Echo is turned off
// only when stdin is a terminal whose attributes could be read, so piped input is read as it is.
// The saved attributes are restored after the line, and a newline is then written because the
// user's Enter was not echoed.
QString readSecretLine(const QString &prompt)
{
    QTextStream err(stderr);
    err << prompt << Qt::flush;
    termios old {};
    const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    // One stream for every line: a stream reads ahead, so a second one would miss piped lines.
    static QTextStream in(stdin);
    const QString line = in.readLine();
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        err << '\n' << Qt::flush;
    }
    return line;
}

// Exit statuses: the task failed; the command line asked for something that cannot be (a bad name,
// date or party), so nothing was tried.
constexpr int TaskFailed = 1;
// Scripts can tell 2 (nothing was tried) from 1 (a task ran and failed) by the exit status alone.
constexpr int Refused = 2;

// On failure, writes the message, plus the detail in parentheses when there is one, to standard
// error and returns failed. On success it writes done and returns 0; an empty done still writes an
// empty line.
int report(const tavo::Status &status, const QString &done, int failed = TaskFailed)
{
    QTextStream err(stderr);
    if (!status) {
        err << status.message();
        if (!status.detail().isEmpty())
            err << " (" << status.detail() << ")";
        err << '\n';
        return failed;
    }
    err << done << '\n';
    return 0;
}

int refuse(const QString &why)
{
    // Refusals use report's output format but exit with Refused rather than TaskFailed.
    return report(tavo::Status::failure(why), {}, Refused);
}

const QString &passwordsDiffer()
{
    // Built once and shared by the three places that compare two typed passwords: --add-user,
    // --server-init and --reset-admin-password.
    static const QString text = QStringLiteral("دو رمز عبور يکسان نيستند؛ چيزي تغيير نکرد.");
    return text;
}

// Every form of the command line, as --help lists them and the manual page's synopsis shows them.
QString commandForms()
{
    // --help shows these forms, followed by the report names and cash-funds column names taken
    // from the accounting code, so the names it lists are the ones that code accepts.
    const QStringList forms = {
        QStringLiteral("[--data-dir DIR]"),
        QStringLiteral("[--data-dir DIR] --create-year YYYY"),
        QStringLiteral("[--data-dir DIR] --reset-admin-password"),
        QStringLiteral("[--data-dir DIR] --backup [FILE]"),
        QStringLiteral("[--data-dir DIR] --restore FILE [--confirm-year YYYY]"),
        QStringLiteral("[--data-dir DIR] --check"),
        QStringLiteral("[--data-dir DIR] --new-year"),
        QStringLiteral("[--data-dir DIR] --generate-office SIZE"),
        QStringLiteral("[--data-dir DIR] --report NAME [--from DATE] [--to DATE] [--party CODE] [--column COLUMN] "
                       "--out FILE"),
        QStringLiteral("--server-init URI"),
        QStringLiteral("[--data-dir DIR] --server URI"),
        QStringLiteral("--server URI --backup FILE"),
        QStringLiteral("--server URI --restore FILE [--force]"),
        QStringLiteral("--server URI --new-year [--force]"),
        QStringLiteral("--server URI --upgrade"),
        QStringLiteral("--server URI --add-user NAME [--like USER]"),
    };
    QString text = QStringLiteral("Tavo Transport: waybills, settlements, ledgers and reports of a road-freight office.\n\n"
                                  "Forms:\n");
    for (const QString &form : forms)
        text += QStringLiteral("  tavo-transport ") + form + QLatin1Char('\n');
    text += QStringLiteral("\nReports (--report NAME): ") + tavo::accounting::commandReportNames().join(QStringLiteral(", "))
            + QStringLiteral(".\nCash-funds columns (--column): ")
            + tavo::accounting::cashColumnNames().join(QStringLiteral(", ")) + QLatin1Char('.');
    return text;
}

// A report of the accounting menu written to a PDF or a spreadsheet.
int writeReport(const tavo::core::DataFolder &folder, const tavo::accounting::ReportArguments &arguments,
                const QString &out)
{
    // Both file checks come before any session is opened, so a missing or wrong --out is refused
    // without touching the data.
    if (out.isEmpty())
        return refuse(QStringLiteral("فايل گزارش را با --out بدهيد (FILE.pdf يا FILE.xlsx)."));
    if (!tavo::ui::isReportFilePath(out))
        return refuse(QStringLiteral("نام فايل گزارش بايد به .pdf يا .xlsx ختم شود: %1").arg(out));
    // Reports always read the data folder's default fiscal year; failing to open it is a task
    // failure, not a refusal.
    auto session = tavo::core::openDefaultYearSession(folder);
    if (!session)
        return report(session.status(), {});
    tavo::core::Session &s = *session.value();
    // The arguments are checked against s.fiscalYear, which is why the session is opened first; a
    // rejection exits with Refused.
    auto command = tavo::accounting::checkReportArguments(arguments, s.fiscalYear);
    if (!command)
        return refuse(command.message());
    // The result is nested. An outer failure is a database error (TaskFailed), while an empty
    // inner value means no party with that code was found, which is refused.
    auto name = tavo::accounting::commandPartyName(s.db(), command.value());
    if (!name)
        return report(name.status(), {});
    if (!name->has_value())
        return refuse(tavo::accounting::unknownPartyMessage(*command->partyKind(), command->partyId));
    auto request = tavo::accounting::commandReportRequest(s.db(), command.value(), **name, s.currencyWord);
    if (!request)
        return report(request.status(), {});
    return report(tavo::ui::writeReportFile(request.value(), s, out),
                  QStringLiteral("گزارش در فايل %1 ذخيره شد.").arg(out));
}

// A report, or one of its options (refused without it), runs without a window.
bool wantsReport(int argc, char **argv)
{
    // Runs on raw argv before any application object exists. Prefix matching also catches the
    // "--report=NAME" form, and a report-only option on its own still selects this mode, so its
    // later refusal is made with the offscreen setup too.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        for (const char *option : {"--report", "--from", "--to", "--party", "--column", "--out"}) {
            if (arg.startsWith(option))
                return true;
        }
    }
    return false;
}

// The administrator's tasks run without a display.
bool wantsWindowlessTask(int argc, char **argv)
{
    // Exact matches are used for options that take no value and prefix matches for those that take
    // one. "--server" also matches "--server-init", and "--add-user" needs --server, so it is
    // covered as well.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--create-year") || arg == "--reset-admin-password" || arg == "--help" || arg == "-h"
            || arg.startsWith("--server") || arg == "--backup" || arg.startsWith("--restore") || arg == "--new-year"
            || arg == "--check" || arg.startsWith("--generate-office") || arg == "--upgrade" || arg == "--force")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // The choice between QCoreApplication and QApplication has to be made before either is
    // constructed, since only one may exist.
    std::unique_ptr<QCoreApplication> appHolder;
    // A report is laid out with the GUI's fonts and written without any window, display or none.
    // Qt's own notes about the session it finds (no runtime folder under cron) stay out of the one
    // line a script reads.
    if (wantsReport(argc, argv)) {
        // A QT_QPA_PLATFORM the caller set is left as it was given.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false\nqt.*.warning=false"));
    }
    // Report mode takes precedence over this check. For example "--report ledger --force" still
    // gets a QApplication, and since the report branch returns first, --force is not looked at.
    if (wantsWindowlessTask(argc, argv) && !wantsReport(argc, argv))
        appHolder = std::make_unique<QCoreApplication>(argc, argv);
    else
        appHolder = std::make_unique<QApplication>(argc, argv);
    QCoreApplication &app = *appHolder;
    QCoreApplication::setApplicationName(QStringLiteral("tavo-transport"));

    QCommandLineParser parser;
    parser.setApplicationDescription(commandForms());
    parser.addHelpOption();
    // The default value makes parser.value(dataDir) DataFolder::defaultRoot() when --data-dir is
    // absent.
    QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Folder of the office's data."),
                               QStringLiteral("DIR"), tavo::core::DataFolder::defaultRoot());
    QCommandLineOption createYear(QStringLiteral("create-year"),
                                  QStringLiteral("Create the fiscal year YYYY (and the settings) and exit."),
                                  QStringLiteral("YYYY"));
    QCommandLineOption resetAdmin(QStringLiteral("reset-admin-password"),
                                  QStringLiteral("Set the administrator's password (read from standard input)."));
    QCommandLineOption serverInit(QStringLiteral("server-init"),
                                  QStringLiteral("Set up the empty PostgreSQL database at URI as the office's server "
                                                 "(the administrator's password is read from standard input)."),
                                  QStringLiteral("URI"));
    QCommandLineOption server(QStringLiteral("server"),
                              QStringLiteral("The office's server: alone, points this seat at it; with --backup, --restore "
                                             "or --new-year, the server they work on."),
                              QStringLiteral("URI"));
    QCommandLineOption addUser(QStringLiteral("add-user"),
                               QStringLiteral("With --server: add the user NAME to the office, with a server login of "
                                              "its own (the password twice on standard input); prints the role's name."),
                               QStringLiteral("NAME"));
    QCommandLineOption like(QStringLiteral("like"),
                            QStringLiteral("With --add-user: copy the permissions of the user USER (default: a clerk's)."),
                            QStringLiteral("USER"));
    QCommandLineOption newYear(QStringLiteral("new-year"),
                               QStringLiteral("Close the default fiscal year (or, with --server, the server's current year) "
                                              "into the next one, which becomes the default."));
    QCommandLineOption force(QStringLiteral("force"),
                             QStringLiteral("With --server and --new-year or --restore: go on while other seats are "
                                            "connected to the year (their later writes to it are refused)."));
    QCommandLineOption upgradeOffice(QStringLiteral("upgrade"),
                                     QStringLiteral("With --server: upgrade the office's server to this version of the "
                                                    "program (an administrator's task) and exit."));
    QCommandLineOption backUp(QStringLiteral("backup"),
                              QStringLiteral("Back up the default fiscal year to FILE (default: a new file in the "
                                             "backup folder) and exit."));
    QCommandLineOption restoreFrom(QStringLiteral("restore"),
                                   QStringLiteral("Restore the default fiscal year (or, with --server, a server year) from the backup FILE and exit."),
                                   QStringLiteral("FILE"));
    QCommandLineOption confirmYear(QStringLiteral("confirm-year"),
                                   QStringLiteral("With --restore: accept a backup of this other fiscal year."),
                                   QStringLiteral("YYYY"));
    QCommandLineOption check(QStringLiteral("check"),
                             QStringLiteral("Check every fiscal year (quick_check and the ledger check) and exit."));
    QCommandLineOption generateOffice(QStringLiteral("generate-office"),
                                      QStringLiteral("Write a sample office (demo or large) into the default fiscal year "
                                                     "(created when there is none) and exit."),
                                      QStringLiteral("SIZE"));
    QCommandLineOption reportName(QStringLiteral("report"),
                                  QStringLiteral("Write the accounting report NAME (see Reports above) to the --out file "
                                                 "and exit."),
                                  QStringLiteral("NAME"));
    QCommandLineOption from(QStringLiteral("from"),
                            QStringLiteral("With --report: the first day of the period (Jalali, 1405/01/01); default "
                                           "the year's first day."),
                            QStringLiteral("DATE"));
    QCommandLineOption to(QStringLiteral("to"),
                          QStringLiteral("With --report: the last day of the period; default the year's last day."),
                          QStringLiteral("DATE"));
    QCommandLineOption party(QStringLiteral("party"),
                             QStringLiteral("With --report ledger, driver-account or expense-heading: the code of the "
                                            "account, driver or expense heading."),
                             QStringLiteral("CODE"));
    QCommandLineOption column(QStringLiteral("column"),
                              QStringLiteral("With --report cash-funds: the column (see above; default insurance)."),
                              QStringLiteral("COLUMN"));
    QCommandLineOption out(QStringLiteral("out"),
                           QStringLiteral("With --report: the file to write, FILE.pdf as printed or FILE.xlsx as "
                                          "exported."),
                           QStringLiteral("FILE"));
    parser.addOptions({dataDir, createYear, resetAdmin, serverInit, server, addUser, like, newYear, force, upgradeOffice, backUp,
                       restoreFrom, confirmYear, check, generateOffice, reportName, from, to, party, column, out});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("With --backup: where to write the backup."),
                                 QStringLiteral("[FILE]"));
    // A command line that cannot be read is refused in the words of the other refusals.
    if (!parser.parse(QCoreApplication::arguments()))
        return refuse(QStringLiteral("خط فرمان خوانده نشد: %1 (--help گزينه ها را نشان مي دهد.)").arg(parser.errorText()));
    // process() still runs after a successful parse() so that --help is printed and the program
    // exits; the earlier parse() means a bad command line never reaches Qt's own error exit.
    parser.process(app);

    const tavo::core::DataFolder folder(parser.value(dataDir));
    // --report is handled before every other option, so when it is combined with other tasks only
    // the report runs.
    if (parser.isSet(reportName))
        return writeReport(folder,
                           {parser.value(reportName), parser.value(from), parser.value(to), parser.value(party),
                            parser.value(column)},
                           parser.value(out));
    // Reached only without --report. Any report-only option given here is refused, named by its
    // first name, e.g. "--column".
    for (const QCommandLineOption *o : {&from, &to, &party, &column, &out}) {
        if (parser.isSet(*o))
            return refuse(QStringLiteral("--%1 تنها همراه --report به کار مي رود.").arg(o->names().first()));
    }
    if (parser.isSet(like) && !parser.isSet(addUser))
        return refuse(QStringLiteral("--like تنها همراه --add-user به کار مي رود."));
    // Both password lines are read before the server is contacted; a mismatch exits with Refused
    // and nothing is added.
    if (parser.isSet(addUser)) {
        if (!parser.isSet(server))
            return refuse(QStringLiteral("--add-user تنها همراه --server URI به کار مي رود."));
        const QString first = readSecretLine(QStringLiteral("رمز عبور کاربر جديد: "));
        const QString second = readSecretLine(QStringLiteral("تکرار رمز عبور: "));
        if (first != second)
            return refuse(passwordsDiffer());
        const auto added = tavo::core::addServerUser(parser.value(server), parser.value(addUser), first, parser.value(like));
        // added.refused decides which of the two exit statuses a failure gets.
        if (!added.status)
            return report(added.status, {}, added.refused ? Refused : TaskFailed);
        // The confirmation goes to standard error and only the role name goes to standard output,
        // so a script can capture the role alone.
        report(added.status, QStringLiteral("کاربر «%1» با نقش سرور زير اضافه شد:").arg(parser.value(addUser).trimmed()));
        QTextStream(stdout) << added.role << '\n';
        return 0;
    }
    // The task options are tested in this fixed order, and each branch returns. When several are
    // given, only the first that matches here runs.
    if (parser.isSet(createYear))
        return report(tavo::core::createYearNonInteractive(folder, parser.value(createYear), QDate::currentDate()),
                      QStringLiteral("سال مالي %1 در %2 ايجاد شد.").arg(parser.value(createYear), folder.root()));
    if (parser.isSet(serverInit)) {
        // The address is looked at before any password is asked for.
        if (const QString why = tavo::core::serverconnection::addressRefusal(parser.value(serverInit)); !why.isEmpty())
            return report(tavo::Status::failure(why), {});
        const QString first = readSecretLine(QStringLiteral("رمز عبور مدير سيستم براي دفتر جديد: "));
        const QString second = readSecretLine(QStringLiteral("تکرار رمز عبور: "));
        if (first != second) {
            return report(tavo::Status::failure(passwordsDiffer()), {});
        }
        const QDate today = QDate::currentDate();
        // The office's first fiscal year is derived from today's date after conversion to the
        // Jalali calendar.
        const QString year = tavo::core::Startup::yearOfDate(modDate::toJalali(today));
        return report(tavo::core::office::setUp(parser.value(serverInit), year, first, today),
                      QStringLiteral("سرور دفتر با سال مالي %1 آماده شد.").arg(year));
    }
    // Checked before the upgrade, new-year and restore branches. --force is refused unless it
    // comes with --server and one of the two tasks it affects; e.g. "--server URI --backup FILE
    // --force" is refused.
    if (parser.isSet(force) && !(parser.isSet(server) && (parser.isSet(newYear) || parser.isSet(restoreFrom))))
        return refuse(QStringLiteral("--force تنها همراه --server و --new-year يا --restore به کار مي رود."));
    if (parser.isSet(upgradeOffice)) {
        if (!parser.isSet(server))
            return refuse(QStringLiteral("--upgrade تنها همراه --server URI به کار مي رود."));
        auto upgraded = tavo::core::office::upgrade(parser.value(server));
        return report(upgraded.status(), upgraded ? QStringLiteral("سرور دفتر به نسخه %1 جدول ها به روز شد.").arg(upgraded.value())
                                                  : QString());
    }
    if (parser.isSet(newYear)) {
        // Without --server, --force was already refused above, so the local close takes no force
        // flag.
        const auto done = parser.isSet(server)
                              ? tavo::core::closeServerYearIntoNext(parser.value(server), QDate::currentDate(), parser.isSet(force))
                              : tavo::core::closeDefaultYearIntoNext(folder, QDate::currentDate());
        // On success the message is one line naming the closed and created years, followed by each
        // note on its own line.
        return report(done.status(), done ? (QStringList{QStringLiteral("سال مالي %1 بسته شد؛ سال مالي %2 ايجاد و پيش فرض شد.")
                                                                 .arg(done->closed, done->created)}
                                             + done->notes).join(QLatin1Char('\n'))
                                          : QString());
    }
    // Only the server forms of backup and restore are handled here; without --server they fall
    // through to the local branches further down.
    if (parser.isSet(server) && (parser.isSet(backUp) || parser.isSet(restoreFrom))) {
        if (parser.isSet(backUp)) {
            const QStringList files = parser.positionalArguments();
            // The server backup needs exactly one file, while the local backup below accepts none
            // or one.
            if (files.size() != 1)
                return refuse(QStringLiteral("--server URI --backup تنها يک فايل مي گيرد."));
            return report(tavo::core::serverbackup::backup(parser.value(server), files.first()),
                          QStringLiteral("پشتيبان در %1 ذخيره شد.").arg(files.first()));
        }
        auto restored = tavo::core::serverbackup::restore(parser.value(server), parser.value(restoreFrom), parser.isSet(force));
        // An empty value means no earlier year was kept aside, and the shorter message is printed
        // instead.
        return report(restored.status(),
                      restored && !restored.value().isEmpty()
                          ? QStringLiteral("بازيابي انجام شد؛ سال مالي پيش از بازيابي در schema %1 نگه داشته شد.").arg(restored.value())
                          : QStringLiteral("بازيابي انجام شد."));
    }
    // --server alone reaches this point only when no other server task matched; it records the
    // server for this seat's next run.
    if (parser.isSet(server))
        return report(tavo::core::pointAtServer(folder, parser.value(server)),
                      QStringLiteral("اين سيستم از اجراي بعدي با سرور دفتر کار مي کند."));
    if (parser.isSet(generateOffice)) {
        QTextStream err(stderr);
        // Each progress line is flushed to standard error as it arrives, so a long generation
        // shows output before it ends.
        auto made = tavo::core::generateOffice(folder, parser.value(generateOffice), QDate::currentDate(),
                                               [&err](const QString &line) { err << line << '\n' << Qt::flush; });
        return report(made.status(), made ? made.value() : QString());
    }
    if (parser.isSet(resetAdmin)) {
        const QString first = readSecretLine(QStringLiteral("رمز عبور جديد مدير سيستم: "));
        const QString second = readSecretLine(QStringLiteral("تکرار رمز عبور: "));
        if (first != second) {
            return report(tavo::Status::failure(passwordsDiffer()), {});
        }
        return report(tavo::core::resetAdministratorPassword(folder, first),
                      QStringLiteral("رمز عبور مدير سيستم تعيين شد."));
    }

    if (parser.isSet(backUp)) {
        const QStringList files = parser.positionalArguments();
        if (files.size() > 1)
            return refuse(QStringLiteral("--backup تنها يک فايل مي گيرد."));
        auto made = tavo::core::backUpDefaultYear(folder, files.value(0));
        // With no FILE, files.value(0) is empty and backUpDefaultYear chooses the location. On
        // success the status is turned into a plain success so report can print the path it
        // returned.
        return report(made ? tavo::Status::success() : made.status(),
                      made ? QStringLiteral("پشتيبان در %1 ذخيره شد.").arg(made.value()) : QString());
    }
    if (parser.isSet(restoreFrom)) {
        // confirmYear is empty unless given. The returned value names where the replaced year was
        // kept, and it is printed on success.
        auto safety = tavo::core::restoreDefaultYear(folder, parser.value(restoreFrom), parser.value(confirmYear));
        return report(safety ? tavo::Status::success() : safety.status(),
                      safety ? QStringLiteral("%1 بازيابي شد؛ سال مالي پيش از بازيابي در %2 نگه داشته شد.")
                                   .arg(parser.value(restoreFrom), safety.value())
                             : QString());
    }
    if (parser.isSet(check)) {
        // Every check line goes to standard output, even when some year is unsound; the overall
        // result then sets the exit status and the message on standard error.
        auto found = tavo::core::checkYears(folder);
        if (found) {
            QTextStream out(stdout);
            for (const QString &line : found->lines)
                out << line << '\n';
        }
        return report(!found ? found.status()
                             : found->sound ? tavo::Status::success()
                                            : tavo::Status::failure(QStringLiteral("برخي از سال هاي مالي سالم نيستند.")),
                      QStringLiteral("همه سال هاي مالي سالم هستند."));
    }

    // No display name: the window manager would append it to every screen's own caption.
    // Qt's own dialogs (file chooser, print dialog) in Persian where the translation is installed.
    QTranslator qtTranslation;
    // load() returns false when no such translation file is found, and Qt's dialogs then keep
    // their default language.
    if (qtTranslation.load(QLocale(QLocale::Persian, QLocale::Iran), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslation);
    // Every option that chose a QCoreApplication has returned or been refused by now: each one
    // wantsWindowlessTask matches leads to a return above. So appHolder holds a QApplication here,
    // and these casts rely on that.
    tavo::widgets::applyAppStyle(static_cast<QApplication &>(app));
    // Window sizes are the user's own, kept beside the program's other per-user settings
    // (~/.config/tavo-transport/windows.ini), not in the office's data.
    tavo::widgets::WindowSizes::install(
        static_cast<QApplication &>(app),
        std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tavo-transport"),
                                    QStringLiteral("windows")));
    tavo::widgets::FocusReturn::install(static_cast<QApplication &>(app));
    tavo::widgets::QtPrompter shownPrompter;
    // A seat whose year the office closed opens the new one by starting again, once this copy has
    // let go of the data folder.
    bool startAgain = false;
    // ClosedYearOffer wraps the visible prompter and is what the controller receives. Its callback
    // marks a restart and queues the exit, so the exit is handled by the running event loop after
    // the current handler returns.
    tavo::core::ClosedYearOffer prompter(shownPrompter, [&app, &startAgain] {
        startAgain = true;
        QMetaObject::invokeMethod(&app, [&app] { app.exit(0); }, Qt::QueuedConnection);
    });
    auto controllerHolder = std::make_unique<tavo::ui::AppController>(folder, prompter);
    tavo::ui::AppController &controller = *controllerHolder;
    // The requested exit code is forwarded through a queued call for the same reason as above.
    QObject::connect(&controller, &tavo::ui::AppController::quitRequested, &app,
                     [&app](int code) { QMetaObject::invokeMethod(&app, [&app, code] { app.exit(code); },
                                                                 Qt::QueuedConnection); });
    // start() runs before exec(). A quit it requests is queued, so it still takes effect once the
    // loop starts; an exit called directly before exec() would be ignored.
    controller.start();
    const int code = app.exec();
    // The controller is destroyed before any restart is launched, and while the application object
    // still exists.
    controllerHolder.reset();
    // The new process gets this run's arguments without the program name, which mid(1) drops.
    if (startAgain)
        QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    return code;
}
