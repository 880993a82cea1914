// What the screens show goes through the one display path: a message box shows the quoted text
// with its full stop at the end, and no screen of the main window (nor the record forms) shows a
// caption, label, button, menu item, title, list item or grid header that still starts with its
// full stop.
#include "core/CommandTable.h"
#include "core/ui/ScreenRegistry.h"
#include "core/ui/frm_Main.h"
#include "db/Database.h"
#include "fixtures/TestSession.h"
#include "fixtures/VisualOrder.h"
#include "accounting/ui/AccountForm.h"
#include "records/ui/DriverForm.h"
#include "records/ui/frm_Tel_Contact.h"
#include "util/VisualText.h"
#include "widgets/QtPrompter.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Every text a widget and its children show, each with where it was found.
QList<std::pair<QString, QString>> shownTexts(QWidget *top)
{
    QList<std::pair<QString, QString>> out;
    auto add = [&out](const QObject *where, const QString &kind, const QString &text) {
        const QString place = where->metaObject()->className() + QStringLiteral(" ") + where->objectName() + QStringLiteral(" ") + kind;
        for (const QString &line : text.split(QLatin1Char('\n')))
            out.append({place, line});
    };
    add(top, QStringLiteral("title"), top->windowTitle());
    for (QWidget *w : top->findChildren<QWidget *>()) {
        if (auto *label = qobject_cast<QLabel *>(w))
            add(w, QStringLiteral("text"), label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            add(w, QStringLiteral("text"), button->text());
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            add(w, QStringLiteral("title"), group->title());
        if (auto *combo = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < combo->count(); ++i)
                add(w, QStringLiteral("item"), combo->itemText(i));
        if (auto *tabs = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < tabs->count(); ++i)
                add(w, QStringLiteral("tab"), tabs->tabText(i));
        if (auto *view = qobject_cast<QAbstractItemView *>(w); view && view->model())
            for (int c = 0; c < view->model()->columnCount(); ++c)
                add(w, QStringLiteral("header"), view->model()->headerData(c, Qt::Horizontal).toString());
    }
    return out;
}

void expectNoneInVisualOrder(QWidget *screen, const QString &name)
{
    for (const auto &[place, line] : shownTexts(screen))
        EXPECT_FALSE(visualtext::inVisualOrder(line))
            << name.toStdString() << ": " << place.toStdString() << " shows \"" << line.toStdString() << "\"";
}

// Looks at every window that becomes modal while `open` runs, then closes it.
class ModalWatcher {
public:
    explicit ModalWatcher(std::function<void(QWidget *)> look) : m_look(std::move(look))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { visit(); });
        m_timer.start(20);
    }

    // Another screen comes: a window may come back at the address of one already closed.
    void next() { m_seen.clear(); }

    void visit()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (!m_seen.contains(modal)) {
            m_seen.insert(modal);
            m_look(modal);
        }
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }

private:
    std::function<void(QWidget *)> m_look;
    QTimer m_timer;
    QSet<QWidget *> m_seen;
};

} // namespace

TEST(DisplayPath, AMessageBoxShowsTheQuotedTextWithItsFullStopAtTheEnd)
{
    const QString quoted = QStringLiteral(".تاريخ وارد شده صحيح نمي باشد\n.شماره بارنامه  ' 700 '  قبلا ثبت شده است");
    QString title, text, labelText;
    QStringList buttons;
    ModalWatcher watcher([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_TRUE(box);
        title = box->windowTitle();
        text = box->text();
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            labelText = label->text();
        for (QAbstractButton *b : box->buttons())
            buttons << b->text();
    });
    widgets::QtPrompter prompter;
    prompter.choose(core::titles::error(), quoted, {QStringLiteral("    تاييد    ")}, core::PromptIcon::Error);

    EXPECT_EQ(title, QStringLiteral("خطا!"));
    EXPECT_EQ(text, QStringLiteral("تاريخ وارد شده صحيح نمي باشد.\nشماره بارنامه  ' 700 '  قبلا ثبت شده است."));
    EXPECT_EQ(labelText, text);
    EXPECT_EQ(buttons, QStringList{QStringLiteral("    تاييد    ")});
    // Laid out as the box lays it out, each sentence ends on the left with its full stop.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString seen = test::leftToRightOrder(line, Qt::LayoutDirectionAuto);
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_EQ(seen.front(), QLatin1Char('.')) << line.toStdString();
    }
}

