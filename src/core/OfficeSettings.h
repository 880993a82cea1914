#pragma once
// The office's settings as typed values: the one row of tbl_Setting and the one row of
// tbl_Print_Setting of the open fiscal year. Every screen reads and writes them through here.
#include "db/Database.h"
#include "util/Money.h"

#include <QStringList>
#include <array>

namespace tavo::core {

struct OfficeSettings {
    static constexpr int PremiumCount = 17;

    qint64 rowId = 0;

    bool backupWarning = false;           // Backup_Warning
    int backupDays = 0;                   // Backup_Day (kept as text in the table)
    QString lastBackup;                   // Last_Backup: written by backup and by the creation of a year
    QString backupPath;                   // Backup_Path: folder ending with '/', empty = the data folder's
    bool bodyInsuranceWarning = false;    // Bime_Badane_Warning
    int bodyInsuranceDays = 0;            // Bime_Badane_Day
    bool liabilityInsuranceWarning = false; // Bime_Sales_Warning
    int liabilityInsuranceDays = 0;       // Bime_Sales_Day
    bool backgroundChange = false;        // Pic_Change
    QString backgroundPath;               // Pic_Path
    bool persianKeyboard = false;         // Lan_Change
    bool autoStart = false;               // Auto_Start
    bool passwordCheck = false;           // Password_Check
    bool prayerTimes = false;             // Ogat_Shari
    QString prayerCity;                   // Ogat_City
    double garagePercent = 0;             // D_Karag
    double terminalPercent = 0;           // D_Payane
    Money assetAmount;                    // M_Darai
    std::array<Money, PremiumCount> premiums{}; // K_200/000/000 ... K_1/000/000/000
    int driverSort = 0;                   // Driver_Sort
    int telephoneBookSort = 0;            // TelBook_Sort
    QString callReportHeader;             // R_Header
    int accountSort = 0;                  // THesab_Sort
    bool printDriverCopy = true;          // Driver_Print_OK
    bool printArchiveCopy = true;         // Archive_Print_OK
    bool printVoucher = false;            // Print_Sanad

    // The first row of tbl_Setting.
    static Result<OfficeSettings> load(db::Database &db);
    // Writes every value in one statement.
    Status save(db::Database &db) const;
    // Writes only the given columns (names as in the table) in one statement; the general
    // settings screen writes its own columns and leaves the sort choices of other screens alone.
    Status save(db::Database &db, const QStringList &columns) const;

    // The columns that the general settings screen edits.
    static QStringList generalColumns();

    // The cargo-value ceilings of the premium columns: "200/000/000" ... "1/000/000/000".
    static QStringList premiumCeilings();
    // The entries of the premium list: "ارزش کالا تا " + ceiling.
    static QStringList premiumCaptions();
    // The premium of the smallest ceiling that covers the cargo value (0 to 200,000,000: the first);
    // none above 1,000,000,000, where the waybill keeps the premium it has.
    std::optional<Money> premiumForCargoValue(Money cargoValue) const;

    // A folder as stored in Backup_Path: with a trailing '/' (empty stays empty).
    static QString withTrailingSeparator(const QString &folder);

    // The cities of the prayer times (tbl_City_Oghat), in table order.
    static Result<QStringList> prayerCities(db::Database &db);

    // Why the login cannot be turned off on the office's server.
    static QString loginAlwaysOnInNetwork()
    {
        return QStringLiteral("در حالت شبکه هر کاربر با نام و رمز عبور خودش به سرور دفتر وارد مي شود؛ درخواست کلمه عبور "
                              "هنگام ورود خاموش نمي شود.");
    }
};

// Saves what the general settings screen edits; a new password for the current user (asked for
// when the login check is turned on while the user has none) is stored in the same transaction.
// On the office's server the login cannot be turned off (refused with loginAlwaysOnInNetwork()).
Status saveGeneralSettings(db::Database &db, const OfficeSettings &settings, qint64 userId,
                           const QString &newPassword = {});

struct PrintSettings {
    qint64 rowId = 0;
    QString currencyWord;   // Vahed_Mali
    QString header1, header2, header3;
    QString footer1, footer2;

    static Result<PrintSettings> load(db::Database &db);
    Status save(db::Database &db) const;
};

} // namespace tavo::core
