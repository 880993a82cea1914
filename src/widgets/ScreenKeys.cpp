#include "widgets/ScreenKeys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace tavo::widgets {

namespace {

class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(QWidget *widget, std::function<void()> action) : QObject(widget), m_action(std::move(action))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return QObject::eventFilter(watched, event);
        m_action();
        return true;
    }

private:
    std::function<void()> m_action;
};

} // namespace

void onEnterKey(QWidget *widget, std::function<void()> action)
{
    new EnterKeyFilter(widget, std::move(action));
}

void pressOnKey(QWidget *where, const QKeySequence &key, QAbstractButton *button, KeyScope scope)
{
    auto *shortcut = new QShortcut(key, where);
    if (scope == KeyScope::Widget)
        shortcut->setContext(Qt::WidgetShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
}

} // namespace tavo::widgets
