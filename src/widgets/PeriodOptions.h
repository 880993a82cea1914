#pragma once
// The period options of every report screen: Opt1 to Opt4 (every row, one day or one number, a
// date range, a number range) with their boxes T1 to T5. F9 to F12 anywhere in the window choose
// Opt1 to Opt4; choosing an option enables its own boxes only and puts the focus in its first box
// with the text selected (on Opt1 itself when it is chosen). Enter moves from T2 to T3 and from T4 to T5, and in T1, T3 and T5 presses
// the screen's print button (see takeEnterKeys). The boxes start with periodDefaults().
//
// Screens without the one-day option (OneBox::None) have three options and four boxes, named in
// their own order: Opt1 every row, Opt2 the date range T1 to T2, Opt3 the number range T3 to T4.
// They keep the meaning of the keys: F9 every row, F11 the dates, F12 the numbers.
#include "util/ReportPeriod.h"

#include <QGroupBox>
#include <array>

class QAbstractButton;
class QLineEdit;
class QRadioButton;

namespace tavo::widgets {

class JalaliDateEdit;

class PeriodOptions : public QGroupBox {
    Q_OBJECT
public:
    enum class OneBox { Date, Number, None };   // what T1 holds, or no such option

    // captions: the options' texts in the order Opt1 to Opt4 (Opt1 to Opt3 without the one-day
    // option), as the screen words them. A screen with the one-day option that gives three has no
    // number range: Opt4 with T4 and T5 (and F12) are then not shown.
    PeriodOptions(const QString &title, const QStringList &captions, OneBox one, QWidget *parent = nullptr);

    PeriodOption option() const;
    void choose(PeriodOption option);
    // The boxes' texts (dates "yyyy/mm/dd", digits as ASCII).
    PeriodBoxes boxes() const;
    void setBoxes(const PeriodBoxes &boxes);

    // Enter in the boxes as described above. Call it after the form's keys are set up
    // (setUpFormKeys), so that these boxes see Enter first.
    void takeEnterKeys(QAbstractButton *print);

    // nullptr for the one-day option of a screen without it.
    QRadioButton *optionButton(PeriodOption option) const { return m_options[std::size_t(option)]; }
    bool hasNumberRange() const { return m_numberRange; }

Q_SIGNALS:
    void optionChosen(PeriodOption option);

private:
    // T1 to T5 as widgets (a date box or a digit box); the first is nullptr without the one-day option.
    std::array<QWidget *, 5> boxWidgets() const;
    void enableBoxes();
    void focusFirstBox();

    OneBox m_oneKind;
    bool m_numberRange = true;
    std::array<QRadioButton *, 4> m_options{};
    JalaliDateEdit *m_oneDate = nullptr;   // T1 when it holds a date
    QLineEdit *m_oneNumber = nullptr;      // T1 when it holds a number
    JalaliDateEdit *m_fromDate;            // T2
    JalaliDateEdit *m_toDate;              // T3
    QLineEdit *m_fromNumber;               // T4
    QLineEdit *m_toNumber;                 // T5
};

} // namespace tavo::widgets
