#pragma once
// When a modal window closes (a picker, a question, a form opened over a screen), the window it was
// opened over gets the keyboard back, so the next key goes to the field the screen put the focus
// in. Without a window manager, or with one that does not hand the keyboard back, typing would
// otherwise go nowhere and Esc or F2 would do nothing until the user clicked the window.
#include <QObject>

class QApplication;

namespace tavo::widgets {

class FocusReturn : public QObject {
public:
    // Watches every window of the application from now on.
    static FocusReturn *install(QApplication &app);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

} // namespace tavo::widgets
