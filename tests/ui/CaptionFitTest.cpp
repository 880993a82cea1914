// In the program's own look, every caption of these screens shows whole: a button's caption fits
// the room its style leaves for it, a one-line label its width, and no button lies over a caption
// or a box beside it.
#include "accounting/ui/frm_THesab.h"
#include "comm/ui/frm_Message.h"
#include "comm/ui/frm_Setting_Call_ID.h"
#include "fixtures/ProgramLook.h"
#include "fixtures/TestSession.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace tavo;

namespace {

void expectEveryCaptionWhole(QWidget *screen, const std::string &name)
{
    const auto shown = [screen](QWidget *w) { return w->isVisibleTo(screen) && w->width() > 0; };
    for (QPushButton *b : screen->findChildren<QPushButton *>()) {
        if (!shown(b) || b->text().isEmpty())
            continue;
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        option.rect = b->rect();
        const int room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b).width();
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), room)
            << name << ": button " << b->objectName().toStdString() << " \"" << b->text().toStdString() << "\" in " << b->width();
    }
    for (QLabel *l : screen->findChildren<QLabel *>()) {
        if (!shown(l) || l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText)
            continue;
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width())
            << name << ": label " << l->objectName().toStdString() << " \"" << l->text().toStdString() << "\"";
    }
    // No button lies over its neighbours (a caption, a box).
    for (QAbstractButton *b : screen->findChildren<QAbstractButton *>()) {
        if (!shown(b) || !b->parentWidget())
            continue;
        for (QWidget *other : b->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            EXPECT_FALSE(other != b && shown(other) && !other->isWindow() && b->geometry().intersects(other->geometry()))
                << name << ": " << b->objectName().toStdString() << " lies over " << other->objectName().toStdString();
    }
}

} // namespace

TEST(CaptionFit, EveryButtonAndLabelOfTheseScreensShowsItsWholeCaption)
{
    auto t = test::TestSession::create();
    ASSERT_TRUE(t);
    const test::ProgramLook look;
    ui::ScreenContext context{t->session(), t->prompter(), t->settings(), nullptr};
    const std::vector<std::pair<std::string, std::function<std::unique_ptr<QWidget>()>>> screens = {
        {"list screen", [&] { return std::make_unique<ui::frm_THesab>(context); }},
        {"mailbox", [&] { return std::make_unique<ui::frm_Message>(t->session(), t->prompter()); }},
        {"caller-ID settings", [&] { return std::make_unique<ui::frm_Setting_Call_ID>(context); }},
    };
    for (const auto &[name, open] : screens) {
        std::unique_ptr<QWidget> screen = open();
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get())) << name;
        expectEveryCaptionWhole(screen.get(), name);
        screen->hide();
    }
}
