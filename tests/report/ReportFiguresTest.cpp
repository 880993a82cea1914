// Figures never break on paper: every built-in layout filled with the widest values an office can
// have (13-digit amounts, long names, dates of every month, long codes and telephones, in its
// fields as well as its rows) is written to PDF and read back, and every amount, date, code and
// heading word comes back whole on one line.
#include "PdfText.h"
#include "fixtures/QtPrinters.h"
#include "report/ReportEngine.h"
#include "report/ReportTable.h"
#include "util/VisualText.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavo;
using namespace tavo::report;
using tavo::test::folded;

namespace {

// Thirty rows per layout, enough for a table to reach a page break.
constexpr int kRows = 30;

QStringList builtInLayouts()
{
    QStringList names;
    // Only .html files whose names do not start with '_' count as layouts. chopped(5) strips the
    // ".html".
    for (const QString &file : QDir(ReportEngine::builtInFolder()).entryList({QStringLiteral("*.html")}, QDir::Files)) {
        if (!file.startsWith(QLatin1Char('_')))
            names << file.chopped(5);
    }
    return names;
}

// The widest values, each different so that every one is looked for on its own.
QString date(int k)
{
    // The month is 1 + k % 12 and the day is 10 + k % 19, both always two digits. For example, k =
    // 13 gives 1405/02/23.
    return QStringLiteral("1405/%1/%2").arg(1 + k % 12, 2, 10, QLatin1Char('0')).arg(10 + k % 19);
}

Money widestAmount(int k)
{
    // Thirteen digits for every k this test reaches, with k added so that every amount differs.
    return Money::fromRials(9876543210000 + k);
}

QString code(int k)
{
    // Eight digits. For example, k = 5 gives 98765005.
    return QString::number(98765000 + k);
}

QString longText(int k)
{
    // A long name that also carries a date and a code as separate words. Those words are the
    // figures figuresOf picks out of text cells.
    return QStringLiteral("عبدالحسين کاشاني‌پور اصفهاني مورخ %1 شماره %2").arg(date(k), code(k));
}

bool isDateField(const QString &field)
{
    return field.contains(QLatin1String("Tarikh")) || field.contains(QLatin1String("Date"))
        || field.startsWith(QLatin1String("T_"));
}

bool isCodeField(const QString &field)
{
    return field.startsWith(QLatin1String("ID")) || field.endsWith(QLatin1String("_ID"))
        || field.endsWith(QLatin1String("_NO"));
}

// Fills a table cell by its column format. Number cells get 12-digit values. LeftToRight cells get
// a date for date-like fields and a telephone-shaped text otherwise. RowNumber cells get an empty
// value. Text cells fall through to a date, code or long text, chosen by the field's name.
QVariant rowValue(const ReportColumn &c, int k)
{
    switch (c.format) {
    case CellFormat::Amount:
        return amount(widestAmount(k));
    case CellFormat::Number:
        return qlonglong(987654321000 + k);
    case CellFormat::LeftToRight:
        return isDateField(c.field) ? date(k) : QStringLiteral("0912-555-%1").arg(1000 + k);
    case CellFormat::RowNumber:
        return {};
    case CellFormat::Text:
        break;
    }
    if (isDateField(c.field))
        return date(k);
    if (isCodeField(c.field))
        return code(k);
    return longText(k);
}

// The texts that must come back whole: a figure cell as it is, the words with digits of a text cell.
QStringList figuresOf(const QString &text, bool figure)
{
    // Direction marks are stripped and ends trimmed first. A cell left empty then adds nothing to
    // the expected texts.
    const QString plain = visualtext::withoutMarks(text).trimmed();
    if (plain.isEmpty())
        return {};
    if (figure)
        return {plain};
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    QStringList out;
    // From a text cell, only the words holding a digit must come back whole. The other words may
    // wrap.
    for (const QString &word : plain.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (word.contains(digit))
            out << word;
    }
    return out;
}

} // namespace

