// Printing a long report: an account list of 10,000 rows rendered to PDF by the report engine, and
// the same table printed by Qt's own QTextDocument::print for comparison. Each run reports the
// peak memory of the process (VmHWM, reset before every benchmark) and the number of pages.
//
// Also the two ways of putting the rows into a document: cell by cell through QTextCursor (what
// the engine does) and one HTML string parsed by QTextDocument.
#include "report/ReportEngine.h"
#include "report/ReportFont.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <benchmark/benchmark.h>

using namespace tavo;
using namespace tavo::report;

namespace {

constexpr int kRows = 10000;

const QStringList &columnTitles()
{
    static const QStringList titles = {QStringLiteral("کد طرف حساب"), QStringLiteral("نام و نام خانوادگي"),
                                       QStringLiteral("نام شرکت"),    QStringLiteral("تلفن محل کار"),
                                       QStringLiteral("تلفن همراه"),  QStringLiteral("آدرس")};
    return titles;
}

const QStringList &columnFields()
{
    static const QStringList fields = {QStringLiteral("ID"),  QStringLiteral("Full_Name"), QStringLiteral("Company"),
                                       QStringLiteral("Tel"), QStringLiteral("Mobile"),    QStringLiteral("Address")};
    return fields;
}

// Accounts as an office keeps them: names, some firms, telephones, addresses that sometimes wrap.
const QVariantList &accounts()
{
    static const QVariantList rows = [] {
        const QStringList first = {"محمد", "علي", "حسين", "رضا", "مهدي", "فاطمه", "زهرا", "مريم", "کاظم", "يوسف"};
        const QStringList last = {"احمدي", "رضايي", "محمدي", "حسيني", "کريمي", "موسوي", "جعفري", "قاسمي", "صادقي"};
        const QStringList cities = {"تهران", "مشهد", "اصفهان", "شيراز", "تبريز", "کرج", "قم", "اهواز"};
        const QStringList streets = {"خيابان وليعصر", "خيابان آزادي، کوچه شهيد رجايي، بن بست دوم", "بلوار کشاورز",
                                     "ميدان انقلاب"};
        QRandomGenerator random(1405);
        QVariantList out;
        out.reserve(kRows);
        for (int i = 1; i <= kRows; ++i) {
            out << QVariantMap{
                {QStringLiteral("ID"), i},
                {QStringLiteral("Full_Name"), first[random.bounded(first.size())] + QLatin1Char(' ')
                                                  + last[random.bounded(last.size())]},
                {QStringLiteral("Company"),
                 i % 5 == 0 ? QString(QStringLiteral("شرکت حمل ") + last[random.bounded(last.size())]) : QString()},
                {QStringLiteral("Tel"), QStringLiteral("021-%1").arg(random.bounded(10000000, 99999999))},
                {QStringLiteral("Mobile"), QStringLiteral("09%1").arg(random.bounded(100000000, 999999999))},
                {QStringLiteral("Address"), cities[random.bounded(cities.size())] + QStringLiteral("، ")
                                                + streets[random.bounded(streets.size())] + QStringLiteral("، پلاک ")
                                                + QString::number(random.bounded(1, 400))}};
        }
        return out;
    }();
    return rows;
}

ReportRequest accountList()
{
    return {QStringLiteral("THesab"), {{QStringLiteral("Date"), QStringLiteral("1405/01/15")}}, accounts(),
            QStringLiteral("ليست طرف حساب ها")};
}

// The same table as one HTML string, cells in reading order reversed as on paper.
QString accountsHtml()
{
    QString html;
    html.reserve(kRows * 300);
    html += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><thead><tr>");
    for (auto it = columnTitles().crbegin(); it != columnTitles().crend(); ++it)
        html += QStringLiteral("<th>") + it->toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr></thead>");
    for (const QVariant &v : accounts()) {
        const QVariantMap row = v.toMap();
        html += QStringLiteral("<tr>");
        for (auto it = columnFields().crbegin(); it != columnFields().crend(); ++it)
            html += QStringLiteral("<td>") + row.value(*it).toString().toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    return html;
}

// Peak resident memory of the process in MB; resetPeak() starts a new measurement.
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void BM_Engine_RenderToPdf(benchmark::State &state)
{
    const ReportEngine engine;
    const ReportRequest request = accountList();
    QTemporaryDir dir;
    resetPeak();
    int pages = 0;
    for (auto _ : state) {
        auto doc = engine.render(request);
        if (!doc) {
            state.SkipWithError(doc.message().toStdString().c_str());
            return;
        }
        pages = (*doc)->pages();
        const Status written = ReportEngine::writePdf(**doc, dir.filePath(QStringLiteral("engine.pdf")));
        if (!written)
            state.SkipWithError(written.message().toStdString().c_str());
    }
    state.counters["pages"] = pages;
    state.counters["peak_rss_MB"] = peakMegabytes();
}

void BM_Engine_RenderOnly(benchmark::State &state)
{
    const ReportEngine engine;
    const ReportRequest request = accountList();
    resetPeak();
    int pages = 0;
    for (auto _ : state) {
        auto doc = engine.render(request);
        pages = doc ? (*doc)->pages() : 0;
    }
    state.counters["pages"] = pages;
    state.counters["peak_rss_MB"] = peakMegabytes();
}

void BM_Qt_DocumentPrintToPdf(benchmark::State &state)
{
    const QString html = accountsHtml();
    QTemporaryDir dir;
    resetPeak();
    for (auto _ : state) {
        QTextDocument doc;
        doc.setDefaultFont(reportFont(9));
        QTextOption option;
        option.setTextDirection(Qt::RightToLeft);
        doc.setDefaultTextOption(option);
        doc.setHtml(html);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(dir.filePath(QStringLiteral("qt.pdf")));
        doc.print(&printer);
    }
    state.counters["peak_rss_MB"] = peakMegabytes();
}

// Filling the rows only, without layout: cell by cell, or one HTML string.
void BM_FillRows_Cursor(benchmark::State &state)
{
    const int columns = int(columnFields().size());
    for (auto _ : state) {
        QTextDocument doc;
        doc.setUndoRedoEnabled(false);
        QTextCursor cursor(&doc);
        QTextTable *table = cursor.insertTable(kRows + 1, columns);
        for (int c = 0; c < columns; ++c)
            table->cellAt(0, columns - 1 - c).firstCursorPosition().insertText(columnTitles().at(c));
        int r = 1;
        for (const QVariant &v : accounts()) {
            const QVariantMap row = v.toMap();
            for (int c = 0; c < columns; ++c)
                table->cellAt(r, columns - 1 - c).firstCursorPosition().insertText(row.value(columnFields().at(c)).toString());
            ++r;
        }
        benchmark::DoNotOptimize(doc.characterCount());
    }
}

void BM_FillRows_Html(benchmark::State &state)
{
    for (auto _ : state) {
        QTextDocument doc;
        doc.setUndoRedoEnabled(false);
        doc.setHtml(accountsHtml());
        benchmark::DoNotOptimize(doc.characterCount());
    }
}

} // namespace

BENCHMARK(BM_Engine_RenderToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Qt_DocumentPrintToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Engine_RenderOnly)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FillRows_Cursor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FillRows_Html)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
