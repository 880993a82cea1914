/*
 * Shows the received-call log in a searchable grid with delete, delete-all and print. reload is
 * the single refresh path: it queries CallLog with the chosen search field and find text, refills
 * m_calls and the model, reselects a row, and updates the count and the buttons. Search edits,
 * refresh and deletions all end in reload. Printing reads m_calls, so it covers exactly the
 * filtered rows on screen.
 */
#include "comm/ui/frm_Call_Receive.h"

#include "db/Query.h"
#include "util/JalaliDate.h"
#include "util/VisualText.h"
#include "widgets/CommandButton.h"
#include "widgets/GridFields.h"
#include "widgets/InputRules.h"
#include "widgets/NavigationBar.h"
#include "widgets/RecordGrid.h"
#include "widgets/RecordTableModel.h"
#include "widgets/ReportPreview.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace tavo::ui {

namespace {

using comm::LoggedCall;

const widgets::GridFields<LoggedCall> &gridFields()
{
    // The fields are built once on first use and shared; both the grid's columns and each row's
    // cells come from them, so their order must agree. Most cells are shown with a leading space.
    static const widgets::GridFields<LoggedCall> fields = {
        {QStringLiteral("V_Line_NO"), QStringLiteral("  خط"), [](const LoggedCall &c) { return c.vLineNo; }},
        {QStringLiteral("V_Rec_Date"), QStringLiteral("  تاريخ تماس"), [](const LoggedCall &c) { return QStringLiteral(" ") + c.date; }},
        {QStringLiteral("V_Rec_Time"), QStringLiteral("  ساعت تماس"), [](const LoggedCall &c) { return QStringLiteral(" ") + c.time; }},
        {QStringLiteral("V_Caller_Tel"), QStringLiteral("  شماره تماس گيرنده"),
         [](const LoggedCall &c) { return QStringLiteral(" ") + c.number; }, true},
        {QStringLiteral("V_Caller_Name"), QStringLiteral("  نام تماس گيرنده"),
         [](const LoggedCall &c) { return QStringLiteral(" ") + c.callerName; }},
    };
    return fields;
}

// The office's own heading of this report (R_Header), if it has one.
QString reportHeading(db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT R_Header FROM tbl_Setting"));
    // Empty when the query fails or tbl_Setting has no row; only the first row is read.
    return q.exec() && q.next() ? q.value(0).toString().trimmed() : QString();
}

} // namespace

frm_Call_Receive::frm_Call_Receive(ScreenContext &context)
    : QDialog(context.parent), m_session(context.session), m_prompter(context.prompter), m_log(context.session.db())
{
    // By default print shows a preview; replacing showReport changes what print does with the
    // request.
    showReport = [this](const report::ReportRequest &request) {
        report::showPreview(request, m_session, this, m_prompter);
    };
    buildUi();
    // buildUi must run first, because reload uses the model, the combo and the find box that
    // buildUi creates.
    reload();
}

void frm_Call_Receive::buildUi()
{
    setObjectName(QStringLiteral("frm_Call_Receive"));
    setWindowTitle(QStringLiteral("ليست تماس هاي دريافتي"));
    setLayoutDirection(Qt::RightToLeft);
    resize(820, 540);

    m_field = new QComboBox(this);
    m_field->setObjectName(QStringLiteral("Cbo"));
    // reload turns the chosen caption's index into a CallSearch, so the order of the captions
    // decides which field is searched.
    m_field->addItems(comm::CallLog::searchCaptions());
    QLineEdit *find = m_frame.addFindBox(this);
    widgets::refuseApostrophe(find);
    auto *refresh = widgets::commandButton(QStringLiteral("cmd_Refresh"), QStringLiteral("بازخواني"), this);
    auto *top = new QHBoxLayout;
    top->addWidget(m_field);
    top->addWidget(find, 1);
    top->addWidget(refresh);

    m_model = new widgets::RecordTableModel(widgets::gridColumns(gridFields()), this);
    QTableView *grid = m_frame.addGrid(m_model);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setDefaultSectionSize(130);
    // Every column is a fixed 130 wide except column 4, the caller's name, which takes the
    // remaining width.
    grid->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);

    m_delete = widgets::commandButton(QStringLiteral("cmd_Del"), QStringLiteral("حذف"), this);
    m_deleteAll = widgets::commandButton(QStringLiteral("cmd_Del_List"), QStringLiteral("حذف ليست"), this);
    m_print = widgets::commandButton(QStringLiteral("cmd_Print"), QStringLiteral("چاپ ليست"), this);
    auto *exit = widgets::commandButton(QStringLiteral("cmd_Exit"), QStringLiteral("خروج"), this);
    m_frame.layOut(top, m_frame.commandRow({m_delete, m_deleteAll, m_print}, QStringLiteral(": تعداد کل"), exit));

    // Each change to the search keeps the selected call if it is still listed.
    connect(find, &QLineEdit::textChanged, this, [this] { reload(currentId()); });
    connect(m_field, &QComboBox::currentIndexChanged, this, [this] { reload(currentId()); });
    connect(refresh, &QPushButton::clicked, this, [this] {
        m_frame.find()->clear();
        reload(currentId());
    });
    connect(m_delete, &QPushButton::clicked, this, &frm_Call_Receive::removeCall);
    connect(m_deleteAll, &QPushButton::clicked, this, &frm_Call_Receive::removeAll);
    connect(m_print, &QPushButton::clicked, this, [this] {
        if (m_print->isEnabled())
            showReport(printRequest());
    });
    m_frame.setUpKeys({.remove = m_delete, .print = m_print});
}

