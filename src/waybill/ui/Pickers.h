#pragma once
// The pickers of the entry screens. Each is a modal window; its static pick() shows it and returns
// the chosen row, or nothing when the user closed it without a choice:
//
//   if (auto sender = frm_Search::pick(waybill::LookupTable::Senders, this, session))
//       senderBox->setCurrentText(sender->name);
//
// Tests construct a picker, type into its boxes and call chooseCurrent().
#include "core/Session.h"
#include "waybill/Pickers.h"
#include "waybill/ui/PickerDialog.h"

#include <optional>

class QLineEdit;

namespace tavo::ui {

// frm_Search: senders, receivers, origins, destinations, accounts or drivers by name.
class frm_Search : public PickerDialog {
    Q_OBJECT
public:
    frm_Search(waybill::LookupTable table, core::Session &session, QWidget *parent = nullptr);
    static std::optional<waybill::PickedRow> pick(waybill::LookupTable table, QWidget *parent, core::Session &session);

    std::optional<waybill::PickedRow> chosen() const;
    QLineEdit *searchBox() const { return m_search; }

protected:
    frm_Search(const QString &formName, const QString &caption, Result<waybill::PickerRows<waybill::LookupRow>> rows,
               QWidget *parent);
    widgets::RecordRow rowValues(int index) const override;

private:
    waybill::PickerRows<waybill::LookupRow> m_rows;
    QLineEdit *m_search;
};

// frm_Search1: the accounts by name, for the receipt and payment, voucher and ledger screens.
class frm_Search1 : public frm_Search {
    Q_OBJECT
public:
    explicit frm_Search1(core::Session &session, QWidget *parent = nullptr);
    static std::optional<waybill::PickedRow> pick(QWidget *parent, core::Session &session);
};

// frm_Select_Kala: the goods, searched by code (T1, F5) or by name (T2, F6).
class frm_Select_Kala : public PickerDialog {
    Q_OBJECT
public:
    explicit frm_Select_Kala(core::Session &session, QWidget *parent = nullptr);
    static std::optional<waybill::GoodsRow> pick(QWidget *parent, core::Session &session);

    std::optional<waybill::GoodsRow> chosen() const;
    QLineEdit *codeBox() const { return m_code; }
    QLineEdit *nameBox() const { return m_name; }

protected:
    widgets::RecordRow rowValues(int index) const override;

private:
    waybill::PickerRows<waybill::GoodsRow> m_rows;
    QLineEdit *m_code;
    QLineEdit *m_name;
};

// frm_Select_Car: the vehicle types by name (T1; F6 in the grid goes back to it).
class frm_Select_Car : public PickerDialog {
    Q_OBJECT
public:
    explicit frm_Select_Car(core::Session &session, QWidget *parent = nullptr);
    static std::optional<waybill::VehicleRow> pick(QWidget *parent, core::Session &session);

    std::optional<waybill::VehicleRow> chosen() const;
    QLineEdit *searchBox() const { return m_search; }

protected:
    widgets::RecordRow rowValues(int index) const override;

private:
    waybill::PickerRows<waybill::VehicleRow> m_rows;
    QLineEdit *m_search;
};

} // namespace tavo::ui
