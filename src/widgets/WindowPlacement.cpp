/*
 * Computes where windows go inside a screen rectangle: centred, in the lower corner on the
 * layout's trailing side, or stepped in a cascade. Every result is clamped so the window's left
 * and top edges stay inside the area. screenArea and freeArea supply the rectangles, freeArea
 * limiting it to the visible part of the main window's central widget. centreWhenShown attaches a
 * one-shot filter that centres a window when it is first shown.
 */
#include "widgets/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace tavo::widgets {

namespace {

// The left edge of a window of `width` kept inside [area.left, area.right] where it fits.
int keptInside(int left, int width, const QRect &area)
{
    // For an area from 0 to 999 and a width of 300, a left edge of 800 becomes 700. A window wider
    // than the area is pinned to the area's left edge.
    return std::max(area.left(), std::min(left, area.right() + 1 - width));
}

// Parented to the window, so it is destroyed with the window even if the window is never shown.
// The area function is called at show time, so it sees the geometry as it is then.
class CentreWhenShown : public QObject {
public:
    CentreWhenShown(QWidget *window, std::function<QRect()> area) : QObject(window), m_area(std::move(area))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *window = static_cast<QWidget *>(watched);
            // The frame size is used, so the title bar and border are included in the centring.
            window->move(centredIn(m_area(), window->frameGeometry().size()));
            window->removeEventFilter(this);
            deleteLater();
        }
        // Returning false lets the show go ahead after the move.
        return false;
    }

private:
    std::function<QRect()> m_area;
};

} // namespace

QPoint centredIn(const QRect &area, QSize size)
{
    // A 400x300 window in a 1000x800 area at the origin goes to (300,250). A window larger than
    // the area is held at the area's top-left.
    const QPoint centred(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
    return {std::max(area.left(), centred.x()), std::max(area.top(), centred.y())};
}

QPoint lowerEndCorner(const QRect &area, QSize size, int margin, Qt::LayoutDirection direction)
{
    // Right-to-left layouts put the window in the lower-left corner and left-to-right layouts in
    // the lower-right, each margin pixels from the edges.
    const int left = direction == Qt::RightToLeft ? area.left() + margin : area.right() + 1 - margin - size.width();
    const int top = area.bottom() + 1 - margin - size.height();
    return {keptInside(left, size.width(), area), std::max(area.top(), top)};
}

QPoint cascadePosition(const QRect &area, QSize size, int index, int step, int margin, Qt::LayoutDirection direction)
{
    // How many fit one below the other before the cascade leaves the area.
    const int roomDown = area.height() - 2 * margin - size.height();
    const int roomAcross = area.width() - 2 * margin - size.width();
    // For an 1200x800 area, margin 20, size 600x400 and step 30: roomDown is 360 and roomAcross is
    // 560, so there are 360/30+1 = 13 places, and index 13 wraps back to the first place. A step
    // of zero or less allows one place only.
    const int places = step > 0 ? std::max(1, std::min(roomDown, roomAcross) / step + 1) : 1;
    const int n = std::max(0, index) % places;
    const int in = margin + n * step;
    const int left = direction == Qt::RightToLeft ? area.right() + 1 - in - size.width() : area.left() + in;
    return {keptInside(left, size.width(), area), area.top() + in};
}

QRect screenArea(const QWidget *window)
{
    // With no window, or a window not yet on a screen, the primary screen is used. Having no
    // screen at all gives an empty rectangle.
    const QScreen *screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect freeArea(const QWidget *mainWindow)
{
    const QRect available = screenArea(mainWindow);
    // A missing or hidden main window leaves the whole available screen area.
    if (!mainWindow || !mainWindow->isVisible())
        return available;
    const QWidget *room = mainWindow;
    if (const auto *main = qobject_cast<const QMainWindow *>(mainWindow); main && main->centralWidget())
        room = main->centralWidget();
    const QRect onScreen(room->mapToGlobal(QPoint(0, 0)), room->size());
    const QRect free = onScreen.intersected(available);
    // A central widget that is entirely off the screen gives an empty overlap, and the whole
    // available area is used instead.
    return free.isEmpty() ? available : free;
}

void centreWhenShown(QWidget *window, std::function<QRect()> area)
{
    // The pointer is not kept, because the window owns the filter as its parent and the filter
    // deletes itself after the first show.
    new CentreWhenShown(window, std::move(area));
}

} // namespace tavo::widgets
