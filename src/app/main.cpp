// Tavo Transport: a road-freight office's waybills, accounts and reports.
#include "core/AdminTasks.h"
#include "core/DataFolder.h"
#include "core/Session.h"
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
        if (arg.startsWith("--create-year") || arg.startsWith("--generate-office") || arg == "--reset-admin-password"
            || arg == "--help" || arg == "-h")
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
    QCommandLineOption generateOffice(QStringLiteral("generate-office"),
                                      QStringLiteral("Write a sample office (demo or large) into the default fiscal year "
                                                     "(created when there is none) and exit."),
                                      QStringLiteral("SIZE"));
    parser.addOptions({dataDir, createYear, resetAdmin, generateOffice});
    parser.process(app);

    const tavo::core::DataFolder folder(parser.value(dataDir));
    if (parser.isSet(createYear))
        return report(tavo::core::createYearNonInteractive(folder, parser.value(createYear), QDate::currentDate()),
                      QStringLiteral("Fiscal year %1 created in %2").arg(parser.value(createYear), folder.root()));
    if (parser.isSet(generateOffice)) {
        QTextStream err(stderr);
        auto made = tavo::core::generateOffice(folder, parser.value(generateOffice), QDate::currentDate(),
                                               [&err](const QString &line) { err << line << '\n' << Qt::flush; });
        return report(made.status(), made ? made.value() : QString());
    }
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
