#pragma once
// The numbered upgrades of fiscal-year databases made by earlier versions, and the one building
// block they share. Each upgrade runs inside the transaction that Schema::openCheck opens for it.
#include "db/Database.h"
#include "db/SchemaModel.h"

namespace tavo::db {

// Gives a column of an existing table another type, keeping every row, the table's indexes and
// (on SQLite) its key counter. SQLite cannot change a column's type in place, so the table is
// rebuilt from its stored shape; PostgreSQL converts the column with ALTER COLUMN ... TYPE.
// A text column that becomes a whole number takes its trimmed text, an empty text as NULL; the
// caller makes sure every value is a number first.
Status changeColumnType(Database &db, const QString &table, const QString &column, ColType type);

// Whether the table has the column (as the schema spells it).
bool columnExists(Database &db, const QString &table, const QString &column);

namespace migration {

// Version 2: ledger rows carry their voucher number (tbl_Moein.ID_Sanad) as a whole number, so
// ranges of voucher numbers compare as numbers ("5" to "20").
Status voucherNumbersAsNumbers(Database &db);
// Unfinished waybills carry the seat that started them.
Status waybillSeats(Database &db);

// Version 3: a sent message or draft keeps its recipient's user ID (tbl_Message_Sent.ID_Girande)
// beside the name; rows stored before take the ID of the user of that name, where there is one.
Status messageRecipientIds(Database &db);

// Settings version 2: the office's user list a seat keeps for its login in network mode.
Status officeUserList(Database &db);

// Version 5: a call heard from the telephone exchange keeps the exchange's name of it
// (tbl_Call_Receive.Call_Key), stored once however many seats log it.
Status callKeys(Database &db);

// Version 6: the table of save tokens (tbl_Save_Token) by which a seat settles a save whose COMMIT
// got no answer.
Status saveTokens(Database &db);

} // namespace migration

} // namespace tavo::db
