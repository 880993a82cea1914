#include "widgets/WindowSizes.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace tavo::widgets {

namespace {

bool isScreenWindow(const QWidget *w)
{
    if (!w->isWindow() || w->objectName().isEmpty())
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

// A window whose layout sets its size (it grows and shrinks with what it shows) is not resized.
bool decidesOwnSize(const QWidget *w)
{
    return w->minimumSize() == w->maximumSize()
           || (w->layout() && w->layout()->sizeConstraint() == QLayout::SetFixedSize);
}

bool isMaximized(const QWidget *w)
{
    return w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized);
}

// What the window manager adds around a window: as around the window this one opens over, or the
// active one; before any window is on the screen, a usual title bar and border.
QSize frameAround(const QWidget *w)
{
    const QWidget *others[] = {w->parentWidget() ? w->parentWidget()->window() : nullptr,
                               QApplication::activeWindow()};
    for (const QWidget *other : others) {
        if (!other || other == w || !other->isVisible())
            continue;
        const QSize extra = other->frameGeometry().size() - other->size();
        if (extra.width() > 0 || extra.height() > 0)
            return extra;
    }
    return {8, 36};
}

QScreen *screenOf(const QWidget *w)
{
    const QWidget *owner = w->parentWidget() ? w->parentWidget()->window() : w;
    QScreen *screen = owner->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

QSize fittedSize(QSize wanted, QSize minimum, const QRect &available, QSize frame)
{
    const QSize room = (available.size() - frame).expandedTo(QSize(0, 0));
    return wanted.boundedTo(room).expandedTo(minimum);
}

WindowSizes *WindowSizes::install(QApplication &app, std::unique_ptr<QSettings> settings)
{
    auto *sizes = new WindowSizes(std::move(settings), &app);
    app.installEventFilter(sizes);
    return sizes;
}

WindowSizes::WindowSizes(std::unique_ptr<QSettings> settings, QObject *parent)
    : QObject(parent), m_settings(std::move(settings))
{
}

WindowSizes::~WindowSizes() = default;

QString WindowSizes::key(const QWidget *window) const
{
    return QStringLiteral("sizes/") + window->objectName();
}

void WindowSizes::fit(QWidget *window)
{
    if (isMaximized(window) || decidesOwnSize(window))
        return;
    QSize wanted = window->size();
    const QSize kept = m_settings->value(key(window)).toSize();
    if (kept.isValid() && !kept.isEmpty())
        wanted = kept;
    QScreen *screen = screenOf(window);
    if (!screen)
        return;
    const QSize size = fittedSize(wanted, window->minimumSize(), screen->availableGeometry(), frameAround(window));
    if (size != window->size())
        window->resize(size);
}

void WindowSizes::remember(QWidget *window)
{
    if (isMaximized(window) || decidesOwnSize(window))
        return;
    m_settings->setValue(key(window), window->size());
}

bool WindowSizes::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && !event->spontaneous() && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (isScreenWindow(w)) {
            if (type == QEvent::Show)
                fit(w);
            else
                remember(w);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tavo::widgets
