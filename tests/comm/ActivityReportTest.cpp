// The activity-log report of one user on each engine: all rows, one day, a date range (inclusive,
// and nothing when given backwards), a user without rows, and a date that does not exist; the
// printed report names the user and lists exactly the chosen rows.
#include "comm/ActivityReport.h"
#include "records/RecordsFixture.h"
#include "report/PdfText.h"
#include "report/ReportEngine.h"

#include <QTemporaryDir>

using namespace tavo;

class ActivityReportTest : public test::RecordsFixture {
protected:
    void prepare() override
    {
        // Logged out of date order, so the report's order is that of the log.
        const struct {
            qint64 user;
            const char *date, *time, *text;
        } log[] = {
            {1, "1405/02/10", "09:00:00", " ايجاد کاربر جديد - نام کاربري [علي]"},
            {2, "1405/02/10", "09:30:00", " حذف فرستنده [آلفا]"},
            {1, "1405/02/12", "10:00:00", " اصلاح مشخصات کاربر [علي]"},
            {1, "1405/02/11", "11:00:00", " پشتيبان گيري از اطلاعات"},
            {1, "1405/03/01", "08:15:00", " حذف کاربر [رضا]"},
        };
        // Each row goes into tbl_Process as User_ID, Tarikh, Saat and Sharh. The texts begin with
        // a space that the expected strings below lack, so the report must hand back the text
        // without it.
        for (const auto &row : log)
            test::insert(db(), QStringLiteral("tbl_Process"),
                         {{QStringLiteral("User_ID"), row.user}, {QStringLiteral("Tarikh"), QString::fromUtf8(row.date)},
                          {QStringLiteral("Saat"), QString::fromUtf8(row.time)}, {QStringLiteral("Sharh"), QString::fromUtf8(row.text)}});
    }
    // Collects the Sharh value of each report row, in the report's own order, so a whole case can
    // be compared as one list.
    static QStringList texts(const report::ReportRequest &r)
    {
        QStringList out;
        for (const QVariant &row : r.rows)
            out << row.toMap().value(QStringLiteral("Sharh")).toString();
        return out;
    }
};

// Runs every test once per engine from test::engines(), with test::engineCaseName naming each run.
INSTANTIATE_TEST_SUITE_P(Engines, ActivityReportTest, ::testing::ValuesIn(test::engines()), test::engineCaseName);

TEST_P(ActivityReportTest, EachOptionSelectsTheUsersRowsInTheOrderLogged)
{
    // These have no leading space, unlike the logged texts, so a match also shows that the report
    // trims them.
    const QString created = QStringLiteral("ايجاد کاربر جديد - نام کاربري [علي]");
    const QString edited = QStringLiteral("اصلاح مشخصات کاربر [علي]");
    const QString backup = QStringLiteral("پشتيبان گيري از اطلاعات");
    const QString deleted = QStringLiteral("حذف کاربر [رضا]");
    struct Case {
        const char *what;
        qint64 user;
        PeriodOption option;
        PeriodBoxes boxes;
        QStringList expected;
        QString period;
    };
    // User 2's row falls on 1405/02/10 too, so "one day" must return only created, and that proves
    // the filter is by user as well as date. "all" expects created, edited, backup, deleted, which
    // is log order even though edited (02/12) comes before backup (02/11). The range 02/11 to
    // 03/01 keeps both end days. The reversed range succeeds with no rows, and its period keeps
    // the boxes in the order given.
    const std::vector<Case> cases = {
        {"all", 1, PeriodOption::All, {}, {created, edited, backup, deleted}, QStringLiteral("کل عملکرد")},
        {"one day", 1, PeriodOption::One, {.one = QStringLiteral("1405/02/10")}, {created}, QStringLiteral("تاريخ 1405/02/10")},
        {"one day in Persian digits", 1, PeriodOption::One, {.one = QStringLiteral("۱۴۰۵/۰۲/۱۱")}, {backup},
         QStringLiteral("تاريخ 1405/02/11")},
        {"a day without rows", 1, PeriodOption::One, {.one = QStringLiteral("1405/02/13")}, {}, QStringLiteral("تاريخ 1405/02/13")},
        {"a range, both ends included", 1, PeriodOption::Dates,
         {.fromDate = QStringLiteral("1405/02/11"), .toDate = QStringLiteral("1405/03/01")}, {edited, backup, deleted},
         QStringLiteral("از تاريخ 1405/02/11 تا تاريخ 1405/03/01")},
        {"a range given backwards", 1, PeriodOption::Dates,
         {.fromDate = QStringLiteral("1405/03/01"), .toDate = QStringLiteral("1405/02/10")}, {},
         QStringLiteral("از تاريخ 1405/03/01 تا تاريخ 1405/02/10")},
        {"another user", 2, PeriodOption::All, {}, {QStringLiteral("حذف فرستنده [آلفا]")}, QStringLiteral("کل عملکرد")},
        {"a user without rows", 7, PeriodOption::All, {}, {}, QStringLiteral("کل عملکرد")},
    };
    for (const Case &c : cases) {
        // Tags any failure below with the case's label, since all cases share one loop.
        SCOPED_TRACE(c.what);
        auto r = comm::activityReport(db(), c.user, QStringLiteral(" مدير"), c.option, c.boxes);
        // Stops at the first refused case, printing the status detail, because r is not safe to
        // dereference after a refusal.
        ASSERT_TRUE(r) << r.status().detail().toStdString();
        EXPECT_EQ(r->name, QStringLiteral("Process"));
        EXPECT_EQ(texts(r.value()), c.expected);
        // The name was passed with a leading space and must come back without it.
        EXPECT_EQ(r->fields.value(QStringLiteral("N_User")).toString(), QStringLiteral("مدير"));
        // For the Persian-digit case the period shows Latin digits, so the typed date is
        // normalised before it is used.
        EXPECT_EQ(r->fields.value(QStringLiteral("Period")).toString(), c.period);
    }
}

