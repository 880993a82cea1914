#pragma once
// The form the entry screen (frm_Barname_Add) and the editing screen (frm_Barname_Edit) share:
// the six lists (sender, receiver, origin, destination, customer account, driver), the number
// T3, the date T4, the goods grid, the description T5, the hint line and the buttons cmd_Add
// (F6), cmd_Del (Del in the grid), cmd_Save (F2) and cmd_Cancel (Esc).
//
// Keys: Enter moves to the next field (in the grid: count, then weight, then cmd_Add); Space on
// a list opens the search picker; the first Esc on a list only arms the Esc guard, the next one
// cancels; Esc elsewhere cancels.
#include "core/Prompter.h"
#include "core/Session.h"
#include "records/PickerLists.h"
#include "waybill/Waybills.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tavo::widgets {
class JalaliDateEdit;
}

namespace tavo::ui {

class GoodsLineModel;

class WaybillForm : public QDialog {
    Q_OBJECT
public:
    // The hint shown while a list has the focus.
    static QString listHint()
    {
        return QStringLiteral(".راهنمايي :  با زدن کليد            روي فهرست بازشو ، مي توانيد بين گزينه ها جستجو انجام دهيد     ");
    }

    // What the form opens; the screens use the modal pickers and the settlement screen, tests
    // put their own in place.
    using PickRow = std::function<std::optional<records::PickedRow>(records::LookupTable)>;
    using PickGoods = std::function<std::optional<records::GoodsRow>()>;
    using OpenSettlement = std::function<bool(qint64 waybillId)>;   // true when the waybill was settled
    void setRowPicker(PickRow pick) { m_pickRow = std::move(pick); }
    void setGoodsPicker(PickGoods pick) { m_pickGoods = std::move(pick); }
    void setSettlementOpener(OpenSettlement open) { m_openSettlement = std::move(open); }

    qint64 waybillId() const { return m_waybillId; }
    QComboBox *list(records::LookupTable table) const { return m_lists[std::size_t(table)]; }
    GoodsLineModel *goods() const { return m_goods; }
    bool escGuard() const { return m_escGuard; }
    // False when the form could not be opened (the user has been told why).
    bool isUsable() const { return m_usable; }
    // The changes kept aside until the settlement saves them with the voucher; none where
    // Confirm writes the waybill itself (a new waybill).
    virtual std::optional<waybill::WaybillEdit> pendingEdit() const { return std::nullopt; }

    static QString selectLineFirstMessage() { return QStringLiteral("ابتدا رديف کالاي مورد نظر را در جدول انتخاب کنيد."); }

public Q_SLOTS:
    void addGoodsLine();      // cmd_Add, F6
    void deleteGoodsLine();   // cmd_Del, Del in the grid
    void confirm();           // cmd_Save, F2
    // cmd_Cancel, Esc, closing the window: asks, then leaves as the screen leaves.
    void reject() override;

protected:
    WaybillForm(const QString &formName, const QString &title, core::Session &session, core::Prompter &prompter,
                QWidget *parent);

    // Fills the six lists from their tables, each showing its first row.
    void loadLists();
    // Shows the row with this key in a list; a key that is no longer listed is shown by its stored name.
    void showInList(records::LookupTable table, qint64 id, const QString &storedName);
    // The same for a stored waybill: its record is shown under the name the waybill keeps (a name
    // kept by hand, or from before a rename), which Confirm keeps while the list stays on it.
    void showStored(records::LookupTable table, qint64 id, const QString &storedName);
    // The waybill the form works on; its goods are loaded into the grid.
    void setWaybill(qint64 id);
    void refreshGoods();
    void markUnusable() { m_usable = false; }
    waybill::WaybillEntry entry() const;

    // Steps of the screens that differ.
    // Confirm's checks, and for a new waybill its writing (entry columns and goods lines).
    virtual Status confirmEntry();
    virtual void goodsChanged() {}
    virtual void headerWritten() {}
    // After the user agreed to leave: undo what the screen wrote; false keeps the screen open.
    virtual bool leave() = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    core::Session &m_session;
    core::Prompter &m_prompter;
    waybill::Waybills m_store;

    QLineEdit *m_number;                 // T3
    widgets::JalaliDateEdit *m_date;     // T4
    QLineEdit *m_description;            // T5
    QPushButton *m_save;
    QPushButton *m_cancel;
    QHBoxLayout *m_buttons;              // Confirm and Cancel at its start

private:
    void buildUi(const QString &title);
    void setUpKeys();
    void updateSave();
    bool editingCell() const;
    void enterInGrid();
    void searchList(records::LookupTable table);
    void showHint(bool shown);
    void onFocusChanged(QWidget *now);

    // After a Confirm: a list moved off the record whose name the waybill kept shows that record
    // under its listed name again, since the waybill no longer names it.
    void releaseKeptNames();

    std::array<QComboBox *, 6> m_lists{};
    // Per list, the record shown under the waybill's own name, and the name it is listed under.
    struct KeptName {
        qint64 id = 0;
        QString listed;
    };
    std::array<KeptName, 6> m_kept{};
    GoodsLineModel *m_goods;
    QTableView *m_grid;
    QWidget *m_hint;
    QPushButton *m_add;
    QPushButton *m_del;

    qint64 m_waybillId = 0;
    bool m_escGuard = false;
    bool m_usable = true;
    bool m_leaving = false;
    PickRow m_pickRow;
    PickGoods m_pickGoods;
    OpenSettlement m_openSettlement;
};

} // namespace tavo::ui
