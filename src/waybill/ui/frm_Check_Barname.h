#pragma once
// The settlement screen of a waybill ("  دريافت و پرداخت"): the charges T1 to T8, the shares T9 to
// T11 and the total T12 worked out from the rates, the payment parts T13 to T16 with their sum in
// digits and words and the remaining amount, the voucher's description T17 and date T18, and the
// two print options. Confirm (F2) is enabled only while the parts add up exactly to the total; it
// posts the voucher, shows its number and prints the driver and archive copies that are ticked.
//
// A waybill that already has a voucher opens in edit mode: the stored figures are shown as they
// were posted. Once a charge box or the waybill's driver changes, the shares and the total are
// worked out again with today's rates and a line (lblChanges) says so and names what changed; the
// save rewrites that voucher in place. An edit of the waybill kept aside by the editing screen is
// shown as it will stand and written in the same save.
#include "core/OfficeSettings.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "waybill/Settlement.h"
#include "waybill/ui/WaybillUiParts.h"

#include <QDialog>
#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavo::widgets {
class JalaliDateEdit;
class MoneyEdit;
}

namespace tavo::ui {

class frm_Check_Barname : public QDialog {
    Q_OBJECT
public:
    frm_Check_Barname(core::Session &session, core::Prompter &prompter, qint64 waybillId, QWidget *parent = nullptr,
                      std::optional<waybill::WaybillEdit> edit = std::nullopt);

    static QString spaceHint()
    {
        return QStringLiteral(".راهنمايي :  کليد            باقيمانده را به محل مورد نظر انتقال مي دهد     ");
    }

    bool isUsable() const { return m_usable; }
    bool isEditMode() const { return m_editMode; }
    // The copies are shown in the preview window; tests record them instead.
    void setReportShower(waybillui::ShowReport show) { m_show = std::move(show); }

    // T1 .. T16.
    widgets::MoneyEdit *box(int n) const { return m_boxes.at(std::size_t(n)); }
    const waybill::SettlementFigures &figures() const { return m_figures; }
    std::optional<qint64> savedVoucher() const { return m_saved; }

public Q_SLOTS:
    void confirm();   // cmd_Save, F2

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void load(qint64 waybillId);
    void setBox(int n, Money exact);
    void typed(int n, Money value);
    void recalculate();
    void showFigures(const waybill::SettlementFigures &f);
    void updateSums();
    void moveRemainingInto(int n);
    void storePrintOption(bool driverCopy, bool on);
    void printCopies();

    core::Session &m_session;
    core::Prompter &m_prompter;
    qint64 m_waybillId = 0;
    waybill::SettlementRates m_rates;
    waybill::SettlementFigures m_figures;
    waybill::StoredSettlement m_stored;
    std::optional<waybill::WaybillEdit> m_edit;
    // What each box holds exactly (a share, or a remaining amount moved with Space, may carry a
    // fraction of a rial that the box does not show).
    std::array<Money, 17> m_values{};
    std::array<widgets::MoneyEdit *, 17> m_boxes{};
    bool m_usable = true;
    bool m_editMode = false;
    std::optional<qint64> m_saved;
    std::optional<accounting::VoucherSeen> m_seen;   // the voucher as the screen found it
    waybillui::ShowReport m_show;

    widgets::JalaliDateEdit *m_date;   // T18
    QLineEdit *m_description;          // T17
    QLabel *m_heading;                 // the waybill's number, customer, route and driver
    QLabel *m_changes;                 // lblChanges: what working the edit anew changed
    QLabel *m_sum;                     // J_Adad
    QLabel *m_words;                   // J_Hrof
    QLabel *m_remaining;               // LBagimande
    QLabel *m_sumRaw;                  // J_Adad1, hidden
    QLabel *m_wordsPrint;              // J_Hrof1, hidden
    QLabel *m_remainingRaw;            // LBagimande1, hidden
    QLabel *m_debtor;                  // lblBed, hidden
    QLabel *m_creditor;                // lblBes, hidden
    QCheckBox *m_driverCopy;           // chk_Driver_Print
    QCheckBox *m_archiveCopy;          // chk_Archive_Print
    QPushButton *m_save;
    QPushButton *m_cancel;
};

} // namespace tavo::ui
