#pragma once
// An amount box: whole rials shown with thousands separators while typing. Takes ASCII, Persian
// and Arabic-Indic digits and nothing else (no point: amounts are whole rials); the value is a
// Money. An amount set by the program is shown as Money::format() shows it, so a figure stored
// with a fraction of a rial is shown as stored. A box left empty shows 0.
//
// An amount beyond what the amount in words can say (more than 999,999,999,999 rials) is refused:
// the box keeps the amount it had and shows "عدد وارد شده خارج از محدوده مي باشد ".
#include "core/Prompter.h"
#include "util/Money.h"
#include "util/PersianWords.h"

#include <QLineEdit>

namespace tavo::widgets {

class MoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    // The refusal is shown through the screen's prompter.
    explicit MoneyEdit(core::Prompter &prompter, QWidget *parent = nullptr);

    Money value() const;
    void setValue(Money amount);

    // The largest amount the box takes, in rials.
    static constexpr qint64 Largest = modHorof::LargestAmount;
    // The refusal of an amount beyond Largest; the common wording unless a screen has its own.
    void setOutOfRangeText(const QString &text) { m_outOfRange = text; }

Q_SIGNALS:
    void valueChanged(Money amount);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void reformat(const QString &typed);
    void refuse();

    core::Prompter &m_prompter;
    QString m_accepted;   // the last amount the box held within the range, as shown
    QString m_outOfRange = modHorof::outOfRangeText();
};

} // namespace tavo::widgets
