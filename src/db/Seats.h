#pragma once
// Seats that share a database. Each connection that starts work which is not finished at once
// (a waybill being entered) claims a seat: a random token that its rows carry, held for as long as
// the connection is open. On PostgreSQL the seat is a session advisory lock on the token, so a
// seat whose program ended or crashed is known gone the moment its connection is; on SQLite one
// program works on a data folder at a time, so every seat of another program is gone.
//
// And new codes given as the highest in use plus one: the transaction that gives one holds the
// register's code lock until it ends, so two seats never read the same highest code.
#include "db/Database.h"

namespace tavo::db::seats {

// This connection's seat token, claimed on first use.
Result<QString> claim(Database &db);
// The connection's seat token; empty before it claimed one.
QString seatOf(Database &db);
// Whether the seat with this token still works (the own seat always does).
Result<bool> alive(Database &db, const QString &token);
// Takes the connection's seat again on a new session after its link to the server was cut
// (db/Database::reconnect); the old session was ended first, so its lock is free or soon will be.
Status reclaim(Database &db);
// Forgets the connection's seat; called when it closes.
void release(Database &db);

// Inside a transaction: waits until no other seat is giving a new code of this register, and
// keeps the others waiting until the transaction ends. SQLite's writing transaction already does.
Status lockNewCodes(Database &db, const QString &table);

} // namespace tavo::db::seats
