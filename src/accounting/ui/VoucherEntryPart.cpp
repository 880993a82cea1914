#include "accounting/ui/VoucherEntryPart.h"

#include "core/OfficeSettings.h"
#include "util/JalaliDate.h"
#include "util/PersianWords.h"
#include "util/VisualText.h"
#include "widgets/FormParts.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/MoneyEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavo::ui {

namespace {

QLabel *figure(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(name);
    label->setLayoutDirection(Qt::LeftToRight);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(140);
    label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return label;
}

} // namespace

VoucherEntryPart::VoucherEntryPart(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : QWidget(parent), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("VoucherEntry"));
    for (int n = 1; n <= 4; ++n) {
        auto *box = new widgets::MoneyEdit(m_prompter, this);
        box->setObjectName(QStringLiteral("T%1").arg(n));
        box->setMinimumWidth(170);
        m_boxes[std::size_t(n - 1)] = box;
        connect(box, &QLineEdit::textChanged, this, &VoucherEntryPart::updateFigures);
    }
    m_boxes[0]->setStyleSheet(QStringLiteral("font-weight: bold;"));

    // The amount and the date.
    m_amountCaption = widgets::fieldCaption(QStringLiteral(": مبلغ"), this);
    m_date = new widgets::JalaliDateEdit(this);
    m_date->setObjectName(QStringLiteral("T6"));
    m_date->button()->setFocusPolicy(Qt::NoFocus);
    m_date->setDate(modDate::today());
    auto *top = new QGridLayout;
    top->setColumnStretch(1, 1);
    top->addWidget(m_amountCaption, 0, 0);
    top->addWidget(m_boxes[0], 0, 1);
    top->addWidget(widgets::fieldCaption(QStringLiteral(": تاريخ ثبت سند"), this), 0, 2);
    top->addWidget(m_date, 0, 3);

    // How it is paid, beside what is left and the sum in digits and words.
    auto *parts = new QGroupBox(QStringLiteral("نحوه پرداخت"), this);
    widgets::CaptionGrid partGrid(parts, 8, 6);
    partGrid.add(QStringLiteral(": نقد"), m_boxes[1]);
    partGrid.add(QStringLiteral(": چک"), m_boxes[2]);
    partGrid.add(QStringLiteral(": تخفيف"), m_boxes[3]);
    parts->setLayout(partGrid.layout());

    auto *sums = new QGroupBox(QStringLiteral("خلاصه"), this);
    m_sum = figure(QStringLiteral("J_Adad"), sums);
    m_remaining = figure(QStringLiteral("LBagimande"), sums);
    widgets::CaptionGrid sumGrid(sums, 8, 6);
    sumGrid.add(QStringLiteral(": جمـــع"), m_sum);
    sumGrid.add(QStringLiteral(": باقيمانده"), m_remaining);
    m_words = new QLabel(sums);
    m_words->setObjectName(QStringLiteral("J_Hrof"));
    m_words->setWordWrap(true);
    m_words->setMinimumWidth(260);
    m_words->setStyleSheet(QStringLiteral("color: #1f4f8a;"));
    sumGrid.layout()->addWidget(m_words, sumGrid.layout()->rowCount(), 0, 1, 2);
    sums->setLayout(sumGrid.layout());

    auto *middle = new QHBoxLayout;
    middle->addWidget(parts, 1);
    middle->addWidget(sums, 1);

    m_description = widgets::textBox(QStringLiteral("T5"), this);
    auto *descriptionRow = new QHBoxLayout;
    descriptionRow->addWidget(widgets::fieldCaption(QStringLiteral(": توضيحات"), this));
    descriptionRow->addWidget(m_description, 1);

    m_print = new QCheckBox(QStringLiteral("چاپ سند پس از تاييد"), this);
    m_print->setObjectName(QStringLiteral("Chk_Print"));
    if (auto office = core::OfficeSettings::load(session.db()))
        m_print->setChecked(office->printVoucher);
    connect(m_print, &QCheckBox::toggled, this, &VoucherEntryPart::storePrintChoice);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addLayout(descriptionRow);
    layout->addWidget(m_print);
    updateFigures();
}

void VoucherEntryPart::setAmountCaption(const QString &caption)
{
    m_amountCaption->setText(visualtext::shown(caption));
}

Money VoucherEntryPart::amount() const
{
    return m_boxes[0]->value();
}

accounting::PaymentSplit VoucherEntryPart::split() const
{
    return {m_boxes[1]->value(), m_boxes[2]->value(), Money(), m_boxes[3]->value()};
}

QString VoucherEntryPart::description() const
{
    return m_description->text();
}

QString VoucherEntryPart::date() const
{
    return m_date->date();
}

bool VoucherEntryPart::printAfterSave() const
{
    return m_print->isChecked();
}

bool VoucherEntryPart::balanced() const
{
    return amount() > Money() && split().sum() == amount();
}

void VoucherEntryPart::showVoucher(Money amount, const accounting::PaymentSplit &split, const QString &description,
                                   const QString &date)
{
    const Money values[] = {amount, split.cash, split.cheque, split.discount};
    for (int i = 0; i < 4; ++i)
        m_boxes[std::size_t(i)]->setValue(values[i]);
    m_description->setText(description);
    m_date->setDate(date);
    updateFigures();
}

QList<QWidget *> VoucherEntryPart::entryOrder() const
{
    return {m_boxes[0], m_boxes[1], m_boxes[2], m_boxes[3], m_description, m_date->lineEdit()};
}

void VoucherEntryPart::updateFigures()
{
    const Money sum = split().sum();
    const Money remaining = amount() - sum;
    m_sum->setText(sum.format());
    m_words->setText(modHorof::amountInWordsWithUnit(sum.toDouble(), m_session.currencyWord));
    m_remaining->setText(remaining.format());
    m_remaining->setStyleSheet(remaining.isZero() ? QStringLiteral("font-weight: bold; color: #1e7a34;")
                                                  : QStringLiteral("font-weight: bold; color: #a02020;"));
    Q_EMIT figuresChanged();
}

void VoucherEntryPart::storePrintChoice(bool on)
{
    auto office = core::OfficeSettings::load(m_session.db());
    if (!office) {
        m_prompter.error(office.message());
        return;
    }
    core::OfficeSettings s = office.value();
    s.printVoucher = on;
    if (Status st = s.save(m_session.db(), {QStringLiteral("Print_Sanad")}); !st)
        m_prompter.error(st.message());
}

} // namespace tavo::ui
