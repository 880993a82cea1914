/*
 * Checks the static schema model against rules the rest of the program relies on: the fiscal-year
 * and settings table definitions, their columns, defaults and indexes, the seed rows put into new
 * databases, and the lists of permission and premium columns. Each test reads the model through
 * fiscalYearTables(), settingsTables() and the seed-row functions, then walks tables, columns or
 * rows with SCOPED_TRACE, so a failure names the database, table and column. The helpers find a
 * table by exact name, find an index by exact column list and uniqueness, and check that a seed or
 * default value has the variant type its column type needs. Tests share no state and may run in
 * any order.
 */
#include "db/Permissions.h"
#include "db/SchemaExtras.h"
#include "db/SchemaModel.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace tavo::db;

namespace {

std::string str(const QString &s)
{
    return s.toStdString();
}

// Linear scan with an exact, case-sensitive name match; returns the first table of that name, or
// nullptr when there is none.
const TableDef *findTable(const std::vector<TableDef> &tables, const QString &name)
{
    for (const TableDef &t : tables)
        if (t.name == name)
            return &t;
    return nullptr;
}

// Matches only an index whose column list is equal in content and order and whose unique flag
// matches. So {"No_THesab","ID_THesab"} does not match an index on
// {"No_THesab","ID_THesab","Bed","Bes"}, and a unique index never stands in for a plain one.
const IndexDef *findIndex(const TableDef &table, const QStringList &columns, bool unique)
{
    for (const IndexDef &i : table.indexes)
        if (i.columns == columns && i.unique == unique)
            return &i;
    return nullptr;
}

// Holds a reference, not a copy, so the vector it names must outlive the set.
struct SchemaSet {
    const char *label;
    const std::vector<TableDef> &tables;
};

std::vector<SchemaSet> bothDatabases()
{
    return {{"fiscal year", fiscalYearTables()}, {"settings", settingsTables()}};
}

// Whether a seed value can be stored in a column of the given type without a silent conversion.
bool fitsType(const QVariant &v, ColType type)
{
    // Key, Int and Money all take whole numbers, as either Int or LongLong. Text also needs a
    // non-null QString, so a QVariant holding a default-constructed QString fails. Any ColType
    // value without a case falls through to false.
    switch (type) {
    case ColType::Key:
    case ColType::Int:
    case ColType::Money:
        return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
    case ColType::Bool:
        return v.typeId() == QMetaType::Bool;
    case ColType::Real:
        return v.typeId() == QMetaType::Double;
    case ColType::Text:
        return v.typeId() == QMetaType::QString && !v.toString().isNull();
    case ColType::Blob:
        return v.typeId() == QMetaType::QByteArray;
    }
    return false;
}

} // namespace

