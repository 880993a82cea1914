// The report engine end to end: templates filled with fields and rows, laid out, written to PDF
// and read back.
#include "PdfText.h"
#include "fixtures/QtPrinters.h"
#include "fixtures/TestSession.h"
#include "db/Query.h"
#include "report/ReportEngine.h"
#include "util/VisualText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavo;
using namespace tavo::report;
using tavo::test::folded;
using tavo::test::pdfText;

namespace {

// Row i of the phone book. The number i recurs in the name, telephone and mobile, so every row is
// distinct. The leading blanks in the values vanish in folded text.
QVariantMap contact(int i)
{
    return {{QStringLiteral("Full_Name"), QStringLiteral(" مخاطب شماره %1").arg(i)},
            {QStringLiteral("Group_Name"), QStringLiteral(" مشتريان")},
            {QStringLiteral("Tel1"), QStringLiteral(" 021-%1").arg(5550000 + i)},
            {QStringLiteral("Mobile"), QStringLiteral(" 0912%1").arg(1000000 + i)}};
}

QVariantList contacts(int n)
{
    // Rows are numbered from 1 to n. With n of 0 the list is empty.
    QVariantList rows;
    for (int i = 1; i <= n; ++i)
        rows << contact(i);
    return rows;
}

class ReportEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(officeFolder());
    }

    QString officeFolder() const { return m_dir.filePath(QStringLiteral("Report")); }

    // A fresh engine is built on each call. The office folder is listed before the built-in
    // folder, and OfficeTemplateOverridesBuiltInOne relies on that order. header1 and footer1 are
    // the headings the tests look for at the top and foot of the report.
    ReportEngine engine() const
    {
        PrintHeadings h;
        h.header1 = QStringLiteral("باربري نمونه تهران");
        h.footer1 = QStringLiteral("با تشکر از همکاري شما");
        return ReportEngine({officeFolder(), ReportEngine::builtInFolder()}, h);
    }

    void writeOfficeTemplate(const QString &name, const QString &html) const
    {
        // The template is written as UTF-8 into the office folder as name.html. If the file cannot
        // be opened, ASSERT_TRUE ends only this helper, not the test.
        QFile f(QDir(officeFolder()).filePath(name + QStringLiteral(".html")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html.toUtf8());
    }

    // Writes the report as a PDF and returns its path.
    QString pdf(const ReportRequest &r, const QString &file = QStringLiteral("r.pdf")) const
    {
        const QString path = m_dir.filePath(file);
        // A failed export is only an EXPECT, so the path is still returned. The test then goes on
        // and fails on its own text checks.
        const Status s = engine().exportPdf(r, path);
        EXPECT_TRUE(s.ok()) << s.message().toStdString() << " " << s.detail().toStdString();
        return path;
    }

    int pages(const ReportRequest &r) const
    {
        // Renders the report without writing a file. Returns 0 pages when rendering fails.
        auto doc = engine().render(r);
        EXPECT_TRUE(doc.ok()) << doc.message().toStdString();
        return doc ? (*doc)->pages() : 0;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ReportEngineTest, PrintsFieldsRowsAndFormattedAmounts)
{
    ReportRequest r;
    r.name = QStringLiteral("Frestande_Girande");
    r.fields = {{QStringLiteral("Company"), QStringLiteral("شرکت 'آريا' ترابر")},
                {QStringLiteral("Date"), QStringLiteral("1405/02/15")},
                {QStringLiteral("Frestande_Girande"), QStringLiteral("فرستنده : کارخانه البرز")}};
    r.rows = {QVariantMap{{QStringLiteral("ID_Barname"), QStringLiteral("1201")},
                          {QStringLiteral("Frestande"), QStringLiteral("کارخانه البرز")},
                          {QStringLiteral("Girande"), QStringLiteral("فروشگاه سپهر")},
                          {QStringLiteral("Keraye"), amount(Money::fromRials(1250000))},
                          {QStringLiteral("Jame_Kol"), amount(Money::fromRials(1400000))}},
              QVariantMap{{QStringLiteral("ID_Barname"), QStringLiteral("1202")},
                          {QStringLiteral("Frestande"), QStringLiteral("کارخانه البرز")},
                          {QStringLiteral("Keraye"), qlonglong(2500000)},           // whole rials
                          {QStringLiteral("Jame_Kol"), QStringLiteral("2750000")}}}; // as text

    // The three kinds of value are a formatted Money, whole rials as qlonglong, and digits as
    // text. All three must print grouped. The sums are Keraye 1,250,000 + 2,500,000 = 3,750,000
    // and Jame_Kol 1,400,000 + 2,750,000 = 4,150,000. The quoted company name checks that the
    // single quotes print as given.
    const QString text = pdfText(pdf(r));
    for (const QString &expected :
         {QStringLiteral("باربري نمونه تهران"), QStringLiteral("شرکت 'آريا' ترابر"), QStringLiteral("1405/02/15"),
          QStringLiteral("فرستنده : کارخانه البرز"), QStringLiteral("فروشگاه سپهر"), QStringLiteral("1,250,000"),
          QStringLiteral("2,500,000"), QStringLiteral("2,750,000"),
          QStringLiteral("3,750,000"), QStringLiteral("4,150,000"), // totals of the two summed columns
          QStringLiteral("با تشکر از همکاري شما")})
        EXPECT_TRUE(text.contains(folded(expected))) << expected.toStdString();
}

TEST_F(ReportEngineTest, LongReportRepeatsHeaderRowAndNumbersPages)
{
    // The fourth member is the report's title. Seventy contacts under TelBook are expected to fill
    // exactly two pages.
    ReportRequest r{QStringLiteral("TelBook"), {}, contacts(70), QStringLiteral("دفتر تلفن")};
    ASSERT_EQ(pages(r), 2);
    const QString path = pdf(r);
    const QString first = pdfText(path, 1), second = pdfText(path, 2);
    EXPECT_TRUE(first.contains(folded(QStringLiteral("صفحه 1 از 2"))));
    EXPECT_TRUE(second.contains(folded(QStringLiteral("صفحه 2 از 2"))));
    // The header row again on top of page 2, with the rows that did not fit on page 1.
    EXPECT_TRUE(second.contains(folded(QStringLiteral("تلفن همراه"))));
    EXPECT_TRUE(second.contains(folded(QStringLiteral("مخاطب شماره 70"))));
    // Row 70 is the last row. Finding it only on page 2 shows that the overflow moved on instead
    // of being repeated.
    EXPECT_FALSE(first.contains(folded(QStringLiteral("مخاطب شماره 70"))));
    // The heading only opens the report.
    EXPECT_TRUE(first.contains(folded(QStringLiteral("باربري نمونه تهران"))));
    EXPECT_FALSE(second.contains(folded(QStringLiteral("باربري نمونه تهران"))));
}

TEST_F(ReportEngineTest, RowOfSeveralLinesIsNeverCutByAPageBreak)
{
    QVariantList rows;
    for (int i = 1; i <= 60; ++i) {
        QVariantMap row = contact(i);
        // Each name spans three printed lines. The trailing word after the number matters: folding
        // removes blanks, so without it row 1's first line would also match inside row 10's.
        row.insert(QStringLiteral("Full_Name"), QStringLiteral("آغاز %1 الف\nميانه\nپايان %1 الف").arg(i));
        rows << row;
    }
    const ReportRequest r{QStringLiteral("TelBook"), {}, rows, {}};
    const int count = pages(r);
    // Sixty three-line rows must need at least three pages, so the test crosses more than one page
    // break.
    ASSERT_GE(count, 3);
    const QString path = pdf(r);
    QStringList texts;
    for (int p = 1; p <= count; ++p)
        texts << pdfText(path, p);
    // Gives the 0-based index of the first page whose folded text holds the text, or -1 when no
    // page does.
    auto pageOf = [&texts](const QString &text) {
        for (int p = 0; p < texts.size(); ++p) {
            if (texts.at(p).contains(folded(text)))
                return p;
        }
        return -1;
    };
    for (int i = 1; i <= 60; ++i)
        EXPECT_EQ(pageOf(QStringLiteral("آغاز %1 الف").arg(i)), pageOf(QStringLiteral("پايان %1 الف").arg(i))) << i;
}

TEST_F(ReportEngineTest, ColumnsRunRightToLeft)
{
    ReportRequest r{QStringLiteral("THesab"), {},
                    {QVariantMap{{QStringLiteral("ID"), 7301},
                                 {QStringLiteral("Full_Name"), QStringLiteral("زهرا کريمي")},
                                 {QStringLiteral("Address"), QStringLiteral("اصفهان")}}},
                    {}};
    // Layout mode keeps each printed row on one text line, so the order of columns within the line
    // can be compared.
    const QString layout = pdfText(pdf(r), 1, true);
    // Picks the line of the one row by its code. If no line holds it, value(0) yields an empty
    // line and the ASSERT below fails.
    const QString line = layout.split(QLatin1Char('\n')).filter(QStringLiteral("7301")).value(0);
    // pdftotext lays a line out from left to right: the last column first, the code last.
    const auto address = line.indexOf(folded(QStringLiteral("اصفهان")));
    const auto name = line.indexOf(folded(QStringLiteral("زهرا کريمي")));
    const auto code = line.indexOf(QStringLiteral("7301"));
    ASSERT_GE(address, 0) << line.toStdString();
    EXPECT_LT(address, name);
    EXPECT_LT(name, code);
}

TEST_F(ReportEngineTest, OfficeTemplateOverridesBuiltInOne)
{
    // The office template uses {{Header}}, which is filled from the engine's header1. The
    // assertion that follows shows this.
    writeOfficeTemplate(QStringLiteral("THesab"),
                        QStringLiteral("<p>قالب ويژه دفتر {{Header}}</p>"
                                       "<table class=\"rows\"><col field=\"Full_Name\" title=\"نام\"></table>"));
    const QString own = pdfText(pdf({QStringLiteral("THesab"), {}, {}, {}}, QStringLiteral("own.pdf")));
    EXPECT_TRUE(own.contains(folded(QStringLiteral("قالب ويژه دفتر باربري نمونه تهران"))));
    // The built-in THesab heading must be absent, which shows that the built-in file was not used.
    EXPECT_FALSE(own.contains(folded(QStringLiteral("ليست طرف حساب ها"))));
    // Other reports keep the built-in layout.
    const QString other = pdfText(pdf({QStringLiteral("TelBook"), {}, {}, {}}, QStringLiteral("other.pdf")));
    EXPECT_FALSE(other.contains(folded(QStringLiteral("قالب ويژه دفتر"))));
}

TEST_F(ReportEngineTest, HeadingTablesReadRightToLeftAndShortListsRepeat)
{
    // A {{#Rows}} section repeats once per row, with RowNumber counting from 1. A {{^Rows}}
    // section is printed only when there are no rows, so with two goods its text must not appear.
    writeOfficeTemplate(QStringLiteral("Form"),
                        QStringLiteral("<table width=\"100%\"><tr><td>سمت راست</td><td align=\"left\">سمت چپ</td></tr></table>"
                                       "{{#Rows}}<p>قلم {{RowNumber}} کالاي {{Kala_Name}}</p>{{/Rows}}"
                                       "{{^Rows}}<p>بدون کالا</p>{{/Rows}}"));
    const QVariantList goods = {QVariantMap{{QStringLiteral("Kala_Name"), QStringLiteral("برنج")}},
                                QVariantMap{{QStringLiteral("Kala_Name"), QStringLiteral("روغن")}}};
    const QString layout = pdfText(pdf({QStringLiteral("Form"), {}, goods, {}}), 1, true);
    const QString line = layout.split(QLatin1Char('\n')).filter(folded(QStringLiteral("سمت راست"))).value(0);
    // On paper the first cell is on the right: pdftotext writes it last.
    EXPECT_GT(line.indexOf(folded(QStringLiteral("سمت راست"))), line.indexOf(folded(QStringLiteral("سمت چپ"))))
        << line.toStdString();
    EXPECT_TRUE(layout.contains(folded(QStringLiteral("قلم 1 کالاي برنج"))));
    EXPECT_TRUE(layout.contains(folded(QStringLiteral("قلم 2 کالاي روغن"))));
    EXPECT_FALSE(layout.contains(folded(QStringLiteral("بدون کالا"))));
}

TEST_F(ReportEngineTest, MissingOrBrokenTemplateIsNamedInPersian)
{
    struct Case {
        const char *name;
        const char *content; // nullptr: no file
        QString message;
    };
    // The doubled blanks around the file name are part of the expected message. They are compared
    // after direction marks are removed.
    const QString notFound = QStringLiteral("فايل گزارش  'NoSuchReport.html'  پيدا نشد.");
    const QString broken = QStringLiteral("فايل گزارش  'Broken.html'  معتبر نيست.");
    // Every broken case overwrites the same Broken.html. Each content breaks one rule, so the file
    // is refused for that one reason alone.
    const Case cases[] = {
        {"NoSuchReport", nullptr, notFound},
        {"Broken", "<p>{{#Header}}</p>", broken},                                         // unclosed section
        {"Broken", "<meta name=\"orientation\" content=\"sideways\"><p>x</p>", broken}, // bad page
        {"Broken", "<table class=\"rows\"><col title=\"no field\"></table>", broken},
        {"Broken", "<table class=\"rows\"></table>", broken},                          // no columns
        {"Broken", "<table class=\"rows\"><col field=\"A\" format=\"money\"></table>", broken},
    };
    for (const Case &c : cases) {
        if (c.content)
            writeOfficeTemplate(QString::fromLatin1(c.name), QString::fromUtf8(c.content));
        auto doc = engine().render({QString::fromLatin1(c.name), {}, {}, {}});
        ASSERT_FALSE(doc.ok()) << c.content;
        EXPECT_EQ(visualtext::withoutMarks(doc.message()), c.message) << c.content;
        // Exporting the same request must fail as well. After the loop, the test checks that no
        // case left an x.pdf behind.
        EXPECT_FALSE(engine().exportPdf({QString::fromLatin1(c.name), {}, {}, {}}, m_dir.filePath("x.pdf")).ok());
    }
    EXPECT_FALSE(QFile::exists(m_dir.filePath("x.pdf")));
}

TEST_F(ReportEngineTest, PageOrientationComesFromTemplateOrRequest)
{
    struct Case {
        QString name;
        PageOrientation requested;
        bool landscape;
    };
    // With FromTemplate the page follows the template's own orientation. An explicit Landscape or
    // Portrait in the request overrides the template, as the TelBook and Drivers rows show.
    const Case cases[] = {
        {QStringLiteral("TelBook"), PageOrientation::FromTemplate, false},
        {QStringLiteral("TelBook-Landscape"), PageOrientation::FromTemplate, true},
        {QStringLiteral("TelBook"), PageOrientation::Landscape, true},
        {QStringLiteral("Drivers"), PageOrientation::Portrait, false},
    };
    for (const Case &c : cases) {
        ReportRequest r{c.name, {}, contacts(3), {}, c.requested};
        const QSizeF size = tavo::test::pdfPageSize(pdf(r));
        // A4 is 595 x 842 points.
        const QSizeF expected = c.landscape ? QSizeF(842, 595) : QSizeF(595, 842);
        // The 1.5-point tolerance covers A4's exact size, which is not a whole number of points.
        EXPECT_NEAR(size.width(), expected.width(), 1.5) << c.name.toStdString();
        EXPECT_NEAR(size.height(), expected.height(), 1.5) << c.name.toStdString();
    }
}

TEST_F(ReportEngineTest, EveryBuiltInLayoutPrintsAnEmptyListWithItsHeading)
{
    const std::pair<QString, QString> layouts[] = {
        {QStringLiteral("THesab"), QStringLiteral("ليست طرف حساب ها")},
        {QStringLiteral("TelBook"), QStringLiteral("دفتر تلفن")},
        {QStringLiteral("TelBook-Landscape"), QStringLiteral("دفتر تلفن")},
        {QStringLiteral("Drivers"), QStringLiteral("ليست رانندگان")},
        {QStringLiteral("Frestande_Girande"), QStringLiteral("فرستنده : ---")},
        {QStringLiteral("Mabda_Magsad"), QStringLiteral("مبدا : ---")},
        {QStringLiteral("Moein-Hazine"), QStringLiteral("دفتر معين مرکز هزينه")},
    };
    for (const auto &[name, heading] : layouts) {
        // The Frestande_Girande and Mabda_Magsad fields are passed because those layouts print
        // them as their heading. With no rows, each layout must still fit on one page and show its
        // heading, the office header and the date.
        ReportRequest r{name,
                        {{QStringLiteral("Date"), QStringLiteral("1405/01/01")},
                         {QStringLiteral("Frestande_Girande"), QStringLiteral("فرستنده : ---")},
                         {QStringLiteral("Mabda_Magsad"), QStringLiteral("مبدا : ---")}},
                        {},
                        {}};
        auto doc = engine().render(r);
        ASSERT_TRUE(doc.ok()) << name.toStdString() << ": " << doc.status().detail().toStdString();
        // printedText is read from the rendered document, so no PDF is written in this test.
        const QString text = (*doc)->printedText();
        EXPECT_EQ((*doc)->pages(), 1) << name.toStdString();
        EXPECT_TRUE(text.contains(heading)) << name.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("باربري نمونه تهران"))) << name.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("1405/01/01"))) << name.toStdString();
    }
}

