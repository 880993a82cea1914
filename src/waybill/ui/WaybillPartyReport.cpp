#include "waybill/ui/WaybillPartyReport.h"

#include "accounting/ui/ReportPrinting.h"
#include "util/VisualText.h"
#include "waybill/ui/Pickers.h"
#include "widgets/FormKeys.h"
#include "widgets/InputRules.h"
#include "widgets/JalaliDateEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace tavo::ui {

using waybill::WaybillRange;

QWidget *makeDateBox(const QString &name, QWidget *parent)
{
    auto *box = new widgets::JalaliDateEdit(parent);
    box->setObjectName(name);
    return box;
}

QString dateBoxText(QWidget *box)
{
    auto *date = qobject_cast<widgets::JalaliDateEdit *>(box);
    return date ? date->date() : QString();
}

void setDateBoxText(QWidget *box, const QString &date)
{
    if (auto *d = qobject_cast<widgets::JalaliDateEdit *>(box))
        d->setDate(date);
}

namespace {

// The box inside a date box that receives the keys.
QWidget *keyTarget(QWidget *box)
{
    auto *date = qobject_cast<widgets::JalaliDateEdit *>(box);
    return date ? date->lineEdit() : box;
}

QLineEdit *numberBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setLayoutDirection(Qt::LeftToRight);
    box->setAlignment(Qt::AlignCenter);
    box->setMaximumWidth(130);
    widgets::digitsOnly(box);
    return box;
}

QLabel *untilLabel(QWidget *parent)
{
    return new QLabel(QStringLiteral("تا"), parent);
}

} // namespace