// PostgreSQL folds unquoted names to lower case and keeps index names per schema, so names must
// differ regardless of case: tables and indexes within a database, columns within a table.
TEST(SchemaModel, NamesAreUniqueAndEveryTableStartsWithItsOnlyKey)
{
    for (const SchemaSet &db : bothDatabases()) {
        SCOPED_TRACE(db.label);
        ASSERT_FALSE(db.tables.empty());
        QSet<QString> tableNames, indexNames;
        for (const TableDef &table : db.tables) {
            SCOPED_TRACE(str(table.name));
            // Names are compared lower-cased, so "tbl_Sanad" and "TBL_SANAD" count as one name, as
            // they would once PostgreSQL folds them.
            EXPECT_FALSE(tableNames.contains(table.name.toLower())) << "table defined twice";
            tableNames.insert(table.name.toLower());

            ASSERT_FALSE(table.columns.empty());
            // Only the first column may be the key; the check below at i > 0 rejects a second one.
            EXPECT_EQ(table.columns.front().type, ColType::Key) << "the key comes first";
            QSet<QString> columnNames;
            for (size_t i = 0; i < table.columns.size(); ++i) {
                const ColumnDef &c = table.columns[i];
                EXPECT_FALSE(c.name.isEmpty());
                EXPECT_FALSE(columnNames.contains(c.name.toLower())) << "column twice: " << str(c.name);
                columnNames.insert(c.name.toLower());
                if (i > 0) {
                    EXPECT_NE(c.type, ColType::Key) << "second key: " << str(c.name);
                }
                // Looking a column up by its own name must give back this very element, not a copy
                // or another column with the same name.
                EXPECT_EQ(table.column(c.name), &c);
            }
            EXPECT_EQ(table.column(QStringLiteral("no_such_column")), nullptr);

            for (const IndexDef &index : table.indexes) {
                SCOPED_TRACE(str(index.name));
                EXPECT_TRUE(index.name.startsWith(QStringLiteral("ix_")));
                // 63 is the limit the message refers to; a longer name would be shortened by
                // PostgreSQL and could clash with another.
                EXPECT_LE(index.name.size(), 63) << "longer than PostgreSQL keeps";
                // The set is kept per database, not per table, because index names share one
                // namespace within a schema.
                EXPECT_FALSE(indexNames.contains(index.name.toLower())) << "index name used twice";
                indexNames.insert(index.name.toLower());
                ASSERT_FALSE(index.columns.isEmpty());
                // Every indexed column has to resolve through the table's own lookup, so renaming
                // a column without its index fails here.
                for (const QString &col : index.columns)
                    EXPECT_NE(table.column(col), nullptr) << "index on a missing column " << str(col);
            }
        }
    }
}

// Yes/No and amount columns always have a value, so sums and flag tests never meet NULL; the two
// waybill columns that mark an unfinished entry are the exceptions and must start as NULL.
TEST(SchemaModel, DefaultsMatchTheirColumns)
{
    // Keys are "table.column" in the same form as the where string built below, so the lookup is
    // an exact string match.
    const QSet<QString> nullable = {QStringLiteral("tbl_Barname_Group.ID_Barname"),
                                    QStringLiteral("tbl_Barname_Group.Sanad_ID")};
    for (const SchemaSet &db : bothDatabases()) {
        for (const TableDef &table : db.tables) {
            for (const ColumnDef &c : table.columns) {
                const QString where = table.name + QLatin1Char('.') + c.name;
                SCOPED_TRACE(str(where));
                // The exemption is tested first, so these two columns also skip the key and type
                // checks that follow.
                if (nullable.contains(where)) {
                    EXPECT_TRUE(c.defaultValue.isNull());
                    continue;
                }
                // A key gets its value from the database, so a fixed default is not allowed.
                if (c.type == ColType::Key) {
                    EXPECT_TRUE(c.defaultValue.isNull());
                    continue;
                }
                if (c.type == ColType::Bool || c.type == ColType::Money) {
                    EXPECT_FALSE(c.defaultValue.isNull()) << "a Yes/No or amount column without a default";
                }
                // A default, when present, must have the exact variant type of its column. For
                // example, a Money column whose default is the double 0.0 fails, while 0 as an int
                // passes.
                if (!c.defaultValue.isNull()) {
                    EXPECT_TRUE(fitsType(c.defaultValue, c.type));
                }
            }
        }
    }
    // Makes sure each exempted name still exists, so a renamed column cannot leave the exemption
    // quietly matching nothing. Only the fiscal-year tables are searched.
    for (const QString &where : nullable) {
        const QStringList parts = where.split(QLatin1Char('.'));
        const TableDef *t = findTable(fiscalYearTables(), parts[0]);
        ASSERT_NE(t, nullptr);
        EXPECT_NE(t->column(parts[1]), nullptr) << str(where);
    }
}

