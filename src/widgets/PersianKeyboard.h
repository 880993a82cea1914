#pragma once
// Typing Persian on a Latin keyboard: while switched on, a key pressed in one of the program's
// text boxes gives the character of the standard Persian layout (ISIRI 9147) on the same key.
// Digits stay as typed, shortcuts (Ctrl, Alt) pass untouched, and password boxes are left alone.
#include <QObject>
#include <QString>

class QWidget;

namespace tavo::widgets {

// The character of the Persian layout on the key that gives `latin` on a US keyboard (lower case
// unshifted, upper case and symbols shifted); empty when the key keeps its character (digits,
// blanks, keys the layout leaves alone). shiftHeld only matters for the space bar, which gives the
// zero-width non-joiner with Shift.
QString persianKeyFor(QChar latin, bool shiftHeld = false);

// Maps a whole Latin text key by key (for tests and pasted key sequences).
QString toPersianLayout(const QString &latin);

// True for the boxes whose typing is mapped: editable line edits (not passwords), plain and rich
// text edits, and editable combo boxes.
bool takesPersianTyping(const QWidget *widget);

// The application-wide filter that does the mapping while it is installed and switched on.
class PersianKeyboard : public QObject {
    Q_OBJECT
public:
    explicit PersianKeyboard(QObject *parent = nullptr);
    ~PersianKeyboard() override;

    // Installs or removes the filter on the application.
    void setActive(bool active);
    bool isActive() const { return m_active; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_active = false;
    bool m_forwarding = false;
};

} // namespace tavo::widgets