namespace {

void expectFiguresWhole(const QString &name)
{
    // The layout is read with its partials so that fields named only inside a partial are filled
    // too.
    const TemplateLibrary library({ReportEngine::builtInFolder()});
    const auto source = library.source(name);
    ASSERT_TRUE(source.ok());
    const auto partials = library.partials(*source);
    ASSERT_TRUE(partials.ok());

    // Every field the layout names gets a figure: amounts, dates and codes in turn.
    QString whole = *source;
    for (const QString &part : *partials)
        whole += part;
    // The pattern matches only plain {{Name}} tags. Section tags such as {{#Rows}} start with a
    // sign outside the first character class and are skipped.
    static const QRegularExpression tag(QStringLiteral(R"(\{\{\s*([A-Za-z_][A-Za-z0-9_-]*)\s*\}\})"));
    ReportRequest request{name, {}, {}, name};
    int k = 0;
    for (auto it = tag.globalMatch(whole); it.hasNext();) {
        const QString field = it.next().captured(1);
        if (field == QLatin1String("RowCount") || field == QLatin1String("RowNumber") || field.startsWith(QLatin1String("Total-"))
            || request.fields.contains(field))
            continue;
        ++k;
        // Fields take turns by k % 3: 0 gives an amount, 1 a date and 2 a code. RowCount,
        // RowNumber and Total- fields are skipped, as is any field already filled.
        request.fields.insert(field, k % 3 == 0 ? amount(widestAmount(k)) : QVariant(k % 3 == 1 ? date(k) : code(k)));
    }
    // The template is filled once beforehand only to learn its table's columns, so that the rows
    // can be built to match them.
    const auto filled = fillTemplate(name + QStringLiteral(".html"), *source, request.fields, {}, *partials);
    ASSERT_TRUE(filled.ok()) << filled.status().detail().toStdString();
    for (int r = 0; r < kRows; ++r) {
        QVariantMap row;
        for (const ReportColumn &c : filled->table.columns) {
            if (!c.field.isEmpty())
                row.insert(c.field, rowValue(c, ++k));
        }
        request.rows << row;
    }

    auto doc = ReportEngine().render(request);
    ASSERT_TRUE(doc.ok()) << doc.message().toStdString();
    QStringList expected;
    for (auto it = request.fields.cbegin(); it != request.fields.cend(); ++it) {
        const QString text = fieldText(it.value());
        // A field must come back whole only if the rendered text prints it. A field the layout
        // names but does not print is not expected.
        if ((*doc)->printedText().contains(text))
            expected << text;
    }
    if (const PrintedTable *table = (*doc)->table()) {
        for (const ReportColumn &c : table->layout().columns)
            expected << c.title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int r = 0; r < table->end(); ++r) {
            for (int i = 0; i < int(table->layout().columns.size()); ++i) {
                const ReportColumn &c = table->layout().columns[size_t(i)];
                if (c.format != CellFormat::RowNumber)
                    expected << figuresOf(table->texts(r).value(i), c.format != CellFormat::Text);
            }
        }
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("widest.pdf"));
    ASSERT_TRUE(ReportEngine::writePdf(**doc, pdf).ok());
    // Brackets come back mirrored; they are left out on both sides.
    static const QRegularExpression brackets(QStringLiteral("[()]"));
    const QStringList lines = tavo::test::pdfText(pdf).remove(brackets).split(QLatin1Char('\n'));
    for (const QString &text : std::as_const(expected)) {
        // Brackets are removed from both the PDF lines and the expected text. Each expected text
        // must then sit inside a single line, which shows it was not broken.
        const QString wanted = folded(text).remove(brackets);
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(wanted); });
        EXPECT_TRUE(found) << name.toStdString() << ": " << text.toStdString();
    }
}

} // namespace

TEST(ReportFiguresTest, EveryBuiltInLayoutPrintsEveryFigureAndHeadingWordWholeOnOneLine)
{
    const QStringList layouts = builtInLayouts();
    ASSERT_FALSE(layouts.isEmpty());
    for (const QString &name : layouts) {
        SCOPED_TRACE(name.toStdString());
        expectFiguresWhole(name);
    }
}

TEST(ReportFiguresTest, ATableTooNarrowForItsFiguresIsSetInSmallerType)
{
    // Five 13-digit amounts side by side do not fit an A5 page at 9 pt.
    QString html = QStringLiteral("<meta name=\"page-size\" content=\"A5\"><meta name=\"font-size\" content=\"9\">"
                                  "<table class=\"rows\">");
    QVariantMap row;
    QStringList amounts;
    // Five 13-digit amount columns, each with a different amount, so every amount can be looked
    // for on its own.
    for (int c = 0; c < 5; ++c) {
        const QString field = QStringLiteral("A%1").arg(c);
        html += QStringLiteral("<col field=\"%1\" title=\"مبلغ\" format=\"amount\">").arg(field);
        row.insert(field, amount(widestAmount(c)));
        amounts << widestAmount(c).format();
    }
    html += QStringLiteral("</table>");
    const auto filled = fillTemplate(QStringLiteral("Wide.html"), html, {}, {row});
    ASSERT_TRUE(filled.ok()) << filled.status().detail().toStdString();
    auto doc = buildDocument(*filled, {row}, {});
    ASSERT_TRUE(doc->table());
    const PrintedTable &table = *doc->table();
    // The type must shrink below the template's 9 pt but never below PrintedTable::kSmallestPt.
    EXPECT_LT(table.fontPt(), 9);
    EXPECT_GE(table.fontPt(), PrintedTable::kSmallestPt);
    // Column 0 is on the right and column 4 on the left. Together, the five columns span exactly
    // the body width, 0 to bodyRect's width.
    EXPECT_NEAR(table.columnLeft(4), 0, 1); // the columns fill the body, no more
    EXPECT_NEAR(table.columnRight(0), bodyRect(filled->page).width(), 1);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("wide.pdf"));
    ASSERT_TRUE(ReportEngine::writePdf(*doc, pdf).ok());
    const QStringList lines = tavo::test::pdfText(pdf).split(QLatin1Char('\n'));
    // After shrinking, each amount must still come back whole on one line of the PDF.
    for (const QString &text : std::as_const(amounts))
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(folded(text)); }))
            << text.toStdString();
}