TEST_P(ActivityReportTest, ADateThatDoesNotExistIsRefused)
{
    for (const PeriodBoxes &boxes : {PeriodBoxes{.one = QStringLiteral("1405/13/01")}, PeriodBoxes{.one = QStringLiteral("1405/02/")},
                                     PeriodBoxes{.fromDate = QStringLiteral("1405/02/01"), .toDate = QStringLiteral("1405/12/31")}}) {
        // The option follows whichever box is filled: the third case has no .one, so it is checked
        // as a Dates range.
        const PeriodOption option = boxes.one.isEmpty() ? PeriodOption::Dates : PeriodOption::One;
        auto r = comm::activityReport(db(), 1, QStringLiteral(" مدير"), option, boxes);
        // A refusal is falsy and carries a user-facing message, not a status detail.
        ASSERT_FALSE(r);
        EXPECT_EQ(r.message(), QStringLiteral("تاريخ وارد شده صحيح نمي باشد."));
    }
}

// The printed layout: the user's name and rows; an empty report still prints its heading.
TEST_P(ActivityReportTest, TheProcessLayoutPrintsTheUserAndTheRows)
{
    // Holds the exported PDFs and removes them when the test ends.
    QTemporaryDir dir;
    const report::ReportEngine engine;
    // User 1 has rows and user 7 has none, so the layout is checked both filled and empty.
    for (const qint64 user : {qint64(1), qint64(7)}) {
        SCOPED_TRACE(user);
        auto r = comm::activityReport(db(), user, QStringLiteral(" مدير"), PeriodOption::All, {});
        ASSERT_TRUE(r);
        // One file per user, so the second export does not overwrite the first.
        const QString pdf = dir.filePath(QStringLiteral("process-%1.pdf").arg(user));
        const Status s = engine.exportPdf(r.value(), pdf);
        ASSERT_TRUE(s) << s.message().toStdString() << " " << s.detail().toStdString();
        // The extracted text is searched for folded forms of the expected strings, so the
        // comparison is made in the same form pdfText yields.
        const QString text = test::pdfText(pdf);
        EXPECT_TRUE(text.contains(test::folded(QStringLiteral("گزارش عملکرد کاربر"))));
        EXPECT_TRUE(text.contains(test::folded(QStringLiteral("نام کاربر : مدير"))));
        // The backup row must appear only for user 1.
        EXPECT_EQ(text.contains(test::folded(QStringLiteral("پشتيبان گيري از اطلاعات"))), user == 1);
        // This heading must print even when there are no rows.
        EXPECT_TRUE(text.contains(test::folded(QStringLiteral("تعداد رديف ها"))));
    }
}
