#pragma once
// The total of a report screen: J_Adad (the amount, read left to right beside its caption, in bold)
// and J_Hrof (the amount in words) in a box of their own.
#include "util/Money.h"

#include <QGroupBox>

class QLabel;

namespace tavo::ui {

class ReportTotal : public QGroupBox {
public:
    explicit ReportTotal(QWidget *parent);

    // Shows the total and its words (the out-of-range text beyond the words' range).
    void setTotal(const Money &total, const QString &words);

private:
    QLabel *m_digits;   // J_Adad
    QLabel *m_words;    // J_Hrof
};

} // namespace tavo::ui
