// A written PDF reads back as the letters typed: a plain search for a Persian word finds it, in a
// report saved as a PDF and in one printed to a PDF file.
#include "PdfText.h"
#include "fixtures/QtPrinters.h"
#include "report/PdfSearchText.h"
#include "report/ReportEngine.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavo;
using namespace tavo::report;

namespace {

// The text pdftotext reads, as it is (no folding of letter shapes).
QString rawText(const QString &pdf)
{
    return test::runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
}

} // namespace

TEST(PdfSearchTextTest, ShapesBecomeTheLettersTyped)
{
    const std::pair<QString, QString> cases[] = {
        {QString(QChar(0xFB90)), QStringLiteral("ک")},          // keheh, initial
        {QString(QChar(0xFBFD)), QStringLiteral("ی")},          // farsi yeh, final
        {QString(QChar(0xFEF2)), QStringLiteral("ي")},          // arabic yeh keeps its letter
        {QString(QChar(0xFB58)), QStringLiteral("پ")},          // peh, initial
        {QString(QChar(0xFEFB)), QStringLiteral("ال")},         // lam-alef: mapped last to first
        {QStringLiteral("\t"), QStringLiteral(" ")},
        {QStringLiteral("7"), QStringLiteral("7")},
        {QStringLiteral("ک"), QStringLiteral("ک")},
        {QStringLiteral("fi"), QStringLiteral("fi")},
    };
    for (const auto &[glyph, typed] : cases)
        EXPECT_EQ(typedLetters(glyph), typed) << glyph.toStdString();
}

TEST(PdfSearchTextTest, EveryFormOfCharacterMapIsRewritten)
{
    const QByteArray head = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                            "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    const QByteArray tail = "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    struct Case {
        QByteArray body;
        QByteArray expected; // the mappings written back
    };
    const Case cases[] = {
        {"2 beginbfchar\n<0003> <FEFB>\n<0004> <0031>\nendbfchar\n",
         "2 beginbfchar\n<0003> <06270644>\n<0004> <0031>\nendbfchar\n"},
        {"1 beginbfrange\n<0001> <0003> [<0009> <FB90> <FBFD>]\nendbfrange\n",
         "3 beginbfchar\n<0001> <0020>\n<0002> <06A9>\n<0003> <06CC>\nendbfchar\n"},
        {"1 beginbfrange\n<0010> <0012> <FE8D>\nendbfrange\n1 beginbfchar\n<0020> <0627>\nendbfchar\n",
         "4 beginbfchar\n<0010> <0627>\n<0011> <0627>\n<0012> <0628>\n<0020> <0627>\nendbfchar\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(typedLettersCMap(head + c.body + tail), head + c.expected + tail) << c.body.toStdString();
    // What cannot be read is left as it is.
    for (const QByteArray &unreadable : {QByteArray("1 beginbfrange\n<0001> <0003> [<0031>\nendbfrange\n"),
                                         QByteArray("1 beginbfchar\n<0001>\nendbfchar\n")})
        EXPECT_EQ(typedLettersCMap(head + unreadable + tail), head + unreadable + tail);
    EXPECT_EQ(withTypedLetters("not a pdf"), QByteArray("not a pdf"));
}

TEST(PdfSearchTextTest, APlainSearchFindsPersianWordsAsTyped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ReportRequest r;
    r.name = QStringLiteral("Frestande_Girande");
    r.fields = {{QStringLiteral("Frestande_Girande"), QStringLiteral("فرستنده : کارخانه کاشانی")}};
    r.rows = {QVariantMap{{QStringLiteral("ID_Barname"), QStringLiteral("1201")},
                          {QStringLiteral("Frestande"), QStringLiteral("بلال کاشانی")},
                          {QStringLiteral("Girande"), QStringLiteral("الا سلامی")},
                          {QStringLiteral("Keraye"), amount(Money::fromRials(1234567890123))},
                          {QStringLiteral("Jame_Kol"), amount(Money::fromRials(1250000))}}};
    const ReportEngine engine;
    auto doc = engine.render(r);
    ASSERT_TRUE(doc.ok()) << doc.message().toStdString();

    // Saved as a PDF, and printed to a PDF file.
    const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
    ASSERT_TRUE(ReportEngine::writePdf(**doc, saved).ok());
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        ASSERT_TRUE(paintPages(**doc, printer).ok());
    }
    for (const QString &pdf : {saved, printed}) {
        const QString text = rawText(pdf);
        for (const QString &word : {QStringLiteral("کاشانی"), QStringLiteral("بلال"), QStringLiteral("الا"),
                                    QStringLiteral("سلامی"), QStringLiteral("کارخانه"), QStringLiteral("فرستنده"),
                                    QStringLiteral("1,234,567,890,123"), QStringLiteral("1,250,000")})
            EXPECT_TRUE(text.contains(word)) << pdf.toStdString() << ": " << word.toStdString();
        // No letter shape is left in the text layer.
        for (QChar c : text)
            EXPECT_FALSE(c.unicode() >= 0xFB50 && c.unicode() <= 0xFEFF && c.unicode() != 0xFEFF)
                << pdf.toStdString() << ": U+" << QString::number(c.unicode(), 16).toStdString();
    }
}
