#pragma once
// A command button of a screen: named for the tests and the permissions, and never pressed by an
// Enter meant for another control (it is not an automatic default button), and never narrower than
// its whole caption.
class QPushButton;
class QString;
class QWidget;

namespace tavo::widgets {

QPushButton *commandButton(const QString &name, const QString &caption, QWidget *parent);

} // namespace tavo::widgets
