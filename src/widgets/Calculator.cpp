#include "widgets/Calculator.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <cmath>

namespace tavo::widgets {

// ---- arithmetic ---------------------------------------------------------------------------

namespace {
constexpr int MaxDigits = 15;   // what a double holds exactly
}

void CalculatorEngine::digit(int d)
{
    if (d < 0 || d > 9)
        return;
    if (m_error)
        clear();
    if (m_startNewEntry) {
        m_entry = QStringLiteral("0");
        m_startNewEntry = false;
    }
    QString digits = m_entry;
    digits.remove(QLatin1Char('.'));
    digits.remove(QLatin1Char('-'));
    if (digits.size() >= MaxDigits)
        return;
    if (m_entry == QLatin1String("0"))
        m_entry = QString::number(d);
    else
        m_entry += QString::number(d);
}

void CalculatorEngine::point()
{
    if (m_error)
        clear();
    if (m_startNewEntry) {
        m_entry = QStringLiteral("0");
        m_startNewEntry = false;
    }
    if (!m_entry.contains(QLatin1Char('.')))
        m_entry += QLatin1Char('.');
}

void CalculatorEngine::operation(Op op)
{
    if (m_error)
        return;
    // A second operation typed straight after the first replaces it.
    if (!m_startNewEntry || m_pending == Op::None)
        applyPending();
    if (m_error)
        return;
    m_pending = op;
    m_startNewEntry = true;
}

void CalculatorEngine::equals()
{
    if (m_error)
        return;
    applyPending();
    m_pending = Op::None;
    m_startNewEntry = true;
}

void CalculatorEngine::applyPending()
{
    const double operand = m_entry.toDouble();
    double result = operand;
    switch (m_pending) {
    case Op::None: result = operand; break;
    case Op::Add: result = m_accumulator + operand; break;
    case Op::Subtract: result = m_accumulator - operand; break;
    case Op::Multiply: result = m_accumulator * operand; break;
    case Op::Divide:
        if (operand == 0) {
            m_error = true;
            return;
        }
        result = m_accumulator / operand;
        break;
    }
    if (!std::isfinite(result)) {
        m_error = true;
        return;
    }
    m_accumulator = result;
    m_entry = format(result);
}

void CalculatorEngine::clear()
{
    *this = CalculatorEngine();
}

void CalculatorEngine::backspace()
{
    if (m_error) {
        clear();
        return;
    }
    if (m_startNewEntry)
        return;   // a result is not edited digit by digit
    m_entry.chop(1);
    if (m_entry.isEmpty() || m_entry == QLatin1String("-"))
        m_entry = QStringLiteral("0");
}

double CalculatorEngine::value() const
{
    return m_entry.toDouble();
}

QString CalculatorEngine::format(double value)
{
    QString plain = QString::number(value, 'f', 10);
    if (plain.contains(QLatin1Char('.'))) {
        while (plain.endsWith(QLatin1Char('0')))
            plain.chop(1);
        if (plain.endsWith(QLatin1Char('.')))
            plain.chop(1);
    }
    return plain == QLatin1String("-0") ? QStringLiteral("0") : plain;
}

QString CalculatorEngine::display() const
{
    if (m_error)
        return errorText();
    const bool negative = m_entry.startsWith(QLatin1Char('-'));
    QString whole = negative ? m_entry.mid(1) : m_entry;
    QString fraction;
    const int dot = whole.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        fraction = whole.mid(dot);
        whole.truncate(dot);
    }
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + whole + fraction;
}

// ---- window -------------------------------------------------------------------------------