// Columns that other code reads and writes by name, with the type it relies on. Several names
// occur in more than one table with a different meaning (a percentage in the settings, an amount
// on the waybill; an expense code as text in the headings, a reference in the ledger).
TEST(SchemaModel, ColumnsOtherCodeDependsOn)
{
    struct Case {
        const char *table;
        const char *column;
        ColType type;
    };
    const Case cases[] = {
        {"tbl_Setting", "K_200/000/000", ColType::Money},
        {"tbl_Setting", "K_550/000/000", ColType::Money},
        {"tbl_Setting", "K_1/000/000/000", ColType::Money},
        {"tbl_Setting", "M_Darai", ColType::Money},
        {"tbl_Setting", "D_Karag", ColType::Real},
        {"tbl_Setting", "D_Payane", ColType::Real},
        {"tbl_Setting", "Backup_Day", ColType::Text},
        {"tbl_Setting", "Last_Backup", ColType::Text},
        {"tbl_Setting", "Password_Check", ColType::Bool},
        {"tbl_Setting", "Driver_Print_OK", ColType::Bool},
        {"tbl_Setting", "Archive_Print_OK", ColType::Bool},
        {"tbl_Setting", "Print_Sanad", ColType::Bool},
        {"tbl_Setting", "THesab_Sort", ColType::Int},
        {"tbl_Print_Setting", "Vahed_Mali", ColType::Text},
        {"tbl_Network", "Network_State", ColType::Bool},
        {"tbl_Network", "sql_User", ColType::Text},
        {"tbl_Network", "sa_Password", ColType::Text},
        {"tbl_Sal_Mali", "State", ColType::Text},
        {"tbl_Users", "User_Password", ColType::Text},
        {"tbl_Users", "P_D&P", ColType::Bool},
        {"tbl_Process", "User_ID", ColType::Int},
        {"tbl_City_Oghat", "Tol", ColType::Real},
        {"tbl_City_Oghat", "Arz", ColType::Real},
        {"tbl_Driver", "Mande_Bed", ColType::Money},
        {"tbl_Driver", "Mande_Bes", ColType::Money},
        {"tbl_Driver", "Driver_Darsad", ColType::Real},
        {"tbl_Driver", "Car_Id", ColType::Text},
        {"tbl_Driver", "ID_Gavahiname", ColType::Text},
        {"tbl_Driver", "V_T_Bime_Sales", ColType::Text},
        {"tbl_THesab", "Mande_Bed", ColType::Money},
        {"tbl_THesab", "V_Company", ColType::Text},
        {"tbl_Kala", "Gimat_Forosh", ColType::Money},
        {"tbl_F_Group", "ID_PGroup", ColType::Int},
        {"tbl_Barname_Group", "ID_Barname", ColType::Text},
        {"tbl_Barname_Group", "Sanad_ID", ColType::Int},
        {"tbl_Barname_Group", "ID_Driver", ColType::Int},
        {"tbl_Barname_Group", "D_Karag", ColType::Money},
        {"tbl_Barname_Group", "D_Ranande", ColType::Money},
        {"tbl_Barname_Group", "Jame_Kol", ColType::Money},
        {"tbl_Barname_Group", "M_Takhfif", ColType::Money},
        {"tbl_Barname", "ID", ColType::Int},
        {"tbl_Barname", "Kala_ID", ColType::Int},
        {"tbl_Barname", "Vazn", ColType::Real},
        {"tbl_Kala", "Kala_ID", ColType::Text},
        {"tbl_Sanad", "Sanad_ID", ColType::Key},
        {"tbl_Sanad", "Barname_ID", ColType::Int},
        {"tbl_Sanad", "Mablag_Daryaft", ColType::Money},
        {"tbl_Sanad", "Nesiye", ColType::Money},
        {"tbl_Sanad", "Mablag_Hazine", ColType::Money},
        {"tbl_Moein", "ID_Sanad", ColType::Int},
        {"tbl_Moein", "ID_Sanad_Barname", ColType::Text},
        {"tbl_Moein", "Bed", ColType::Money},
        {"tbl_Moein", "Bes", ColType::Money},
        {"tbl_Moein", "Keraye_Haml", ColType::Money},
        {"tbl_Moein", "ID_Hazine", ColType::Int},
        {"tbl_Moein", "Moein_Total", ColType::Text},
        {"tbl_Hazineha", "ID_Hazine", ColType::Text},
        {"tbl_Message_Sent", "Draft", ColType::Bool},
        {"tbl_Message_Receive", "M_State", ColType::Int},
        {"tbl_Call_Receive", "V_Caller_Tel", ColType::Text},
        {"tbl_CallerID_Setting", "L8_Caption", ColType::Text},
        {"tbl_CallerID_Setting", "L8_Color", ColType::Int},
        {"tbl_CallerID_Setting", "Play_Sound", ColType::Bool},
    };
    // Every case is looked up in the fiscal-year tables only; the settings database is checked
    // separately below.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const TableDef *t = findTable(fiscalYearTables(), QString::fromUtf8(c.table));
        ASSERT_NE(t, nullptr);
        const ColumnDef *col = t->column(QString::fromUtf8(c.column));
        ASSERT_NE(col, nullptr);
        EXPECT_EQ(col->type, c.type);
    }

    // The fiscal-year list of the settings database is a different table of the same name.
    const TableDef *years = findTable(settingsTables(), QStringLiteral("tbl_Sal_Mali"));
    ASSERT_NE(years, nullptr);
    for (const char *col : {"Sal", "Sal_View", "Sal_Jari", "Sal_Jari_View", "View_Path", "Save_Path"})
        EXPECT_NE(years->column(QString::fromUtf8(col)), nullptr) << col;
    // The fiscal-year tbl_Sal_Mali lacks Save_Path, which shows that the two definitions of that
    // name really differ.
    EXPECT_EQ(findTable(fiscalYearTables(), QStringLiteral("tbl_Sal_Mali"))->column(QStringLiteral("Save_Path")),
              nullptr);
}

