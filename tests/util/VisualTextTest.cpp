// The one display path: quoted texts written in visual order show their full stop at the end of
// the sentence, texts in reading order pass unchanged, and values that read left to right (a plate
// as written, a telephone number) keep their order inside any line.
#include "fixtures/VisualOrder.h"
#include "util/VisualText.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

using tavo::test::leftToRightOrder;
using tavo::test::wrappedLeftToRight;

TEST(VisualText, ShownPutsTheClosingMarksAtTheEndOfTheSentence)
{
    const struct {
        const char *stored;
        const char *shown;
    } cases[] = {
        // Quoted texts in visual order: the leading run goes, turned round, to the end.
        {".تاريخ وارد شده صحيح نمي باشد", "تاريخ وارد شده صحيح نمي باشد."},
        {": کرايه حمل", "کرايه حمل :"},
        {"!خطا", "خطا!"},
        {"  !خطا", "خطا!  "},
        {".: نام", "نام :."},
        {".راهنمايي :  کليد", "راهنمايي :  کليد."},   // a colon inside stays where it is
        {".سال مالي   '1405'   ايجاد نشده است", "سال مالي   '1405'   ايجاد نشده است."},
        {".راهنمايي :  کليد     ", "     راهنمايي :  کليد."},   // blanks of the right end go to the start
        {"'   مطابقت دارد", "مطابقت دارد   '"},
        // Every line on its own.
        {".اطلاعات مورد نظر با مشخصات   'علي\n'   مطابقت دارد", "اطلاعات مورد نظر با مشخصات   'علي.\nمطابقت دارد   '"},
        {".قبل از حذف پشتيبان بگيريد\n.آيا ادامه مي دهيد؟", "قبل از حذف پشتيبان بگيريد.\nآيا ادامه مي دهيد؟."},
        {"سطر اول.\n: دوم", "سطر اول.\nدوم :"},
        // Texts in reading order and everything that is not a sentence closed on its left: unchanged.
        {"تاريخ وارد شده صحيح نمي باشد.", "تاريخ وارد شده صحيح نمي باشد."},
        {"خطا!", "خطا!"},
        {"F2  تاييد", "F2  تاييد"},
        {"<--بدون انتخاب-->", "<--بدون انتخاب-->"},
        {": (F6) عنوان جستجو", ": (F6) عنوان جستجو"},
        {". 12 بار", ". 12 بار"},
        {"...", "..."},
        {"  دفاتر بارنامه", "  دفاتر بارنامه"},
        {"Ready.", "Ready."},
        {"", ""},
    };
    for (const auto &c : cases) {
        const QString stored = QString::fromUtf8(c.stored), expected = QString::fromUtf8(c.shown);
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(visualtext::shown(stored), expected);
        // What is shown stays as it is when it passes again, and is never left in visual order.
        EXPECT_EQ(visualtext::shown(expected), expected);
        for (const QString &line : expected.split(QLatin1Char('\n')))
            EXPECT_FALSE(visualtext::inVisualOrder(line));
    }
}

TEST(VisualText, AShownSentenceEndsWithItsFullStopOnTheLeft)
{
    // Laid out right to left, the full stop is the leftmost character: the end of the sentence.
    const QString shown = visualtext::shown(QStringLiteral(".تاريخ وارد شده صحيح نمي باشد"));
    for (const Qt::LayoutDirection paragraph : {Qt::RightToLeft, Qt::LayoutDirectionAuto}) {
        const QString order = leftToRightOrder(shown, paragraph);
        ASSERT_FALSE(order.isEmpty());
        EXPECT_EQ(order.front(), QLatin1Char('.')) << order.toStdString();
        EXPECT_EQ(order.back(), QChar(u'ت'));   // the first letter of the sentence at the right
    }
}

TEST(VisualText, LeftToRightKeepsAValueAsWrittenInAnyLine)
{
    // Each value reads from the left exactly as it is written.
    for (const char *value : {"12ع345", "12 ع 345", "+98 21 5555-1234", "(021) 555 1234", "1201/5"}) {
        SCOPED_TRACE(value);
        const QString written = QString::fromUtf8(value);
        const QString isolated = visualtext::leftToRight(written);
        EXPECT_EQ(visualtext::withoutMarks(isolated), written);
        for (const Qt::LayoutDirection paragraph : {Qt::LeftToRight, Qt::RightToLeft}) {
            EXPECT_EQ(leftToRightOrder(isolated, paragraph), written);
            // Inside a Persian line the value still reads as written, between its neighbours.
            const QString line = QStringLiteral("پلاک ") + isolated + QStringLiteral(" ايران 22");
            EXPECT_TRUE(leftToRightOrder(line, paragraph).contains(written)) << leftToRightOrder(line, paragraph).toStdString();
        }
        // Without the isolation a right-to-left line turns such a value round.
        if (written.contains(QChar(u'ع'))) {
            EXPECT_NE(leftToRightOrder(written, Qt::RightToLeft), written);
        }
    }
    EXPECT_EQ(visualtext::leftToRight(QString()), QString());
}

TEST(VisualText, APathInASentenceWrapsWholeAndReadsAsWritten)
{
    const QString path = QStringLiteral("/home/office/Tavo Data/DataBase/Backup/1405-12-27_0930.bak");
    const QString whole = visualtext::wholeLeftToRight(path);
    EXPECT_EQ(visualtext::withoutMarks(whole), path);
    EXPECT_EQ(visualtext::wholeLeftToRight(QString()), QString());
    auto sentence = [](const QString &value) {
        return QStringLiteral("فايل پشتيبان '") + value + QStringLiteral("' ساخته نشد زيرا فضاي ديسک پر است.");
    };
    // Whatever the width, the path lands on one line and reads from the left as written.
    const qreal pathWidth = QFontMetricsF(QFont()).horizontalAdvance(path);
    const QString seen = QString(path).replace(u' ', QChar(0x00A0));   // its blank holds the line
    bool isolationAloneSplitsIt = false;
    for (const qreal share : {3.0, 2.0, 1.6, 1.3, 1.1}) {
        SCOPED_TRACE(share);
        const QStringList lines = wrappedLeftToRight(sentence(whole), pathWidth * share, Qt::RightToLeft);
        EXPECT_EQ(lines.filter(seen).size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
        // An isolate alone keeps the order but lets the line break inside the path.
        if (wrappedLeftToRight(sentence(visualtext::leftToRight(path)), pathWidth * share, Qt::RightToLeft).filter(path).isEmpty())
            isolationAloneSplitsIt = true;
    }
    EXPECT_TRUE(isolationAloneSplitsIt);
    // A folder with a Persian name: the path still starts at the left and copies back as written.
    const QString persian = QStringLiteral("D:\\دفتر باربري\\1405");
    EXPECT_EQ(leftToRightOrder(visualtext::wholeLeftToRight(persian), Qt::RightToLeft).left(3), QStringLiteral("D:\\"));
    EXPECT_EQ(visualtext::withoutMarks(visualtext::wholeLeftToRight(persian)), persian);
}
