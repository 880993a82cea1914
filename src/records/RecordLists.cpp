#include "records/RecordLists.h"

#include "records/ListConfigParts.h"

namespace tavo::records {

namespace {

const QString kWaybills = QStringLiteral("tbl_Barname_Group");
const QString kLedger = QStringLiteral("tbl_Moein");

// The waybills and ledger rows keep the name beside the code, in a column named like the register.
QList<NameCopy> waybillAndLedgerCopies(const QString &codeColumn, const QString &nameColumn)
{
    return {
        NameCopy{{kWaybills, codeColumn, RowMatch::By::Code}, nameColumn},
        NameCopy{{kLedger, codeColumn, RowMatch::By::Code}, nameColumn},
    };
}

QList<DeleteRefusal> refusedWhileOnWaybills(const QString &codeColumn)
{
    return {DeleteRefusal{{kWaybills, codeColumn, RowMatch::By::Code}, usedInWaybillMessage()}};
}

// Senders and receivers: a name with telephone, mobile and address. `word` names one of them in
// the screen's texts ("فرستنده").
SimpleListConfig partyList(const QString &table, const QString &name, const QString &addressColumn,
                           const QString &word)
{
    SimpleListConfig c = namedList(QStringLiteral("frm_") + name, QStringLiteral("معرفي ") + word + QStringLiteral(" ها"),
                                   table, name, QStringLiteral(": نام ") + word);
    c.nameViewColumn = QStringLiteral("V_") + name;
    c.boxes = {
        {QStringLiteral("Tel"), QStringLiteral("V_Tel"), QStringLiteral(": تلفن"), true},
        {QStringLiteral("Mobile"), QStringLiteral("V_Mobile"), QStringLiteral(": همراه"), true},
        {addressColumn, QString(), QStringLiteral(": آدرس"), false},
    };
    c.grid = {
        {QStringLiteral("V_") + name, QStringLiteral(" نام ") + word},
        {QStringLiteral("V_Tel"), QStringLiteral(" تلفن"), true},
        {QStringLiteral("V_Mobile"), QStringLiteral(" همراه"), true},
    };
    c.copies = waybillAndLedgerCopies(QStringLiteral("ID_") + name, name);
    c.refusals = refusedWhileOnWaybills(QStringLiteral("ID_") + name);
    c.log = {QStringLiteral(" ايجاد ") + word + QStringLiteral(" جديد - نام ") + word + QStringLiteral(" ["),
             QStringLiteral(" اصلاح نام ") + word + QStringLiteral(" از ["), QStringLiteral(" حذف ") + word + QStringLiteral(" [")};
    return c;
}

// Origins and destinations: a place name only. Both screens carry the same label and log texts.
SimpleListConfig placeList(const QString &table, const QString &name, const QString &word)
{
    SimpleListConfig c = namedList(QStringLiteral("frm_") + name, QStringLiteral("معرفي ") + word + QStringLiteral(" ها"),
                                   table, name, QStringLiteral(": نام مقصد"));
    c.nameViewColumn = QStringLiteral("V_") + name;
    c.grid = {{QStringLiteral("V_") + name, QStringLiteral(" عنوان ") + word}};
    c.copies = waybillAndLedgerCopies(QStringLiteral("ID_") + name, name);
    c.refusals = refusedWhileOnWaybills(QStringLiteral("ID_") + name);
    c.log = {QStringLiteral(" ايجاد مقصد جديد - نام مقصد ["), QStringLiteral(" اصلاح مقصد از ["),
             QStringLiteral(" حذف مقصد [")};
    return c;
}

} // namespace

QString usedInWaybillMessage()
{
    return QStringLiteral(".به علت استفاده از اين فيلد در بارنامه نمي توانيد آن را حذف کنيد");
}

SimpleListConfig senderList()
{
    return partyList(QStringLiteral("tbl_Frestande"), QStringLiteral("Frestande"), QStringLiteral("F_Address"),
                     QStringLiteral("فرستنده"));
}

SimpleListConfig receiverList()
{
    return partyList(QStringLiteral("tbl_Girande"), QStringLiteral("Girande"), QStringLiteral("G_Address"),
                     QStringLiteral("گيرنده"));
}

SimpleListConfig originList()
{
    return placeList(QStringLiteral("tbl_Mabda"), QStringLiteral("Mabda"), QStringLiteral("مبدا"));
}

SimpleListConfig destinationList()
{
    return placeList(QStringLiteral("tbl_Magsad"), QStringLiteral("Magsad"), QStringLiteral("مقصد"));
}

SimpleListConfig telBookGroupList()
{
    SimpleListConfig c = namedList(QStringLiteral("frm_T_Group"), QStringLiteral("گروه هاي دفتر تلفن"),
                                   QStringLiteral("tbl_TelBook_Group"), QStringLiteral("Group_Name"),
                                   QStringLiteral(": نام گروه"));
    c.grid = {{QStringLiteral("Group_Name"), QStringLiteral(" نام گــروه")}};
    // Contacts name their group as " " + the group's name.
    const RowMatch contacts{QStringLiteral("tbl_TelBook"), QStringLiteral("Group_Name"), RowMatch::By::Name};
    c.copies = {NameCopy{contacts, QStringLiteral("Group_Name"), NameForm::LeadingBlank}};
    c.refusals = {DeleteRefusal{contacts,
                                QStringLiteral(".به علت استفاده از اين گروه در دفتر تلفن نمي توانيد آن را حذف کنيد")}};
    c.log = {QStringLiteral(" ايجاد گروه جديد در دفتر تلفن - نام گروه ["),
             QStringLiteral(" اصلاح نام گروه دفتر تلفن از ["),
             QStringLiteral(" حذف گروه دفتر تلفن - نام گروه [")};
    c.addKey = QStringLiteral("T_Add");
    c.editKey = QStringLiteral("T_Edit");
    c.deleteKey = QStringLiteral("T_Del");
    return c;
}

} // namespace tavo::records
