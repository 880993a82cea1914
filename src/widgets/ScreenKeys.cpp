#include "widgets/ScreenKeys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace tavo::widgets {

namespace {

class KeyFilter : public QObject {
public:
    using Matches = bool (*)(const QKeyEvent *);
    KeyFilter(QWidget *widget, Matches matches, std::function<void()> action)
        : QObject(widget), m_matches(matches), m_action(std::move(action))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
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
    return key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier;
}

} // namespace

void onEnterKey(QWidget *widget, std::function<void()> action)
{
    new KeyFilter(widget, &isEnter, std::move(action));
}

void onSpaceKey(QWidget *widget, std::function<void()> action)
{
    new KeyFilter(widget, &isPlainSpace, std::move(action));
}

void pressOnKey(QWidget *where, const QKeySequence &key, QAbstractButton *button, KeyScope scope)
{
    auto *shortcut = new QShortcut(key, where);
    if (scope == KeyScope::Widget)
        shortcut->setContext(Qt::WidgetShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
}

} // namespace tavo::widgets