TEST(SchemaModel, InsurancePremiumsFollowTheCargoValueCeilings)
{
    const QStringList &premiums = insurancePremiumColumns();
    // Exactly 17 bands. With the step below, the last one, i = 16, is 200 million + 16 × 50
    // million = 1,000,000,000, matching the name K_1/000/000/000.
    ASSERT_EQ(premiums.size(), 17);
    const TableDef *setting = findTable(fiscalYearTables(), QStringLiteral("tbl_Setting"));
    ASSERT_NE(setting, nullptr);
    // Needs "K_" and then groups of three digits split by slashes after a leading group of one to
    // three digits, e.g. "K_550/000/000". A name without any slash does not match.
    static const QRegularExpression form(QStringLiteral("^K_(\\d{1,3}(?:/\\d{3})+)$"));
    for (int i = 0; i < premiums.size(); ++i) {
        SCOPED_TRACE(str(premiums[i]));
        const auto m = form.match(premiums[i]);
        ASSERT_TRUE(m.hasMatch());
        // Band i covers cargo values up to 200 million + i * 50 million rials.
        EXPECT_EQ(m.captured(1).remove(QLatin1Char('/')).toLongLong(), 200'000'000LL + i * 50'000'000LL);
        const ColumnDef *col = setting->column(premiums[i]);
        ASSERT_NE(col, nullptr);
        EXPECT_EQ(col->type, ColType::Money);
    }
}

