// Makes the README's pictures from an office's data folder (the demo office): the main window, a
// settled waybill, its settlement, an expense heading's ledger and the printed waybill (as a PDF
// that ./tavo screenshots turns into a picture). Run under a display (Xvfb) by ./tavo screenshots:
//   tavo_screenshots DATA_DIR OUT_DIR
#include "accounting/ui/frm_Moein_Hazine.h"
#include "core/DataFolder.h"
#include "core/Prompter.h"
#include "core/ui/AppController.h"
#include "core/ui/ScreenRegistry.h"
#include "db/Query.h"
#include "report/ReportEngine.h"
#include "waybill/WaybillPrint.h"
#include "waybill/ui/frm_Barname_Add.h"
#include "waybill/ui/frm_Check_Barname.h"
#include "widgets/AppStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace {

using namespace tavo;

// Nobody answers a message while the pictures are made: each is written to the log and closed
// with its last button (as if the box were closed), which never deletes or overwrites anything.
class ClosingPrompter : public core::Prompter {
public:
    int choose(const QString &title, const QString &text, const QStringList &buttons, core::PromptIcon) override
    {
        QTextStream(stderr) << "message: " << title << " " << text << '\n';
        return int(buttons.size()) - 1;
    }
};

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Windows have no transparency: three bytes a pixel, and the strongest compression (quality 0).
QImage small(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB888);
}

class Shooter {
public:
    explicit Shooter(QString outDir) : m_out(std::move(outDir)) {}

    bool save(QWidget *widget, const QString &name)
    {
        settle(400);
        const QString path = m_out + QLatin1Char('/') + name + QStringLiteral(".png");
        const bool ok = small(widget->grab().toImage()).save(path, "PNG", 0);
        QTextStream(stderr) << (ok ? "wrote " : "could not write ") << path << '\n';
        m_failed = m_failed || !ok;
        return ok;
    }

    // Runs open() (which shows a modal window and waits for it) and pictures the window it shows.
    void saveModal(const QString &name, const std::function<void()> &open)
    {
        bool shot = false;
        QTimer::singleShot(1200, [this, name, &shot] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                shot = save(w, name);
                w->close();
            }
        });
        open();
        if (!shot) {
            QTextStream(stderr) << "no window to picture for " << name << '\n';
            m_failed = true;
        }
    }

    void fail(const QString &why)
    {
        QTextStream(stderr) << why << '\n';
        m_failed = true;
    }
    bool failed() const { return m_failed; }
    const QString &out() const { return m_out; }

private:
    QString m_out;
    bool m_failed = false;
};

// The first row's ID of a query, 0 when there is none.
qint64 firstId(db::Database &db, const QString &sql)
{
    db::Query q(db, sql);
    return q.exec() && q.next() ? q.value(0).toLongLong() : 0;
}

// A settled waybill of the office: the one with the most goods lines reads best.
qint64 settledWaybill(db::Database &db)
{
    return firstId(db, QStringLiteral("SELECT g.ID FROM tbl_Barname_Group g JOIN tbl_Barname b ON b.ID = g.ID "
                                      "WHERE g.Sanad_ID IS NOT NULL AND g.ID_Barname IS NOT NULL "
                                      "GROUP BY g.ID ORDER BY COUNT(*) DESC, g.ID LIMIT 1"));
}

// The expense heading with the most ledger rows.
qint64 busiestHeading(db::Database &db)
{
    return firstId(db, QStringLiteral("SELECT ID_Hazine FROM tbl_Moein WHERE ID_Hazine IS NOT NULL "
                                      "GROUP BY ID_Hazine ORDER BY COUNT(*) DESC, ID_Hazine LIMIT 1"));
}

void takePictures(ui::AppController &controller, core::Prompter &prompter, Shooter &shooter)
{
    QWidget *main = controller.mainWindow();
    core::Session &session = *controller.session();
    shooter.save(main, QStringLiteral("main-window"));

    const qint64 waybill = settledWaybill(session.db());
    if (waybill == 0) {
        shooter.fail(QStringLiteral("the office has no settled waybill"));
        return;
    }
    {
        ui::frm_Barname_Edit form(session, prompter, waybill, main);
        if (form.isUsable()) {
            form.show();
            shooter.save(&form, QStringLiteral("waybill"));
        } else {
            shooter.fail(QStringLiteral("the waybill cannot be opened"));
        }
    }
    {
        ui::frm_Check_Barname settlement(session, prompter, waybill, main);
        settlement.show();
        shooter.save(&settlement, QStringLiteral("settlement"));
    }
    {
        ui::ScreenContext context{session, prompter, nullptr, main};
        ui::frm_Moein_Hazine ledger(context);
        if (auto *heading = ledger.findChild<QComboBox *>(QStringLiteral("Cbo_Hazine")))
            heading->setCurrentIndex(std::max(0, heading->findData(busiestHeading(session.db()))));
        ledger.show();
        shooter.saveModal(QStringLiteral("ledger"), [&ledger] { ledger.print(); });
    }
    auto request = waybill::waybillCopyRequest(session.db(), waybill, waybill::WaybillCopy::Driver, session.currencyWord);
    const QString pdf = shooter.out() + QStringLiteral("/printed-waybill.pdf");
    if (!request)
        shooter.fail(request.status().message());
    else if (const Status s = report::ReportEngine::forSession(session).exportPdf(request.value(), pdf); !s)
        shooter.fail(s.message());
    else
        QTextStream(stderr) << "wrote " << pdf << '\n';
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavo-transport"));
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: tavo_screenshots DATA_DIR OUT_DIR\n";
        return 2;
    }
    QDir().mkpath(args[2]);
    widgets::applyAppStyle(app);
    ClosingPrompter prompter;
    Shooter shooter(args[2]);
    ui::AppController controller(core::DataFolder(args[1]), prompter);
    QObject::connect(&controller, &ui::AppController::mainWindowShown, &app, [&] {
        QTimer::singleShot(800, &app, [&] {
            takePictures(controller, prompter, shooter);
            app.exit(shooter.failed() ? 1 : 0);
        });
    });
    QObject::connect(&controller, &ui::AppController::quitRequested, &app, [&app](int) {
        QTextStream(stderr) << "the program ended before its main window was shown\n";
        QMetaObject::invokeMethod(&app, [&app] { app.exit(1); }, Qt::QueuedConnection);
    });
    QTimer::singleShot(60000, &app, [&app] {
        QTextStream(stderr) << "no main window within a minute\n";
        app.exit(1);
    });
    controller.start();
    return app.exec();
}
