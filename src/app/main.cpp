// Tavo Transport: a road-freight office's waybills, accounts and reports.
#include "core/AdminTasks.h"
#include "core/DataFolder.h"
#include "core/ServerBackup.h"
#include "core/ServerOffice.h"
#include "util/JalaliDate.h"
#include "core/Session.h"
#include "core/Startup.h"
#include "core/ui/AppController.h"
#include "widgets/AppStyle.h"
#include "widgets/FocusReturn.h"
#include "widgets/QtPrompter.h"
#include "widgets/WindowSizes.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTextStream>
#include <QTranslator>
#include <cstdio>
#include <memory>
#include <termios.h>
#include <unistd.h>

namespace {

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

int report(const tavo::Status &status, const QString &done)
{
    QTextStream err(stderr);
    if (!status) {
        err << status.message();
        if (!status.detail().isEmpty())
            err << " (" << status.detail() << ")";
        err << '\n';
        return 1;
    }
    err << done << '\n';
    return 0;
}

// The administrator's tasks run without a display.
bool wantsWindowlessTask(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--create-year") || arg == "--reset-admin-password" || arg == "--help" || arg == "-h"
            || arg.startsWith("--server") || arg.startsWith("--backup") || arg.startsWith("--restore") || arg == "--new-year")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    std::unique_ptr<QCoreApplication> appHolder;
    if (wantsWindowlessTask(argc, argv))
        appHolder = std::make_unique<QCoreApplication>(argc, argv);
    else
        appHolder = std::make_unique<QApplication>(argc, argv);
    QCoreApplication &app = *appHolder;
    QCoreApplication::setApplicationName(QStringLiteral("tavo-transport"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tavo Transport"));
    parser.addHelpOption();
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
                              QStringLiteral("The office's server: alone, points this seat at it; with --backup or "
                                             "--restore, the server they work on."),
                              QStringLiteral("URI"));
    QCommandLineOption backup(QStringLiteral("backup"),
                              QStringLiteral("Back up the server's current year (or the year=YYYY of --server) into FILE."),
                              QStringLiteral("FILE"));
    QCommandLineOption restore(QStringLiteral("restore"), QStringLiteral("Restore a year's backup FILE on the server."),
                               QStringLiteral("FILE"));
    QCommandLineOption newYear(QStringLiteral("new-year"),
                               QStringLiteral("Close the default fiscal year (or, with --server, the server's current year) "
                                              "into the next one, which becomes the default."));
    parser.addOptions({dataDir, createYear, resetAdmin, serverInit, server, backup, restore, newYear});
    parser.process(app);

    const tavo::core::DataFolder folder(parser.value(dataDir));
    if (parser.isSet(createYear))
        return report(tavo::core::createYearNonInteractive(folder, parser.value(createYear), QDate::currentDate()),
                      QStringLiteral("Fiscal year %1 created in %2").arg(parser.value(createYear), folder.root()));
    if (parser.isSet(serverInit)) {
        const QString first = readSecretLine(QStringLiteral("Administrator password for the new office: "));
        const QString second = readSecretLine(QStringLiteral("Repeat it: "));
        if (first != second) {
            QTextStream(stderr) << "The two passwords differ; nothing was changed.\n";
            return 1;
        }
        const QDate today = QDate::currentDate();
        const QString year = tavo::core::Startup::yearOfDate(modDate::toJalali(today));
        return report(tavo::core::office::setUp(parser.value(serverInit), year, first, today),
                      QStringLiteral("The office's server is set up with fiscal year %1.").arg(year));
    }
    if (parser.isSet(newYear)) {
        const auto done = parser.isSet(server)
                              ? tavo::core::closeServerYearIntoNext(parser.value(server), QDate::currentDate())
                              : tavo::core::closeDefaultYearIntoNext(folder, QDate::currentDate());
        return report(done.status(), done ? QStringLiteral("Fiscal year %1 closed; fiscal year %2 created and made the default.")
                                                .arg(done->closed, done->created)
                                          : QString());
    }
    if (parser.isSet(backup) || parser.isSet(restore)) {
        if (!parser.isSet(server)) {
            QTextStream(stderr) << "--backup and --restore take the office's server: --server URI.\n";
            return 1;
        }
        if (parser.isSet(backup))
            return report(tavo::core::serverbackup::backup(parser.value(server), parser.value(backup)),
                          QStringLiteral("Backed up into %1").arg(parser.value(backup)));
        auto restored = tavo::core::serverbackup::restore(parser.value(server), parser.value(restore));
        return report(restored.status(),
                      restored && !restored.value().isEmpty()
                          ? QStringLiteral("Restored; the year as it was before is kept in schema %1.").arg(restored.value())
                          : QStringLiteral("Restored."));
    }
    if (parser.isSet(server))
        return report(tavo::core::pointAtServer(folder, parser.value(server)),
                      QStringLiteral("This seat works on the office's server from its next start."));
    if (parser.isSet(resetAdmin)) {
        const QString first = readSecretLine(QStringLiteral("New administrator password: "));
        const QString second = readSecretLine(QStringLiteral("Repeat it: "));
        if (first != second) {
            QTextStream(stderr) << "The two passwords differ; nothing was changed.\n";
            return 1;
        }
        return report(tavo::core::resetAdministratorPassword(folder, first),
                      QStringLiteral("The administrator's password was set."));
    }

    // No display name: the window manager would append it to every screen's own caption.
    // Qt's own dialogs (file chooser, print dialog) in Persian where the translation is installed.
    QTranslator qtTranslation;
    if (qtTranslation.load(QLocale(QLocale::Persian, QLocale::Iran), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslation);
    tavo::widgets::applyAppStyle(static_cast<QApplication &>(app));
    // Window sizes are the user's own, kept beside the program's other per-user settings
    // (~/.config/tavo-transport/windows.ini), not in the office's data.
    tavo::widgets::WindowSizes::install(
        static_cast<QApplication &>(app),
        std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tavo-transport"),
                                    QStringLiteral("windows")));
    tavo::widgets::FocusReturn::install(static_cast<QApplication &>(app));
    tavo::widgets::QtPrompter prompter;
    tavo::ui::AppController controller(folder, prompter);
    QObject::connect(&controller, &tavo::ui::AppController::quitRequested, &app,
                     [&app](int code) { QMetaObject::invokeMethod(&app, [&app, code] { app.exit(code); },
                                                                 Qt::QueuedConnection); });
    controller.start();
    return app.exec();
}
