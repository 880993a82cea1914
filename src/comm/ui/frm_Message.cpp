/*
 * Shows the user's message folders: received, sent and drafts, each chosen by clicking its picture
 * or caption. Received messages fill one grid and model; the sent and drafts folders share a
 * second grid and model, and a stacked widget shows whichever grid belongs to m_folder. reload
 * reads the shown folder from comm::Messages into m_received or m_sent, refills its model,
 * reselects the previous row when it is still there and then sets the buttons through
 * updateButtons. Each command re-checks its button, acts through comm::Messages or another form,
 * and reloads. The folder is also reloaded quietly each time the window becomes active again.
 */
#include "comm/ui/frm_Message.h"

#include "accounting/ui/ReportPrinting.h"
#include "comm/ui/MessageForms.h"
#include "core/ui/MainWindowIcons.h"
#include "util/VisualText.h"
#include "widgets/CommandButton.h"
#include "widgets/GridFields.h"
#include "widgets/RecordGrid.h"
#include "widgets/RecordTableModel.h"
#include "widgets/ScreenKeys.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tavo::ui {

namespace {

using comm::Folder;
using comm::ReceivedMessage;
using comm::SentMessage;

// Built once on first call and shared by the model's columns and by every reload that turns
// messages into rows; the columns are the sender, then the received date and time, each trimmed.
const widgets::GridFields<ReceivedMessage> &receivedFields()
{
    static const widgets::GridFields<ReceivedMessage> fields = {
        {QStringLiteral("Frestande"), QStringLiteral("  فرستنده"), [](const ReceivedMessage &m) { return m.sender.trimmed(); }},
        {QStringLiteral("R_Date"), QStringLiteral("  تاريخ دريافت"), [](const ReceivedMessage &m) { return m.date.trimmed(); }, true},
        {QStringLiteral("R_Time"), QStringLiteral("  ساعت دريافت"), [](const ReceivedMessage &m) { return m.time.trimmed(); }, true},
    };
    return fields;
}

const widgets::GridFields<SentMessage> &sentFields()
{
    // Same as the received fields, but ordered date, time, then recipient, for both the sent and
    // the drafts folders.
    static const widgets::GridFields<SentMessage> fields = {
        {QStringLiteral("S_Date"), QStringLiteral("  تاريخ ارسال"), [](const SentMessage &m) { return m.date.trimmed(); }, true},
        {QStringLiteral("S_Time"), QStringLiteral("  ساعت ارسال"), [](const SentMessage &m) { return m.time.trimmed(); }, true},
        {QStringLiteral("Girande"), QStringLiteral("  نام گيرنده"), [](const SentMessage &m) { return m.recipient.trimmed(); }},
    };
    return fields;
}

struct FolderNames {
    const char *caption;   // LD, LE, LP
    const char *picture;   // PD, PE, PP
    const char *text;
};
// Indexed by the folder's numeric value: showFolder highlights entry int(folder) and eventFilter
// turns index i into Folder(i), so this order must follow the Folder enum.
constexpr FolderNames folderNames[3] = {
    {"LD", "PD", "دريافت شده"},
    {"LE", "PE", "ارسال شده"},
    {"LP", "PP", "پيش نويس"},
};

QTableView *folderGrid(widgets::RecordTableModel *model, const QString &name, QWidget *parent)
{
    QTableView *grid = widgets::newRecordGrid(model, parent);
    grid->setObjectName(name);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->horizontalHeader()->setDefaultSectionSize(150);
    return grid;
}

} // namespace

frm_Message::frm_Message(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    buildUi();
    showFolder(Folder::Received);
}

