#pragma once
// The pickers that the screens of every subsystem open with Space on a list. Each is a modal
// window; its static pick() shows it and returns the chosen row, or nothing when the user closed it
// without a choice:
//
//   if (auto sender = frm_Search::pick(records::LookupTable::Senders, this, session))
//       senderBox->setCurrentText(sender->name);
//
// Tests construct a picker, type into its boxes and call chooseCurrent().
#include "core/Session.h"
#include "records/PickerLists.h"
#include "widgets/PickerDialog.h"

#include <optional>

class QLineEdit;

namespace tavo::widgets {

// frm_Search: senders, receivers, origins, destinations, accounts or drivers by name.
class frm_Search : public PickerDialog {
    Q_OBJECT
public:
    frm_Search(records::LookupTable table, core::Session &session, QWidget *parent = nullptr);
    static std::optional<records::PickedRow> pick(records::LookupTable table, QWidget *parent, core::Session &session);

    std::optional<records::PickedRow> chosen() const;
    QLineEdit *searchBox() const { return m_search; }

protected:
    frm_Search(const QString &formName, const QString &caption, Result<records::PickerRows<records::LookupRow>> rows,
               QWidget *parent);
    widgets::RecordRow rowValues(int index) const override;

private:
    records::PickerRows<records::LookupRow> m_rows;
    QLineEdit *m_search;
};

// frm_Search1: the accounts by name, for the receipt and payment, voucher and ledger screens.
class frm_Search1 : public frm_Search {
    Q_OBJECT
public:
    explicit frm_Search1(core::Session &session, QWidget *parent = nullptr);
    static std::optional<records::PickedRow> pick(QWidget *parent, core::Session &session);
};

// frm_Search_Hazine: the expense headings by name, for the expense vouchers and the heading ledger.
class frm_Search_Hazine : public frm_Search {
    Q_OBJECT
public:
    explicit frm_Search_Hazine(core::Session &session, QWidget *parent = nullptr);
    static std::optional<records::PickedRow> pick(QWidget *parent, core::Session &session);
};

// frm_Select_Kala: the goods, searched by code (T1, F5) or by name (T2, F6).
class frm_Select_Kala : public PickerDialog {
    Q_OBJECT
public:
    explicit frm_Select_Kala(core::Session &session, QWidget *parent = nullptr);
    static std::optional<records::GoodsRow> pick(QWidget *parent, core::Session &session);

    std::optional<records::GoodsRow> chosen() const;
    QLineEdit *codeBox() const { return m_code; }
    QLineEdit *nameBox() const { return m_name; }

protected:
    widgets::RecordRow rowValues(int index) const override;

private:
    records::PickerRows<records::GoodsRow> m_rows;
    QLineEdit *m_code;
    QLineEdit *m_name;
};

// frm_Select_Car: the vehicle types by name (T1; F6 in the grid goes back to it).
class frm_Select_Car : public PickerDialog {
    Q_OBJECT
public:
    explicit frm_Select_Car(core::Session &session, QWidget *parent = nullptr);
    static std::optional<records::VehicleRow> pick(QWidget *parent, core::Session &session);

    std::optional<records::VehicleRow> chosen() const;
    QLineEdit *searchBox() const { return m_search; }

protected:
    widgets::RecordRow rowValues(int index) const override;

private:
    records::PickerRows<records::VehicleRow> m_rows;
    QLineEdit *m_search;
};

} // namespace tavo::widgets