WaybillPartyReport::WaybillPartyReport(ScreenContext &context, waybill::PartyPair pair, const QString &formName,
                                       const QString &caption, const QStringList &listNames,
                                       const QStringList &tickCaptions)
    : QDialog(context.parent), m_context(context), m_pair(pair)
{
    setObjectName(formName);
    setWindowTitle(caption);

    // The parties.
    waybill::WaybillReports reports(context.session.db());
    auto *parties = new QGroupBox(QStringLiteral("انتخاب"), this);
    auto *partyLayout = new QGridLayout(parties);
    for (int i = 0; i < 2; ++i) {
        m_tick[i] = new QCheckBox(visualtext::shown(tickCaptions[i]), parties);
        m_tick[i]->setObjectName(QStringLiteral("Chk%1").arg(i + 1));
        m_list[i] = new QComboBox(parties);
        m_list[i]->setObjectName(listNames[i]);
        m_list[i]->setMinimumWidth(260);
        m_list[i]->setMaxVisibleItems(20);
        partyLayout->addWidget(m_tick[i], i, 0);
        partyLayout->addWidget(m_list[i], i, 1);
        connect(m_tick[i], &QCheckBox::toggled, this, &WaybillPartyReport::updateBoxes);
    }
    partyLayout->setColumnStretch(1, 1);
    fillList(m_list[0], reports.firstChoices(pair));
    fillList(m_list[1], reports.secondChoices(pair));

    // The range.
    const QStringList rangeTexts = {
        QStringLiteral("(F9) نمايش کل بارنامه ها"), QStringLiteral("(F10) نمايش بارنامه به شماره"),
        QStringLiteral("(F11) نمايش بارنامه ما بين تاريخ هاي"), QStringLiteral("(F12) نمايش بارنامه ما بين بارنامه شماره")};
    auto *range = new QGroupBox(QStringLiteral("محدوده گزارش"), this);
    auto *rangeLayout = new QGridLayout(range);
    for (int i = 0; i < 4; ++i) {
        m_range[i] = new QRadioButton(visualtext::shown(rangeTexts[i]), range);
        m_range[i]->setObjectName(QStringLiteral("Opt%1").arg(i + 1));
        rangeLayout->addWidget(m_range[i], i, 0);
        connect(m_range[i], &QRadioButton::toggled, this, &WaybillPartyReport::updateBoxes);
    }
    m_number = numberBox(QStringLiteral("T1"), range);
    m_fromDate = makeDateBox(QStringLiteral("T2"), range);
    m_toDate = makeDateBox(QStringLiteral("T3"), range);
    m_fromNumber = numberBox(QStringLiteral("T4"), range);
    m_toNumber = numberBox(QStringLiteral("T5"), range);
    for (QWidget *date : {m_fromDate, m_toDate})
        date->setMaximumWidth(150);
    auto boxesRow = [range](QWidget *from, QWidget *to) {
        auto *row = new QHBoxLayout;
        row->addWidget(from);
        if (to) {
            row->addWidget(untilLabel(range));
            row->addWidget(to);
        }
        row->addStretch();
        return row;
    };
    rangeLayout->addLayout(boxesRow(m_number, nullptr), 1, 1);
    rangeLayout->addLayout(boxesRow(m_fromDate, m_toDate), 2, 1);
    rangeLayout->addLayout(boxesRow(m_fromNumber, m_toNumber), 3, 1);
    rangeLayout->setColumnStretch(1, 1);

    m_print = new QPushButton(QStringLiteral("F2 تهيه گزارش"), this);
    m_print->setObjectName(QStringLiteral("cmd_Print"));
    auto *exit = new QPushButton(QStringLiteral("خروج  (Esc)"), this);
    exit->setObjectName(QStringLiteral("cmd_Exit"));
    for (QPushButton *b : {m_print, exit})
        b->setMinimumWidth(120);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(exit);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setSpacing(12);
    layout->addWidget(parties);
    layout->addWidget(range);
    layout->addLayout(buttons);

    connect(m_print, &QPushButton::clicked, this, &WaybillPartyReport::print);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    widgets::setUpFormKeys(this, m_print, exit);
    const Qt::Key rangeKeys[4] = {Qt::Key_F9, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12};
    for (int i = 0; i < 4; ++i) {
        auto *key = new QShortcut(QKeySequence(rangeKeys[i]), this);
        connect(key, &QShortcut::activated, this, [this, i] { chooseRange(WaybillRange(i)); });
    }
    // Installed after the form's keys, so these boxes see Enter first.
    for (QWidget *box : {static_cast<QWidget *>(m_list[0]), static_cast<QWidget *>(m_list[1]), keyTarget(m_number),
                         keyTarget(m_fromDate), keyTarget(m_toDate), keyTarget(m_fromNumber), keyTarget(m_toNumber)})
        box->installEventFilter(this);

    // Defaults: every waybill of the first sender, this month's dates, waybill number 1.
    m_number->setText(QStringLiteral("1"));
    const waybill::DateRange month = waybill::WaybillReports::defaultDates();
    setDateBoxText(m_fromDate, month.from);
    setDateBoxText(m_toDate, month.to);
    m_tick[0]->setChecked(true);
    m_range[0]->setChecked(true);
    updateBoxes();
    resize(560, 0);
}

