// Users: creation and editing with their refusals and log rows, hashed passwords, deletion with
// everything that belongs to the user, and the role text that follows from the permissions.
#include "core/ActivityLog.h"
#include "core/Authentication.h"
#include "core/Users.h"
#include "db/Permissions.h"
#include "db/Query.h"
#include "fixtures/TestSession.h"
#include "util/PasswordHash.h"

#include <gtest/gtest.h>

using namespace tavo;
using core::Users;

namespace {

// Each test runs against a session on one engine, and engines without a session are skipped.
class UsersTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override
    {
        t = test::TestSession::create(GetParam());
        if (!t)
            GTEST_SKIP() << "no session on " << test::engineName(GetParam()).toStdString();
    }
    core::Session &session() { return t->session(); }
    db::Database &db() { return t->db(); }

    // A negative ID means the query has no parameter. A failed query records a failure and returns
    // -1.
    qint64 count(const QString &sql, qint64 id = -1)
    {
        auto n = id < 0 ? db::scalar(db(), sql) : db::scalar(db(), sql, {id});
        EXPECT_TRUE(n) << n.status().detail().toStdString();
        return n ? n.value() : -1;
    }
    // Returns the raw stored password so tests can check hashing.
    QString storedPassword(qint64 id)
    {
        db::Query q(db(), QStringLiteral("SELECT User_Password FROM tbl_Users WHERE ID = ?"));
        q.bind(id);
        EXPECT_TRUE(q.exec());
        return q.next() ? q.text(QStringLiteral("User_Password")) : QString();
    }
    // Returns a user's log texts ordered by ID, so last() is the newest row.
    QStringList logTexts(qint64 userId)
    {
        db::Query q(db(), QStringLiteral("SELECT Sharh FROM tbl_Process WHERE User_ID = ? ORDER BY ID"));
        q.bind(userId);
        EXPECT_TRUE(q.exec());
        QStringList out;
        while (q.next())
            out << q.text(QStringLiteral("Sharh"));
        return out;
    }
    // Returns 0 on refusal, so the calling test continues with the failure already recorded.
    qint64 create(const QString &name, const QString &password = QStringLiteral("pw"))
    {
        auto id = Users(session()).create(name, password);
        EXPECT_TRUE(id) << id.message().toStdString();
        return id ? id.value() : 0;
    }

    std::unique_ptr<test::TestSession> t;
};

} // namespace

TEST_P(UsersTest, NewUserHasEveryPermissionAHashedPasswordAndALogRow)
{
    // Blanks around the name are trimmed for the login name. The display name keeps a single
    // leading blank.
    const qint64 id = create(QStringLiteral("  علي  "), QStringLiteral("رمز 1"));
    // The ID must be greater than 1, because ID 1 is the administrator.
    ASSERT_GT(id, 1);

    const auto row = Users(session()).find(id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->loginName, QStringLiteral("علي"));
    EXPECT_EQ(row->displayName, QStringLiteral(" علي"));
    // A user holding every permission gets the system-administrator role text.
    EXPECT_EQ(row->role, QStringLiteral(" مدير سيستم"));
    auto granted = Users(session()).permissions(id);
    ASSERT_TRUE(granted);
    // There is one flag per permission column, and all are granted.
    EXPECT_EQ(granted->size(), db::permissionColumns().size());
    EXPECT_TRUE(std::all_of(granted->begin(), granted->end(), [](bool b) { return b; }));

    const QString stored = storedPassword(id);
    EXPECT_TRUE(passwordhash::isHash(stored));
    // The stored value must not contain any part of the plain password.
    EXPECT_FALSE(stored.contains(QStringLiteral("رمز")));
    auto login = core::Authentication(db()).login(QStringLiteral("علي"), QStringLiteral("رمز 1"));
    ASSERT_TRUE(login) << login.message().toStdString();
    EXPECT_EQ(login->id, id);

    // The creation is logged under the acting session user, not under the new user's ID.
    EXPECT_EQ(logTexts(session().userId).last(), QStringLiteral(" ايجاد کاربر جديد - نام کاربري [علي]"));
}

