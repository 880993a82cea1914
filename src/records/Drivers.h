#pragma once
// The driver register (tbl_Driver): codes, display copies, the list's search and sort, new and
// edited drivers with the rename carried into the ledger, vouchers and waybills, deletes refused
// while anything refers to the driver, and the copy into the telephone book.
#include "db/Database.h"
#include "db/RowGuard.h"
#include "util/FoldedIndex.h"
#include "util/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace tavo::records {

// What the entry and edit screens hold, as typed (trimmed and checked on save).
struct DriverFields {
    QString fullName;          // Full_Name (T2)
    QString birthDate;         // T_Tavalod (T3), "yyyy/mm/dd" or empty
    QString birthCertificate;  // Sh_Shenasname (T4)
    QString nationalCode;      // I_Code (T5)
    QString mobile;            // Mobile (T6)
    QString address;           // Address (T7)
    QString carId;             // Car_Id (T8): tbl_Car.ID as digits, or empty
    QString carName;           // Car_Name (T9)
    QString plate;             // Pelak (T10), as the screen arranged it (see arrangePlate)
    QString iran;              // Iran (T11)
    QString smartCard;         // Cart_Hoshmand (T12)
    QString licence;           // ID_Gavahiname (T13)
    QString licencePlace;      // M_S_Gavahiname (T14)
    QString hullExpiry;        // T_Bime_Badane (T15)
    QString liabilityExpiry;   // T_Bime_Sales (T16)
    QString percent = QStringLiteral("0");   // Driver_Darsad (T17), whole percent
    QString picture;           // Pic: full path of the photograph, empty for none
    bool manual = false;       // Sabt_Dasti: the waybills keep the name as it was typed on them

    DriverFields trimmed() const;
};

struct Driver {
    qint64 id = 0;
    QString vId;               // V_ID
    DriverFields fields;
    db::RowStamp stamp;        // set by Drivers::load: what an edit of it is compared with

    // The code as the list shows it: V_ID, or the code itself where V_ID stays empty.
    QString codeView() const;
};

// The sort box Cbo, in its order.
enum class DriverSort { None = 0, Code = 1, Name = 2, NationalCode = 3, Mobile = 4, Vehicle = 5 };
// The search option buttons, in their order.
enum class DriverSearchField { Code = 0, Name = 1, NationalCode = 2, Mobile = 3, Vehicle = 4, Plate = 5 };

// A vehicle type as the entry screens show it.
struct VehicleType {
    qint64 id = 0;
    QString name;              // Car, trimmed
};

// A plate typed as two digits, a letter and three digits (six characters) is kept in right-to-left
// reading order: characters 4-6, then 3, then 1-2. Other lengths stay as typed (trimmed).
QString arrangePlate(const QString &typed);
// The plate in the order it is written on the plate, left to right: a six-character plate that
// arrangePlate() turned round is turned back ("345ع12" gives "12ع345"); one that is already in the
// written layout (two digits, a letter, three digits) and any other length stay as stored.
QString plateAsWritten(const QString &stored);
// The plate as every screen and printout shows it: as written, kept left to right inside any line.
QString plateView(const QString &stored);
// The plate as the driver form's right-to-left box holds it (the stored layout), whichever layout
// it was stored in; the box shows it as written.
QString plateForBox(const QString &stored);

// Display code: a blank and the code zero-filled to four digits; empty from five digits on.
QString driverDisplayCode(qint64 id);

// Sorts drivers as the list shows them: by code, or by a text column in Persian alphabetical order
// (letter forms folded), ties by code.
void sortDrivers(QList<Driver> &drivers, DriverSort sort);

// The driver list in memory, read once and searched per keystroke without the database; it gives
// what Drivers::list gives for the same field, text and sort.
class DriverIndex {
public:
    void reset(QList<Driver> drivers);

    int size() const { return int(m_drivers.size()); }
    const Driver &driver(int i) const { return m_drivers.at(i); }

    // Row numbers of the drivers whose chosen column contains the text, in the chosen order.
    std::vector<int> filter(DriverSearchField field, const QString &text, DriverSort sort) const;
    // The same drivers themselves.
    QList<Driver> list(DriverSearchField field, const QString &text, DriverSort sort) const;

private:
    QList<Driver> m_drivers;
    textfold::FoldedIndex m_index;
};

class Drivers {
public:
    Drivers(db::Database &db, qint64 userId);

    // Texts of the driver screens.
    static QString questionTitle() { return QStringLiteral("  پرســـش؟  "); }
    static QString deleteQuestion() { return QStringLiteral("اطلاعات مورد نظر حذف مي شود آيا مطمئن هستيد؟"); }
    static QString inUseRefusal()
    {
        return QStringLiteral(".به علت درج اطلاعات به اين راننده ، نمي توان آن را حذف کرد");
    }
    static QString namesakeQuestion(const QString &existingName);
    static QString nameRequiredMessage() { return QStringLiteral("نام و نام خانوادگي راننده را وارد کنيد."); }
    static QString notFoundMessage() { return QStringLiteral("راننده مورد نظر يافت نشد."); }
    static QStringList sortCaptions();
    static QStringList searchCaptions();

    // The code the next new driver gets: the highest code + 1, or 1.
    Result<qint64> nextCode();
    Result<Driver> load(qint64 id);
    // Every driver, in code order.
    Result<QList<Driver>> all();
    // Drivers whose chosen column contains the text (letter forms and digits folded; an empty text
    // lists every driver), in the chosen order.
    Result<QList<Driver>> list(DriverSearchField field = DriverSearchField::Name, const QString &text = {},
                               DriverSort sort = DriverSort::None);

    // The name of another driver whose name contains this one, if any; exceptId leaves the edited
    // driver itself out.
    Result<std::optional<QString>> namesake(const QString &name, qint64 exceptId = 0);
    // The vehicle type of a code typed in T8 (digits, Persian digits accepted).
    Result<std::optional<VehicleType>> vehicleType(const QString &code);

    // Stores a new driver under the next free code (the one shown earlier unless another seat has
    // taken it meanwhile) with its log entry. Returns the code.
    Result<qint64> add(const DriverFields &fields);
    // Stores the edited driver (as load() gave it) with its log entry; a changed name is carried
    // into the driver's ledger texts, vouchers and (unless the driver is kept by hand) waybills, all
    // in one transaction. Refused when another seat changed or deleted the driver since it was loaded.
    Status edit(const Driver &loaded, const DriverFields &fields);
    // Whether waybills or vouchers refer to the driver.
    Result<bool> inUse(qint64 id);
    // Deletes the driver with its log entry; refused while it is in use.
    Status remove(qint64 id);

    // Appends the driver to the telephone book (no group; name, mobile and address).
    Status copyToTelBook(qint64 id);

    // The sort choice of the list (tbl_Setting.Driver_Sort).
    Result<DriverSort> sortChoice();
    Status setSortChoice(DriverSort sort);

    // A test seam: called after each step of a save ("driver", "log", "tbl_Moein", "tbl_Sanad",
    // "tbl_Barname_Group"); a failure it returns stops the save like a failed statement.
    using StepHook = std::function<Status(const QString &step)>;
    void setStepHook(StepHook hook) { m_stepHook = std::move(hook); }

    // The check of what a save would store: a name, real dates, a percentage from 0 to 100.
    static Status validate(const DriverFields &fields);

private:
    static QVariantMap columnsOf(const DriverFields &fields);

    db::Database &m_db;
    qint64 m_userId;
    StepHook m_stepHook;
};

} // namespace tavo::records
