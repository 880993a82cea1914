#pragma once
// The server roles of an office's users (names in db/OfficeRoles.h) as the program keeps them.
// A user's role is made, given a password, moved in or out of the administrators and dropped in the
// transaction that changes the user's row, through four functions of the office's database that
// run with the rights of the office's keeper role (which may create roles and hand out the two
// groups; nobody is its member) and that only administrators may call:
//
//   public.tavo_user_role_create(id, verifier, administrator)   the role of a new user
//   public.tavo_user_role_password(id, verifier)                 a new password (NULL: none)
//   public.tavo_user_role_admin(id, administrator)               in or out of the administrators
//   public.tavo_user_role_drop(id)                               the role of a deleted user
//
// They touch only the login roles of their own office and take a password only as a SCRAM
// verifier computed on the seat, so the clear text never reaches the server.
#include "core/Users.h"
#include "db/Database.h"

namespace tavo::core::serverroles {

// Whether the database is an office whose users are server roles (the functions above exist).
bool managed(db::Database &db);

// A user with one of these permissions administers the office (users, set-up, closing a year) and
// is a member of the administrators' group; every user is a clerk.
const QStringList &administratorKeys();
bool isAdministrator(const PermissionSet &granted);
// The permissions a new clerk gets when no user is named to copy: everything but the
// administrator's keys, backups and restores.
PermissionSet clerkDefaults();

// Set-up of an office, run by a role that may create roles (the server's superuser): the owner, the
// keeper and the two groups, the functions above; with `checkStale`, checked first to hold no login
// role of an earlier office of the same name. Idempotent: an upgrade runs it again without the check.
Status createOfficeRoles(db::Database &db, bool checkStale = true);
// Hands the office's schemas, tables, sequences and functions in `schemas` (and the list of years)
// to the owner role. Names are checked.
Status handToOwner(db::Database &db, const QStringList &schemas);

// The name of the login role of user `id` of the office the connection is in.
Result<QString> roleOf(db::Database &db, qint64 id);

// The role of user `id`: made with the password (empty: no usable password until one is set),
// given a new password, put in or out of the administrators, dropped. Each joins the open
// transaction.
Status createUserRole(db::Database &db, qint64 id, const QString &password, bool administrator);
Status setUserRolePassword(db::Database &db, qint64 id, const QString &password);
Status setUserRoleAdministrator(db::Database &db, qint64 id, bool administrator);
Status dropUserRole(db::Database &db, qint64 id);

// An office set up when every seat shared one role: each user of the open year who has no role yet
// gets one, without a usable password until an administrator sets one, in or out of the
// administrators as their permissions say. Returns the names of the roles made. Run it on the open
// year after createOfficeRoles() and before handToOwner(), as a role that may create roles; the
// users' own password hashes are cleared.
Result<QStringList> giveRolesToExistingUsers(db::Database &db);

} // namespace tavo::core::serverroles
