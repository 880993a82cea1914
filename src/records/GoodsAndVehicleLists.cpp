#include "records/GoodsAndVehicleLists.h"

#include "records/ListConfigParts.h"
#include "records/RecordLists.h"

namespace tavo::records {

QString unitInUseMessage()
{
    return QStringLiteral(".به علت استفاده از واحد کالا در ليست کالاها نمي توانيد آن را حذف کنيد");
}

QString vehicleOnDriversMessage()
{
    return QStringLiteral(".به علت استفاده از اين فيلد در ليست رانندگان نمي توانيد آن را حذف کنيد");
}

SimpleListConfig unitList()
{
    SimpleListConfig c = namedList(QStringLiteral("frm_K_Vahed"), QStringLiteral("واحد کالا"), QStringLiteral("tbl_Unit"),
                                   QStringLiteral("Unit"), QStringLiteral(": نام واحد"));
    c.nameForm = NameForm::LeadingBlank;
    c.grid = {{QStringLiteral("Unit"), QStringLiteral(" واحد کالا")}};
    // Goods and waybill lines carry the unit's text itself (" name").
    const RowMatch goods{QStringLiteral("tbl_Kala"), QStringLiteral("Unit"), RowMatch::By::Name};
    const RowMatch lines{QStringLiteral("tbl_Barname"), QStringLiteral("Vahed"), RowMatch::By::Name};
    c.copies = {
        NameCopy{goods, QStringLiteral("Unit"), NameForm::LeadingBlank},
        NameCopy{lines, QStringLiteral("Vahed"), NameForm::LeadingBlank},
    };
    c.refusals = {DeleteRefusal{goods, unitInUseMessage()}};
    c.log = {QStringLiteral(" ايجاد واحد کالاي جديد - نام واحد کالا ["), QStringLiteral(" اصلاح واحد کالا از ["),
             QStringLiteral(" حذف واحد کالا [")};
    return c;
}

SimpleListConfig vehicleTypeList()
{
    SimpleListConfig c = namedList(QStringLiteral("frm_V_Nagliye"), QStringLiteral("معرفي وسايل نقليه"),
                                   QStringLiteral("tbl_Car"), QStringLiteral("Car"), QStringLiteral(": نام وسيله نقليه"));
    c.grid = {
        {QStringLiteral("ID_Car"), QStringLiteral(" کد وسيله نقليه")},
        {QStringLiteral("Car"), QStringLiteral(" نام وسيله نقليه")},
    };
    c.codeColumn = QStringLiteral("ID_Car");
    c.codeWidth = 3;
    const RowMatch driversByCode{QStringLiteral("tbl_Driver"), QStringLiteral("Car_Id"), RowMatch::By::CodeText};
    const RowMatch driversByName{QStringLiteral("tbl_Driver"), QStringLiteral("Car_Name"), RowMatch::By::Name};
    const RowMatch waybills{QStringLiteral("tbl_Barname_Group"), QStringLiteral("Vasile_Nagliye"), RowMatch::By::Name};
    c.copies = {
        NameCopy{driversByCode, QStringLiteral("Car_Name"), NameForm::Trimmed, QStringLiteral("V_Car_Name")},
        NameCopy{waybills, QStringLiteral("Vasile_Nagliye"), NameForm::Trimmed},
    };
    // A driver that names the type by code or by name keeps it; so does a waybill.
    c.refusals = {
        DeleteRefusal{driversByName, vehicleOnDriversMessage()},
        DeleteRefusal{driversByCode, vehicleOnDriversMessage()},
        DeleteRefusal{waybills, usedInWaybillMessage()},
    };
    c.log = {QStringLiteral(" ايجاد وسيله نقليه جديد به نام ["), QStringLiteral(" اصلاح وسيله نقليه از ["),
             QStringLiteral(" حذف وسيله نقليه [")};
    return c;
}

} // namespace tavo::records
