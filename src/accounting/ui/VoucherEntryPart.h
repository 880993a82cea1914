#pragma once
// The part that the hand-voucher screens share (receipts and payments, expenses, and their
// editors): the amount T1 under the screen's own caption, its cash T2, cheque T3 and discount T4,
// the remaining amount LBagimande (T1 less the three parts), the sum of the parts in digits J_Adad
// and in words J_Hrof with the currency word ("صفر ريال" before anything is typed), the
// description T5, the voucher date T6 (today at first) and the check box Chk_Print "چاپ سند پس از
// تاييد", whose choice is stored in the settings (Print_Sanad) at every click.
#include "accounting/Posting.h"
#include "core/Prompter.h"
#include "core/Session.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tavo::widgets {
class JalaliDateEdit;
class MoneyEdit;
}

namespace tavo::ui {

class VoucherEntryPart : public QWidget {
    Q_OBJECT
public:
    VoucherEntryPart(core::Session &session, core::Prompter &prompter, QWidget *parent);

    widgets::MoneyEdit *box(int n) const { return m_boxes.at(std::size_t(n - 1)); }   // T1 .. T4
    QLineEdit *descriptionBox() const { return m_description; }
    widgets::JalaliDateEdit *dateBox() const { return m_date; }
    QCheckBox *printBox() const { return m_print; }
    // ": مبلغ دريافتي", ": مبلغ پرداختي", ...
    void setAmountCaption(const QString &caption);

    Money amount() const;
    accounting::PaymentSplit split() const;
    QString description() const;
    QString date() const;
    bool printAfterSave() const;
    // T1 is more than 0 and its parts add up to it exactly.
    bool balanced() const;

    // Shows a stored voucher.
    void showVoucher(Money amount, const accounting::PaymentSplit &split, const QString &description,
                     const QString &date);
    // T1 to T4, T5, T6: the order in which Enter moves through the part.
    QList<QWidget *> entryOrder() const;

Q_SIGNALS:
    // After every change of an amount.
    void figuresChanged();

private:
    void updateFigures();
    void storePrintChoice(bool on);

    core::Session &m_session;
    core::Prompter &m_prompter;
    std::array<widgets::MoneyEdit *, 4> m_boxes{};
    QLabel *m_amountCaption;
    QLabel *m_sum;          // J_Adad
    QLabel *m_words;        // J_Hrof
    QLabel *m_remaining;    // LBagimande
    QLineEdit *m_description;
    widgets::JalaliDateEdit *m_date;
    QCheckBox *m_print;
};

} // namespace tavo::ui
