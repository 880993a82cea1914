#include "waybill/ui/frm_G_Driver.h"

#include "waybill/WaybillPrint.h"
#include "widgets/PeriodOptions.h"

#include <QComboBox>
#include <QPushButton>

namespace tavo::ui {

frm_G_Driver::frm_G_Driver(ScreenContext &context)
    : PeriodReportScreen(context, QStringLiteral("frm_G_Driver"), QStringLiteral("گزارش بر اساس راننده"),
                         {QStringLiteral("(F9) نمايش کل بارنامه ها"), QStringLiteral("(F10) نمايش بارنامه به شماره"),
                          QStringLiteral("(F11) نمايش بارنامه ما بين تاريخ هاي"),
                          QStringLiteral("(F12) نمايش بارنامه ما بين بارنامه شماره")},
                         OneBox::Number)
{
    m_driver = new PartyList(QStringLiteral("راننده"), QStringLiteral("Cbo_Driver"),
                             QStringLiteral(": (F8) انتخاب راننده مورد نظر"), context.session, PartyList::drivers(),
                             PartyList::driverPicker(), this);
    addAbove(m_driver);
    m_print->setEnabled(!m_driver->isEmpty());
    focusKey(Qt::Key_F8, m_driver->list());
    if (context.argument.isValid())
        m_driver->choose(context.argument.toLongLong());
    m_driver->list()->setFocus();
}

Result<report::ReportRequest> frm_G_Driver::request()
{
    if (!m_driver->chosenId())
        return Status::failure(QStringLiteral("هيچ موردي براي گزارش انتخاب نشده است."));
    waybill::RegisterFilter filter;
    filter.option = waybill::rangeOf(period()->option());
    static_cast<waybill::WaybillRangeBoxes &>(filter) = waybill::rangeBoxes(period()->boxes());
    return waybill::driverWaybillsRequest(m_context.session.db(), m_driver->chosenId(), m_driver->chosenName(), filter);
}

} // namespace tavo::ui
