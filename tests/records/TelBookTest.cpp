// The telephone book on both engines: contacts stored in the table's form and logged, searched by
// each of the five fields with letter forms folded, sorted in Persian order, the stored sort choice
// and the printout's request.
#include "db/Query.h"
#include "fixtures/TestSession.h"
#include "records/TelBook.h"
#include "records/ui/TelBookPrint.h"
#include "report/PdfText.h"
#include "report/ReportEngine.h"
#include "util/JalaliDate.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavo;
using namespace tavo::records;

namespace {

// Builds a Contact with only the full name, group, first telephone and mobile set. Every other
// field stays default-constructed, so tests that need tel2, fax, email, code1 or address set them
// afterwards.
Contact contact(const QString &name, const QString &group = {}, const QString &tel1 = {},
                const QString &mobile = {})
{
    Contact c;
    c.fullName = name;
    c.group = group;
    c.tel1 = tel1;
    c.mobile = mobile;
    return c;
}

// Reduces a search result to its full names in the order returned, so the cases can compare order
// as well as membership.
QStringList names(const Result<QList<Contact>> &contacts)
{
    QStringList out;
    for (const Contact &c : contacts.value())
        out << c.fullName;
    return out;
}

// Reads the description of the newest tbl_Process row by descending ID, or an empty string when
// the query fails or finds no row. Tests call it straight after each action so the row seen is the
// one that action wrote.
QString lastLog(db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT Sharh FROM tbl_Process ORDER BY ID DESC LIMIT 1"));
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

} // namespace

// Parameterised by database engine, so every test below runs once for each engine listed by
// test::engines().
class TelBookTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override
    {
        t = test::TestSession::create(GetParam());
        // Asserting in SetUp stops the test before any body runs against a session that could not
        // be created.
        ASSERT_TRUE(t);
    }
    db::Database &db() { return t->db(); }
    // Builds a new TelBook on each call, bound to the session's user. The sort test reads the
    // stored choice back through a second instance made this way.
    TelBook book() { return TelBook(db(), t->session().userId); }
    std::unique_ptr<test::TestSession> t;
};

TEST_P(TelBookTest, ContactIsStoredInTheTableFormEditedDeletedAndLogged)
{
    TelBook b = book();
    // The name is padded with spaces and the telephone is written in Persian digits. The stored
    // row expects the name trimmed with one leading space, and ۸۸۷۷۶۶ stored as 887766.
    Contact c = contact(QStringLiteral(" شرکت باربري "), QStringLiteral("مشتريان"), QStringLiteral("۸۸۷۷۶۶"));
    c.tel2 = QStringLiteral("22");
    c.fax = QStringLiteral("33");
    c.mobile = QStringLiteral("0912");
    c.email = QStringLiteral("info@example.org");
    c.code1 = QStringLiteral("۰۲۱");
    auto id = b.add(c);
    ASSERT_TRUE(id) << id.status().detail().toStdString();
    // The log text starts with a space and puts the trimmed name in brackets.
    EXPECT_EQ(lastLog(db()), QStringLiteral(" ايجاد مخاطب جديد در دفتر تلفن - نام مخاطب [شرکت باربري]"));

    db::Query q(db(), QStringLiteral("SELECT Group_Name, Full_Name, Tel1, Tel2, Fax, Mobile, Email, Code1 "
                                     "FROM tbl_TelBook WHERE ID = ?"));
    q.bind(id.value());
    ASSERT_TRUE(q.exec() && q.next());
    // Expected values follow the SELECT order. The text columns are stored with one leading space,
    // while Email and Code1 are not, and Code1's Persian digits ۰۲۱ come back as 021.
    const QStringList stored{QStringLiteral(" مشتريان"), QStringLiteral(" شرکت باربري"), QStringLiteral(" 887766"),
                             QStringLiteral(" 22"), QStringLiteral(" 33"), QStringLiteral(" 0912"),
                             QStringLiteral("info@example.org"), QStringLiteral("021")};
    for (int i = 0; i < stored.size(); ++i)
        EXPECT_EQ(q.value(i).toString(), stored.at(i)) << "column " << i;

    // Reading back returns the name and group without the leading space the table holds.
    Contact read = b.contact(id.value()).value();
    EXPECT_EQ(read.fullName, QStringLiteral("شرکت باربري"));
    EXPECT_EQ(read.group, QStringLiteral("مشتريان"));
    read.fullName = QStringLiteral("باربري نو");
    ASSERT_TRUE(b.update(read));
    EXPECT_EQ(b.contact(id.value())->fullName, QStringLiteral("باربري نو"));
    EXPECT_EQ(lastLog(db()), QStringLiteral(" اصلاح مخاطب دفتر تلفن - نام مخاطب [باربري نو]"));

    // A name made only of blanks counts as empty, so update is refused with emptyNameMessage. An
    // add with a null name is refused as well.
    read.fullName = QStringLiteral("  ");
    EXPECT_EQ(b.update(read).message(), TelBook::emptyNameMessage());
    EXPECT_FALSE(b.add(contact(QString())));

    ASSERT_TRUE(b.remove(id.value()));
    EXPECT_FALSE(b.contact(id.value()));
    EXPECT_EQ(lastLog(db()), QStringLiteral(" حذف مخاطب از دفتر تلفن - نام مخاطب [باربري نو]"));
    // Removing an id that is already gone reports failure.
    EXPECT_FALSE(b.remove(id.value()));
}

