#pragma once
// What the office's server enforces by itself, whichever program or tool a user connects with.
// The program checks each user's 50 command permissions; the server holds the line beneath them
// for a user who opens psql with their own password:
//
//   tbl_Users             read by every user without its password column; written by administrators
//   tbl_Process           the activity log: rows are only added, and the server sets their user
//                         (from the login role) and their date and time (its own clock)
//   tbl_Message_*         row-level security: a user reads, changes and deletes only the messages
//                         they sent or received, and a message always goes out under its sender's name
//   tavo_schema,
//   tbl_Sal_Mali,
//   tavo_office_years     read-only to users; only the owner role (set-up, closing, upgrades) writes
//   sequences             used (nextval) but never set
//   a closed year         read-only for everyone, administrators and the server's superuser included:
//                         a trigger on every table refuses every write with its own SQLSTATE, and
//                         its key generators can no longer be drawn from
//
// The roles are those of db/OfficeRoles.h. Administrators are members of the owner role without
// inheriting its rights: a task that changes the office's structure takes the owner's role for
// itself (actAsOwner); an administrator's ordinary work is a clerk's plus the users' table.
#include "db/Database.h"

#include <QStringList>

namespace tavo::core::serverprivileges {

// The SQLSTATE the server raises for a write into a closed year.
inline QString closedYearState() { return QStringLiteral("TVY01"); }

// The schema that holds the office's own functions (the user of a session, the Jalali date, the
// triggers' functions).
inline QString functionsSchema() { return QStringLiteral("tavo_office"); }

// The office's roles on this database's server, read from the database's name.
struct Roles {
    QString owner, admins, clerks;
    QString prefix;   // a user's login role is prefix + "_u" + ID
};
Result<Roles> rolesOf(db::Database &db);

// Whether the session's login role may take the owner's role (administrators, the server's
// superuser). False when the office has no owner role yet.
Result<bool> mayActAsOwner(db::Database &db);
// Takes the owner's role on this connection (SET ROLE), so that what the task makes is the owner's.
// Nothing when the office has no owner role (an office of the older set-up, before its upgrade).
Status actAsOwner(db::Database &db);

// Makes sure the owner, administrators and clerks roles exist as the privileges need them (an
// administrator a member of the owner's role without inheriting it; the owner may make schemas in
// the database; users may connect). Only what is missing is done; that needs a session allowed to
// manage roles (the server's superuser, or an administrator with CREATEROLE).
Status ensureRoles(db::Database &db);

// Applies every grant, policy and trigger to the office: its functions, the list of years and each
// registered year (the current one open to the users' rows, every other one closed). Gives the
// office's objects to the owner role first. Idempotent: run at set-up, after a year is built or
// restored, and at every upgrade. Runs in its own transaction unless the caller holds one.
Status apply(db::Database &db);

// The grants, policies and triggers of one year's schema alone, open or closed, on a connection
// that acts as the owner (after apply() made the office's functions).
Status applyYear(db::Database &db, const QString &schema, bool open);

// Closes one year's schema for writes: the trigger that refuses writes put on each table and its key
// generators made read-only. Waits until no transaction writes into the year, and from then
// until the caller's transaction ends no other can start: called inside the transaction that then
// reads the year's balances, nothing a seat was told was saved can be left out.
Status closeForWrites(db::Database &db, const QString &schema);

// Inside the caller's transaction: lets the owner's role write into a closed year (the numbered
// upgrades of an old year). Nobody else may, whatever they set.
Status allowMaintenance(db::Database &db);

// Whether the open year's activity log is kept append-only by the server (always false on SQLite).
Result<bool> appendOnlyLog(db::Database &db);

// The users connected to the office's database other than this process's connections: one
// entry per connection, the user's role and, where known, the year schema it works in.
struct Seat {
    QString role;
    QString schema;   // empty when the connection did not say
    QString client;   // the address it connects from, or "local"
    QString name;     // the user's name in the year, for a user's login
};
Result<QList<Seat>> otherSeats(db::Database &db, const QString &schema = {});
// The connected seats as a message names them ("منشي [tavo_u3] (192.168.1.7)").
QString describeSeats(const QList<Seat> &seats);

} // namespace tavo::core::serverprivileges
