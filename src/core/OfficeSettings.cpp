/*
 * Maps the office settings onto the single settings row of tbl_Setting and the single row of
 * tbl_Print_Setting in the open fiscal-year database. Each load reads the lowest-ID row and keeps
 * its ID in rowId. Each save updates that same row through updateFirstRow, which refuses to run
 * when no row was loaded. settingColumns is the only map from column names to values, and both
 * OfficeSettings::save overloads draw from it. saveGeneralSettings puts an optional password
 * change and the general-screen columns into one transaction, and premiumForCargoValue turns a
 * cargo value into one of the seventeen premium bands.
 */
#include "core/OfficeSettings.h"

#include "core/Authentication.h"
#include "core/ServerRoles.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "db/SchemaExtras.h"

namespace tavo::core {

namespace {

const QString SettingTable = QStringLiteral("tbl_Setting");
const QString PrintTable = QStringLiteral("tbl_Print_Setting");

// Shared by both loads, when the table has no row, and by updateFirstRow, when rowId was never set
// from a load.
QString noSettingsRow()
{
    return QStringLiteral("رديف تنظيمات در بانک اطلاعاتي سال مالي پيدا نشد.");
}

// Every column of tbl_Setting with its value, as the table spells the names.
QVariantMap settingColumns(const OfficeSettings &s)
{
    // Keys must spell the table's columns exactly, because save(db, columns) rejects any name
    // missing from this map. Backup_Day is stored as text, so the day count is turned into a
    // string; integer fields are widened to qlonglong.
    QVariantMap v{
        {QStringLiteral("Backup_Warning"), s.backupWarning},
        {QStringLiteral("Backup_Day"), QString::number(s.backupDays)},
        {QStringLiteral("Last_Backup"), s.lastBackup},
        {QStringLiteral("Backup_Path"), s.backupPath},
        {QStringLiteral("Bime_Badane_Warning"), s.bodyInsuranceWarning},
        {QStringLiteral("Bime_Badane_Day"), qlonglong(s.bodyInsuranceDays)},
        {QStringLiteral("Bime_Sales_Warning"), s.liabilityInsuranceWarning},
        {QStringLiteral("Bime_Sales_Day"), qlonglong(s.liabilityInsuranceDays)},
        {QStringLiteral("Pic_Change"), s.backgroundChange},
        {QStringLiteral("Pic_Path"), s.backgroundPath},
        {QStringLiteral("Lan_Change"), s.persianKeyboard},
        {QStringLiteral("Auto_Start"), s.autoStart},
        {QStringLiteral("Password_Check"), s.passwordCheck},
        {QStringLiteral("Ogat_Shari"), s.prayerTimes},
        {QStringLiteral("Ogat_City"), s.prayerCity},
        {QStringLiteral("D_Karag"), s.garagePercent},
        {QStringLiteral("D_Payane"), s.terminalPercent},
        {QStringLiteral("M_Darai"), s.assetAmount.raw()},
        {QStringLiteral("Driver_Sort"), qlonglong(s.driverSort)},
        {QStringLiteral("TelBook_Sort"), qlonglong(s.telephoneBookSort)},
        {QStringLiteral("R_Header"), s.callReportHeader},
        {QStringLiteral("THesab_Sort"), qlonglong(s.accountSort)},
        {QStringLiteral("Driver_Print_OK"), s.printDriverCopy},
        {QStringLiteral("Archive_Print_OK"), s.printArchiveCopy},
        {QStringLiteral("Print_Sanad"), s.printVoucher},
    };
    // Premium columns are paired with premiums by position: the i-th column name gets premiums[i].
    const QStringList &premiums = db::insurancePremiumColumns();
    for (int i = 0; i < premiums.size(); ++i)
        v.insert(premiums.at(i), s.premiums.at(i).raw());
    return v;
}

// A rowId of zero or less means no row was loaded (the default is 0), so this fails rather than
// issuing an update that matches nothing.
Status updateFirstRow(db::Database &db, const QString &table, qint64 rowId, const QVariantMap &values)
{
    if (rowId <= 0)
        return Status::failure(noSettingsRow());
    return db::updateRow(db, table, rowId, values);
}

} // namespace

Result<OfficeSettings> OfficeSettings::load(db::Database &db)
{
    // Ordering by ID makes "the first row" the lowest ID, which is the row that save later targets
    // through rowId.
    db::Query q(db, QStringLiteral("SELECT * FROM tbl_Setting ORDER BY ID"));
    if (!q.exec())
        return q.status();
    if (!q.next())
        return Status::failure(noSettingsRow());
    OfficeSettings s;
    s.rowId = q.integer(QStringLiteral("ID"));
    s.backupWarning = q.boolean(QStringLiteral("Backup_Warning"));
    // The column holds text, so it is trimmed and parsed; text that is not a number gives 0.
    s.backupDays = q.text(QStringLiteral("Backup_Day")).trimmed().toInt();
    s.lastBackup = q.text(QStringLiteral("Last_Backup"));
    s.backupPath = q.text(QStringLiteral("Backup_Path"));
    s.bodyInsuranceWarning = q.boolean(QStringLiteral("Bime_Badane_Warning"));
    s.bodyInsuranceDays = int(q.integer(QStringLiteral("Bime_Badane_Day")));
    s.liabilityInsuranceWarning = q.boolean(QStringLiteral("Bime_Sales_Warning"));
    s.liabilityInsuranceDays = int(q.integer(QStringLiteral("Bime_Sales_Day")));
    s.backgroundChange = q.boolean(QStringLiteral("Pic_Change"));
    s.backgroundPath = q.text(QStringLiteral("Pic_Path"));
    s.persianKeyboard = q.boolean(QStringLiteral("Lan_Change"));
    s.autoStart = q.boolean(QStringLiteral("Auto_Start"));
    s.passwordCheck = q.boolean(QStringLiteral("Password_Check"));
    s.prayerTimes = q.boolean(QStringLiteral("Ogat_Shari"));
    s.prayerCity = q.text(QStringLiteral("Ogat_City"));
    s.garagePercent = q.value(QStringLiteral("D_Karag")).toDouble();
    s.terminalPercent = q.value(QStringLiteral("D_Payane")).toDouble();
    s.assetAmount = q.money(QStringLiteral("M_Darai"));
    const QStringList &premiums = db::insurancePremiumColumns();
    // Bounded by both the column list and PremiumCount, so a longer column list cannot write past
    // the array.
    for (int i = 0; i < premiums.size() && i < PremiumCount; ++i)
        s.premiums[i] = q.money(premiums.at(i));
    s.driverSort = int(q.integer(QStringLiteral("Driver_Sort")));
    s.telephoneBookSort = int(q.integer(QStringLiteral("TelBook_Sort")));
    s.callReportHeader = q.text(QStringLiteral("R_Header"));
    s.accountSort = int(q.integer(QStringLiteral("THesab_Sort")));
    s.printDriverCopy = q.boolean(QStringLiteral("Driver_Print_OK"));
    s.printArchiveCopy = q.boolean(QStringLiteral("Archive_Print_OK"));
    s.printVoucher = q.boolean(QStringLiteral("Print_Sanad"));
    return s;
}

Status OfficeSettings::save(db::Database &db) const
{
    return updateFirstRow(db, SettingTable, rowId, settingColumns(*this));
}

Status OfficeSettings::save(db::Database &db, const QStringList &columns) const
{
    // All values are built first and then filtered. One unknown name fails the whole save before
    // anything is written.
    const QVariantMap all = settingColumns(*this);
    QVariantMap chosen;
    for (const QString &column : columns) {
        const auto it = all.constFind(column);
        if (it == all.constEnd())
            return Status::failure(QStringLiteral("خطا در ذخيره تنظيمات."), QStringLiteral("unknown column ") + column);
        chosen.insert(column, it.value());
    }
    // An empty column list writes nothing and still succeeds.
    if (chosen.isEmpty())
        return Status::success();
    return updateFirstRow(db, SettingTable, rowId, chosen);
}

QStringList OfficeSettings::generalColumns()
{
    QStringList columns{
        QStringLiteral("Backup_Warning"), QStringLiteral("Backup_Day"),     QStringLiteral("Backup_Path"),
        QStringLiteral("Bime_Badane_Warning"), QStringLiteral("Bime_Badane_Day"),
        QStringLiteral("Bime_Sales_Warning"),  QStringLiteral("Bime_Sales_Day"),
        QStringLiteral("Pic_Change"),     QStringLiteral("Pic_Path"),       QStringLiteral("Lan_Change"),
        QStringLiteral("Auto_Start"),     QStringLiteral("Password_Check"), QStringLiteral("Ogat_Shari"),
        QStringLiteral("Ogat_City"),      QStringLiteral("D_Karag"),        QStringLiteral("D_Payane"),
        QStringLiteral("M_Darai"),
    };
    columns << db::insurancePremiumColumns();
    return columns;
}

QStringList OfficeSettings::premiumCeilings()
{
    QStringList ceilings;
    for (const QString &column : db::insurancePremiumColumns())
        ceilings << column.mid(2);   // without "K_"
    return ceilings;
}

QStringList OfficeSettings::premiumCaptions()
{
    QStringList captions;
    for (const QString &ceiling : premiumCeilings())
        captions << QStringLiteral("ارزش کالا تا ") + ceiling;
    return captions;
}

std::optional<Money> OfficeSettings::premiumForCargoValue(Money cargoValue) const
{
    // Values above the last ceiling get no premium, so the waybill keeps the premium it already
    // has.
    if (cargoValue > Money::fromRials(1'000'000'000))
        return std::nullopt;
    const qint64 first = Money::fromRials(200'000'000).raw();
    const qint64 step = Money::fromRials(50'000'000).raw();
    qint64 band = 0;
    // Ceiling division gives the band count above the first ceiling. Examples: 200,000,000 gives
    // band 0; 200,000,001 gives band 1; 250,000,000 gives (50,000,000 + 49,999,999) / 50,000,000 =
    // 1; 1,000,000,000 gives 849,999,999 / 50,000,000 = 16, the seventeenth and last premium.
    if (cargoValue.raw() > first)
        band = (cargoValue.raw() - first + step - 1) / step;
    return premiums.at(size_t(band));
}

QString OfficeSettings::withTrailingSeparator(const QString &folder)
{
    const QString f = folder.trimmed();
    // Empty input stays empty, and a folder that already ends in '/' is not given a second one.
    if (f.isEmpty() || f.endsWith(QLatin1Char('/')))
        return f;
    return f + QLatin1Char('/');
}

Result<QStringList> OfficeSettings::prayerCities(db::Database &db)
{
    // Ordering by ID keeps the cities in table order for the city list.
    db::Query q(db, QStringLiteral("SELECT City FROM tbl_City_Oghat ORDER BY ID"));
    if (!q.exec())
        return q.status();
    QStringList cities;
    while (q.next())
        cities << q.text(QStringLiteral("City"));
    return cities;
}

Status saveGeneralSettings(db::Database &db, const OfficeSettings &settings, qint64 userId, const QString &newPassword)
{
    // On the office's server every user logs in as their own role: the login stays on.
    const bool roles = serverroles::managed(db);
    // Checked before any transaction opens, so a refused save writes nothing.
    if (roles && !settings.passwordCheck)
        return Status::failure(OfficeSettings::loginAlwaysOnInNetwork());
    // Both the password change and the settings update are committed by the single tx.commit() at
    // the end.
    db::Transaction tx(db);
    if (!tx.active())
        return tx.status();
    // The password is stored only when one is given and the office is not on a managed server,
    // where users log in with their own server roles.
    if (!newPassword.isEmpty() && !roles) {
        if (Status s = Authentication(db).setPassword(userId, newPassword); !s)
            return s;
    }
    // Only the general columns are written, so sort orders, the report header and print flags
    // saved by other screens keep their stored values.
    if (Status s = settings.save(db, OfficeSettings::generalColumns()); !s)
        return s;
    return tx.commit();
}

Result<PrintSettings> PrintSettings::load(db::Database &db)
{
    // Names only the columns PrintSettings holds, and ID comes first so the same row can be
    // updated later.
    db::Query q(db, QStringLiteral("SELECT ID, Vahed_Mali, Header1, Header2, Header3, Footer1, Footer2 "
                                   "FROM tbl_Print_Setting ORDER BY ID"));
    if (!q.exec())
        return q.status();
    if (!q.next())
        return Status::failure(noSettingsRow());
    PrintSettings p;
    p.rowId = q.integer(QStringLiteral("ID"));
    p.currencyWord = q.text(QStringLiteral("Vahed_Mali"));
    p.header1 = q.text(QStringLiteral("Header1"));
    p.header2 = q.text(QStringLiteral("Header2"));
    p.header3 = q.text(QStringLiteral("Header3"));
    p.footer1 = q.text(QStringLiteral("Footer1"));
    p.footer2 = q.text(QStringLiteral("Footer2"));
    return p;
}

Status PrintSettings::save(db::Database &db) const
{
    // All six print values are written in one update of the loaded row.
    return updateFirstRow(db, PrintTable, rowId,
                          {{QStringLiteral("Vahed_Mali"), currencyWord},
                           {QStringLiteral("Header1"), header1},
                           {QStringLiteral("Header2"), header2},
                           {QStringLiteral("Header3"), header3},
                           {QStringLiteral("Footer1"), footer1},
                           {QStringLiteral("Footer2"), footer2}});
}

} // namespace tavo::core
