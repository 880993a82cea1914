#pragma once
// The link of a seat to its PostgreSQL server: what a seat says while the server cannot be reached,
// and a ping that asks whether the server answers again without opening a session (safe to run
// on another thread, so the window never waits on a server that is gone).
// Database::noticeBrokenLink and Database::reconnect live in ServerLink.cpp.
#include "db/Database.h"

namespace tavo::db {

// "The server cannot be reached; the program reconnects by itself."
QString serverUnreachableText();
// "The link was cut while saving: nothing was saved; the screen keeps its input."
QString linkLostSaveText();

// After a failed statement: whether the link itself is gone (the connection is then marked
// broken). An error the server answered with (any SQLSTATE but a connection failure or a
// shutdown) came over a working link.
bool linkLostBy(Database &db, const QSqlError &error);

// Whether a server answers at the location's address (accepting sessions). Blocks up to the
// connection timeout; touches no Qt connection, so it may run on any thread.
bool serverAnswers(const Location &where);

} // namespace tavo::db
