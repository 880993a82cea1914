#pragma once
// The waybill store: tbl_Barname_Group (one row per waybill) and its goods lines in tbl_Barname.
//
// A waybill row is appended as soon as the entry screen opens, so that goods lines can point to it;
// Confirm completes it with the number, the parties and the goods list, and the settlement adds the
// money columns and the voucher. Cancel removes an unfinished waybill with its lines; an edit is held
// by its screen and written in one transaction with its settlement (writeEdit).
#include "db/Database.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

namespace tavo::waybill {

// One goods line of a waybill.
struct GoodsLine {
    qint64 lineId = 0;      // Line_ID
    qint64 waybillId = 0;   // ID
    int radif = 0;          // line number within the waybill
    qint64 goodsId = 0;     // Kala_ID: tbl_Kala.ID
    QString goodsName;      // Kala_Name
    qint64 count = 0;       // Tedad
    QString unit;           // Vahed
    double weight = 0;      // Vazn, tonnes
};

// The goods row the goods picker hands back.
struct GoodsChoice {
    qint64 id = 0;
    QString name;
    QString unit;
};

// What the entry and editing screens confirm: the number, the date, the description and the keys
// chosen in the six lists. Names, the customer's mobile and the driver's vehicle are read from the
// base records by these keys.
struct WaybillEntry {
    QString number;         // T3
    QString date;           // T4
    QString description;    // T5
    qint64 senderId = 0;
    qint64 receiverId = 0;
    qint64 originId = 0;
    qint64 destinationId = 0;
    qint64 customerId = 0;
    qint64 driverId = 0;
};

// The stored waybill as the screens and the settlement read it.
struct Waybill {
    qint64 id = 0;
    QString number;         // ID_Barname; empty while unfinished
    QString date;           // Tarikh
    qint64 senderId = 0, receiverId = 0, originId = 0, destinationId = 0, customerId = 0, driverId = 0;
    QString sender, receiver, origin, destination, customer, driver;
    QString customerTel;    // T_Tel
    QString vehicle;        // Vasile_Nagliye
    QString plate;          // Pelak
    QString plateRegion;    // Iran
    QString description;    // Des_Barname
    QString goodsList;      // Kalaha
    std::optional<qint64> voucherNo;   // Sanad_ID
    QVariantMap columns;    // every column as stored (money as Money), for printing
};

// An edit of a waybill kept aside until it is saved: the entry columns as the screen shows them and
// the goods lines in their order (their Line_ID is not used; the lines are written anew).
struct WaybillEdit {
    WaybillEntry entry;
    std::vector<GoodsLine> lines;
};

class Waybills {
public:
    Waybills(db::Database &db, qint64 userId) : m_db(db), m_userId(userId) {}

    // ---- Messages ----
    static QString questionTitle() { return QStringLiteral("  پرســـش؟  "); }
    static QString okButton() { return QStringLiteral("    تاييد    "); }
    static QString duplicateMessage(const QString &number, const QString &customerName);
    static QString noGoodsMessage() { return QStringLiteral(".کالايي درج نشده است"); }
    static QString deleteLineQuestion() { return QStringLiteral("اطلاعات مورد نظر حذف مي شود آيا مطمئن هستيد؟"); }
    static QString leaveQuestion() { return QStringLiteral("آيا ميخواهيد از اين صفحه خارج شويد؟"); }
    static QString deleteWaybillQuestion()
    {
        return QStringLiteral("بارنامه با کليه ضمائم (اسناد حسابداري و...) حذف مي شود آيا مطمئن هستيد؟");
    }
    static QString missingMessage() { return QStringLiteral("بارنامه مورد نظر در بانک اطلاعاتي يافت نشد."); }
    static QString goodsGoneMessage() { return goneMessage(QStringLiteral("کالاي")); }
    // A record chosen on the screen that another seat has deleted since: "فرستنده", "راننده", ...
    static QString goneMessage(const QString &word)
    {
        return word + QStringLiteral(" انتخاب شده ديگر وجود ندارد؛ شايد در سيستم ديگري حذف شده است.");
    }

    // ---- Entry ----
    // The number proposed for a new waybill: one more than the highest number in use (compared
    // as numbers), read at the moment it is asked for; empty when none has a number yet.
    Result<QString> proposedNumber();
    // Appends an unfinished waybill row dated `date`, owned by this connection's seat, and returns
    // its ID.
    Result<qint64> start(const QString &date);

    // Goods lines, in line order.
    Result<std::vector<GoodsLine>> lines(qint64 waybillId);
    // Appends a line for the chosen goods with count and weight 0; returns it. The goods row is
    // held until the line is in, so a delete of the goods at the same moment waits and then sees it.
    Result<GoodsLine> addLine(qint64 waybillId, const GoodsChoice &goods);
    Status setLineAmounts(qint64 lineId, qint64 count, double weight);
    Status deleteLine(qint64 lineId);

    // The name of the customer of another waybill that already carries this number, if any.
    Result<std::optional<QString>> duplicateOf(qint64 waybillId, const QString &number);

