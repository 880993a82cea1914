// A question whose "بله" deletes or overwrites has "خير" as its default: Enter keeps the data.
#include "widgets/QtPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tavo;

TEST(QuestionDefault, EnterAnswersYesToAQuestionAndNoToOneThatLosesData)
{
    struct Case {
        bool losing;
        const char *defaultCaption;
    };
    const Case cases[] = {{false, "بله"}, {true, "خير"}};
    widgets::QtPrompter prompter;
    for (const Case &c : cases) {
        QString shownDefault;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            shownDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
            QWidget *focus = box->focusWidget();
            QTest::keyClick(focus ? focus : box, Qt::Key_Return);
        });
        const QString title = QStringLiteral("  پرســـش؟  ");
        const QString text = QStringLiteral("اطلاعات مورد نظر حذف مي شود آيا مطمئن هستيد؟");
        const bool yes = c.losing ? prompter.askBeforeLosing(title, text) : prompter.ask(title, text);
        EXPECT_EQ(shownDefault, QString::fromUtf8(c.defaultCaption)) << c.losing;
        EXPECT_EQ(yes, !c.losing) << c.losing;
    }
}
