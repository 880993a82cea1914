#pragma once
// Rows that several seats read and write at the same time.
//
// An editor keeps a stamp of the row it loaded (a digest of the columns it shows). Its save locks
// the row inside the save's transaction and compares the row with that stamp, never with what it
// reads at save time, so an edit that another seat saved meanwhile is refused instead of being
// overwritten without a word.
//
// A save that writes a row naming a record (a ledger row naming a party, a waybill naming its
// sender) holds a key-share lock on the record's row until it commits (edits of the record go on);
// a delete takes the row's update lock before it looks for rows that use the record. A delete racing such a save therefore either
// waits and then sees the use, or the save finds the record gone and writes nothing. On SQLite the
// writing transaction (BEGIN IMMEDIATE) already holds the whole file, and the locks are no-ops.
#include "db/Database.h"

#include <QByteArray>
#include <QString>

namespace tavo::db {

class Query;

// What an editor loaded of one row.
struct RowStamp {
    qint64 id = 0;
    QByteArray digest;   // over every column the loading query selected
    friend bool operator==(const RowStamp &, const RowStamp &) = default;
};

// The stamp of the row the query stands on.
RowStamp stampOf(const Query &q, qint64 id);

// Why a save on a row that another seat changed since the editor loaded it was refused.
QString changedMeanwhileMessage();

// Inside a transaction: runs `select` (the editor's loading query, ending in "WHERE <key> = ?")
// for the stamped row with the row locked, and refuses with changedMeanwhileMessage() when the
// row differs from the stamp, with `gone` when it is no longer there.
Status refuseIfChanged(Database &db, const QString &select, const RowStamp &loaded, const QString &gone);

// Inside a transaction: the record's row share-locked until the transaction ends (other savers
// naming it and edits of it go on; a delete waits). Fails with `gone` when the record is not there.
Status holdNamed(Database &db, const QString &table, qint64 id, const QString &gone);

// Inside a transaction: the row locked for its delete, before the delete looks for rows that use
// it. Fails with `gone` when the row is not there.
Status lockForDelete(Database &db, const QString &table, qint64 id, const QString &gone);

} // namespace tavo::db
