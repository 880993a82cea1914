#include "widgets/PeriodOptions.h"

#include "util/TextFold.h"
#include "util/VisualText.h"
#include "widgets/InputRules.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/ScreenKeys.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShortcut>

namespace tavo::widgets {

namespace {

QLineEdit *numberBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setLayoutDirection(Qt::LeftToRight);
    box->setAlignment(Qt::AlignCenter);
    box->setMaximumWidth(130);
    digitsOnly(box);
    return box;
}

JalaliDateEdit *dateBox(const QString &name, QWidget *parent)
{
    auto *box = new JalaliDateEdit(parent);
    box->setObjectName(name);
    box->setMaximumWidth(150);
    return box;
}

// The box inside a date box that takes the keys and the focus.
QWidget *keyTarget(QWidget *box)
{
    auto *date = qobject_cast<JalaliDateEdit *>(box);
    return date ? date->lineEdit() : box;
}

QString textOf(QWidget *box)
{
    if (auto *date = qobject_cast<JalaliDateEdit *>(box))
        return date->date();
    return textfold::toAsciiDigits(static_cast<QLineEdit *>(box)->text().trimmed());
}

void setTextOf(QWidget *box, const QString &text)
{
    if (auto *date = qobject_cast<JalaliDateEdit *>(box))
        date->setDate(text);
    else
        static_cast<QLineEdit *>(box)->setText(text);
}

} // namespace

PeriodOptions::PeriodOptions(const QString &title, const QStringList &captions, OneBox one, QWidget *parent)
    : QGroupBox(title, parent), m_oneKind(one)
{
    const bool hasOne = one != OneBox::None;
    // Without the one-day option the others and their boxes are numbered on from Opt1 and T1.
    const int skipped = hasOne ? 0 : 1;
    auto *grid = new QGridLayout(this);
    grid->setVerticalSpacing(9);
    grid->setHorizontalSpacing(8);
    for (int i = 0; i < 4; ++i) {
        if (!hasOne && PeriodOption(i) == PeriodOption::One)
            continue;
        const int number = i < 1 ? i : i - skipped;
        auto *option = new QRadioButton(visualtext::shown(captions.value(number)), this);
        option->setObjectName(QStringLiteral("Opt%1").arg(number + 1));
        grid->addWidget(option, number, 0);
        m_options[std::size_t(i)] = option;
        connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on)
                return;
            enableBoxes();
            focusFirstBox();
            Q_EMIT optionChosen(PeriodOption(i));
        });
    }
    auto boxName = [skipped](int n) { return QStringLiteral("T%1").arg(n - skipped); };
    if (one == OneBox::Date)
        m_oneDate = dateBox(QStringLiteral("T1"), this);
    else if (one == OneBox::Number)
        m_oneNumber = numberBox(QStringLiteral("T1"), this);
    m_fromDate = dateBox(boxName(2), this);
    m_toDate = dateBox(boxName(3), this);
    m_fromNumber = numberBox(boxName(4), this);
    m_toNumber = numberBox(boxName(5), this);

    auto boxesRow = [this](QWidget *from, QWidget *to) {
        auto *row = new QHBoxLayout;
        row->addWidget(from);
        if (to) {
            row->addWidget(new QLabel(QStringLiteral("تا"), this));
            row->addWidget(to);
        }
        row->addStretch();
        return row;
    };
    const auto boxes = boxWidgets();
    if (hasOne)
        grid->addLayout(boxesRow(boxes[0], nullptr), 1, 1);
    grid->addLayout(boxesRow(m_fromDate, m_toDate), 2 - skipped, 1);
    QHBoxLayout *numbers = boxesRow(m_fromNumber, m_toNumber);
    grid->addLayout(numbers, 3 - skipped, 1);
    grid->setColumnStretch(1, 1);
    // A screen with the one-day option and three captions has no number range.
    m_numberRange = !hasOne || captions.size() > 3;
    if (!m_numberRange) {
        m_options[3]->hide();
        for (int i = 0; i < numbers->count(); ++i)
            if (QWidget *w = numbers->itemAt(i)->widget())
                w->hide();
    }

    const Qt::Key keys[4] = {Qt::Key_F9, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12};
    for (int i = 0; i < 4; ++i) {
        if (!m_options[std::size_t(i)] || (i == 3 && !m_numberRange))
            continue;
        auto *key = new QShortcut(QKeySequence(keys[i]), this);
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, [this, i] { choose(PeriodOption(i)); });
    }

    setBoxes(periodDefaults(one == OneBox::Date));
    m_options[0]->setChecked(true);
    enableBoxes();
}

