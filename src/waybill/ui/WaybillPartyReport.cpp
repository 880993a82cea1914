#include "waybill/ui/WaybillPartyReport.h"

#include "accounting/ui/ReportPrinting.h"
#include "util/VisualText.h"
#include "widgets/FormKeys.h"
#include "widgets/FormParts.h"
#include "widgets/PeriodOptions.h"
#include "widgets/Pickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo::ui {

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
        connect(m_tick[i], &QCheckBox::toggled, this, &WaybillPartyReport::updateLists);
    }
    partyLayout->setColumnStretch(1, 1);
    fillList(m_list[0], reports.firstChoices(pair));
    fillList(m_list[1], reports.secondChoices(pair));

    // The range.
    m_range = new widgets::PeriodOptions(
        QStringLiteral("محدوده گزارش"),
        {QStringLiteral("(F9) نمايش کل بارنامه ها"), QStringLiteral("(F10) نمايش بارنامه به شماره"),
         QStringLiteral("(F11) نمايش بارنامه ما بين تاريخ هاي"), QStringLiteral("(F12) نمايش بارنامه ما بين بارنامه شماره")},
        widgets::PeriodOptions::OneBox::Number, this);

    const widgets::ConfirmRow buttons = widgets::reportRow(this);
    m_print = buttons.confirm;
    QPushButton *exit = buttons.cancel;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setSpacing(12);
    layout->addWidget(parties);
    layout->addWidget(m_range);
    layout->addLayout(buttons.row);

    connect(m_print, &QPushButton::clicked, this, &WaybillPartyReport::print);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    widgets::setUpFormKeys(this, m_print, exit);
    m_range->takeEnterKeys(m_print);
    // Installed after the form's keys, so the lists see Space first.
    for (QComboBox *list : m_list)
        list->installEventFilter(this);

    // Defaults: every waybill of the first sender, from today to the month's last day.
    const waybill::DateRange dates = waybill::WaybillReports::defaultDates();
    PeriodBoxes boxes = m_range->boxes();
    boxes.fromDate = dates.from;
    boxes.toDate = dates.to;
    m_range->setBoxes(boxes);
    m_tick[0]->setChecked(true);
    updateLists();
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
    const records::LookupTable tables[2][2] = {
        {records::LookupTable::Senders, records::LookupTable::Receivers},
        {records::LookupTable::Origins, records::LookupTable::Destinations}};
    const auto table = tables[m_pair == waybill::PartyPair::SenderReceiver ? 0 : 1][list];
    if (auto picked = widgets::frm_Search::pick(table, this, m_context.session)) {
        const int index = m_list[list]->findData(picked->id);
        if (index >= 0)
            m_list[list]->setCurrentIndex(index);
    }
}

bool WaybillPartyReport::eventFilter(QObject *watched, QEvent *event)
{
    // Space on a list opens the search picker of its table.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        for (int i = 0; i < 2; ++i) {
            if (watched == m_list[i]) {
                pickInto(i);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void WaybillPartyReport::updateLists()
{
    for (int i = 0; i < 2; ++i)
        m_list[i]->setEnabled(m_tick[i]->isChecked());
}

waybill::WaybillReportFilter WaybillPartyReport::filter() const
{
    waybill::WaybillReportFilter f;
    f.pair = m_pair;
    std::optional<waybill::NamedCode> *parties[2] = {&f.first, &f.second};
    for (int i = 0; i < 2; ++i)
        if (m_tick[i]->isChecked() && m_list[i]->currentIndex() >= 0)
            *parties[i] = waybill::NamedCode{m_list[i]->currentData().toLongLong(), m_list[i]->currentText()};
    f.range = waybill::rangeOf(m_range->option());
    static_cast<waybill::WaybillRangeBoxes &>(f) = waybill::rangeBoxes(m_range->boxes());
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