    // Checks the number and the goods, then stores the entry columns and the goods list (Kalaha)
    // in one transaction. A refusal carries the exact message (duplicate number, no goods). The
    // number stays unique even when another seat confirms the same number at the same moment:
    // the database refuses the second, which gets the duplicate message.
    // A list left on the record the waybill already names keeps the copies stored on the waybill
    // (a driver's name kept by hand, the vehicle and plate it travelled with, the customer's
    // mobile of that day); only a record chosen anew brings its names from the base tables.
    Status confirm(qint64 waybillId, const WaybillEntry &entry);
    // The same with the goods lines the screen holds: the entry columns and these lines (in place
    // of those stored) in one transaction.
    Status confirm(qint64 waybillId, const WaybillEntry &entry, const std::vector<GoodsLine> &lines);
    // The checks of confirm() on an edit kept aside, without writing anything.
    Status check(qint64 waybillId, const WaybillEdit &edit);
    // Inside the caller's transaction: the checks, then the entry columns and the goods lines of
    // the edit written over the waybill (its row locked). The settlement of an edited waybill
    // calls it, so the edit, the voucher and the ledger rows are one save.
    Status writeEdit(qint64 waybillId, const WaybillEdit &edit);
    // The waybill as it will stand once the edit is written (names and copies read as confirm()
    // reads them); nothing is written.
    Result<Waybill> preview(qint64 waybillId, const WaybillEdit &edit);

    // Removes an unfinished waybill and its goods lines (entry Cancel). A settled waybill is
    // never removed this way.
    Status cancelEntry(qint64 waybillId);

    // ---- Reading ----
    Result<Waybill> load(qint64 waybillId);
    // A waybill made from its stored columns.
    static Waybill fromColumns(qint64 waybillId, const QVariantMap &columns);
    // Inside a transaction: the waybill's row locked against other seats until the transaction
    // ends, and the waybill read as it now stands. Every save that decides from what a waybill
    // holds reads it this way.
    Result<Waybill> loadLocked(qint64 waybillId);
    // "فرستنده : ..." CR LF ... one "نام کالا : ... --- وزن : ... تن " line per goods line.
    static QString summaryText(const Waybill &w, const std::vector<GoodsLine> &lines);
    // The trimmed goods names in line order, each followed by CR LF.
    static QString goodsListText(const std::vector<GoodsLine> &lines);

    // A goods item renamed: its name on the waybill lines that carry it, and, on those waybills,
    // in the goods list and in the ledger texts made from the summary. Only whole names are
    // replaced, found by the marks these texts put around each name (CR LF after each entry of
    // the list; "نام کالا : " before and " --- وزن : " after each goods line of the summary), so
    // "چاي سبز" stays as it is when "چاي" is renamed. Runs inside the rename's transaction; step
    // is called after each of its writes ("tbl_Barname", "Kalaha", "ledger").
    static Status renameGoodsCopies(db::Database &db, qint64 goodsId, const QString &oldName, const QString &newName,
                                    const std::function<Status(const QString &step)> &step = {});

    // ---- Deleting ----
    // Deletes a waybill with its ledger rows, its voucher and its goods lines, and logs it.
    Status remove(qint64 waybillId);

    // The clean-up on exit: waybill rows that have neither a number nor a voucher, with their goods
    // lines, and goods lines that belong to no waybill (ID 0). Of the unfinished waybills only those
    // of this connection's seat go, and those of seats that are gone (a program that crashed); a
    // waybill that another seat is entering right now stays.
    static Status removeUnfinished(db::Database &db);

    // A test seam: called after the duplicate check of confirm() and after each write of a save.
    using StepHook = std::function<Status(const QString &step)>;
    void setStepHook(StepHook hook) { m_hook = std::move(hook); }

private:
    Status step(const QString &name);
    Status refuseIfDuplicate(qint64 waybillId, const QString &number);
    // The number, the date, the duplicate check and the goods; the number as it is stored.
    Result<QString> checked(qint64 waybillId, const WaybillEntry &entry, const std::vector<GoodsLine> &lines);
    // Inside a transaction: the entry columns and the goods list, and the lines themselves when
    // given.
    // The check, then the entry columns (and the lines when replaceLines) in one transaction.
    Status confirmWith(qint64 waybillId, const WaybillEntry &entry, const std::vector<GoodsLine> &lines, bool replaceLines);
    Status write(qint64 waybillId, const WaybillEntry &entry, const std::vector<GoodsLine> &lines, bool replaceLines);
    // Whether the row is there; inside a transaction it stays locked until the end of it.
    Result<bool> lockRow(qint64 waybillId);
    Result<QVariantMap> entryColumns(const WaybillEntry &entry, const Waybill &stored);
    Status insertLine(const GoodsLine &line);

    db::Database &m_db;
    qint64 m_userId;
    StepHook m_hook;
};

// CR LF, the line break of stored descriptions.
inline QString crlf()
{
    return QStringLiteral("\r\n");
}

} // namespace tavo::waybill