TEST(DisplayPath, NoScreenShowsATextThatStartsWithItsFullStop)
{
    auto t = test::TestSession::create();
    ASSERT_TRUE(t);
    QStringList looked;
    QString current;
    ModalWatcher watcher([&](QWidget *w) {
        looked << current + QStringLiteral(" / ") + w->objectName();
        expectNoneInVisualOrder(w, current);
    });

    // Every screen the main window opens, and the registers the screens open themselves.
    QList<std::pair<QString, QString>> screens;   // form, argument
    for (const core::Command &command : core::commandTable()) {
        const std::pair<QString, QString> screen{command.target, command.argument};
        if (ui::allScreens().has(command.target) && !screens.contains(screen))
            screens << screen;
    }
    for (const char *form : {"frm_T_Group", "frm_K_Group", "frm_K_Vahed", "frm_Bime_Badane", "frm_Bime_Sales"})
        screens.append({QString::fromLatin1(form), QString()});
    for (const auto &[form, argument] : screens) {
        current = form;
        watcher.next();
        ui::ScreenContext context{t->session(), t->prompter(), t->settings(), nullptr, argument};
        ui::allScreens().open(form, context);
        QApplication::processEvents();
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible()) {   // a screen that is not modal
                looked << current + QStringLiteral(" / ") + w->objectName();
                expectNoneInVisualOrder(w, current);
                w->close();
            }
        }
    }
    // The record forms the lists open.
    const std::vector<std::pair<QString, std::function<void()>>> forms = {
        {QStringLiteral("frm_R_Add"), [&] { ui::frm_R_Add(t->session(), t->prompter()).exec(); }},
        {QStringLiteral("frm_THesab_Add"), [&] { ui::frm_THesab_Add(t->session(), t->prompter()).exec(); }},
        {QStringLiteral("frm_Tel_Add"), [&] { ui::frm_Tel_Add(t->session(), t->prompter()).exec(); }},
    };
    for (const auto &[name, open] : forms) {
        current = name;
        watcher.next();
        open();
        screens.append({name, QString()});
    }
    // The main window itself, with its menus' captions.
    {
        const ui::ScreenRegistry none;
        ui::frm_Main main(t->session(), t->settings(), t->prompter(), none);
        expectNoneInVisualOrder(&main, QStringLiteral("frm_Main"));
        for (const QAction *action : main.findChildren<QAction *>())
            EXPECT_FALSE(visualtext::inVisualOrder(action->text())) << action->text().toStdString();
    }
    // Each of them was looked at.
    for (const auto &[form, argument] : screens)
        EXPECT_FALSE(looked.filter(form + QStringLiteral(" / ")).isEmpty()) << form.toStdString();
}

TEST(DisplayPath, AFilePathInAMessageWrapsWholeAndReadsAsWritten)
{
    const QString path = QStringLiteral("/home/office/tavo-office/DataBase/Data1405/tavo-transport.sqlite");
    const auto header = db::SqliteHeader::read(path);
    ASSERT_FALSE(header);
    const QString message = header.message();
    const qreal pathWidth = QFontMetricsF(QFont()).horizontalAdvance(path);
    for (const qreal share : {2.5, 1.6, 1.1}) {
        const QStringList lines = test::wrappedLeftToRight(message, pathWidth * share, Qt::RightToLeft);
        EXPECT_EQ(lines.filter(path).size(), 1) << message.toStdString() << " at " << share;
    }
}