qint64 frm_Call_Receive::currentId() const
{
    return widgets::currentRowId(m_frame.grid(), *m_model);
}

void frm_Call_Receive::reload(qint64 selectId)
{
    // With no caption chosen the index is -1, and max turns it into the first search field.
    auto calls = m_log.calls(comm::CallSearch(std::max(m_field->currentIndex(), 0)), m_frame.find()->text());
    if (!calls)
        m_prompter.error(calls.message());
    // A failed query empties the grid instead of keeping the old rows.
    m_calls = calls ? calls.value() : QList<LoggedCall>();
    m_model->setRows(widgets::gridRows(m_calls, gridFields()));
    if (m_model->rowCount() > 0) {
        const int row = m_model->rowOf(selectId);
        // The given call's row is selected again; if that call is not listed, the first row is
        // selected.
        widgets::selectGridRow(m_frame.grid(), row < 0 ? 0 : row);
    }
    m_frame.count()->setText(QString::number(m_calls.size()));
    m_frame.navigation()->updateButtons();
    updateButtons();
}

void frm_Call_Receive::updateButtons()
{
    const bool rows = !m_calls.isEmpty();
    m_delete->setEnabled(rows);
    m_deleteAll->setEnabled(rows);
    m_print->setEnabled(rows);
}

void frm_Call_Receive::removeCall()
{
    const qint64 id = currentId();
    if (!m_delete->isEnabled() || id == 0)
        return;
    // The row is read before the question and the delete, so the call that takes its place is
    // found from the model, which still holds the deleted row until reload.
    const int row = m_frame.grid()->currentIndex().row();
    if (!m_prompter.askBeforeLosing(core::titles::warning(), comm::CallLog::deleteQuestion()))
        return;
    if (Status s = m_log.remove(id); !s)
        m_prompter.error(s.message());
    // reload runs even when the delete failed, so the grid shows the log as it now stands.
    reload(widgets::idTakingPlaceOf(*m_model, row));
}

void frm_Call_Receive::removeAll()
{
    if (!m_deleteAll->isEnabled())
        return;
    if (!m_prompter.askBeforeLosing(core::titles::warning(), comm::CallLog::deleteAllQuestion()))
        return;
    if (Status s = m_log.removeAll(); !s)
        m_prompter.error(s.message());
    reload();
}

// The rows follow m_calls, the filtered list on screen. They carry lineNo where the grid shows
// vLineNo, and also the company, which the grid does not show.
report::ReportRequest frm_Call_Receive::printRequest() const
{
    report::ReportRequest request;
    request.name = QStringLiteral("Call-Receive");
    request.title = QStringLiteral("ليست تماس هاي دريافتي");
    request.fields.insert(QStringLiteral("Company"), core::Session::programTitle());
    request.fields.insert(QStringLiteral("Date"), modDate::today());
    request.fields.insert(QStringLiteral("R_Header"), reportHeading(m_session.db()));
    for (const LoggedCall &c : m_calls)
        request.rows.append(QVariantMap{{QStringLiteral("Line_NO"), c.lineNo},
                                        {QStringLiteral("Rec_Date"), c.date},
                                        {QStringLiteral("Rec_Time"), c.time},
                                        {QStringLiteral("Caller_Tel"), c.number},
                                        {QStringLiteral("Caller_Name"), c.callerName},
                                        {QStringLiteral("Company"), c.company}});
    return request;
}

} // namespace tavo::ui