Calculator::Calculator(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Calculator"));
    setWindowTitle(QStringLiteral("ماشين حساب"));
    // Number pads read left to right in every language.
    setLayoutDirection(Qt::LeftToRight);

    m_display = new QLineEdit(this);
    m_display->setObjectName(QStringLiteral("Display"));
    m_display->setReadOnly(true);
    m_display->setFocusPolicy(Qt::NoFocus);
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setMinimumHeight(48);
    m_display->setStyleSheet(QStringLiteral(
        "QLineEdit { font-size: 20pt; padding: 4px 10px; background: #f7f9fb; border: 1px solid #c8ced6;"
        " border-radius: 4px; }"));

    struct Key {
        const char *text;
        const char *name;
        int row, column, rowSpan, columnSpan;
    };
    static constexpr Key keys[] = {
        {"C", "cmd_Clear", 0, 0, 1, 1},   {"\u232B", "cmd_Back", 0, 1, 1, 1},
        {"\u00F7", "cmd_Divide", 0, 2, 1, 1}, {"\u00D7", "cmd_Multiply", 0, 3, 1, 1},
        {"7", "cmd_7", 1, 0, 1, 1}, {"8", "cmd_8", 1, 1, 1, 1}, {"9", "cmd_9", 1, 2, 1, 1},
        {"\u2212", "cmd_Minus", 1, 3, 1, 1},
        {"4", "cmd_4", 2, 0, 1, 1}, {"5", "cmd_5", 2, 1, 1, 1}, {"6", "cmd_6", 2, 2, 1, 1},
        {"+", "cmd_Plus", 2, 3, 1, 1},
        {"1", "cmd_1", 3, 0, 1, 1}, {"2", "cmd_2", 3, 1, 1, 1}, {"3", "cmd_3", 3, 2, 1, 1},
        {"=", "cmd_Equals", 3, 3, 2, 1},
        {"0", "cmd_0", 4, 0, 1, 2}, {".", "cmd_Point", 4, 2, 1, 1},
    };
    auto *grid = new QGridLayout;
    grid->setSpacing(6);
    for (const Key &k : keys) {
        auto *button = new QPushButton(QString::fromUtf8(k.text), this);
        button->setObjectName(QString::fromLatin1(k.name));
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(56, 44);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        const QString name = button->objectName();
        const bool isDigit = QChar(QLatin1Char(k.text[0])).isDigit() || k.text[0] == '.';
        QString look = QStringLiteral("font-size: 14pt; min-width: 0;");
        if (name == QLatin1String("cmd_Equals"))
            look += QStringLiteral("background: #2f6fb3; color: white; border: 1px solid #255a92; border-radius: 4px;");
        else if (name == QLatin1String("cmd_Clear"))
            look += QStringLiteral("color: #c0392b;");
        else if (!isDigit)
            look += QStringLiteral("background: #e3ebf4;");
        button->setStyleSheet(QStringLiteral("QPushButton { %1 }").arg(look));
        const QString key = button->text();
        connect(button, &QPushButton::clicked, this, [this, key] { press(key); });
        grid->addWidget(button, k.row, k.column, k.rowSpan, k.columnSpan);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_display);
    layout->addLayout(grid);
    resize(300, 360);
    refresh();
}

void Calculator::press(const QString &key)
{
    const QChar c = key.isEmpty() ? QChar() : key.at(0);
    if (c.isDigit())
        m_engine.digit(c.digitValue());
    else if (key == QLatin1String(".") || c == QChar(0x066B))
        m_engine.point();
    else if (key == QLatin1String("+"))
        m_engine.operation(CalculatorEngine::Op::Add);
    else if (key == QLatin1String("-") || c == QChar(0x2212))
        m_engine.operation(CalculatorEngine::Op::Subtract);
    else if (key == QLatin1String("*") || c == QChar(0x00D7))
        m_engine.operation(CalculatorEngine::Op::Multiply);
    else if (key == QLatin1String("/") || c == QChar(0x00F7))
        m_engine.operation(CalculatorEngine::Op::Divide);
    else if (key == QLatin1String("="))
        m_engine.equals();
    else if (key == QLatin1String("C"))
        m_engine.clear();
    else if (c == QChar(0x232B))
        m_engine.backspace();
    refresh();
}

void Calculator::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        press(QStringLiteral("="));
        return;
    case Qt::Key_Backspace:
        press(QString(QChar(0x232B)));
        return;
    case Qt::Key_Delete:
        press(QStringLiteral("C"));
        return;
    case Qt::Key_Escape:
        close();
        return;
    default:
        break;
    }
    const QString text = event->text();
    if (text.size() == 1) {
        const QChar c = text.at(0);
        // Persian and Arabic-Indic digits count as digits too.
        if (c.isDigit() || QStringLiteral("+-*/=.").contains(c) || c == QChar(0x066B)) {
            press(c.isDigit() ? QString::number(c.digitValue()) : QString(c));
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void Calculator::refresh()
{
    m_display->setText(m_engine.display());
}

void openCalculator(QWidget *parent)
{
    static const char *const desktopCalculators[] = {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk"};
    for (const char *name : desktopCalculators) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty() && QProcess::startDetached(program, {}))
            return;
    }
    static QPointer<Calculator> window;
    if (!window) {
        window = new Calculator(parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace tavo::widgets