std::array<QWidget *, 5> PeriodOptions::boxWidgets() const
{
    QWidget *one = m_oneDate ? static_cast<QWidget *>(m_oneDate) : static_cast<QWidget *>(m_oneNumber);   // may be nullptr
    return {one, m_fromDate, m_toDate, m_fromNumber, m_toNumber};
}

PeriodOption PeriodOptions::option() const
{
    for (int i = 0; i < 4; ++i)
        if (m_options[std::size_t(i)] && m_options[std::size_t(i)]->isChecked())
            return PeriodOption(i);
    return PeriodOption::All;
}

void PeriodOptions::choose(PeriodOption option)
{
    QRadioButton *button = m_options[std::size_t(option)];
    if (!button)
        return;
    if (button->isChecked()) {
        // Chosen again: back to its first box.
        focusFirstBox();
        return;
    }
    button->setChecked(true);
}

void PeriodOptions::enableBoxes()
{
    const PeriodOption chosen = option();
    const auto boxes = boxWidgets();
    if (boxes[0])
        boxes[0]->setEnabled(chosen == PeriodOption::One);
    boxes[1]->setEnabled(chosen == PeriodOption::Dates);
    boxes[2]->setEnabled(chosen == PeriodOption::Dates);
    boxes[3]->setEnabled(chosen == PeriodOption::Numbers);
    boxes[4]->setEnabled(chosen == PeriodOption::Numbers);
}

void PeriodOptions::focusFirstBox()
{
    const auto boxes = boxWidgets();
    QWidget *first[4] = {nullptr, boxes[0], boxes[1], boxes[3]};
    QWidget *box = first[int(option())];
    // Every row: the option itself keeps the focus (its boxes are all disabled).
    QWidget *target = box ? keyTarget(box) : m_options[0];
    target->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(target))
        edit->selectAll();
}

PeriodBoxes PeriodOptions::boxes() const
{
    const auto boxes = boxWidgets();
    return {boxes[0] ? textOf(boxes[0]) : QString(), textOf(boxes[1]), textOf(boxes[2]), textOf(boxes[3]),
            textOf(boxes[4])};
}

void PeriodOptions::setBoxes(const PeriodBoxes &values)
{
    const auto boxes = boxWidgets();
    const QString texts[5] = {values.one, values.fromDate, values.toDate, values.fromNumber, values.toNumber};
    for (int i = 0; i < 5; ++i)
        if (boxes[std::size_t(i)])
            setTextOf(boxes[std::size_t(i)], texts[i]);
}

void PeriodOptions::takeEnterKeys(QAbstractButton *print)
{
    const auto boxes = boxWidgets();
    onEnterKey(keyTarget(boxes[1]), [to = keyTarget(boxes[2])] { to->setFocus(Qt::TabFocusReason); });
    onEnterKey(keyTarget(boxes[3]), [to = keyTarget(boxes[4])] { to->setFocus(Qt::TabFocusReason); });
    for (int last : {0, 2, 4})
        if (boxes[std::size_t(last)])
            onEnterKey(keyTarget(boxes[std::size_t(last)]), [print] { print->click(); });
}

} // namespace tavo::widgets
