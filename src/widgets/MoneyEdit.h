#pragma once
// An amount box: rials shown with thousands separators while typing, and a fraction after a point
// where the amount has one (as Money::format() shows it). Takes ASCII, Persian and Arabic-Indic
// digits; the value is a Money. A box left empty shows 0.
#include "util/Money.h"

#include <QLineEdit>

namespace tavo::widgets {

class MoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget *parent = nullptr);

    Money value() const;
    void setValue(Money amount);

    // At most this many digits (whole rials that Money holds with room to add).
    static constexpr int MaxDigits = 14;

Q_SIGNALS:
    void valueChanged(Money amount);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void reformat(const QString &typed);
};

} // namespace tavo::widgets