TEST(ReportHeadingsTest, EngineOfSessionReadsOfficeHeadingsAndFolder)
{
    auto t = tavo::test::TestSession::create();
    ASSERT_TRUE(t);
    // The UPDATE has no WHERE, so every row of tbl_Print_Setting gets these headings. Header1
    // begins with a blank, and the check below looks for it without the blank.
    db::Query q(t->db(), QStringLiteral("UPDATE tbl_Print_Setting SET Header1 = ?, Header2 = ?, Footer2 = ?"));
    q.bind(QStringLiteral(" باربري 'ستاره' شمال")).bind(QStringLiteral("پايانه بار غرب")).bind(QStringLiteral("تلفن 44556677"));
    ASSERT_TRUE(q.exec()) << q.status().detail().toStdString();

    const ReportEngine engine = ReportEngine::forSession(t->session());
    // forSession puts the session's report folder first, so an office template there wins.
    EXPECT_EQ(engine.templateFolders().first(), t->session().folder().reportFolder());
    auto doc = engine.render({QStringLiteral("THesab"), {}, {}, {}});
    ASSERT_TRUE(doc.ok());
    const QString text = (*doc)->printedText();
    EXPECT_TRUE(text.contains(QStringLiteral("باربري 'ستاره' شمال")));
    EXPECT_TRUE(text.contains(QStringLiteral("پايانه بار غرب")));
    EXPECT_TRUE(text.contains(QStringLiteral("تلفن 44556677")));
    // A field the caller passes wins over the engine's.
    auto own = engine.render({QStringLiteral("THesab"), {{QStringLiteral("Header"), QStringLiteral("سربرگ ديگر")}}, {}, {}});
    ASSERT_TRUE(own.ok());
    EXPECT_TRUE((*own)->printedText().contains(QStringLiteral("سربرگ ديگر")));
    EXPECT_FALSE((*own)->printedText().contains(QStringLiteral("ستاره")));
}
