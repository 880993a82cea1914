#pragma once
// RAII guard around a multi-row save: everything between construction and commit() is written,
// or nothing is. A guard that is destroyed without commit() rolls back. Guards nest: an inner
// guard joins the outer transaction, and an inner failure makes the whole transaction roll back.
// SQLite takes the write lock at the start (BEGIN IMMEDIATE) so two seats never collide halfway.
//
// On a server the link can be cut at any moment. A connection found broken when a save starts is
// opened again by itself, and the save goes on. A save whose link is cut before its COMMIT is not
// saved and says so. When the COMMIT was sent and its answer was lost, the save may have gone
// through or not: every save writes a token of its own (tbl_Save_Token) inside its transaction,
// and after reconnecting the seat reads whether the token is there. The save then reports success
// or "not saved" like any other; when the server cannot be reached for the check, the save says
// that it is not known yet, the check is made as soon as the server answers (settleLostSave), and
// the next save is refused once if the lost one went through, so a retry never saves twice.
#include "db/Database.h"

#include <functional>

namespace tavo::db {

class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // False when the transaction could not be started; status() says why.
    bool active() const { return m_active; }
    const Status &status() const { return m_status; }

    Status commit();
    void rollback();

    // Tests: the link of the next COMMIT is cut, before the COMMIT reaches the server or after the
    // server committed (its answer lost on the way back); then afterCut runs (a test may stop the
    // server there, so that the outcome cannot be asked at once).
    enum class LostCommit { None, BeforeServer, AfterServer };
    static void loseNextCommit(LostCommit how, std::function<void()> afterCut = {});

private:
    Status settleCommit(const QString &token);

    Database &m_db;
    bool m_active = false;
    bool m_outer = false;
    Status m_status;
};

// The outcome of a save whose COMMIT got no answer and that could not be checked then.
enum class LostSave { None, Saved, NotSaved };
// Checks it now (reconnecting when needed); fails while the server cannot be reached.
Result<LostSave> settleLostSave(Database &db);
// What the user is told of it once it is known.
QString lostSaveText(LostSave outcome);
// The save was refused because the earlier one, whose answer was lost, went through after all.
QString savedBeforeText();
// The COMMIT's answer was lost and the server cannot be asked yet.
QString saveNotKnownText();

} // namespace tavo::db
