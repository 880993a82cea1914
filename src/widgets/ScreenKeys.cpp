/*
 * Attaches keyboard behaviour to widgets through small QObject helpers, each parented to the
 * widget it serves so it lives only as long as that widget. KeyFilter and EnterEdits are event
 * filters: they swallow a matching key press and either run an action or click a button.
 * pressOnKey binds a QShortcut to a button's click and adds a WindowKeyGuard for window-wide Ctrl
 * keys. setUpListKeys combines these to give a list screen's buttons Ins, F4/Enter, Del, F3 and
 * F2, and writes each key into its button's caption.
 */
#include "widgets/ScreenKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace tavo::widgets {

namespace {

class KeyFilter : public QObject {
public:
    using Matches = bool (*)(const QKeyEvent *);
    // Parented to the widget, so the filter is destroyed with the widget.
    KeyFilter(QWidget *widget, Matches matches, std::function<void()> action)
        : QObject(widget), m_matches(matches), m_action(std::move(action))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Other events pass on unchanged; a matching press is consumed, so the widget itself never
        // sees it.
        if (event->type() != QEvent::KeyPress || !m_matches(static_cast<QKeyEvent *>(event)))
            return QObject::eventFilter(watched, event);
        m_action();
        return true;
    }

private:
    Matches m_matches;
    std::function<void()> m_action;
};

bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

bool isPlainSpace(const QKeyEvent *key)
{
    // Space with any modifier held, Shift included, is not matched.
    return key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier;
}

// Enter on a list's grid presses its edit button while that is enabled; otherwise the key goes on.
class EnterEdits : public QObject {
public:
    EnterEdits(QAbstractItemView *grid, QAbstractButton *edit) : QObject(grid), m_edit(edit)
    {
        grid->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The QPointer turns null if the button is deleted. A missing or disabled edit button lets
        // Enter reach the grid as usual.
        if (event->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent *>(event)) || !m_edit
            || !m_edit->isEnabled())
            return QObject::eventFilter(watched, event);
        m_edit->click();
        return true;
    }

private:
    QPointer<QAbstractButton> m_edit;
};

void showKey(QAbstractButton *button, const QString &key)
{
    // Skipped when the caption already shows "(key)", so setting up twice does not repeat it.
    if (button && !button->text().contains(QLatin1Char('(') + key + QLatin1Char(')')))
        button->setText(withKey(button->text(), key));
}

} // namespace

void onEnterKey(QWidget *widget, std::function<void()> action)
{
    // Nothing is returned to remove the filter later; it goes away only with the widget.
    new KeyFilter(widget, &isEnter, std::move(action));
}

void onSpaceKey(QWidget *widget, std::function<void()> action)
{
    new KeyFilter(widget, &isPlainSpace, std::move(action));
}

namespace {

// A text box keeps some keys for its own editing (Ctrl+E moves to the end of the line on X11); a
// key that the window gives a command belongs to the window, wherever the cursor stands in it.
class WindowKeyGuard : public QObject {
public:
    WindowKeyGuard(QWidget *where, const QKeySequence &key) : QObject(where), m_where(where), m_key(key)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only ShortcutOverride events are examined; every other event continues untouched.
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto *box = qobject_cast<QLineEdit *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only line edits in the same window as `where` are affected, and only for exactly this
        // key combination.
        if (!box || box->window() != m_where->window() || QKeySequence(key->keyCombination()) != m_key)
            return false;
        // An ignored override means the box does not claim the key, so the shortcut system gives
        // it to the window's shortcut; returning true keeps the box from handling the override
        // itself.
        event->ignore();   // not the box's: the window's shortcut runs
        return true;
    }

private:
    QWidget *m_where;
    QKeySequence m_key;
};

} // namespace

void pressOnKey(QWidget *where, const QKeySequence &key, QAbstractButton *button, KeyScope scope)
{
    auto *shortcut = new QShortcut(key, where);
    // Widget scope fires only while `where` itself has focus. The other scope keeps QShortcut's
    // default, the whole window.
    if (scope == KeyScope::Widget)
        shortcut->setContext(Qt::WidgetShortcut);
    else if (key[0].keyboardModifiers() & Qt::ControlModifier)
        new WindowKeyGuard(where, key);
    // Connected with the button as receiver, so the connection ends when the button is deleted.
    QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
}

QString withKey(const QString &caption, const QString &key)
{
    // "Save" with "F2" becomes "Save  (F2)".
    return caption + QStringLiteral("  (") + key + QLatin1Char(')');
}

void setUpListKeys(QWidget *screen, QAbstractItemView *grid, const ListCommands &commands)
{
    if (commands.add) {
        pressOnKey(screen, QKeySequence(Qt::Key_Insert), commands.add);
        showKey(commands.add, QStringLiteral("Ins"));
    }
    if (commands.edit) {
        pressOnKey(screen, QKeySequence(Qt::Key_F4), commands.edit);
        // Enter on the grid also presses the edit button, besides F4 on the screen.
        new EnterEdits(grid, commands.edit);
        showKey(commands.edit, QStringLiteral("F4"));
    }
    if (commands.remove) {
        // Only on the grid: in a box Del deletes a letter.
        pressOnKey(grid, QKeySequence(Qt::Key_Delete), commands.remove, KeyScope::Widget);
        showKey(commands.remove, QStringLiteral("Del"));
    }
    // find may be a button or a line edit; a widget of any other type gets no F3.
    if (auto *button = qobject_cast<QAbstractButton *>(commands.find)) {
        pressOnKey(screen, QKeySequence(Qt::Key_F3), button);
        showKey(button, QStringLiteral("F3"));
    } else if (auto *box = qobject_cast<QLineEdit *>(commands.find)) {
        auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), screen);
        // F3 focuses the search box and selects its text, so typing replaces the last search.
        QObject::connect(f3, &QShortcut::activated, box, [box] {
            box->setFocus(Qt::ShortcutFocusReason);
            box->selectAll();
        });
        box->setPlaceholderText(withKey(QStringLiteral("جستجو"), QStringLiteral("F3")));
    }
    if (commands.print) {
        pressOnKey(screen, QKeySequence(Qt::Key_F2), commands.print);
        showKey(commands.print, QStringLiteral("F2"));
    }
    // The exit button only gets its caption here. showKey does nothing when the button is null.
    showKey(commands.exit, QStringLiteral("Esc"));
}

} // namespace tavo::widgets