void frm_Message::buildUi()
{
    setObjectName(QStringLiteral("frm_Message"));
    setWindowTitle(QStringLiteral("مديريت پيام ها"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    resize(760, 480);

    // The folders, one under the other beside the grid.
    auto *folders = new QVBoxLayout;
    // One pixmap is made and shared by all three folder pictures; only the captions tell the
    // folders apart.
    const QPixmap envelope = commandIcon(QStringLiteral("cmd_MSG")).pixmap(40, 40);
    for (int i = 0; i < 3; ++i) {
        auto *picture = new QLabel(this);
        picture->setObjectName(QString::fromLatin1(folderNames[i].picture));
        picture->setPixmap(envelope);
        picture->setAlignment(Qt::AlignCenter);
        picture->setCursor(Qt::PointingHandCursor);
        auto *caption = new QLabel(visualtext::shown(QString::fromUtf8(folderNames[i].text)), this);
        caption->setObjectName(QString::fromLatin1(folderNames[i].caption));
        caption->setAlignment(Qt::AlignCenter);
        caption->setCursor(Qt::PointingHandCursor);
        caption->setMinimumWidth(110);
        for (QLabel *l : {picture, caption})
            l->installEventFilter(this);
        m_pictures[std::size_t(i)] = picture;
        m_captions[std::size_t(i)] = caption;
        folders->addWidget(picture);
        folders->addWidget(caption);
        folders->addSpacing(12);
    }
    folders->addStretch();

    m_receivedModel = new widgets::RecordTableModel(widgets::gridColumns(receivedFields()), this);
    // Created before the grids, since each grid is built around its model.
    m_sentModel = new widgets::RecordTableModel(widgets::gridColumns(sentFields()), this);
    m_receivedGrid = folderGrid(m_receivedModel, QStringLiteral("DataGrid"), this);
    m_sentGrid = folderGrid(m_sentModel, QStringLiteral("DataGrid1"), this);
    // Found again by this object name in showFolder, which switches it to the shown folder's grid.
    auto *grids = new QStackedWidget(this);
    grids->setObjectName(QStringLiteral("Grids"));
    grids->addWidget(m_receivedGrid);
    grids->addWidget(m_sentGrid);

    auto *body = new QHBoxLayout;
    body->addLayout(folders);
    body->addWidget(grids, 1);

    m_new = widgets::commandButton(QStringLiteral("cmd_New"), QStringLiteral("پيام جديد"), this);
    m_view = widgets::commandButton(QStringLiteral("cmd_View"), QStringLiteral("نمايش پيام"), this);
    m_send = widgets::commandButton(QStringLiteral("cmd_Sent"), QStringLiteral("ارسال پيام"), this);
    m_delete = widgets::commandButton(QStringLiteral("cmd_Del"), QStringLiteral("حذف پيام"), this);
    m_print = widgets::commandButton(QStringLiteral("cmd_Print"), QStringLiteral("چاپ ليست"), this);
    auto *exit = widgets::commandButton(QStringLiteral("cmd_Exit"), QStringLiteral("خروج"), this);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("LCount"));
    auto *commands = new QHBoxLayout;
    for (QPushButton *b : {m_new, m_view, m_send, m_delete, m_print})
        commands->addWidget(b);
    commands->addStretch();
    commands->addWidget(m_count);
    commands->addSpacing(12);
    commands->addWidget(exit);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 10);
    layout->addLayout(body, 1);
    layout->addLayout(commands);

    connect(m_new, &QPushButton::clicked, this, &frm_Message::newMessage);
    connect(m_view, &QPushButton::clicked, this, &frm_Message::viewMessage);
    connect(m_send, &QPushButton::clicked, this, &frm_Message::sendDraft);
    connect(m_delete, &QPushButton::clicked, this, &frm_Message::deleteMessage);
    connect(m_print, &QPushButton::clicked, this, &frm_Message::printFolder);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // Only the received grid is wired here; the sent grid gets its Enter, double-click and Delete
    // handling just below.
    connect(m_receivedGrid, &QTableView::doubleClicked, m_view, &QPushButton::click);
    connect(m_receivedGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &frm_Message::updateButtons);
    connect(m_sentGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &frm_Message::updateButtons);
    // The list keys are set up on the received grid only, which is why the sent grid needs its own
    // bindings.
    widgets::setUpListKeys(this, m_receivedGrid,
                           {.add = m_new, .edit = m_view, .remove = m_delete, .print = m_print, .exit = exit});
    // The sent and draft grid: Enter or a double click shows the row, Del deletes it.
    widgets::onRowChosen(m_sentGrid, [this] { m_view->click(); });
    widgets::pressOnKey(m_sentGrid, QKeySequence(Qt::Key_Delete), m_delete, widgets::KeyScope::Widget);
}

QTableView *frm_Message::shownGrid() const
{
    return m_folder == Folder::Received ? m_receivedGrid : m_sentGrid;
}

widgets::RecordTableModel *frm_Message::shownModel() const
{
    return m_folder == Folder::Received ? m_receivedModel : m_sentModel;
}

qint64 frm_Message::currentId() const
{
    // Returns 0 when the shown grid has no current row, which updateButtons uses to tell whether
    // there is a row.
    return widgets::currentRowId(shownGrid(), *shownModel());
}

void frm_Message::showFolder(Folder folder)
{
    m_folder = folder;
    for (int i = 0; i < 3; ++i) {
        // The caption of the chosen folder gets the highlighted style; the other two are reset to
        // plain padding.
        const bool chosen = i == int(folder);
        m_captions[std::size_t(i)]->setStyleSheet(
            chosen ? QStringLiteral("background: #2f6fb3; color: white; font-weight: bold; border-radius: 4px; padding: 2px;")
                   : QStringLiteral("padding: 2px;"));
    }
    auto *grids = findChild<QStackedWidget *>(QStringLiteral("Grids"));
    // The grid is switched before reload, because reload and updateButtons read the shown grid and
    // model from m_folder.
    grids->setCurrentWidget(shownGrid());
    reload();
    shownGrid()->setFocus();
}

