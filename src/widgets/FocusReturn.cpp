#include "widgets/FocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace tavo::widgets {

FocusReturn *FocusReturn::install(QApplication &app)
{
    auto *watcher = new FocusReturn(&app);
    app.installEventFilter(watcher);
    return watcher;
}

bool FocusReturn::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Hide || event->spontaneous() || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *closed = static_cast<QWidget *>(watched);
    if (!closed->isWindow() || !closed->isModal() || !closed->parentWidget())
        return QObject::eventFilter(watched, event);
    // Only the window that had the keyboard hands it on (a box closed behind another keeps still).
    QWidget *active = QApplication::activeWindow();
    QWidget *under = closed->parentWidget()->window();
    if ((active == closed || active == nullptr) && under->isVisible())
        under->activateWindow();
    return QObject::eventFilter(watched, event);
}

} // namespace tavo::widgets
