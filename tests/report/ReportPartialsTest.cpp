// Shared parts of layouts ({{> _name}}): found like layouts, office copies first, and a part that
// cannot be used stops the report with a message naming its file.
#include "report/ReportEngine.h"
#include "util/VisualText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace tavo;
using namespace tavo::report;

namespace {

using Files = std::vector<std::pair<QString, QString>>; // name without .html -> text

struct Rendered {
    QString text;    // the printed text when it rendered
    QString message; // the message when it did not
};

// Writes each given file as name plus ".html" into a fresh temporary folder, builds an engine that
// searches that folder before the built-in one, and renders the named report with one row and a
// Date value. It returns the printed text on success and the engine's message on failure, so
// exactly one field of the result is filled.
Rendered renderWithOfficeFiles(const Files &files, const QString &report)
{
    // QTemporaryDir removes the folder when it goes out of scope, so the files exist only while
    // this call renders.
    QTemporaryDir dir;
    for (const auto &[name, text] : files) {
        QFile f(QDir(dir.path()).filePath(name + QStringLiteral(".html")));
        // A file that cannot be written becomes a message, and the case then fails on its message
        // comparison instead of rendering from a partial folder.
        if (!f.open(QIODevice::WriteOnly))
            return {{}, QStringLiteral("cannot write ") + f.fileName()};
        f.write(text.toUtf8());
    }
    // The cases recognise the built-in heading and footing parts by finding these two texts in the
    // printed output.
    PrintHeadings h;
    h.header1 = QStringLiteral("باربري نمونه تهران");
    h.footer1 = QStringLiteral("با تشکر از همکاري شما");
    // The office folder comes first, so an office file such as _heading replaces the built-in file
    // of the same name for every layout, built-in ones included.
    const ReportEngine engine({dir.path(), ReportEngine::builtInFolder()}, h);
    // A single row makes a {{#Rows}} section run once, which is why the nested-parts case expects
    // RowNumber to print as 1.
    const QVariantList rows{QVariantMap{{QStringLiteral("Full_Name"), QStringLiteral("زهرا کريمي")}}};
    auto doc = engine.render({report, {{QStringLiteral("Date"), QStringLiteral("1405/01/01")}}, rows, {}});
    // On failure the result's message is the text the cases compare; the printed text stays empty.
    if (!doc)
        return {{}, doc.message()};
    return {(*doc)->printedText(), {}};
}

// Appended to the office layouts so that each one has a rows table, here a single column bound to
// Full_Name.
const QString kRows = QStringLiteral("<table class=\"rows\"><col field=\"Full_Name\" title=\"نام\"></table>");

} // namespace

TEST(ReportPartialsTest, PartsAreFoundLikeLayoutsAndNeverLeftOutSilently)
{
    struct Case {
        const char *what;
        Files office;
        QString report;
        QString printed; // in the printed text when the report renders
        QString message; // the message when it must not
    };
    // Messages are compared after withoutMarks strips direction marks, so these expected texts
    // carry none; the two spaces on each side of the quoted file name are part of the expected
    // text.
    const QString missing = QStringLiteral("فايل گزارش  '_no-such.html'  پيدا نشد.");
    const QString brokenA = QStringLiteral("فايل گزارش  '_a.html'  معتبر نيست.");
    // A case sets printed when it must render and message when it must fail; in the loop case, _a
    // includes _b and _b includes _a, and the message names _a.
    const Case cases[] = {
        {"a built-in layout uses the built-in parts", {}, QStringLiteral("THesab"),
         QStringLiteral("باربري نمونه تهران"), {}},
        {"an office layout uses a built-in part",
         {{QStringLiteral("Own"), QStringLiteral("{{> _footing}}<p>قالب دفتر</p>") + kRows}},
         QStringLiteral("Own"), QStringLiteral("با تشکر از همکاري شما"), {}},
        {"an office copy of a part serves the built-in layouts",
         {{QStringLiteral("_heading"), QStringLiteral("<p>سربرگ ويژه {{Header}}</p>")}},
         QStringLiteral("TelBook"), QStringLiteral("سربرگ ويژه باربري نمونه تهران"), {}},
        {"parts use parts, rows included",
         {{QStringLiteral("Own"), QStringLiteral("{{#Rows}}{{> _a}}{{/Rows}}") + kRows},
          {QStringLiteral("_a"), QStringLiteral("<p>قلم {{> _b}}</p>")},
          {QStringLiteral("_b"), QStringLiteral("{{Full_Name}} {{RowNumber}}")}},
         QStringLiteral("Own"), QStringLiteral("قلم زهرا کريمي 1"), {}},
        {"a part named in a comment is not looked for",
         {{QStringLiteral("Own"), QStringLiteral("<!-- {{> _no-such}} --><p>بدون سربرگ</p>") + kRows}},
         QStringLiteral("Own"), QStringLiteral("بدون سربرگ"), {}},
        {"a missing part is named",
         {{QStringLiteral("Own"), QStringLiteral("{{> _no-such}}") + kRows}}, QStringLiteral("Own"), {}, missing},
        {"a missing part of a part is named",
         {{QStringLiteral("Own"), QStringLiteral("{{> _a}}") + kRows}, {QStringLiteral("_a"), QStringLiteral("{{> _no-such}}")}},
         QStringLiteral("Own"), {}, missing},
        {"a part that includes itself is broken",
         {{QStringLiteral("Own"), QStringLiteral("{{> _a}}") + kRows},
          {QStringLiteral("_a"), QStringLiteral("<p>{{> _b}}</p>")},
          {QStringLiteral("_b"), QStringLiteral("{{> _a}}")}},
         QStringLiteral("Own"), {}, brokenA},
        {"a part with an unclosed section is broken",
         {{QStringLiteral("Own"), QStringLiteral("{{> _a}}") + kRows}, {QStringLiteral("_a"), QStringLiteral("{{#Header}}")}},
         QStringLiteral("Own"), {}, brokenA},
        {"a part name cannot leave the folder",
         {{QStringLiteral("Own"), QStringLiteral("{{> ../Own}}") + kRows}}, QStringLiteral("Own"), {},
         QStringLiteral("فايل گزارش  '../Own.html'  پيدا نشد.")},
    };
    for (const Case &c : cases) {
        const Rendered r = renderWithOfficeFiles(c.office, c.report);
        // A case that renders must also produce an empty message, because Rendered leaves the
        // message empty on success.
        EXPECT_EQ(visualtext::withoutMarks(r.message), c.message) << c.what;
        // Failing cases leave printed empty, so for them only the message is checked.
        if (!c.printed.isEmpty()) {
            EXPECT_TRUE(r.text.contains(c.printed)) << c.what << ": " << r.text.toStdString();
        }
    }
}

TEST(ReportPartialsTest, FillingWithoutAPartItUsesNamesIt)
{
    // The part name is looked up with ".html" appended, and the failure message names that file,
    // just as it does for a missing layout.
    const auto filled = fillTemplate(QStringLiteral("Own.html"), QStringLiteral("<p>{{> _heading}}</p>"), {}, {});
    ASSERT_FALSE(filled.ok());
    EXPECT_EQ(visualtext::withoutMarks(filled.message()), QStringLiteral("فايل گزارش  '_heading.html'  پيدا نشد."));
}
