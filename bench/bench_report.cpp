// Printing a long report: an account list of 10,000 rows written to PDF by the report engine, beside
// the same rows drawn straight onto a QPdfWriter with QPainter in the same run (the yardstick: the
// engine should stay within twice its time; x_direct is the ratio of wall times, x_direct_cpu of
// processor times, steadier on a busy machine). Also the time until the preview
// window has drawn its first page, for 10,000 and 100,000 rows (it should stay under a second
// whatever the size). Each run reports the peak memory of the process (VmHWM, reset before every
// benchmark) and the number of pages.
#include "core/Prompter.h"
#include "report/ReportEngine.h"
#include "report/ReportFont.h"
#include "widgets/ReportPreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>

using namespace tavo;
using namespace tavo::report;

namespace {

constexpr int kRows = 10000;
constexpr int kLargeRows = 100000;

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
QVariantList makeAccounts(int count)
{
    {
        const QStringList first = {"محمد", "علي", "حسين", "رضا", "مهدي", "فاطمه", "زهرا", "مريم", "کاظم", "يوسف"};
        const QStringList last = {"احمدي", "رضايي", "محمدي", "حسيني", "کريمي", "موسوي", "جعفري", "قاسمي", "صادقي"};
        const QStringList cities = {"تهران", "مشهد", "اصفهان", "شيراز", "تبريز", "کرج", "قم", "اهواز"};
        const QStringList streets = {"خيابان وليعصر", "خيابان آزادي، کوچه شهيد رجايي، بن بست دوم", "بلوار کشاورز",
                                     "ميدان انقلاب"};
        QRandomGenerator random(1405);
        QVariantList out;
        out.reserve(count);
        for (int i = 1; i <= count; ++i) {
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
    }
}

const QVariantList &accounts()
{
    static const QVariantList rows = makeAccounts(kRows);
    return rows;
}

ReportRequest accountList(const QVariantList &rows = accounts())
{
    return {QStringLiteral("THesab"), {{QStringLiteral("Date"), QStringLiteral("1405/01/15")}}, rows,
            QStringLiteral("ليست طرف حساب ها")};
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

// The yardstick: every cell drawn with QPainter::drawText into its place on a QPdfWriter, the
// header row on top of every page, a grid and a page footer; one line a row, nothing measured.
double g_directSeconds = 0;
double g_directCpuSeconds = 0;

double cpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

void drawDirect(const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    const double mm = 1200 / 25.4;
    const QRectF body(12 * mm, 12 * mm, (210 - 24) * mm, (297 - 27) * mm);
    const QList<double> widths = {8, 20, 14, 14, 14, 30};
    QFont font = reportFont(9), bold = reportFont(9, true);
    QPainter painter(&writer);
    painter.setLayoutDirection(Qt::RightToLeft);
    painter.setFont(font);
    const double rowHeight = QFontMetricsF(font, &writer).height() * 1.3;
    auto drawRow = [&](double y, const QStringList &cells) {
        double right = body.right();
        for (int c = 0; c < cells.size(); ++c) {
            const double w = widths.at(c) / 100 * body.width();
            const QRectF cell(right - w, y, w, rowHeight);
            painter.drawText(cell.adjusted(mm, 0, -mm, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap,
                             cells.at(c));
            painter.drawLine(cell.topLeft(), cell.bottomLeft());
            right -= w;
        }
        painter.drawLine(QPointF(body.left(), y + rowHeight), QPointF(body.right(), y + rowHeight));
    };
    const QVariantList &rows = accounts();
    int page = 1;
    double y = body.top();
    for (int r = 0; r <= rows.size(); ++r) {
        if (r == 0 || r == rows.size() || y + rowHeight > body.bottom()) {
            painter.drawText(QRectF(body.left(), body.bottom() + 3 * mm, body.width(), 6 * mm), Qt::AlignCenter,
                             QStringLiteral("صفحه %1").arg(page));
            if (r == rows.size())
                break;
            if (r > 0) {
                writer.newPage();
                ++page;
            }
            y = body.top();
            painter.setFont(bold);
            drawRow(y, columnTitles());
            painter.setFont(font);
            y += rowHeight;
        }
        const QVariantMap row = rows.at(r).toMap();
        QStringList cells;
        for (const QString &field : columnFields())
            cells << row.value(field).toString();
        drawRow(y, cells);
        y += rowHeight;
    }
}

void BM_Direct_QPainterToPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuSeconds();
    for (auto _ : state)
        drawDirect(dir.filePath(QStringLiteral("direct.pdf")));
    g_directSeconds = timer.elapsed() / 1000.0 / double(state.iterations());
    g_directCpuSeconds = (cpuSeconds() - cpu) / double(state.iterations());
    state.counters["peak_rss_MB"] = peakMegabytes();
}

void BM_Engine_RenderToPdf(benchmark::State &state)
{
    const ReportEngine engine;
    const ReportRequest request = accountList();
    QTemporaryDir dir;
    resetPeak();
    int pages = 0;
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuSeconds();
    for (auto _ : state) {
        auto doc = engine.render(request);
        if (!doc) {
            state.SkipWithError(doc.message().toStdString().c_str());
            return;
        }
        const Status written = ReportEngine::writePdf(**doc, dir.filePath(QStringLiteral("engine.pdf")));
        if (!written)
            state.SkipWithError(written.message().toStdString().c_str());
        pages = (*doc)->pages();
    }
    const double seconds = timer.elapsed() / 1000.0 / double(state.iterations());
    const double cpuPerRun = (cpuSeconds() - cpu) / double(state.iterations());
    state.counters["pages"] = pages;
    state.counters["peak_rss_MB"] = peakMegabytes();
    if (g_directSeconds > 0 && g_directCpuSeconds > 0) {
        state.counters["x_direct"] = seconds / g_directSeconds;
        state.counters["x_direct_cpu"] = cpuPerRun / g_directCpuSeconds;
    }
}

// Every page worked out, nothing painted.
void BM_Engine_CountPages(benchmark::State &state)
{
    const ReportEngine engine;
    const ReportRequest request = accountList();
    int pages = 0;
    for (auto _ : state) {
        auto doc = engine.render(request);
        pages = doc ? (*doc)->pages() : 0;
    }
    state.counters["pages"] = pages;
}

class SilentPrompter : public core::Prompter {
public:
    int choose(const QString &, const QString &, const QStringList &, core::PromptIcon) override { return 0; }
};

// From the request to the preview window with its first page drawn (the window is made, as a
// screen makes it, but not shown).
void BM_Preview_FirstPage(benchmark::State &state)
{
    static const QVariantList large = makeAccounts(kLargeRows);
    const QVariantList &rows = state.range(0) == kRows ? accounts() : large;
    const ReportEngine engine;
    const ReportRequest request = accountList(rows);
    SilentPrompter prompter;
    resetPeak();
    for (auto _ : state) {
        std::unique_ptr<widgets::ReportPreview> preview(openPreview(request, engine, nullptr, prompter));
        if (!preview) {
            state.SkipWithError("no preview");
            return;
        }
        benchmark::DoNotOptimize(preview->currentPage());
    }
    state.counters["peak_rss_MB"] = peakMegabytes();
}

} // namespace

BENCHMARK(BM_Direct_QPainterToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Engine_RenderToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Engine_CountPages)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Preview_FirstPage)->Unit(benchmark::kMillisecond)->Arg(kRows)->Arg(kLargeRows)->Iterations(3);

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
