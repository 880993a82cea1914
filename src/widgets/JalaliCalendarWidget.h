#pragma once
// A month view of the Jalali calendar: weeks start on Saturday (the right-most column), Friday and
// the office's holidays are red, today is ringed. Month and year are chosen in the header or with
// the keyboard: arrows move by day and week, PageUp/PageDown by month, Ctrl+PageUp/PageDown by
// year, Home/End to the month's first and last day, Enter (or a click) chooses the day.
#include "util/JalaliDate.h"

#include <QSet>
#include <QWidget>

class QComboBox;
class QLabel;
class QSpinBox;
class QToolButton;

namespace tavo::widgets {

class JalaliCalendarWidget : public QWidget {
    Q_OBJECT
public:
    explicit JalaliCalendarWidget(QWidget *parent = nullptr);

    static constexpr int Weeks = 6;
    static constexpr int MinYear = 1300;
    static constexpr int MaxYear = 1499;

    // "yyyy/mm/dd" of the selected day; the shown month is always the selected day's month.
    QString selectedDate() const;
    modDate::JalaliYmd selected() const { return m_selected; }
    // False (and nothing changes) for a text that is not a valid date in the calendar's range.
    bool setSelectedDate(const QString &date);
    // Shows another month, keeping the day of the month where it exists (the 31st becomes the 30th).
    void showMonth(int year, int month);
    void moveDays(int days);
    void moveMonths(int months);
    int shownYear() const { return m_selected.year; }
    int shownMonth() const { return m_selected.month; }

    // The day in a cell of the shown month (week 0 to 5, column 0 = Saturday to 6 = Friday), or 0.
    int dayAt(int week, int column) const;
    // The column (0 = Saturday) and week of a day of the shown month.
    int columnOfDay(int day) const;
    int weekOfDay(int day) const;
    int daysInMonth() const;

    // The day marked as today ("yyyy/mm/dd"); modDate::today() unless set.
    void setToday(const QString &date);
    QString today() const { return m_today; }
    // Holidays besides Fridays, as "mm/dd" (the occasions marked as holidays).
    void setHolidays(const QSet<QString> &monthDays);
    bool isHoliday(int day) const;

Q_SIGNALS:
    // The selection moved (click, keyboard, header).
    void selectionChanged(const QString &date);
    // A day was chosen: clicked or Enter pressed.
    void dateChosen(const QString &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class MonthGrid;
    void select(const modDate::JalaliYmd &day, bool chosen = false);
    void syncHeader();

    modDate::JalaliYmd m_selected;
    QString m_today;
    QSet<QString> m_holidays;
    QWidget *m_grid = nullptr;
    QComboBox *m_month = nullptr;
    QSpinBox *m_year = nullptr;
    QToolButton *m_prev = nullptr;
    QToolButton *m_next = nullptr;
    QLabel *m_longDate = nullptr;
    bool m_syncing = false;
};

// Persian digits for display (۱۴۰۵); stored texts keep ASCII digits.
QString persianDigits(const QString &text);

} // namespace tavo::widgets
