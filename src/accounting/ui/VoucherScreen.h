#pragma once
// The frame of the hand-voucher screens (frm_Mali, frm_E_Sanad, frm_Sabt_Hazine, frm_Edit_Hazine):
// the screen's own rows (options, the party or heading list) above the shared entry part, and
// cmd_Save (F2), cmd_Del on the editors, cmd_Cancel (Esc) below.
//
// Keys: Enter moves through the screen's rows, then T1, T2, T3, T4, the description and the date;
// Enter in the date goes back to the first row. Space on the list opens its search picker. Save is
// enabled only while the list has rows and T1 is more than 0 and equals its parts exactly. A save
// shows ".عمليات طي سند شماره   ' N '   ثبت شد", prints the voucher when Chk_Print is ticked and
// closes the screen; a delete asks first and closes the screen.
#include "accounting/Vouchers.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "records/PickerLists.h"
#include "util/Result.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QLayout;
class QPushButton;

namespace tavo::ui {

class VoucherEntryPart;

class VoucherScreen : public QDialog {
    Q_OBJECT
public:
    VoucherEntryPart *entry() const { return m_part; }
    QComboBox *list() const { return m_list; }
    // The voucher being edited; none on the entry screens.
    std::optional<qint64> voucherNo() const { return m_voucherNo; }
    // The number under which the last save stored the voucher.
    std::optional<qint64> savedVoucher() const { return m_saved; }
    // False when the voucher could not be opened (the user has been told why).
    bool isUsable() const { return m_usable; }

public Q_SLOTS:
    void confirm();         // cmd_Save, F2
    void deleteVoucher();   // cmd_Del

protected:
    VoucherScreen(const QString &formName, const QString &title, core::Session &session, core::Prompter &prompter,
                  std::optional<qint64> voucherNo, QWidget *parent);

    // Puts the window together: rows above the entry part, buttons below. first: the fields that
    // Enter moves through before T1 (the first of them is where Enter in the date goes back to).
    void assemble(QLayout *rows, QComboBox *list, const QList<QWidget *> &first);
    // Fills the list with the rows' names (each with its ID), in their order; the first is chosen.
    void fillList(const Result<records::PickerRows<records::LookupRow>> &rows);
    // Chooses the row with this ID; false when the list does not have it.
    bool chooseInList(qint64 id);
    qint64 chosenId() const;
    // Enables Save by the rule above.
    void updateSave();
    void markUnusable() { m_usable = false; }
    // Where Enter in the date goes back to.
    virtual QWidget *firstField() const;
    // Whether the figures entered may be saved: by default an amount above zero that its payment
    // kinds add up to.
    virtual bool figuresComplete() const;

    // Posts the voucher, or rewrites the one being edited; returns its number.
    virtual Result<qint64> store() = 0;
    // What store() does with the voucher as the screen holds it (a receipt or payment, or an expense).
    template <typename Voucher>
    Result<qint64> postOrSave(const Voucher &entered)
    {
        accounting::Vouchers vouchers(m_session.db(), m_session.userId);
        if (!m_voucherNo)
            return vouchers.post(entered);
        if (Status s = vouchers.save(m_seen, entered); !s)
            return s;
        return *m_voucherNo;
    }
    virtual Status erase() = 0;
    // Space on the list.
    virtual std::optional<records::PickedRow> pick() = 0;

    core::Session &m_session;
    core::Prompter &m_prompter;
    std::optional<qint64> m_voucherNo;
    // The voucher being edited as the screen loaded it: its save and delete are compared with it.
    accounting::VoucherSeen m_seen;
    VoucherEntryPart *m_part;

private:
    void printVoucher(qint64 voucherNo);

    QComboBox *m_list = nullptr;
    QList<QWidget *> m_first;
    QLabel *m_number = nullptr;
    QPushButton *m_save;
    QPushButton *m_delete = nullptr;
    QPushButton *m_cancel;
    std::optional<qint64> m_saved;
    bool m_usable = true;
};

} // namespace tavo::ui
