#pragma once
// The date box of every screen: a masked "####/##/##" box (Persian and Arabic-Indic digits are
// stored as ASCII digits) with a button, F4 or Alt+Down that opens a Jalali month view.
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace tavo::widgets {

class JalaliCalendarWidget;

class JalaliDateEdit : public QWidget {
    Q_OBJECT
public:
    explicit JalaliDateEdit(QWidget *parent = nullptr);

    // The text of the box, "yyyy/mm/dd" with ASCII digits (possibly incomplete: check isValid()); a
    // month or day typed with one digit ("1405/9/5") reads as "1405/09/05".
    QString date() const;
    // Shows a date; any text that is not a valid date clears the box.
    void setDate(const QString &date);
    // True when the box holds a day that exists.
    bool isValid() const;
    bool isEmpty() const;

    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *button() const { return m_button; }

    // Opens the month view under the box, set to the box's date (today when the box is not valid).
    void showPopup();
    // The month view while it is open, otherwise null.
    JalaliCalendarWidget *popupCalendar() const;

Q_SIGNALS:
    // The text of the box changed (typed, picked or set).
    void dateChanged(const QString &date);
    void editingFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void normalise(const QString &typed);
    void showPadded();

    QLineEdit *m_edit;
    QToolButton *m_button;
    QWidget *m_popup = nullptr;
};

} // namespace tavo::widgets
