// The keyboard every form shares: Enter walks the boxes, presses a focused button and never the
// form's confirm button from a box; F2 confirms only while confirming is allowed; Esc cancels.
#include "widgets/FormKeys.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The dialog owns two boxes and three buttons, laid out in focus order, and counts each button's
// clicks. The constructor installs the shared keys with confirm and cancel and shows the dialog so
// that key clicks reach it.
struct Form {
    QDialog dialog;
    QLineEdit *first = new QLineEdit(&dialog);
    QLineEdit *second = new QLineEdit(&dialog);
    QPushButton *other = new QPushButton(QStringLiteral("جديد"), &dialog);
    QPushButton *confirm = new QPushButton(QStringLiteral("تاييد"), &dialog);
    QPushButton *cancel = new QPushButton(QStringLiteral("انصراف"), &dialog);
    int confirmed = 0, others = 0, cancelled = 0;

    Form()
    {
        auto *layout = new QVBoxLayout(&dialog);
        for (QWidget *w : std::initializer_list<QWidget *>{first, second, other, confirm, cancel})
            layout->addWidget(w);
        QObject::connect(confirm, &QPushButton::clicked, [this] { ++confirmed; });
        QObject::connect(other, &QPushButton::clicked, [this] { ++others; });
        QObject::connect(cancel, &QPushButton::clicked, [this] { ++cancelled; });
        tavo::widgets::setUpFormKeys(&dialog, confirm, cancel);
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
};

} // namespace

TEST(FormKeys, EnterWalksTheBoxesAndPressesOnlyAFocusedButton)
{
    Form f;
    f.first->setFocus();
    QTest::keyClick(f.first, Qt::Key_Return);
    EXPECT_TRUE(f.second->hasFocus());
    // Keypad Enter walks the boxes just as Return does.
    QTest::keyClick(f.second, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(f.other->hasFocus());
    EXPECT_EQ(f.confirmed, 0) << "Enter in a box must not confirm the form";

    // Return on a focused button clicks that button and never the confirm button.
    QTest::keyClick(f.other, Qt::Key_Return);
    EXPECT_EQ(f.others, 1);
    EXPECT_EQ(f.confirmed, 0);
}

TEST(FormKeys, F2ConfirmsOnlyWhileEnabledAndEscCancels)
{
    Form f;
    f.first->setFocus();
    // F2 while confirm is disabled does nothing. Once confirm is enabled, F2 clicks it exactly
    // once. Esc in a box clicks cancel.
    f.confirm->setEnabled(false);
    QTest::keyClick(f.first, Qt::Key_F2);
    EXPECT_EQ(f.confirmed, 0);
    f.confirm->setEnabled(true);
    QTest::keyClick(f.first, Qt::Key_F2);
    EXPECT_EQ(f.confirmed, 1);
    QTest::keyClick(f.second, Qt::Key_Escape);
    EXPECT_EQ(f.cancelled, 1);
}
