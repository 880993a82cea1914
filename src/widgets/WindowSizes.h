#pragma once
// Every window of the program fits the screen it opens on and opens again at the size the user
// left it. One watcher on the application does it for every top-level screen and dialog, so no
// screen has to remember to:
//  - when a window that has an objectName is shown, it gets the size kept under that name (a
//    window that decides its own size by its layout keeps it), and it is made no larger than the
//    available area of its screen, leaving room for the window frame;
//  - when it is hidden, its size is kept under its objectName.
// Message boxes, menus and other windows without a name are left as Qt makes them.
#include <QObject>
#include <QRect>
#include <QSize>
#include <memory>

class QApplication;
class QSettings;
class QWidget;

namespace tavo::widgets {

// The size a window of size `wanted` gets inside `available` when its frame adds `frame` around it:
// as wanted, made smaller where it does not fit, but never below `minimum`.
QSize fittedSize(QSize wanted, QSize minimum, const QRect &available, QSize frame);

class WindowSizes : public QObject {
public:
    // Watches every window of the application from now on; the sizes are kept in `settings`.
    static WindowSizes *install(QApplication &app, std::unique_ptr<QSettings> settings);
    ~WindowSizes() override;

    // Fits one window now (the watcher does it as the window is shown).
    void fit(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowSizes(std::unique_ptr<QSettings> settings, QObject *parent);
    void remember(QWidget *window);
    QString key(const QWidget *window) const;

    std::unique_ptr<QSettings> m_settings;
};

} // namespace tavo::widgets
