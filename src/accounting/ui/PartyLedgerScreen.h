#pragma once
// The ledger screens of one party: an account (frm_Moein, "  دفتر معين طرف حساب"), a driver
// (frm_Moein_Driver) and an expense heading (frm_Moein_Hazine). The party list (F8 goes there,
// Space opens the party's search picker, TID shows the chosen code), the period options, for
// accounts and drivers the layout check boxes Chk1 (F4) and Chk2 (F5), and cmd_Print (F2), which
// shows the period's sums in lblBed and lblBes, the balance brought forward in lblGhabl with its
// side in lblGhablSide, the closing balance in J_Adad with its side in lblMande and in words in
// J_Hrof, and prints the ledger.
#include "accounting/PartyLedger.h"
#include "accounting/ui/PeriodReportScreen.h"
#include "accounting/ui/PartyList.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace tavo::ui {

class PartyLedgerScreen : public PeriodReportScreen {
    Q_OBJECT
public:
    QComboBox *partyList() const;

protected:
    struct Setup {
        QString formName;
        QString caption;
        QString boxTitle;      // the group around the party list
        QString listName;      // Cbo_Customer, Cbo_Driver, Cbo_Hazine
        QString listCaption;   // ": (F8) انتخاب شخص مورد نظر", ...
        accounting::LedgerParty::Kind kind;
        PartyList::Loader load;
        PartyList::Picker pick;
    };
    PartyLedgerScreen(ScreenContext &context, const Setup &setup);

    Result<report::ReportRequest> request() override;

private:
    void showSums(const accounting::PartyLedgerRows &ledger);

    accounting::LedgerParty::Kind m_kind;
    PartyList *m_party;
    QCheckBox *m_withNotes = nullptr;    // Chk1
    QCheckBox *m_withGoods = nullptr;    // Chk2
    QLabel *m_debit;                     // lblBed
    QLabel *m_credit;                    // lblBes
    QLabel *m_before;                    // lblGhabl
    QLabel *m_beforeSide;                // lblGhablSide
    QLabel *m_side;                      // lblMande
    QLabel *m_digits;                    // J_Adad
    QLabel *m_words;                     // J_Hrof
};

// The account's ledger; the context's argument, when given, is the account to show.
class frm_Moein : public PartyLedgerScreen {
    Q_OBJECT
public:
    explicit frm_Moein(ScreenContext &context);
};

// The driver's ledger; Space opens the driver picker.
class frm_Moein_Driver : public PartyLedgerScreen {
    Q_OBJECT
public:
    explicit frm_Moein_Driver(ScreenContext &context);
};

} // namespace tavo::ui