TEST_P(TelBookTest, SearchLooksInTheChosenFieldWithLetterFormsFolded)
{
    TelBook b = book();
    // The names mix Arabic kaf and yeh (ك, ي) with Persian keheh and yeh (ک, ی), so the searches
    // below have to match across both letter forms.
    ASSERT_TRUE(b.add(contact(QStringLiteral("علي كاظمي"), QStringLiteral("رانندگان"), QStringLiteral("02144"),
                              QStringLiteral("0912021"))));
    ASSERT_TRUE(b.add(contact(QStringLiteral("مریم"), QStringLiteral("مشتريان"), QStringLiteral("3021"))));
    ASSERT_TRUE(b.add(contact(QStringLiteral("کامران"), QStringLiteral("راننده ها"), QStringLiteral("0311"))));

    struct Case {
        TelBookField field;
        QString text;
        QStringList expected;
    };
    // Each case gives a field, the typed text and the full names expected in the order they were
    // added. "کاظمی" with Persian yeh finds "علي كاظمي" stored with Arabic letters, and "كا" with
    // Arabic kaf finds both "كاظمي" and "کامران". Tel1 "۰۳۱" in Persian digits finds "0311", and
    // "021" matching inside "02144" and "3021" shows the search is by substring. A blank text
    // returns every contact.
    const Case cases[] = {
        {TelBookField::Name, QStringLiteral("کاظمی"), {QStringLiteral("علي كاظمي")}},
        {TelBookField::Name, QStringLiteral("مريم"), {QStringLiteral("مریم")}},
        {TelBookField::Name, QStringLiteral("كا"), {QStringLiteral("علي كاظمي"), QStringLiteral("کامران")}},
        {TelBookField::Group, QStringLiteral("رانند"), {QStringLiteral("علي كاظمي"), QStringLiteral("کامران")}},
        {TelBookField::Tel1, QStringLiteral("021"), {QStringLiteral("علي كاظمي"), QStringLiteral("مریم")}},
        {TelBookField::Tel1, QStringLiteral("۰۳۱"), {QStringLiteral("کامران")}},
        {TelBookField::Tel2, QStringLiteral("021"), {}},
        {TelBookField::Mobile, QStringLiteral("021"), {QStringLiteral("علي كاظمي")}},
        {TelBookField::Name, QStringLiteral("  "), {QStringLiteral("علي كاظمي"), QStringLiteral("مریم"),
                                                   QStringLiteral("کامران")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(names(b.contacts(c.field, c.text)), c.expected)
            << int(c.field) << " " << c.text.toStdString();
}

TEST_P(TelBookTest, SortFollowsPersianAlphabetAndTheChoiceIsStored)
{
    TelBook b = book();
    // Unicode order would put پ and گ after ي; the Persian alphabet does not.
    for (const auto &[name, group] : {std::pair{QStringLiteral("يوسف"), QStringLiteral("ب")},
                                      std::pair{QStringLiteral("پرويز"), QStringLiteral("الف")},
                                      std::pair{QStringLiteral("گلي"), QStringLiteral("الف")},
                                      std::pair{QStringLiteral("بهرام"), QStringLiteral("پ")}})
        ASSERT_TRUE(b.add(contact(name, group)));
    // ByName follows the Persian alphabet ب, پ, گ, ي, giving بهرام, پرويز, گلي, يوسف.
    EXPECT_EQ(names(b.contacts({}, {}, TelBookSort::ByName)),
              QStringList({QStringLiteral("بهرام"), QStringLiteral("پرويز"), QStringLiteral("گلي"),
                           QStringLiteral("يوسف")}));
    // ByGroup orders by group: الف (پرويز then گلي), then ب (يوسف), then پ (بهرام).
    EXPECT_EQ(names(b.contacts({}, {}, TelBookSort::ByGroup)),
              QStringList({QStringLiteral("پرويز"), QStringLiteral("گلي"), QStringLiteral("يوسف"),
                           QStringLiteral("بهرام")}));
    // None keeps the order in which the contacts were added.
    EXPECT_EQ(names(b.contacts({}, {}, TelBookSort::None)),
              QStringList({QStringLiteral("يوسف"), QStringLiteral("پرويز"), QStringLiteral("گلي"),
                           QStringLiteral("بهرام")}));

    // With nothing stored the choice reads as None. After storeSort, a second TelBook reads
    // ByGroup back.
    EXPECT_EQ(b.storedSort().value(), TelBookSort::None);
    ASSERT_TRUE(b.storeSort(TelBookSort::ByGroup));
    EXPECT_EQ(book().storedSort().value(), TelBookSort::ByGroup);
}

TEST_P(TelBookTest, PrintoutsCarryTheHeadingAndTheContactsInTheListOrder)
{
    // The doubled single quotes are SQL escapes, so Header1 holds باربري 'نمونه', the heading
    // searched for in every PDF below.
    ASSERT_TRUE(db().execute(QStringLiteral("UPDATE tbl_Print_Setting SET Header1 = 'باربري ''نمونه'''")));
    TelBook b = book();
    Contact yousef = contact(QStringLiteral("يوسف"), QStringLiteral("الف"), QStringLiteral("66554433"));
    yousef.address = QStringLiteral("خيابان آزادي");
    yousef.code1 = QStringLiteral("021");
    ASSERT_TRUE(b.add(yousef));
    ASSERT_TRUE(b.add(contact(QStringLiteral("بهرام"))));
    // The rows are taken in ByName order, so بهرام comes first and the report must keep that
    // order.
    const auto contacts = b.contacts({}, {}, TelBookSort::ByName).value();
    const auto engine = report::ReportEngine::forSession(t->session());
    QTemporaryDir dir;

    struct Case {
        ui::TelBookLayout layout;
        QString name;
        bool wide;
        QString onlyHere;   // a column only this layout prints
    };
    // Portrait is narrow and has no column of its own. Landscape is wide and alone prints the
    // address.
    const Case cases[] = {
        {ui::TelBookLayout::Portrait, QStringLiteral("TelBook"), false, QString()},
        {ui::TelBookLayout::Landscape, QStringLiteral("TelBook-Landscape"), true, QStringLiteral("خيابان آزادي")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The request carries Date and Company fields plus one map per contact, keyed by the
        // table's column names.
        const report::ReportRequest r = ui::telBookReport(t->session(), contacts, c.layout);
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(r.fields.value(QStringLiteral("Date")).toString(), modDate::today());
        EXPECT_EQ(r.fields.value(QStringLiteral("Company")).toString(), core::Session::programTitle());
        ASSERT_EQ(r.rows.size(), 2);
        // Row 0 is بهرام and row 1 is يوسف with group الف, which is the list order passed in.
        EXPECT_EQ(r.rows.at(0).toMap().value(QStringLiteral("Full_Name")).toString(), QStringLiteral("بهرام"));
        EXPECT_EQ(r.rows.at(1).toMap().value(QStringLiteral("Group_Name")).toString(), QStringLiteral("الف"));

        const QString pdf = dir.filePath(c.name + QStringLiteral(".pdf"));
        ASSERT_TRUE(engine.exportPdf(r, pdf));
        const QString text = test::pdfText(pdf);
        // The telephone with its city code, as it is dialled.
        EXPECT_EQ(r.rows.at(1).toMap().value(QStringLiteral("Tel1")).toString(), QStringLiteral("021-66554433"));
        // The heading with its quotes, both names and the telephone joined to its city code must
        // all appear in the extracted text. Each expected string goes through test::folded before
        // the search.
        for (const QString &expected : {QStringLiteral("باربري 'نمونه'"), QStringLiteral("يوسف"),
                                        QStringLiteral("بهرام"), QStringLiteral("021-66554433")})
            EXPECT_TRUE(text.contains(test::folded(expected))) << expected.toStdString();
        // In the text, بهرام must come before يوسف, matching the row order.
        EXPECT_LT(text.indexOf(test::folded(QStringLiteral("بهرام"))), text.indexOf(test::folded(QStringLiteral("يوسف"))));
        if (!c.onlyHere.isEmpty()) {
            EXPECT_TRUE(text.contains(test::folded(c.onlyHere)));
        }
        // Orientation is checked by comparing width to height: the page is wider than tall only
        // for Landscape.
        const QSizeF page = test::pdfPageSize(pdf);
        EXPECT_EQ(page.width() > page.height(), c.wide);
    }
    // An empty book still prints its heading.
    const QString empty = dir.filePath(QStringLiteral("empty.pdf"));
    // An empty contact list still produces a PDF in the Portrait layout.
    ASSERT_TRUE(engine.exportPdf(ui::telBookReport(t->session(), {}, ui::TelBookLayout::Portrait), empty));
    EXPECT_TRUE(test::pdfText(empty).contains(test::folded(QStringLiteral("باربري 'نمونه'"))));
}

// Each test runs once per engine, named after the engine.
INSTANTIATE_TEST_SUITE_P(Engines, TelBookTest, ::testing::ValuesIn(test::engines()),
                         [](const auto &info) { return test::engineName(info.param).toStdString(); });
