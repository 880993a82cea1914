#include "records/ui/TelBookPrint.h"

#include "util/JalaliDate.h"
#include "widgets/ReportPreview.h"

namespace tavo::ui {

namespace {

QVariantMap rowOf(const records::Contact &c)
{
    return {
        {QStringLiteral("Group_Name"), c.group},   {QStringLiteral("Full_Name"), c.fullName},
        // The telephones with their city codes, as they are dialled.
        {QStringLiteral("Tel1"), records::withCityCode(c.code1, c.tel1)}, {QStringLiteral("Code1"), c.code1},
        {QStringLiteral("Tel2"), records::withCityCode(c.code2, c.tel2)}, {QStringLiteral("Code2"), c.code2},
        {QStringLiteral("Fax"), c.fax},            {QStringLiteral("Mobile"), c.mobile},
        {QStringLiteral("Email"), c.email},        {QStringLiteral("Address"), c.address},
        {QStringLiteral("Des"), c.notes},
    };
}

} // namespace

report::ReportRequest telBookReport(core::Session &session, const QList<records::Contact> &contacts,
                                    TelBookLayout layout)
{
    report::ReportRequest request;
    request.name = layout == TelBookLayout::Landscape ? QStringLiteral("TelBook-Landscape") : QStringLiteral("TelBook");
    request.title = QStringLiteral("ليست دفتر تلفن");
    request.fields.insert(QStringLiteral("Company"), core::Session::programTitle());
    request.fields.insert(QStringLiteral("Date"), modDate::today());
    for (const records::Contact &c : contacts)
        request.rows.append(rowOf(c));
    return request;
}

void previewTelBook(const report::ReportRequest &request, core::Session &session, QWidget *parent,
                    core::Prompter &prompter)
{
    report::showPreview(request, session, parent, prompter);
}

void printWholeTelBook(core::Session &session, core::Prompter &prompter, QWidget *parent, TelBookLayout layout)
{
    records::TelBook book(session.db(), session.userId);
    auto sort = book.storedSort();
    auto contacts = book.contacts(records::TelBookField::Name, QString(),
                                  sort ? sort.value() : records::TelBookSort::None);
    if (!contacts) {
        prompter.error(contacts.message());
        return;
    }
    previewTelBook(telBookReport(session, contacts.value(), layout), session, parent, prompter);
}

} // namespace tavo::ui
