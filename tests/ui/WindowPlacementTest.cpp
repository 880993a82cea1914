// Where windows open: a dialog centred at the size it has once shown, the prayer notice in the lower
// corner of the main window's free area clear of the status bar's clock, and the call pop-ups one
// below the other under the menu and toolbar.
#include "comm/ui/CallerIdService.h"
#include "comm/ui/frm_CallerID.h"
#include "core/ui/frm_Azan.h"
#include "core/ui/frm_Exit.h"
#include "fixtures/TestSession.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// A main window as the program lays it out: menu bar, toolbar, status bar with the clock at the end.
struct MainWindow {
    QMainWindow window;
    QLabel *clock = new QLabel(QStringLiteral("ساعت :  10:00:00"));
    QToolBar *toolbar = new QToolBar;

    MainWindow()
    {
        window.setLayoutDirection(Qt::RightToLeft);
        window.menuBar()->addMenu(QStringLiteral("عمليات"));
        toolbar->addAction(QStringLiteral("بارنامه"));
        window.addToolBar(toolbar);
        window.setCentralWidget(new QWidget);
        window.statusBar()->addPermanentWidget(clock);
        window.setGeometry(widgets::screenArea(nullptr).adjusted(10, 10, -10, -10));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QRect onScreen(const QWidget *w) const { return {w->mapToGlobal(QPoint(0, 0)), w->size()}; }
    void expectClearOfTheBars(const QWidget *popUp) const
    {
        const QRect at = popUp->frameGeometry();
        EXPECT_TRUE(widgets::freeArea(&window).contains(at)) << popUp->objectName().toStdString();
        for (const QWidget *bar : {static_cast<const QWidget *>(window.menuBar()), static_cast<const QWidget *>(toolbar),
                                   static_cast<const QWidget *>(window.statusBar()), static_cast<const QWidget *>(clock)})
            EXPECT_FALSE(at.intersects(onScreen(bar))) << popUp->objectName().toStdString() << " covers " << bar->metaObject()->className();
    }
};

} // namespace

TEST(WindowPlacement, TheRulesKeepEachWindowInItsArea)
{
    const QRect area(100, 50, 800, 600);   // x 100..899, y 50..649
    const QSize size(200, 100);
    struct Case {
        const char *what;
        QPoint got;
        QPoint expected;
    };
    const Case cases[] = {
        {"centred", widgets::centredIn(area, size), {400, 300}},
        {"larger than the area: top-left inside", widgets::centredIn(area, {1000, 700}), {100, 50}},
        {"notice, right to left: lower left", widgets::lowerEndCorner(area, size, 16, Qt::RightToLeft), {116, 534}},
        {"notice, left to right: lower right", widgets::lowerEndCorner(area, size, 16, Qt::LeftToRight), {684, 534}},
        {"first pop-up: upper right", widgets::cascadePosition(area, size, 0, 36, 12, Qt::RightToLeft), {688, 62}},
        {"third pop-up: two steps down and in", widgets::cascadePosition(area, size, 2, 36, 12, Qt::RightToLeft), {616, 134}},
        {"left to right: from the upper left", widgets::cascadePosition(area, size, 1, 36, 12, Qt::LeftToRight), {148, 98}},
        // 600 - 24 - 100 = 476 pixels of room: 14 places, the 15th starts again at the top.
        {"past the bottom: back to the first place", widgets::cascadePosition(area, size, 14, 36, 12, Qt::RightToLeft), {688, 62}},
        {"last place still inside", widgets::cascadePosition(area, size, 13, 36, 12, Qt::RightToLeft), {220, 530}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(WindowPlacement, ADialogIsCentredAtTheSizeItHasOnceShown)
{
    auto t = test::TestSession::create();
    ASSERT_TRUE(t);
    const QRect area = widgets::screenArea(nullptr);
    ui::frm_Exit exit(t->session(), t->prompter());
    widgets::centreWhenShown(&exit, [area] { return area; });
    exit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&exit));
    // Before it is shown a window has no size of its own; centred at that, it would sit up and left.
    const QPoint offCentre = exit.frameGeometry().center() - area.center();
    EXPECT_LE(offCentre.manhattanLength(), 2) << offCentre.x() << "," << offCentre.y();
}

TEST(WindowPlacement, TheNoticeAndThePopUpsStayClearOfTheMenuToolbarAndClock)
{
    qputenv("TAVO_SILENT", "1");
    auto t = test::TestSession::create();
    ASSERT_TRUE(t);
    MainWindow main;

    ui::frm_Azan notice(QStringLiteral("zohr"), QStringLiteral("تهران"), &main.window);
    notice.show();
    main.expectClearOfTheBars(&notice);

    ui::CallerIdService service(t->session(), t->prompter(), t->settings(), &main.window);
    const auto popUps = [&main] { return main.window.findChildren<ui::frm_CallerID *>(); };
    for (const char *number : {"02188776655", "09121112233", "02144556677"})
        service.announce(comm::IncomingCall{1, QString::fromLatin1(number)});
    ASSERT_EQ(popUps().size(), 3);
    QList<QPoint> places;
    for (const ui::frm_CallerID *p : popUps()) {
        main.expectClearOfTheBars(p);
        EXPECT_FALSE(places.contains(p->pos())) << "two pop-ups on one place";
        places << p->pos();
    }
    // A closed pop-up's place is taken by the next call.
    const QPoint first = places.first();
    popUps().first()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    service.announce(comm::IncomingCall{2, QStringLiteral("02111112222")});
    QList<QPoint> now;
    for (const ui::frm_CallerID *p : popUps())
        now << p->pos();
    EXPECT_EQ(now.size(), 3);
    EXPECT_TRUE(now.contains(first));
    qDeleteAll(popUps());
}
