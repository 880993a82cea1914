/*
 * Reads and writes the single caller-ID settings row, finds who is calling from the number, and
 * writes each call to the received-call log. recognise reads the settings for the line caption and
 * city prefix, then hands the number's search key to identifyCaller. identifyCaller tries account
 * telephones, account mobiles and driver mobiles in turn through firstHolder. logCall inserts the
 * record; for a call that carries an exchange key, the database keeps one row per key.
 */
#include "comm/CallerId.h"

#include "comm/PhoneNumbers.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "util/JalaliDate.h"

#include <algorithm>

namespace tavo::comm {

namespace {

QString captionColumn(int line) { return QStringLiteral("L%1_Caption").arg(line); }
QString colourColumn(int line) { return QStringLiteral("L%1_Color").arg(line); }

// The first row of a table (account or driver) one of whose numbers in `column` contains the key.
// Stored numbers are written in every way people type them, so they are compared by their digits.
Result<std::optional<Caller>> firstHolder(db::Database &db, const QString &sql, const QString &key,
                                          Caller::Kind kind, bool withCompany)
{
    db::Query q(db, sql);
    if (!q.exec())
        return q.status();
    while (q.next()) {
        // Value indices assume the query's columns come in the order ID, number, name, company.
        for (const QString &n : phone::storedNumbers(q.value(1).toString())) {
            if (!n.contains(key))
                continue;
            Caller c;
            c.kind = kind;
            c.id = q.value(0).toLongLong();
            c.name = q.value(2).toString().trimmed();
            // The driver query has no fourth column, so withCompany false keeps it from being
            // read; a blank company also becomes the none text.
            c.company = withCompany ? q.value(3).toString().trimmed() : noneText();
            if (c.company.isEmpty())
                c.company = noneText();
            return std::optional<Caller>(c);
        }
    }
    return std::optional<Caller>();
}

} // namespace

QString unknownCallerName() { return QStringLiteral("ناشناس"); }
QString noneText() { return QStringLiteral("----"); }

Result<CallerIdSettings> readCallerIdSettings(db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT * FROM tbl_CallerID_Setting ORDER BY ID LIMIT 1"));
    if (!q.exec())
        return q.status();
    CallerIdSettings s;
    if (!q.next())
        return s;
    s.port = q.integer(QStringLiteral("CallerID_Port"));
    s.cityPrefix = q.text(QStringLiteral("Pish_Shomare")).trimmed();
    for (int line = 1; line <= LineCount; ++line) {
        s.captions[line - 1] = q.text(captionColumn(line));
        // Only the low 24 bits, the 0xRRGGBB part, are kept; a stored -1 reads as 0xFFFFFF.
        s.colours[line - 1] = quint32(q.integer(colourColumn(line))) & 0xFFFFFFu;
    }
    s.playSound = q.boolean(QStringLiteral("Play_Sound"));
    return s;
}

Status writeCallerIdSettings(db::Database &db, const CallerIdSettings &s)
{
    QVariantMap v{
        {QStringLiteral("CallerID_Port"), s.port},
        {QStringLiteral("Pish_Shomare"), s.cityPrefix.trimmed().isEmpty() ? QStringLiteral("0") : s.cityPrefix.trimmed()},
        {QStringLiteral("Play_Sound"), s.playSound},
    };
    for (int line = 1; line <= LineCount; ++line) {
        v.insert(captionColumn(line), s.captions[line - 1]);
        v.insert(colourColumn(line), qlonglong(s.colours[line - 1]));
    }
    db::Transaction tx(db);
    if (!tx.active())
        return tx.status();
    // The lowest ID is the row that readCallerIdSettings reads. A 0 from COALESCE means the table
    // is empty, so a row is inserted instead of updated.
    const auto id = db::scalar(db, QStringLiteral("SELECT COALESCE(MIN(ID), 0) FROM tbl_CallerID_Setting"));
    if (!id)
        return id.status();
    if (id.value() == 0) {
        if (auto added = db::insertRow(db, QStringLiteral("tbl_CallerID_Setting"), v); !added)
            return added.status();
    } else if (Status st = db::updateRow(db, QStringLiteral("tbl_CallerID_Setting"), id.value(), v); !st) {
        return st;
    }
    // The transaction holds the ID lookup and the write together, and its commit status is the
    // result.
    return tx.commit();
}

Result<Caller> identifyCaller(db::Database &db, const QString &searchKey)
{
    Caller unknown;
    unknown.name = unknownCallerName();
    unknown.company = noneText();
    const QString key = phone::significant(searchKey);
    // A key shorter than phone::MinimumDigits returns the unknown caller without any query.
    if (key.size() < phone::MinimumDigits)
        return unknown;
    struct Source {
        const char *sql;
        Caller::Kind kind;
        bool company;
    };
    // Sources are tried in this order and the first holder wins, so a number held by both an
    // account and a driver names the account.
    static const Source sources[] = {
        {"SELECT ID, Tel, Full_Name, Company FROM tbl_THesab ORDER BY ID", Caller::Kind::Customer, true},
        {"SELECT ID, Mobile, Full_Name, Company FROM tbl_THesab ORDER BY ID", Caller::Kind::Customer, true},
        {"SELECT ID, Mobile, Full_Name FROM tbl_Driver ORDER BY ID", Caller::Kind::Driver, false},
    };
    for (const Source &s : sources) {
        auto found = firstHolder(db, QString::fromLatin1(s.sql), key, s.kind, s.company);
        if (!found)
            return found.status();
        if (found.value())
            return *found.value();
    }
    return unknown;
}

Result<CallRecord> recognise(db::Database &db, const IncomingCall &call, const QDateTime &at)
{
    const auto settings = readCallerIdSettings(db);
    if (!settings)
        return settings.status();
    CallRecord r;
    r.line = call.line;
    r.lineCaption = settings->captions[std::clamp(call.line, 1, LineCount) - 1];
    r.date = modDate::toJalali(at.date());
    r.time = at.time().toString(QStringLiteral("hh:mm:ss"));
    r.number = phone::national(call.number);
    r.key = call.key;
    // The city prefix from the settings goes into the search key along with the national form of
    // the number.
    auto caller = identifyCaller(db, phone::searchKey(r.number, settings->cityPrefix));
    if (!caller)
        return caller.status();
    r.caller = caller.value();
    return r;
}

// Fills the same fields as recognise without reading the database: lineCaption stays empty, and
// the caller stays Unknown with an empty name and company.
CallRecord unrecognised(const IncomingCall &call, const QDateTime &at)
{
    CallRecord r;
    r.line = call.line;
    r.date = modDate::toJalali(at.date());
    r.time = at.time().toString(QStringLiteral("hh:mm:ss"));
    r.number = phone::national(call.number);
    r.key = call.key;
    return r;
}

Result<qint64> logCall(db::Database &db, const CallRecord &call)
{
    const bool known = call.caller.known();
    const QString name = known ? call.caller.name : noneText();
    const QString blank = QStringLiteral(" ");
    const QVariantMap row{
        {QStringLiteral("Line_NO"), call.lineCaption},
        {QStringLiteral("V_Line_NO"), QStringLiteral("   %1").arg(call.line)},
        {QStringLiteral("Rec_Date"), call.date},
        {QStringLiteral("V_Rec_Date"), blank + call.date},
        {QStringLiteral("Rec_Time"), call.time},
        {QStringLiteral("V_Rec_Time"), blank + call.time},
        {QStringLiteral("Caller_Name"), name},
        {QStringLiteral("V_Caller_Name"), blank + name},
        {QStringLiteral("Company"), known ? call.caller.company : noneText()},
        {QStringLiteral("Caller_Tel"), call.number},
        {QStringLiteral("V_Caller_Tel"), blank + call.number},
    };
    // A call without a key is always inserted as a new row.
    if (call.key.isEmpty())
        return db::insertRow(db, QStringLiteral("tbl_Call_Receive"), row);

    // A call from the exchange is heard by every seat; the first seat to log it keeps the row and
    // the others are given its ID.
    QStringList columns, marks;
    // Columns and values both come from iterating the same map, so the placeholders and the binds
    // below line up; Call_Key is bound last.
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        columns << it.key();
        marks << QStringLiteral("?");
    }
    db::Query insert(db, QStringLiteral("INSERT INTO tbl_Call_Receive (%1, Call_Key) VALUES (%2, ?) "
                                        "ON CONFLICT (Call_Key) WHERE Call_Key IS NOT NULL AND Call_Key <> '' "
                                        "DO NOTHING RETURNING ID")
                             .arg(columns.join(QLatin1String(", ")), marks.join(QLatin1String(", "))));
    for (const QVariant &v : row)
        insert.bind(v);
    insert.bind(call.key);
    if (!insert.exec())
        return insert.status();
    // A returned row means this insert won. On a conflict, DO NOTHING returns no row, so the ID of
    // the row that already holds the key is read back.
    if (insert.next())
        return insert.value(0).toLongLong();
    return db::scalar(db, QStringLiteral("SELECT ID FROM tbl_Call_Receive WHERE Call_Key = ?"), {call.key});
}

} // namespace tavo::comm
