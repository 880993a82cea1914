// Communication: messages between users, the log of received calls and the caller-identification
// device settings.
#include "db/SchemaParts.h"

namespace tavo::db::schema {

namespace {

TableDef sentMessageTable()
{
    const QString t = QStringLiteral("tbl_Message_Sent");
    TableDef table{t,
                   {
                       key(),
                       integer(QStringLiteral("ID1")),        // the sender's user ID
                       text(QStringLiteral("Frestande")),     // one blank + the sender's name
                       text(QStringLiteral("Girande")),       // the recipient's name
                       integer(QStringLiteral("ID_Girande")), // the recipient's user ID, kept with a draft
                       text(QStringLiteral("S_Date")),        // one blank + date sent or saved
                       text(QStringLiteral("S_Time")),        // one blank + time
                       text(QStringLiteral("Matn")),
                       flag(QStringLiteral("Draft")),
                   }};
    table.indexes = {index(t, {QStringLiteral("ID1"), QStringLiteral("Draft")})};
    return table;
}

TableDef receivedMessageTable()
{
    const QString t = QStringLiteral("tbl_Message_Receive");
    TableDef table{t,
                   {
                       key(),
                       integer(QStringLiteral("ID1")),        // the recipient's user ID
                       text(QStringLiteral("Frestande")),
                       text(QStringLiteral("Girande")),
                       text(QStringLiteral("Matn")),
                       integerZero(QStringLiteral("M_State")), // 0 unread, 1 shown
                       text(QStringLiteral("R_Date")),        // one blank + date first shown
                       text(QStringLiteral("R_Time")),
                   }};
    // The poll of every seat asks for its user's unread messages.
    table.indexes = {index(t, {QStringLiteral("ID1"), QStringLiteral("M_State")})};
    return table;
}

TableDef callTable()
{
    const QString t = QStringLiteral("tbl_Call_Receive");
    TableDef table{t,
                   {
                       key(),
                       text(QStringLiteral("Line_NO")),       // the line's caption
                       text(QStringLiteral("V_Line_NO")),     // three blanks + line number
                       text(QStringLiteral("Rec_Date")),
                       text(QStringLiteral("V_Rec_Date")),
                       text(QStringLiteral("Rec_Time")),
                       text(QStringLiteral("V_Rec_Time")),
                       text(QStringLiteral("Caller_Name")),
                       text(QStringLiteral("V_Caller_Name")),
                       text(QStringLiteral("Company")),
                       text(QStringLiteral("Caller_Tel")),
                       text(QStringLiteral("V_Caller_Tel")),
                       text(QStringLiteral("Call_Key")),      // the exchange's name of the call; empty from a serial unit
                   }};
    // Every seat that hears the exchange logs the call; the first one keeps it.
    IndexDef once = index(t, {QStringLiteral("Call_Key")});
    once.unique = true;
    once.where = QStringLiteral("Call_Key IS NOT NULL AND Call_Key <> ''");
    table.indexes = {index(t, {QStringLiteral("Rec_Date")}), once};
    return table;
}

TableDef callerIdSettingTable()
{
    TableDef table{QStringLiteral("tbl_CallerID_Setting"),
                   {
                       key(),
                       integerZero(QStringLiteral("CallerID_Port")),   // serial port number
                       text(QStringLiteral("Pish_Shomare")),            // the office's city dialling prefix
                   }};
    for (int line = 1; line <= 8; ++line)
        table.columns.push_back(text(QStringLiteral("L%1_Caption").arg(line)));
    // Line colours as 0xRRGGBB.
    for (int line = 1; line <= 8; ++line)
        table.columns.push_back(integerZero(QStringLiteral("L%1_Color").arg(line)));
    table.columns.push_back(flag(QStringLiteral("Play_Sound")));
    return table;
}

} // namespace

std::vector<TableDef> commTables()
{
    return {sentMessageTable(), receivedMessageTable(), callTable(), callerIdSettingTable()};
}

} // namespace tavo::db::schema
