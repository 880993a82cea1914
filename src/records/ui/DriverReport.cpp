#include "records/ui/DriverReport.h"

#include "util/JalaliDate.h"
#include "widgets/ReportPreview.h"

namespace tavo::ui {

report::ReportRequest driversReport(core::Session &session, const QList<records::Driver> &drivers)
{
    Q_UNUSED(session);
    report::ReportRequest request;
    request.name = QStringLiteral("Drivers");
    request.title = QStringLiteral("ليست رانندگان");
    request.fields.insert(QStringLiteral("Company"), core::Session::programTitle());
    request.fields.insert(QStringLiteral("Date"), modDate::today());
    for (const records::Driver &d : drivers) {
        const records::DriverFields &f = d.fields;
        request.rows.append(QVariantMap{
            {QStringLiteral("ID"), d.id},
            {QStringLiteral("Full_Name"), f.fullName.trimmed()},
            {QStringLiteral("I_Code"), f.nationalCode.trimmed()},
            {QStringLiteral("Mobile"), f.mobile.trimmed()},
            {QStringLiteral("Car_Name"), f.carName.trimmed()},
            {QStringLiteral("Pelak"), records::plateView(f.plate)},
            {QStringLiteral("Iran"), f.iran.trimmed()},
            {QStringLiteral("ID_Gavahiname"), f.licence.trimmed()},
            {QStringLiteral("T_Bime_Sales"), f.liabilityExpiry.trimmed()},
            {QStringLiteral("T_Bime_Badane"), f.hullExpiry.trimmed()},
            {QStringLiteral("Driver_Darsad"), f.percent},
        });
    }
    return request;
}

void showDriversReport(const report::ReportRequest &request, core::Session &session, QWidget *parent,
                       core::Prompter &prompter)
{
    report::showPreview(request, session, parent, prompter);
}

} // namespace tavo::ui
