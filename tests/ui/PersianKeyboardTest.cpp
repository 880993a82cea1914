// Persian typing on a Latin keyboard: the key mapping, and the filter on the program's boxes.
#include "widgets/PersianKeyboard.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavo::widgets;

TEST(PersianKeyboardLayout, KeysGiveTheStandardPersianLetters)
{
    struct Case {
        QString typed;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("qwertyuiop[]"), QStringLiteral("ضصثقفغعهخحجچ")},
        {QStringLiteral("asdfghjkl;'"), QStringLiteral("شسیبلاتنمکگ")},
        {QStringLiteral("zxcvbnm,"), QStringLiteral("ظطزرذدپو")},
        {QStringLiteral("C"), QStringLiteral("ژ")},
        {QStringLiteral("H"), QStringLiteral("آ")},
        {QStringLiteral("M"), QStringLiteral("ء")},
        {QStringLiteral("?"), QStringLiteral("؟")},
        {QStringLiteral("B"), QString(QChar(0x200C))},
        // digits, blanks and the keys that keep their character stay as typed
        {QStringLiteral("0123456789"), QStringLiteral("0123456789")},
        {QStringLiteral("a1 b2"), QStringLiteral("ش1 ذ2")},
        {QStringLiteral("./-="), QStringLiteral("./-=")},
        // "salam" typed with the Persian keys
        {QStringLiteral("sghl"), QStringLiteral("سلام")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(toPersianLayout(c.typed), c.expected) << c.typed.toStdString();
    EXPECT_EQ(persianKeyFor(QLatin1Char(' '), true), QString(QChar(0x200C)));
    EXPECT_TRUE(persianKeyFor(QLatin1Char(' '), false).isEmpty());
    EXPECT_TRUE(persianKeyFor(QLatin1Char('7')).isEmpty());
}

TEST(PersianKeyboardFilter, MapsTypingInTextBoxesOnlyWhileActive)
{
    QWidget window;
    auto *line = new QLineEdit(&window);
    auto *password = new QLineEdit(&window);
    password->setEchoMode(QLineEdit::Password);
    auto *text = new QPlainTextEdit(&window);
    auto *combo = new QComboBox(&window);
    combo->setEditable(true);
    auto *fixedCombo = new QComboBox(&window);

    PersianKeyboard keyboard;
    keyboard.setActive(true);
    QTest::keyClick(line, Qt::Key_S);
    QTest::keyClick(line, Qt::Key_G);
    QTest::keyClick(line, Qt::Key_C, Qt::ShiftModifier);
    QTest::keyClick(line, Qt::Key_5);
    EXPECT_EQ(line->text(), QStringLiteral("سلژ5"));
    QTest::keyClick(line, Qt::Key_Space, Qt::ShiftModifier);   // the zero-width non-joiner
    QTest::keyClick(line, Qt::Key_Space);
    EXPECT_EQ(line->text(), QStringLiteral("سلژ5") + QChar(0x200C) + QLatin1Char(' '));
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);   // shortcuts keep working: select all
    EXPECT_EQ(line->selectedText(), line->text());

    QTest::keyClick(password, Qt::Key_Q);
    EXPECT_EQ(password->text(), QStringLiteral("q"));
    QTest::keyClick(text, Qt::Key_K);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("ن"));
    QTest::keyClick(combo, Qt::Key_M);
    EXPECT_EQ(combo->currentText(), QStringLiteral("پ"));
    EXPECT_FALSE(takesPersianTyping(fixedCombo));

    keyboard.setActive(false);
    line->clear();
    QTest::keyClick(line, Qt::Key_S);
    EXPECT_EQ(line->text(), QStringLiteral("s"));
}
