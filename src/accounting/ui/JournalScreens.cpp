#include "accounting/ui/JournalScreens.h"

#include "widgets/PeriodOptions.h"

#include <QCheckBox>

namespace tavo::ui {

frm_Rozname::frm_Rozname(ScreenContext &context)
    : PeriodReportScreen(context, QStringLiteral("frm_Rozname"), QStringLiteral("  دفتر روزنامه"),
                         {QStringLiteral("نمايش کل دفتر روزنامه"), QStringLiteral("نمايش دفتر روزنامه در تاريخ"),
                          QStringLiteral("نمايش دفتر روزنامه ما بين تاريخ هاي"),
                          QStringLiteral("نمايش دفتر روزنامه ما بين سند شماره")},
                         OneBox::Date)
{
    m_withDescriptions = addLayoutChoice(QStringLiteral("Chk_Des"), QStringLiteral("نمايش دفتر روزنامه با توضيحات"), Qt::Key_F4);
}

Result<report::ReportRequest> frm_Rozname::request()
{
    auto filter = accounting::ledgerFilter(period()->option(), period()->boxes());
    if (!filter)
        return filter.status();
    auto rows = accounting::journalRows(m_context.session.db(), filter.value());
    if (!rows)
        return rows.status();
    return accounting::journalRequest(filter.value(), rows.value(), m_withDescriptions->isChecked());
}

VoucherListScreen::VoucherListScreen(ScreenContext &context, const QString &formName, const QString &caption, bool columns)
    : PeriodReportScreen(context, formName, caption,
                         {QStringLiteral("(F9) نمايش کل اسناد"), QStringLiteral("(F10) نمايش سند به شماره"),
                          QStringLiteral("(F11) نمايش سند ما بين تاريخ هاي"), QStringLiteral("(F12) نمايش سند ما بين سند شماره")},
                         OneBox::Number)
{
    if (columns)
        m_withDescriptions = addLayoutChoice(QStringLiteral("Chk_Des"), QStringLiteral("نمايش گزارش با توضيحات (F4)"), Qt::Key_F4);
}

Result<report::ReportRequest> VoucherListScreen::request()
{
    auto filter = accounting::voucherListFilter(period()->option(), period()->boxes());
    if (!filter)
        return filter.status();
    auto rows = accounting::voucherRows(m_context.session.db(), filter.value());
    if (!rows)
        return rows.status();
    using accounting::VoucherListLayout;
    const VoucherListLayout layout = !m_withDescriptions             ? VoucherListLayout::Normal
                                     : m_withDescriptions->isChecked() ? VoucherListLayout::ColumnsWithDescriptions
                                                                       : VoucherListLayout::Columns;
    return accounting::voucherListRequest(layout, filter.value(), rows.value());
}

frm_Sanad_Mamoli::frm_Sanad_Mamoli(ScreenContext &context)
    : VoucherListScreen(context, QStringLiteral("frm_Sanad_Mamoli"), QStringLiteral("گزارش اسناد به صورت معمولي"), false)
{
}

frm_Sanad_Sotoni::frm_Sanad_Sotoni(ScreenContext &context)
    : VoucherListScreen(context, QStringLiteral("frm_Sanad_Sotoni"), QStringLiteral("گزارش اسنـاد به صورت ستوني"), true)
{
}

} // namespace tavo::ui