void frm_Message::reload(bool quiet)
{
    // Read before the model is refilled, so the same message can be selected again afterwards.
    const qint64 keep = currentId();
    comm::Messages messages(m_session.db(), m_session.userId);
    if (m_folder == Folder::Received) {
        auto rows = messages.received();
        if (!rows && !quiet)
            m_prompter.error(rows.message());
        // A failed read empties the list, so the grid never keeps rows from an earlier read.
        m_received = rows ? rows.value() : QList<ReceivedMessage>();
        m_receivedModel->setRows(widgets::gridRows(m_received, receivedFields()));
    } else {
        auto rows = messages.sent(m_folder);
        if (!rows && !quiet)
            m_prompter.error(rows.message());
        // m_sent holds the sent folder or the drafts folder, whichever was read last; switching
        // between the two replaces it.
        m_sent = rows ? rows.value() : QList<SentMessage>();
        m_sentModel->setRows(widgets::gridRows(m_sent, sentFields()));
    }
    // The kept row is reselected by ID; if it is gone the first row is taken, and an empty folder
    // leaves no row, so currentId returns 0 and the row commands turn off.
    if (shownModel()->rowCount() > 0 && !widgets::selectRowOfId(shownGrid(), *shownModel(), keep))
        widgets::selectGridRow(shownGrid(), 0);
    m_count->setText(visualtext::shown(QStringLiteral("تعداد پيام ها : ") + QString::number(shownModel()->rowCount())));
    updateButtons();
}

void frm_Message::updateButtons()
{
    // A new message needs no row; view, send and delete need one, and print needs the folder to be
    // non-empty.
    const bool rows = currentId() != 0;
    const bool open = !m_session.closedYear;
    m_new->setEnabled(open && m_session.can(QStringLiteral("M_Sent")));
    m_view->setEnabled(rows);
    // Sending applies only to drafts, and needs the same permission and open year as a new
    // message.
    m_send->setEnabled(rows && m_folder == Folder::Drafts && open && m_session.can(QStringLiteral("M_Sent")));
    m_delete->setEnabled(rows && open && m_session.can(QStringLiteral("M_Del")));
    m_print->setEnabled(shownModel()->rowCount() > 0);
}

bool frm_Message::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 3; ++i)
            if (watched == m_captions[std::size_t(i)] || watched == m_pictures[std::size_t(i)]) {
                // The clicked label's index is its folder's value; the click is consumed once a
                // folder label matched.
                showFolder(Folder(i));
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

void frm_Message::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Back from another window (a pop-up, a new message): what arrived meanwhile is listed.
    // Quiet: a message box about a failed read would bring the window back here again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_receivedModel)
        reload(true);
}

void frm_Message::newMessage()
{
    if (!m_new->isEnabled())
        return;
    openNewMessage(m_session, m_prompter, this);
    reload();
}

void frm_Message::viewMessage()
{
    if (!m_view->isEnabled())
        return;
    // The folder is reloaded only when frm_View_Msg::open returns false.
    if (!frm_View_Msg::open(m_folder, currentId(), m_session, m_prompter, this))
        reload();
}

void frm_Message::sendDraft()
{
    if (!m_send->isEnabled())
        return;
    // The draft is read again by its ID, so a draft that was sent or deleted elsewhere is caught
    // before the form opens.
    auto draft = comm::Messages(m_session.db(), m_session.userId).sentMessage(currentId());
    if (!draft || !draft->draft) {
        // A read that succeeded but is no longer a draft gets the draft-gone message; a failed
        // read gets its own error.
        m_prompter.error(draft ? comm::Messages::draftGoneMessage() : draft.message());
        reload();
        return;
    }
    frm_New_Msg form(draft.value(), m_session, m_prompter, this);
    form.exec();
    reload();
}

void frm_Message::deleteMessage()
{
    if (!m_delete->isEnabled())
        return;
    const qint64 id = currentId();
    // The ID and row are taken before the question, while the selection is still the one the user
    // chose.
    const int row = shownGrid()->currentIndex().row();
    if (!m_prompter.askBeforeLosing(core::titles::warning(), comm::Messages::deleteQuestion()))
        return;
    // A failed removal is reported, but the folder is still reloaded and a row is still chosen
    // below.
    if (Status s = comm::Messages(m_session.db(), m_session.userId).remove(m_folder, id); !s)
        m_prompter.error(s.message());
    // Worked out from the model before reload replaces it, so it names the message that took the
    // deleted row's place; 0 means no row is selected afterwards.
    const qint64 next = widgets::idTakingPlaceOf(*shownModel(), row);
    reload();
    if (next)
        widgets::selectRowOfId(shownGrid(), *shownModel(), next);
}

void frm_Message::printFolder()
{
    if (!m_print->isEnabled())
        return;
    // Both lists are passed with the shown folder; for the sent or drafts folder, m_sent holds
    // whichever of the two was read last.
    printReport(comm::folderReport(m_folder, m_received, m_sent, m_session.userName), m_session, m_prompter, this);
}

} // namespace tavo::ui