void WaybillPartyReport::fillList(QComboBox *list, const Result<QList<waybill::NamedCode>> &choices)
{
    // A list that cannot be read stays empty; printing then says what is missing.
    if (!choices)
        return;
    for (const waybill::NamedCode &c : choices.value())
        list->addItem(c.name.trimmed(), c.id);
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

void WaybillPartyReport::pickInto(int list)
{
    const waybill::LookupTable tables[2][2] = {
        {waybill::LookupTable::Senders, waybill::LookupTable::Receivers},
        {waybill::LookupTable::Origins, waybill::LookupTable::Destinations}};
    const auto table = tables[m_pair == waybill::PartyPair::SenderReceiver ? 0 : 1][list];
    if (auto picked = frm_Search::pick(table, this, m_context.session)) {
        const int index = m_list[list]->findData(picked->id);
        if (index >= 0)
            m_list[list]->setCurrentIndex(index);
    }
}

bool WaybillPartyReport::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Space on a list opens the search picker of its table.
        for (int i = 0; i < 2; ++i) {
            if (watched == m_list[i] && key == Qt::Key_Space) {
                pickInto(i);
                return true;
            }
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == keyTarget(m_fromDate)) {
                keyTarget(m_toDate)->setFocus();
                return true;
            }
            if (watched == keyTarget(m_fromNumber)) {
                m_toNumber->setFocus();
                return true;
            }
            if (watched == keyTarget(m_number) || watched == keyTarget(m_toDate) || watched == keyTarget(m_toNumber)) {
                m_print->click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void WaybillPartyReport::chooseRange(WaybillRange range)
{
    m_range[int(range)]->setChecked(true);
    QWidget *first[4] = {nullptr, m_number, m_fromDate, m_fromNumber};
    if (QWidget *box = first[int(range)]) {
        keyTarget(box)->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(keyTarget(box)))
            edit->selectAll();
    }
}

void WaybillPartyReport::updateBoxes()
{
    for (int i = 0; i < 2; ++i)
        m_list[i]->setEnabled(m_tick[i]->isChecked());
    m_number->setEnabled(m_range[int(WaybillRange::Number)]->isChecked());
    for (QWidget *date : {m_fromDate, m_toDate})
        date->setEnabled(m_range[int(WaybillRange::Dates)]->isChecked());
    for (QLineEdit *number : {m_fromNumber, m_toNumber})
        number->setEnabled(m_range[int(WaybillRange::Numbers)]->isChecked());
}

waybill::WaybillReportFilter WaybillPartyReport::filter() const
{
    waybill::WaybillReportFilter f;
    f.pair = m_pair;
    std::optional<waybill::NamedCode> *parties[2] = {&f.first, &f.second};
    for (int i = 0; i < 2; ++i)
        if (m_tick[i]->isChecked() && m_list[i]->currentIndex() >= 0)
            *parties[i] = waybill::NamedCode{m_list[i]->currentData().toLongLong(), m_list[i]->currentText()};
    for (int i = 0; i < 4; ++i)
        if (m_range[i]->isChecked())
            f.range = WaybillRange(i);
    f.number = m_number->text();
    f.fromDate = dateBoxText(m_fromDate);
    f.toDate = dateBoxText(m_toDate);
    f.fromNumber = m_fromNumber->text();
    f.toNumber = m_toNumber->text();
    return f;
}

void WaybillPartyReport::print()
{
    const waybill::PairNames &names = waybill::WaybillReports::names(m_pair);
    for (int i = 0; i < 2; ++i) {
        if (m_tick[i]->isChecked() && m_list[i]->currentIndex() < 0) {
            const QString what = (i == 0 ? names.firstTitle : names.secondTitle).section(QLatin1Char(' '), 0, 0);
            m_context.prompter.error(QStringLiteral("هيچ %1 اي براي گزارش انتخاب نشده است.").arg(what));
            return;
        }
    }
    const waybill::WaybillReportFilter f = filter();
    auto selection = waybill::WaybillReports::select(f);
    if (!selection) {
        m_context.prompter.error(selection.message());
        return;
    }
    auto rows = waybill::WaybillReports(m_context.session.db()).rows(f);
    if (!rows) {
        m_context.prompter.error(rows.message());
        return;
    }
    report::ReportRequest request;
    request.name = names.report;
    request.title = windowTitle();
    request.fields.insert(names.report, selection->title);   // the layout prints the title line under its own name
    request.rows = rows.value();
    printReport(request, m_context.session, m_context.prompter, this);
}

frm_Frestande_Girande::frm_Frestande_Girande(ScreenContext &context)
    : WaybillPartyReport(context, waybill::PartyPair::SenderReceiver, QStringLiteral("frm_Frestande_Girande"),
                         QStringLiteral("گزارش بر اساس فرستنده / گيرنده"),
                         {QStringLiteral("Cbo_Ferestande"), QStringLiteral("Cbo_Girande")},
                         {QStringLiteral(": فرستنده"), QStringLiteral(": گيرنده")})
{
}

frm_G_Magsad::frm_G_Magsad(ScreenContext &context)
    : WaybillPartyReport(context, waybill::PartyPair::OriginDestination, QStringLiteral("frm_G_Magsad"),
                         QStringLiteral("گزارش بر اساس مبدا / مقصد"),
                         {QStringLiteral("Cbo_Mabda"), QStringLiteral("Cbo_Magsad")},
                         {QStringLiteral(": مبدا"), QStringLiteral(": مقصد")})
{
}

} // namespace tavo::ui
