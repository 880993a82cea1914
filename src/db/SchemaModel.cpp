#include "db/SchemaExtras.h"
#include "db/SchemaModel.h"
#include "db/SchemaParts.h"

namespace tavo::db {

const ColumnDef *TableDef::column(const QString &columnName) const
{
    for (const ColumnDef &c : columns) {
        if (c.name == columnName)
            return &c;
    }
    return nullptr;
}

QString TableDef::keyColumn() const
{
    for (const ColumnDef &c : columns)
        if (c.type == ColType::Key)
            return c.name;
    return QStringLiteral("ID");
}

const TableDef *findTable(const QString &name)
{
    for (const auto *list : {&fiscalYearTables(), &settingsTables()})
        for (const TableDef &t : *list)
            if (t.name == name)
                return &t;
    return nullptr;
}

QString keyColumnOf(const QString &table)
{
    const TableDef *t = findTable(table);
    return t ? t->keyColumn() : QStringLiteral("ID");
}

const std::vector<TableDef> &fiscalYearTables()
{
    static const std::vector<TableDef> tables = [] {
        std::vector<TableDef> all;
        for (auto part : {schema::coreTables, schema::recordTables, schema::waybillTables,
                          schema::accountingTables, schema::commTables}) {
            std::vector<TableDef> some = part();
            all.insert(all.end(), some.begin(), some.end());
        }
        return all;
    }();
    return tables;
}

const std::vector<TableDef> &settingsTables()
{
    static const std::vector<TableDef> tables = {schema::settingsYearListTable(), schema::networkTable(),
                                                     schema::officeUsersTable()};
    return tables;
}

std::vector<SeedRow> templateSeedRows()
{
    std::vector<SeedRow> rows;
    for (auto part : {schema::settingSeedRows, schema::calendarSeedRows, schema::citySeedRows}) {
        std::vector<SeedRow> some = part();
        rows.insert(rows.end(), some.begin(), some.end());
    }
    return rows;
}

std::vector<SeedRow> settingsSeedRows()
{
    return {{QStringLiteral("tbl_Network"),
             {{QStringLiteral("Network_State"), false},
              {QStringLiteral("Server_Path"), QStringLiteral("")},
              {QStringLiteral("sql_User"), QStringLiteral("")},
              {QStringLiteral("sa_Password"), QStringLiteral("")}}}};
}

} // namespace tavo::db