TEST_P(UsersTest, NewUserRefusalsWriteNothing)
{
    struct Case {
        const char16_t *name;
        const char16_t *password;
        QString message;
    };
    // Empty name and empty password share one message.
    const QString required = Users::nameAndPasswordRequired();
    const Case cases[] = {
        {u"", u"pw", required},
        {u"   ", u"pw", required},
        {u"رضا", u"", required},
        {u"رضا", u"   ", required},
        {u"مدير", u"pw", Users::nameTaken(QStringLiteral("مدير"))},
        {u" مدير ", u"pw", Users::nameTaken(QStringLiteral("مدير"))},
        // Login accepts the beginning of a name: neither name may begin the other.
        {u"مد", u"pw", Users::nameShadowed(QStringLiteral("مد"), QStringLiteral("مدير"))},
        {u"مدير مالي", u"pw", Users::nameShadowed(QStringLiteral("مدير مالي"), QStringLiteral("مدير"))},
        // Names compare as the login compares them: the Persian ی of a Persian keyboard is the same letter.
        {u"مدیر", u"pw", Users::nameTaken(QStringLiteral("مدیر"))},
        {u"مدیر مالی", u"pw", Users::nameShadowed(QStringLiteral("مدیر مالی"), QStringLiteral("مدير"))},
        {u"\u0640\u200D", u"pw", required},   // nothing but a tatweel and a joiner: no name at all
    };
    // Counts are taken before the refused calls, to prove none of them wrote a user or log row.
    const qint64 users = count(QStringLiteral("SELECT COUNT(*) FROM tbl_Users"));
    const qint64 logs = count(QStringLiteral("SELECT COUNT(*) FROM tbl_Process"));
    for (const Case &c : cases) {
        auto id = Users(session()).create(QString::fromUtf16(c.name), QString::fromUtf16(c.password));
        EXPECT_FALSE(id) << QString::fromUtf16(c.name).toStdString();
        EXPECT_EQ(id.message(), c.message) << QString::fromUtf16(c.name).toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Users")), users);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Process")), logs);
}

TEST_P(UsersTest, LoginNamesCompareAsSearchesDo)
{
    ASSERT_TRUE(core::Authentication(db()).setPassword(1, QStringLiteral("Rah-1")));
    // The name is stored with an Arabic kaf and Persian digits. The cases below type it with other
    // letters and digits that must compare equal.
    const qint64 clerk = create(QStringLiteral("كاظم ۱۲"), QStringLiteral("pw-2"));   // Arabic kaf, Persian digits
    const struct {
        const char16_t *name;
        const char16_t *password;
        qint64 expected;   // 0: refused
    } cases[] = {
        {u"مدير", u"Rah-1", 1},              // as stored, with the Arabic ي
        {u"مدیر", u"Rah-1", 1},              // typed on a Persian keyboard
        {u"مدی", u"Rah-1", 1},               // a beginning of the name is still enough
        {u"  مدیر\u200C ", u"Rah-1", 1},     // blanks and a stray non-joiner around it do not count
        {u"مدیر", u"rah-1", 0},              // the password is compared exactly
        {u"مدیر", u"", 0},
        {u"مدیرکل", u"Rah-1", 0},            // longer than the name
        {u"کاظم 12", u"pw-2", clerk},        // Persian kaf, ASCII digits
        {u"كاظم ١٢", u"pw-2", clerk},        // Arabic-Indic digits
        {u"کاظم ۱", u"pw-2", clerk},
        {u"کاظم 13", u"pw-2", 0},
        {u"\u0640", u"Rah-1", 0},            // folds to nothing: nobody
    };
    // A single Authentication object serves every case.
    core::Authentication auth(db());
    for (const auto &c : cases) {
        const QString name = QString::fromUtf16(c.name);
        auto user = auth.login(name, QString::fromUtf16(c.password));
        EXPECT_EQ(user ? user->id : 0, c.expected) << name.toStdString();
    }
    // The forgotten-password link finds the whole name in either form, never a part of it.
    EXPECT_EQ(auth.findExact(QStringLiteral("مدیر"))->id, 1);
    EXPECT_EQ(auth.findExact(QStringLiteral("کاظم 12"))->id, clerk);
    EXPECT_FALSE(auth.findExact(QStringLiteral("کاظم")));
}

