#include "records/RecordLists.h"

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

// Senders and receivers: a name with telephone, mobile and address.
SimpleListConfig partyList(const QString &table, const QString &name, const QString &addressColumn)
{
    SimpleListConfig c;
    c.table = table;
    c.nameColumn = name;
    c.nameViewColumn = QStringLiteral("V_") + name;
    c.boxes = {
        {QStringLiteral("Tel"), QStringLiteral("V_Tel"), QStringLiteral(": تلفن"), true},
        {QStringLiteral("Mobile"), QStringLiteral("V_Mobile"), QStringLiteral(": همراه"), true},
        {addressColumn, QString(), QStringLiteral(": آدرس"), false},
    };
    c.copies = waybillAndLedgerCopies(QStringLiteral("ID_") + name, name);
    c.refusals = refusedWhileOnWaybills(QStringLiteral("ID_") + name);
    return c;
}

// Origins and destinations: a place name only. Both screens carry the same label and log texts.
SimpleListConfig placeList(const QString &table, const QString &name)
{
    SimpleListConfig c;
    c.table = table;
    c.nameColumn = name;
    c.nameViewColumn = QStringLiteral("V_") + name;
    c.nameLabel = QStringLiteral(": نام مقصد");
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
    SimpleListConfig c = partyList(QStringLiteral("tbl_Frestande"), QStringLiteral("Frestande"),
                                   QStringLiteral("F_Address"));
    c.formName = QStringLiteral("frm_Frestande");
    c.windowTitle = QStringLiteral("معرفي فرستنده ها");
    c.nameLabel = QStringLiteral(": نام فرستنده");
    c.grid = {
        {QStringLiteral("V_Frestande"), QStringLiteral(" نام فرستنده")},
        {QStringLiteral("V_Tel"), QStringLiteral(" تلفن")},
        {QStringLiteral("V_Mobile"), QStringLiteral(" همراه")},
    };
    c.log = {QStringLiteral(" ايجاد فرستنده جديد - نام فرستنده ["), QStringLiteral(" اصلاح نام فرستنده از ["),
             QStringLiteral(" حذف فرستنده [")};
    return c;
}

SimpleListConfig receiverList()
{
    SimpleListConfig c = partyList(QStringLiteral("tbl_Girande"), QStringLiteral("Girande"),
                                   QStringLiteral("G_Address"));
    c.formName = QStringLiteral("frm_Girande");
    c.windowTitle = QStringLiteral("معرفي گيرنده ها");
    c.nameLabel = QStringLiteral(": نام گيرنده");
    c.grid = {
        {QStringLiteral("V_Girande"), QStringLiteral(" نام گيرنده")},
        {QStringLiteral("V_Tel"), QStringLiteral(" تلفن")},
        {QStringLiteral("V_Mobile"), QStringLiteral(" همراه")},
    };
    c.log = {QStringLiteral(" ايجاد گيرنده جديد - نام گيرنده ["), QStringLiteral(" اصلاح نام گيرنده از ["),
             QStringLiteral(" حذف گيرنده [")};
    return c;
}

SimpleListConfig originList()
{
    SimpleListConfig c = placeList(QStringLiteral("tbl_Mabda"), QStringLiteral("Mabda"));
    c.formName = QStringLiteral("frm_Mabda");
    c.windowTitle = QStringLiteral("معرفي مبدا ها");
    c.grid = {{QStringLiteral("V_Mabda"), QStringLiteral(" عنوان مبدا")}};
    return c;
}

SimpleListConfig destinationList()
{
    SimpleListConfig c = placeList(QStringLiteral("tbl_Magsad"), QStringLiteral("Magsad"));
    c.formName = QStringLiteral("frm_Magsad");
    c.windowTitle = QStringLiteral("معرفي مقصد ها");
    c.grid = {{QStringLiteral("V_Magsad"), QStringLiteral(" عنوان مقصد")}};
    return c;
}

SimpleListConfig telBookGroupList()
{
    SimpleListConfig c;
    c.formName = QStringLiteral("frm_T_Group");
    c.windowTitle = QStringLiteral("گروه هاي دفتر تلفن");
    c.table = QStringLiteral("tbl_TelBook_Group");
    c.nameColumn = QStringLiteral("Group_Name");
    c.nameLabel = QStringLiteral(": نام گروه");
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
