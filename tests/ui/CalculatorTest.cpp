// The calculator window of our own: its arithmetic and its keyboard.
#include "widgets/Calculator.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using tavo::widgets::Calculator;
using tavo::widgets::CalculatorEngine;

namespace {

// Drives the engine with a key string: digits, ".", + - * /, "=", "C" (clear), "<" (backspace).
QString run(const QString &keys)
{
    CalculatorEngine e;
    for (const QChar k : keys) {
        if (k.isDigit())
            e.digit(k.digitValue());
        else if (k == u'.')
            e.point();
        else if (k == u'+')
            e.operation(CalculatorEngine::Op::Add);
        else if (k == u'-')
            e.operation(CalculatorEngine::Op::Subtract);
        else if (k == u'*')
            e.operation(CalculatorEngine::Op::Multiply);
        else if (k == u'/')
            e.operation(CalculatorEngine::Op::Divide);
        else if (k == u'=')
            e.equals();
        else if (k == u'C')
            e.clear();
        else if (k == u'<')
            e.backspace();
    }
    return e.display();
}

} // namespace

TEST(CalculatorEngine, Arithmetic)
{
    struct Case {
        const char *keys;
        QString display;
    };
    const Case cases[] = {
        {"", QStringLiteral("0")},
        {"1234567", QStringLiteral("1,234,567")},
        {"12+3=", QStringLiteral("15")},
        {"2*3+4=", QStringLiteral("10")},          // worked left to right, as a desk calculator does
        {"2+3*", QStringLiteral("5")},             // the running value shows when the next operation is typed
        {"5+*2=", QStringLiteral("10")},           // a second operation replaces the first
        {"0.1+0.2=", QStringLiteral("0.3")},
        {"10/4=", QStringLiteral("2.5")},
        {"3-5=", QStringLiteral("-2")},
        {"-5=", QStringLiteral("-5")},
        {"7/0=", CalculatorEngine::errorText()},
        {"7/0=3", QStringLiteral("3")},            // a digit after an error starts again
        {"1.5.5", QStringLiteral("1.55")},
        {"123<", QStringLiteral("12")},
        {"9<<", QStringLiteral("0")},
        {"2+3=<", QStringLiteral("5")},            // a result is not edited digit by digit
        {"2+3=4", QStringLiteral("4")},
        {"2+3=*2=", QStringLiteral("10")},
        {"999999999*1000=", QStringLiteral("999,999,999,000")},
        {"1234567890123456789", QStringLiteral("123,456,789,012,345")},   // fifteen digits at most
        {"12+3C", QStringLiteral("0")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(run(QString::fromLatin1(c.keys)), c.display) << c.keys;
}

TEST(CalculatorWindow, TakesKeysAndButtons)
{
    Calculator calc;
    auto *display = calc.findChild<QLineEdit *>(QStringLiteral("Display"));
    ASSERT_TRUE(display);
    QTest::keyClicks(&calc, QStringLiteral("1200*3"));
    QTest::keyClick(&calc, Qt::Key_Return);
    EXPECT_EQ(display->text(), QStringLiteral("3,600"));
    // Persian digits typed on a Persian keyboard count too.
    QTest::sendKeyEvent(QTest::Click, &calc, Qt::Key_unknown, QString(QChar(0x06F7)), Qt::NoModifier);
    EXPECT_EQ(display->text(), QStringLiteral("7"));
    calc.findChild<QPushButton *>(QStringLiteral("cmd_Plus"))->click();
    calc.findChild<QPushButton *>(QStringLiteral("cmd_8"))->click();
    calc.findChild<QPushButton *>(QStringLiteral("cmd_Equals"))->click();
    EXPECT_EQ(display->text(), QStringLiteral("15"));
    QTest::keyClick(&calc, Qt::Key_Delete);
    EXPECT_EQ(display->text(), QStringLiteral("0"));
}