TEST_P(UsersTest, EditWithAnEmptyPasswordKeepsTheOldOne)
{
    // The stored hash is remembered so an edit with no password can be compared against it.
    const qint64 id = create(QStringLiteral("حسن"), QStringLiteral("old"));
    const QString before = storedPassword(id);

    // An empty password leaves the stored value untouched. The new name is trimmed and stored with
    // one leading blank.
    ASSERT_TRUE(Users(session()).edit(id, QStringLiteral(" حسن رضايي "), QString()));
    EXPECT_EQ(storedPassword(id), before);
    EXPECT_EQ(Users(session()).find(id)->displayName, QStringLiteral(" حسن رضايي"));
    EXPECT_EQ(logTexts(session().userId).last(), QStringLiteral(" اصلاح مشخصات کاربر [حسن رضايي]"));

    // A non-empty password replaces the old one with a hash that verifies only the new text.
    ASSERT_TRUE(Users(session()).edit(id, QStringLiteral("حسن رضايي"), QStringLiteral("new")));
    const QString after = storedPassword(id);
    EXPECT_TRUE(passwordhash::isHash(after));
    EXPECT_TRUE(passwordhash::verify(after, QStringLiteral("new")));
    EXPECT_FALSE(passwordhash::verify(after, QStringLiteral("old")));
}

TEST_P(UsersTest, EditRefusesAnEmptyOrClashingName)
{
    // A second user, زهرا, is created so the edits below have a name to clash with or to begin.
    const qint64 hasan = create(QStringLiteral("حسن"));
    create(QStringLiteral("زهرا"));
    const struct {
        const char16_t *name;
        QString message;
    } cases[] = {
        {u"  ", Users::nameRequired()},
        {u"زهرا", Users::nameTaken(QStringLiteral("زهرا"))},
        {u"زه", Users::nameShadowed(QStringLiteral("زه"), QStringLiteral("زهرا"))},
    };
    // Each refused edit returns its message.
    for (const auto &c : cases) {
        const Status s = Users(session()).edit(hasan, QString::fromUtf16(c.name), QString());
        EXPECT_EQ(s.message(), c.message);
    }
    // The login name is checked afterwards, to prove no refused edit changed it.
    EXPECT_EQ(Users(session()).find(hasan)->loginName, QStringLiteral("حسن"));
    // Keeping one's own name is no clash.
    EXPECT_TRUE(Users(session()).edit(hasan, QStringLiteral("حسن"), QString()));
}

TEST_P(UsersTest, RenamingTheCurrentUserRenamesTheSession)
{
    // Renaming the user the session belongs to must update the session's name too, in the same
    // padded form.
    ASSERT_TRUE(Users(session()).edit(session().userId, QStringLiteral("مدير کل"), QString()));
    EXPECT_EQ(session().userName, QStringLiteral(" مدير کل"));
}

TEST_P(UsersTest, DeletionRefusals)
{
    const qint64 second = create(QStringLiteral("دوم"));
    const qint64 third = create(QStringLiteral("سوم"));
    struct Case {
        const char *what;
        qint64 currentUser;
        qint64 target;
        bool onlyOneUserLeft;
        QString message;
    };
    const Case cases[] = {
        {"administrator, even when another user acts", second, Users::AdministratorId, false,
         Users::administratorUndeletable()},
        {"the current user", second, second, false, Users::currentUserUndeletable()},
        {"the last user", third, third, true, Users::lastUserUndeletable()},
    };
    for (const Case &c : cases) {
        // This case runs last because it deletes every other user, including the administrator.
        if (c.onlyOneUserLeft) {
            // Only the third user is left (a year whose administrator row was lost).
            db::Query q(db(), QStringLiteral("DELETE FROM tbl_Users WHERE ID <> ?"));
            q.bind(third);
            ASSERT_TRUE(q.exec());
        }
        // The acting user is switched per case, since the current-user rule depends on it.
        session().userId = c.currentUser;
        const qint64 users = count(QStringLiteral("SELECT COUNT(*) FROM tbl_Users"));
        Users u(session());
        EXPECT_EQ(u.deleteRefusal(c.target), c.message) << c.what;
        // remove returns the same message as deleteRefusal, and the user count stays unchanged.
        EXPECT_EQ(u.remove(c.target).message(), c.message) << c.what;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Users")), users) << c.what;
    }
}

