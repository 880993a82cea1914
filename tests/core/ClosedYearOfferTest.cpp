// A refusal of the server for a closed year offers to open the new year; every other message and
// question is shown as it was.
#include "core/ClosedYearOffer.h"
#include "db/ServerSchemas.h"
#include "fixtures/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace tavo;

TEST(ClosedYearOffer, TheClosedYearsRefusalOffersTheNewYearAndNothingElseDoes)
{
    struct Case {
        QString text;
        QString answer;
        bool question;
        int opened;
    };
    const QString closed = QStringLiteral("ذخيره نشد.\n") + db::closedYearMessage();
    const Case cases[] = {
        {closed, core::ClosedYearOffer::openNewYearCaption(), false, 1},
        {closed, QStringLiteral("تاييد"), false, 0},
        {closed, QStringLiteral("بله"), true, 0},
        {QStringLiteral("سرور پاسخ نداد."), QStringLiteral("تاييد"), false, 0},
    };
    for (const Case &c : cases) {
        test::ScriptedPrompter shown;
        int opened = 0;
        core::ClosedYearOffer offer(shown, [&] { ++opened; });
        shown.answer(c.answer);
        if (c.question)
            EXPECT_TRUE(offer.ask(QStringLiteral("؟"), c.text));
        else
            offer.error(c.text);
        EXPECT_EQ(opened, c.opened) << c.answer.toStdString();
        ASSERT_EQ(shown.shown().size(), 1);
        EXPECT_EQ(shown.shown().first().text, c.text);
        const bool offered = shown.shown().first().buttons.contains(core::ClosedYearOffer::openNewYearCaption());
        EXPECT_EQ(offered, !c.question && c.text == closed);
    }
}
