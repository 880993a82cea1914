#pragma once
// What the register tests share: a fiscal-year database on each engine, and small helpers that read
// one value, count or insert rows and read the latest activity log entry.
#include "db/Query.h"
#include "fixtures/TestDatabase.h"

#include <gtest/gtest.h>

namespace tavo::test {

// The first column of the first row as text, or "<none>" when the statement fails or finds nothing.
inline QString text(db::Database &db, const QString &sql, const QVariantList &values = {})
{
    db::Query q(db, sql);
    for (const QVariant &v : values)
        q.bind(v);
    if (!q.exec() || !q.next())
        return QStringLiteral("<none>");
    return q.value(0).toString();
}

inline qint64 count(db::Database &db, const QString &sql, const QVariantList &values = {})
{
    return db::scalar(db, sql, values).value();
}

inline qint64 insert(db::Database &db, const QString &table, const QVariantMap &values)
{
    auto id = db::insertRow(db, table, values);
    EXPECT_TRUE(id) << id.status().detail().toStdString();
    return id ? id.value() : 0;
}

inline QString lastLog(db::Database &db)
{
    return text(db, QStringLiteral("SELECT Sharh FROM tbl_Process ORDER BY ID DESC LIMIT 1"));
}

// Names the parameterised cases after the engine ("…/SQLite", "…/PostgreSQL").
inline std::string engineCaseName(const ::testing::TestParamInfo<db::Engine> &info)
{
    return engineName(info.param).toStdString();
}

// A fresh fiscal-year database on the engine of the case; a register's fixture adds its own
// objects and rows in prepare().
class RecordsFixture : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override
    {
        temp = TempDatabase::create(GetParam());
        ASSERT_TRUE(temp);
        prepare();
    }
    virtual void prepare() {}
    db::Database &db() { return temp->db(); }

    std::unique_ptr<TempDatabase> temp;
};

} // namespace tavo::test