TEST(SchemaModel, PermissionColumnsAreTheUsersYesNoColumnsInCheckBoxOrder)
{
    const QStringList &columns = permissionColumns();
    const QStringList &captions = permissionCaptions();
    ASSERT_EQ(columns.size(), 50);
    ASSERT_EQ(captions.size(), 50);
    // Converting to a set removes repeats, so a size of 50 means no column and no caption appears
    // twice.
    EXPECT_EQ(QSet<QString>(columns.begin(), columns.end()).size(), 50);
    EXPECT_EQ(QSet<QString>(captions.begin(), captions.end()).size(), 50);

    const TableDef *users = findTable(fiscalYearTables(), QStringLiteral("tbl_Users"));
    ASSERT_NE(users, nullptr);
    for (const QString &c : columns) {
        const ColumnDef *col = users->column(c);
        ASSERT_NE(col, nullptr) << str(c);
        EXPECT_EQ(col->type, ColType::Bool) << str(c);
    }
    // Every permission column is Bool, and the total of Bool columns in tbl_Users is also 50.
    // Together these mean every Yes/No column of the table is a permission.
    int bools = 0;
    for (const ColumnDef &c : users->columns)
        bools += c.type == ColType::Bool;
    EXPECT_EQ(bools, 50) << "a Yes/No column of tbl_Users that is not a permission";

    // Check box n edits column n - 1 and carries caption n - 1.
    struct Case {
        int checkBox;
        const char *column;
        const char *caption;
    };
    const Case cases[] = {
        {1, "K_Add", "امکان اضافه کردن کالا"},
        {6, "P_Frestande_Girande", "امکان مشاهده فرم فرستنده و گيرنده"},
        {20, "P_D&P", "امکان دسترسي به فرم دريافت / پرداخت"},
        {24, "R_Dafater", "امکان گزارش گيري از دفاتر"},
        {38, "Add_Mali", "امکان ايجاد سال مالي"},
        {43, "S_Hazine", "امکان ثبت هزينه ها"},
        {49, "R_CallerID", "امکان گزارش گيري از ليست تماس ها"},
        {50, "P_CallerID", "امکان دسترسي به تنظيمات کالرآيدي"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.checkBox);
        // Check box numbers start at 1 and the lists at 0, so box 1 reads columns[0] and box 50
        // reads columns[49].
        EXPECT_EQ(columns[c.checkBox - 1], QString::fromUtf8(c.column));
        EXPECT_EQ(captions[c.checkBox - 1], QString::fromUtf8(c.caption));
    }
}

TEST(SchemaModel, WaybillNumberIsUniqueOnlyWhereItIsSet)
{
    const TableDef *waybills = findTable(fiscalYearTables(), QStringLiteral("tbl_Barname_Group"));
    ASSERT_NE(waybills, nullptr);
    // Looks for a unique index on ID_Barname alone; a unique index that also covers other columns
    // would not be found.
    const IndexDef *unique = findIndex(*waybills, {QStringLiteral("ID_Barname")}, true);
    ASSERT_NE(unique, nullptr);
    // An unfinished entry has no number yet; many of them may exist side by side.
    EXPECT_TRUE(unique->where.contains(QStringLiteral("ID_Barname IS NOT NULL")));
    EXPECT_TRUE(unique->where.contains(QStringLiteral("ID_Barname <> ''")));
    // A plain index on the same column is demanded as well.
    EXPECT_NE(findIndex(*waybills, {QStringLiteral("ID_Barname")}, false), nullptr)
        << "lookups by number need an index the partial one cannot serve";
}

