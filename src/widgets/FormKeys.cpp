#include "widgets/FormKeys.h"

#include "widgets/ScreenKeys.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

namespace tavo::widgets {

namespace {

// Enter in a box moves to the next field; Enter on a button presses it.
class EnterMovesFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        // Buttons are not auto-default (Enter in a box must not press one), so a focused button
        // is pressed here, as the keyboard user expects.
        if (auto *button = qobject_cast<QPushButton *>(widget)) {
            if (button->isEnabled())
                button->click();
            return true;
        }
        // An open drop-down list takes Enter itself.
        if (auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->view() && combo->view()->isVisible())
            return false;
        QWidget *next = widget->nextInFocusChain();
        while (next && next != widget && (!next->isEnabled() || !next->isVisible() || !(next->focusPolicy() & Qt::TabFocus)))
            next = next->nextInFocusChain();
        if (next && next != widget)
            next->setFocus(Qt::TabFocusReason);
        return true;
    }
};

bool isInputBox(QWidget *w)
{
    return qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QCheckBox *>(w)
           || qobject_cast<QAbstractSpinBox *>(w);
}

// Closes the drop-down list (or any other pop-up) open over the window; false when none is.
bool closeOpenPopup()
{
    QWidget *popup = QApplication::activePopupWidget();
    if (!popup)
        return false;
    for (QWidget *w = popup->parentWidget(); w; w = w->parentWidget()) {
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            combo->hidePopup();
            return true;
        }
    }
    popup->close();
    return true;
}

// Esc while one of the form's drop-down lists is open closes that list and nothing else. The
// list is a window of its own, so the key is caught before it reaches it: otherwise the dialog's
// own Esc handling closes the whole form and loses what was entered.
class PopupEscape : public QObject {
public:
    explicit PopupEscape(QWidget *form) : QObject(form), m_form(form) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
            return false;
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup || !belongsToForm(popup))
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();   // the list's key, not the form's Esc shortcut
            return true;
        }
        closeOpenPopup();
        return true;
    }

private:
    bool belongsToForm(QWidget *w) const
    {
        for (; w; w = w->parentWidget()) {
            if (w == m_form)
                return true;
        }
        return false;
    }

    QWidget *m_form;
};

} // namespace

void setUpFormKeys(QWidget *form, QAbstractButton *confirm, QAbstractButton *cancel)
{
    auto *filter = new EnterMovesFocus(form);
    for (QWidget *w : form->findChildren<QWidget *>())
        if (isInputBox(w))
            w->installEventFilter(filter);
    for (QPushButton *b : form->findChildren<QPushButton *>()) {
        // Enter in a box must not press the form's default button.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->installEventFilter(filter);
    }
    if (confirm) {
        auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), form);
        f2->setContext(Qt::WindowShortcut);
        QPointer<QAbstractButton> button(confirm);
        QObject::connect(f2, &QShortcut::activated, form, [button] {
            if (button && button->isEnabled() && button->isVisible())
                button->click();
        });
    }
    new PopupEscape(form);
    if (cancel)
        pressOnKey(form, QKeySequence(Qt::Key_Escape), cancel);
}

} // namespace tavo::widgets
