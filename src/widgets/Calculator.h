#pragma once
// The calculator of the main window: the desktop's own calculator when one is installed,
// otherwise a small calculator window of ours (digits, the four operations, equals, clear,
// backspace, typing from the keyboard; the display shows thousands separators).
#include <QDialog>
#include <QString>

class QLineEdit;

namespace tavo::widgets {

// The arithmetic behind the calculator window, without widgets: an entry being typed, a
// running value and the operation waiting for its second operand.
class CalculatorEngine {
public:
    enum class Op { None, Add, Subtract, Multiply, Divide };

    void digit(int d);
    void point();
    void operation(Op op);
    void equals();
    void clear();
    void backspace();

    // The number shown, with thousands separators ("1,234,567.5"), or the error text.
    QString display() const;
    bool hasError() const { return m_error; }
    double value() const;

    // A number as the display writes it: grouped whole part, no trailing zeros, no exponent.
    static QString format(double value);
    static QString errorText() { return QStringLiteral("خطا"); }

private:
    void applyPending();

    QString m_entry = QStringLiteral("0");   // the number being typed, plain digits
    double m_accumulator = 0;
    Op m_pending = Op::None;
    bool m_startNewEntry = false;   // the next digit starts a new number
    bool m_error = false;
};

class Calculator : public QDialog {
    Q_OBJECT
public:
    explicit Calculator(QWidget *parent = nullptr);

    const CalculatorEngine &engine() const { return m_engine; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void press(const QString &key);
    void refresh();

    CalculatorEngine m_engine;
    QLineEdit *m_display;
};

// Starts the desktop's calculator (gnome-calculator, kcalc, galculator, qalculate-gtk) if one is
// installed, otherwise shows our calculator window (one at a time).
void openCalculator(QWidget *parent);

} // namespace tavo::widgets