TEST(SchemaModel, LookupsHaveTheirIndexes)
{
    struct Case {
        const char *table;
        QStringList columns;
    };
    // Each entry needs a non-unique index on exactly these columns in this order; findIndex does
    // not accept a wider index.
    const Case cases[] = {
        {"tbl_Moein", {"No_THesab", "ID_THesab", "Bed", "Bes"}},   // balances from the index alone
        {"tbl_Moein", {"ID_Sanad"}},
        {"tbl_Moein", {"ID_Sanad_Barname"}},
        {"tbl_Moein", {"Barname_ID"}},
        {"tbl_Moein", {"Tarikh"}},
        {"tbl_Sanad", {"No_THesab", "ID_THesab"}},
        {"tbl_Sanad", {"Barname_ID"}},
        {"tbl_Barname_Group", {"Tarikh"}},
        {"tbl_Barname_Group", {"ID_Driver"}},
        {"tbl_Barname_Group", {"ID_THesab"}},
        {"tbl_Barname", {"ID"}},
        {"tbl_Message_Receive", {"ID1", "M_State"}},
        {"tbl_Process", {"User_ID", "Tarikh"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + str(c.columns.join(QLatin1Char(','))));
        const TableDef *t = findTable(fiscalYearTables(), QString::fromUtf8(c.table));
        ASSERT_NE(t, nullptr);
        EXPECT_NE(findIndex(*t, c.columns, false), nullptr);
    }
}

// Every seed value must land in an existing column of its own type, and only the administrator's
// key is fixed; the one-row tables get exactly one row.
TEST(SchemaModel, SeedRowsFitTheirTables)
{
    const std::vector<SeedRow> rows = templateSeedRows();
    // std::map::operator[] starts a table with no seed row at 0, so a missing one-row table fails
    // the count below instead of being skipped.
    std::map<QString, int> perTable;
    for (const SeedRow &row : rows) {
        SCOPED_TRACE(str(row.table));
        const TableDef *t = findTable(fiscalYearTables(), row.table);
        ASSERT_NE(t, nullptr);
        ++perTable[row.table];
        for (auto it = row.values.cbegin(); it != row.values.cend(); ++it) {
            SCOPED_TRACE(str(it.key()));
            const ColumnDef *col = t->column(it.key());
            ASSERT_NE(col, nullptr);
            // The variant type name is printed so a mismatch, such as a double seeded into an Int
            // column, shows what was found.
            EXPECT_TRUE(fitsType(it.value(), col->type)) << it.value().typeName();
            // A seed value for a key column is allowed only in tbl_Users; every other table leaves
            // its key to the database.
            if (col->type == ColType::Key) {
                EXPECT_EQ(row.table, QStringLiteral("tbl_Users"));
            }
        }
    }
    for (const char *single : {"tbl_Sal_Mali", "tbl_Setting", "tbl_Print_Setting", "tbl_Network",
                               "tbl_CallerID_Setting", "tbl_Users"})
        EXPECT_EQ(perTable[QString::fromUtf8(single)], 1) << single;

    // Settings seed rows are checked for existing columns and types only; no per-table row count
    // applies to them.
    for (const SeedRow &row : settingsSeedRows()) {
        const TableDef *t = findTable(settingsTables(), row.table);
        ASSERT_NE(t, nullptr);
        for (auto it = row.values.cbegin(); it != row.values.cend(); ++it) {
            const ColumnDef *col = t->column(it.key());
            ASSERT_NE(col, nullptr) << str(it.key());
            EXPECT_TRUE(fitsType(it.value(), col->type)) << str(it.key());
        }
    }
}

TEST(SchemaModel, TemplateStartsWithAnAdministratorWhoMayDoEverything)
{
    const std::vector<SeedRow> rows = templateSeedRows();
    const SeedRow *admin = nullptr;
    const SeedRow *setting = nullptr;
    // If a table had several rows, the last one seen would be kept, but the test above allows
    // tbl_Users and tbl_Setting just one row each.
    for (const SeedRow &row : rows) {
        if (row.table == QStringLiteral("tbl_Users"))
            admin = &row;
        if (row.table == QStringLiteral("tbl_Setting"))
            setting = &row;
    }
    ASSERT_NE(admin, nullptr);
    ASSERT_NE(setting, nullptr);
    // The administrator is the one seed row whose key is fixed, and it is fixed to 1.
    EXPECT_EQ(admin->values.value(QStringLiteral("ID")).toLongLong(), 1);
    EXPECT_EQ(admin->values.value(QStringLiteral("U_Name")).toString(), QStringLiteral("مدير"));
    EXPECT_EQ(admin->values.value(QStringLiteral("User_Name")).toString(), QStringLiteral(" مدير"));
    EXPECT_EQ(admin->values.value(QStringLiteral("User_Permission")).toString(), QStringLiteral(" مدير سيستم"));
    // Every column named in permissionColumns() must be true for the administrator, so adding a
    // permission without seeding it fails here.
    for (const QString &p : permissionColumns())
        EXPECT_TRUE(admin->values.value(p).toBool()) << str(p);
    // Without a password the office must be let in without a login.
    EXPECT_TRUE(admin->values.value(QStringLiteral("User_Password")).toString().isEmpty());
    EXPECT_FALSE(setting->values.value(QStringLiteral("Password_Check")).toBool());
}

TEST(SchemaModel, OccasionsAndCitiesAreWellFormed)
{
    // Month lengths of a common year: an occasion on 12/30 would only show in leap years.
    const int monthDays[] = {31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29};
    // Needs exactly two digits for both month and day, so "1/01" or "01/1" fails the match.
    static const QRegularExpression mmdd(QStringLiteral("^(\\d\\d)/(\\d\\d)$"));
    QSet<QString> dates, cities;
    QString chosenCity;
    for (const SeedRow &row : templateSeedRows()) {
        for (auto it = row.values.cbegin(); it != row.values.cend(); ++it) {
            if (it.value().typeId() == QMetaType::QString) {
                // Scans every string value in every seed row, not only the occasion and city rows.
                EXPECT_FALSE(it.value().toString().contains(QChar(0x06CC)))
                    << "Persian yeh instead of the yeh the program's texts use: " << str(it.value().toString());
            }
        }
        // Remembered here and checked only after the loop, so it does not matter whether
        // tbl_Setting comes before or after the city rows.
        if (row.table == QStringLiteral("tbl_Setting"))
            chosenCity = row.values.value(QStringLiteral("Ogat_City")).toString();
        if (row.table == QStringLiteral("tbl_Shamsi")) {
            const QString date = row.values.value(QStringLiteral("Date")).toString();
            SCOPED_TRACE(str(date));
            const auto m = mmdd.match(date);
            ASSERT_TRUE(m.hasMatch());
            const int month = m.captured(1).toInt(), day = m.captured(2).toInt();
            ASSERT_TRUE(month >= 1 && month <= 12);
            // The day is checked against the month's length. "07/31" gives month 7 and
            // monthDays[6] = 30, so it fails; "12/29" passes and "12/30" fails.
            EXPECT_TRUE(day >= 1 && day <= monthDays[month - 1]);
            EXPECT_FALSE(dates.contains(date)) << "two rows for one day: only the first would show";
            dates.insert(date);
            // Whitespace alone counts as empty.
            EXPECT_FALSE(row.values.value(QStringLiteral("Des")).toString().trimmed().isEmpty());
        }
        if (row.table == QStringLiteral("tbl_City_Oghat")) {
            const QString city = row.values.value(QStringLiteral("City")).toString();
            SCOPED_TRACE(str(city));
            EXPECT_FALSE(cities.contains(city));
            cities.insert(city);
            // Inside Iran: longitude 44 to 64 east, latitude 25 to 40 north (not swapped).
            const double tol = row.values.value(QStringLiteral("Tol")).toDouble();
            const double arz = row.values.value(QStringLiteral("Arz")).toDouble();
            // The bounds are strict, and the two ranges overlap only from 44 to 40 degrees, so a
            // row with longitude and latitude swapped fails at least one check.
            EXPECT_TRUE(tol > 44 && tol < 64) << tol;
            EXPECT_TRUE(arz > 25 && arz < 40) << arz;
        }
    }
    // Each of these dates must have an occasion row; the set was filled from the tbl_Shamsi rows
    // above.
    for (const char *holiday : {"01/01", "01/02", "01/03", "01/04", "01/12", "01/13", "03/14", "03/15",
                                "11/22", "12/29"})
        EXPECT_TRUE(dates.contains(QString::fromUtf8(holiday))) << holiday;
    // Since duplicate cities already failed, 31 here means 31 distinct cities.
    EXPECT_EQ(cities.size(), 31);
    EXPECT_TRUE(cities.contains(chosenCity)) << "the prayer-time city of the settings must be listed";
}