TEST_P(UsersTest, DeletionRemovesTheUsersRowsAndKeepsItsOwnLogRow)
{
    const qint64 gone = create(QStringLiteral("رفتني"));
    const qint64 stays = create(QStringLiteral("ماندني"));
    // Each user gets exactly one row in the log and in both message tables.
    for (qint64 user : {gone, stays}) {
        ASSERT_TRUE(core::logAction(db(), user, QStringLiteral(" کار")));
        ASSERT_TRUE(db::insertRow(db(), QStringLiteral("tbl_Message_Receive"), {{QStringLiteral("ID1"), user}}));
        ASSERT_TRUE(db::insertRow(db(), QStringLiteral("tbl_Message_Sent"), {{QStringLiteral("ID1"), user}}));
    }

    ASSERT_TRUE(Users(session()).remove(gone));

    const QString byUser = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?");
    // After removal, the deleted user owns no rows in these tables while the other user keeps its
    // one.
    for (const auto &[table, column] : {std::pair{"tbl_Users", "ID"}, {"tbl_Process", "User_ID"},
                                        {"tbl_Message_Receive", "ID1"}, {"tbl_Message_Sent", "ID1"}}) {
        const QString sql = byUser.arg(QLatin1String(table), QLatin1String(column));
        EXPECT_EQ(count(sql, gone), 0) << table;
        EXPECT_EQ(count(sql, stays), 1) << table;
    }
    // The deletion itself is logged under the session user, so it survives the user's own rows
    // being removed.
    EXPECT_EQ(logTexts(session().userId).last(), QStringLiteral(" حذف کاربر [رفتني]"));
}

TEST_P(UsersTest, RoleTextFollowsThePermissions)
{
    const qint64 id = create(QStringLiteral("محدود"));
    // A full set has one true flag per permission column.
    core::PermissionSet all(db::permissionColumns().size(), true);
    core::PermissionSet oneOff = all;
    oneOff[6] = false;   // Chk7

    auto role = Users(session()).savePermissions(id, oneOff);
    ASSERT_TRUE(role) << role.message().toStdString();
    // Turning off any single permission changes the role text to the limited-user text.
    EXPECT_EQ(role.value(), QStringLiteral(" کاربر محدود"));
    EXPECT_EQ(Users(session()).find(id)->role, QStringLiteral(" کاربر محدود"));
    EXPECT_EQ(Users(session()).permissions(id).value(), oneOff);
    // The last box as well: "P_D&P" and every other column keep their own value.
    core::PermissionSet lastOff = all;
    // The last flag and index 19 are cleared together, and the read-back must match flag for flag.
    lastOff.last() = false;
    lastOff[19] = false;   // P_D&P
    ASSERT_TRUE(Users(session()).savePermissions(id, lastOff));
    EXPECT_EQ(Users(session()).permissions(id).value(), lastOff);

    // Granting everything again restores the administrator role text.
    role = Users(session()).savePermissions(id, all);
    ASSERT_TRUE(role);
    EXPECT_EQ(role.value(), QStringLiteral(" مدير سيستم"));
    EXPECT_EQ(Users(session()).find(id)->role, QStringLiteral(" مدير سيستم"));
    // A set whose size differs from the column count is refused.
    EXPECT_FALSE(Users(session()).savePermissions(id, core::PermissionSet(3, true)));
}

// Runs the users tests once per available engine, each named after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, UsersTest, ::testing::ValuesIn(test::engines()),
                         [](const auto &info) { return test::engineName(info.param).toStdString(); });
