#pragma once
// RAII guard around a multi-row save: everything between construction and commit() is written,
// or nothing is. A guard that is destroyed without commit() rolls back. Guards nest: an inner
// guard joins the outer transaction, and an inner failure makes the whole transaction roll back.
// SQLite takes the write lock at the start (BEGIN IMMEDIATE) so two seats never collide halfway.
#include "db/Database.h"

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

private:
    Database &m_db;
    bool m_active = false;
    bool m_outer = false;
    Status m_status;
};

} // namespace tavo::db
