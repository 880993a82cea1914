#pragma once
// The journal frm_Rozname ("  دفتر روزنامه": every ledger row of every party, Chk_Des with the
// descriptions) and the voucher lists frm_Sanad_Mamoli ("گزارش اسناد به صورت معمولي") and
// frm_Sanad_Sotoni ("گزارش اسنـاد به صورت ستوني", Chk_Des with the descriptions): the period
// options of the report screens and cmd_Print.
#include "accounting/Journal.h"
#include "accounting/ui/PeriodReportScreen.h"

namespace tavo::ui {

class frm_Rozname : public PeriodReportScreen {
    Q_OBJECT
public:
    explicit frm_Rozname(ScreenContext &context);

protected:
    Result<report::ReportRequest> request() override;

private:
    QCheckBox *m_withDescriptions;   // Chk_Des
};

// Both voucher lists: the normal one and the columnar one with its check box.
class VoucherListScreen : public PeriodReportScreen {
    Q_OBJECT
protected:
    VoucherListScreen(ScreenContext &context, const QString &formName, const QString &caption, bool columns);
    Result<report::ReportRequest> request() override;

private:
    QCheckBox *m_withDescriptions = nullptr;   // Chk_Des, columnar list only
};

class frm_Sanad_Mamoli : public VoucherListScreen {
    Q_OBJECT
public:
    explicit frm_Sanad_Mamoli(ScreenContext &context);
};

class frm_Sanad_Sotoni : public VoucherListScreen {
    Q_OBJECT
public:
    explicit frm_Sanad_Sotoni(ScreenContext &context);
};

} // namespace tavo::ui
