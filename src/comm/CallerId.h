#pragma once
// Caller identification: the device settings (tbl_CallerID_Setting), who a caller is (an account by
// its telephone, then by its mobile, then a driver by mobile) and the log of received calls
// (tbl_Call_Receive).
#include "comm/CallerLine.h"
#include "db/Database.h"
#include "util/Result.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <vector>

namespace tavo::comm {

inline constexpr int LineCount = 8;

struct CallerIdSettings {
    qint64 port = 0;                              // CallerID_Port (kept for earlier versions)
    QString cityPrefix = QStringLiteral("0");     // Pish_Shomare; "0" for none
    std::array<QString, LineCount> captions;      // L1_Caption .. L8_Caption
    std::array<quint32, LineCount> colours{};     // L1_Color .. L8_Color, 0xRRGGBB
    bool playSound = true;                        // Play_Sound
};

Result<CallerIdSettings> readCallerIdSettings(db::Database &db);
// An empty prefix is stored as "0".
Status writeCallerIdSettings(db::Database &db, const CallerIdSettings &settings);

// Who called.
struct Caller {
    enum class Kind { Unknown, Customer, Driver };
    Kind kind = Kind::Unknown;
    qint64 id = 0;         // tbl_THesab.ID or tbl_Driver.ID
    QString name;          // trimmed Full_Name; "ناشناس" when unknown
    QString company;       // trimmed Company; "----" when none

    bool known() const { return kind != Kind::Unknown; }
};

QString unknownCallerName();   // "ناشناس"
QString noneText();            // "----"

// Finds the caller by the search key of the number (see phone::searchKey); first match wins, in
// key order within each table. A key too short to tell anyone gives the unknown caller.
Result<Caller> identifyCaller(db::Database &db, const QString &searchKey);

// One call as the pop-up shows it and the log keeps it.
struct CallRecord {
    QString lineCaption;   // Line_NO
    int line = 1;
    QString date;          // "yyyy/mm/dd"
    QString time;          // "hh:mm:ss"
    QString number;        // as received
    QString key;           // the exchange's name of the call (Call_Key); empty from a serial unit
    Caller caller;
};

// The call with its line caption, its moment and its caller, looked up in one read.
Result<CallRecord> recognise(db::Database &db, const IncomingCall &call, const QDateTime &at);
// The call as far as it is known without the database (its caller unknown).
CallRecord unrecognised(const IncomingCall &call, const QDateTime &at);
// Appends the call to the log; returns its ID. A call the exchange named is logged once, however
// many seats log it: a seat that comes second is given the row the first one wrote.
Result<qint64> logCall(db::Database &db, const CallRecord &call);

} // namespace tavo::comm
