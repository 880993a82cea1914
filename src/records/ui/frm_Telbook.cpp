#include "records/ui/frm_Telbook.h"

#include "records/RecordLists.h"
#include "records/ui/TelBookPrint.h"
#include "records/ui/frm_Tel_Contact.h"
#include "util/VisualText.h"
#include "widgets/GridRows.h"
#include "widgets/InputRules.h"
#include "widgets/NavigationBar.h"
#include "widgets/RecordTableModel.h"
#include "widgets/SimpleListEditor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace tavo::ui {

namespace {

QList<widgets::RecordColumn> gridColumns()
{
    return {
        {QStringLiteral("Full_Name"), QStringLiteral(" نام و نام خانوادگي")},
        {QStringLiteral("Tel1"), QStringLiteral(" تلفن 1")},
        {QStringLiteral("Tel2"), QStringLiteral(" تلفن 2")},
        {QStringLiteral("Mobile"), QStringLiteral(" تلفن همراه")},
        {QStringLiteral("Fax"), QStringLiteral(" فاکس")},
    };
}

widgets::RecordRow gridRow(const records::Contact &c)
{
    return {c.id,
            {{QStringLiteral("Full_Name"), c.fullName},
             {QStringLiteral("Tel1"), c.tel1},
             {QStringLiteral("Tel2"), c.tel2},
             {QStringLiteral("Mobile"), c.mobile},
             {QStringLiteral("Fax"), c.fax}}};
}

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

frm_Telbook::frm_Telbook(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_book(session.db(), session.userId), m_session(session), m_prompter(prompter)
{
    addContact = [](frm_Telbook &list) {
        frm_Tel_Add dialog(list.m_session, list.m_prompter, &list);
        return dialog.exec() == QDialog::Accepted ? dialog.savedId() : qint64(0);
    };
    editContact = [](frm_Telbook &list, const records::Contact &contact) {
        frm_Tel_Edit dialog(contact, list.m_session, list.m_prompter, &list);
        return dialog.exec() == QDialog::Accepted ? dialog.savedId() : qint64(0);
    };
    openGroups = [](frm_Telbook &list) {
        widgets::SimpleListEditor editor(records::telBookGroupList(), list.m_session, list.m_prompter, &list);
        editor.exec();
    };
    showReport = [this](const report::ReportRequest &request) { previewTelBook(request, m_session, this, m_prompter); };

    buildUi();
    if (auto sort = m_book.storedSort()) {
        const QSignalBlocker block(m_sort);
        m_sort->setCurrentIndex(int(sort.value()));
    }
    reload();
    m_grid->setFocus();
}

void frm_Telbook::buildUi()
{
    setObjectName(QStringLiteral("frm_Telbook"));
    setWindowTitle(QStringLiteral("دفتر تلفن"));
    setLayoutDirection(Qt::RightToLeft);
    resize(860, 560);

    m_field = new QComboBox(this);
    m_field->setObjectName(QStringLiteral("Cbo"));
    m_field->addItems(records::TelBook::fieldCaptions());
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("TFind"));
    m_find->setClearButtonEnabled(true);
    widgets::refuseApostrophe(m_find);
    m_sort = new QComboBox(this);
    m_sort->setObjectName(QStringLiteral("Cbo1"));
    m_sort->addItems(records::TelBook::sortCaptions());
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("LCount"));
    m_count->setMinimumWidth(40);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(visualtext::visualLines(QStringLiteral(": جستجو بر اساس")), this));
    top->addWidget(m_field);
    top->addWidget(m_find, 1);
    top->addSpacing(16);
    top->addWidget(new QLabel(visualtext::visualLines(QStringLiteral(": مرتب سازي")), this));
    top->addWidget(m_sort);

    m_model = new widgets::RecordTableModel(gridColumns(), this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DataGrid"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 10);
    // The name takes what the numbers leave.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setDefaultSectionSize(135);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    m_navigation = new widgets::NavigationBar(m_grid, this);
    m_add = button(QStringLiteral("cmd_Add"), QStringLiteral("جديد"), this);
    m_edit = button(QStringLiteral("cmd_Edit"), QStringLiteral("ويرايش"), this);
    m_delete = button(QStringLiteral("cmd_Del"), QStringLiteral("حذف"), this);
    m_groups = button(QStringLiteral("cmd_Group"), QStringLiteral("گروه ها"), this);
    m_print = button(QStringLiteral("cmd_Print"), QStringLiteral("چاپ"), this);
    m_exit = button(QStringLiteral("cmd_Exit"), QStringLiteral("خروج"), this);
    auto *printMenu = new QMenu(m_print);
    QAction *portrait = printMenu->addAction(QStringLiteral("چاپ عمودي"));
    portrait->setObjectName(QStringLiteral("itmP"));
    QAction *landscape = printMenu->addAction(QStringLiteral("چاپ افقي"));
    landscape->setObjectName(QStringLiteral("itmL"));
    m_print->setMenu(printMenu);

    auto *bottom = new QHBoxLayout;
    for (QPushButton *b : {m_add, m_edit, m_delete, m_groups, m_print})
        bottom->addWidget(b);
    bottom->addStretch();
    bottom->addWidget(new QLabel(visualtext::visualLines(QStringLiteral(": تعداد کل")), this));
    bottom->addWidget(m_count);
    bottom->addSpacing(12);
    bottom->addWidget(m_navigation);
    bottom->addSpacing(12);
    bottom->addWidget(m_exit);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);

    connect(m_find, &QLineEdit::textChanged, this, [this] { reload(currentId()); });
    connect(m_field, &QComboBox::currentIndexChanged, this, [this] { reload(currentId()); });
    connect(m_sort, &QComboBox::currentIndexChanged, this, &frm_Telbook::sortChosen);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &frm_Telbook::updateButtons);
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        if (m_edit->isEnabled())
            edit();
    });
    connect(m_add, &QPushButton::clicked, this, &frm_Telbook::add);
    connect(m_edit, &QPushButton::clicked, this, &frm_Telbook::edit);
    connect(m_delete, &QPushButton::clicked, this, &frm_Telbook::removeContact);
    connect(m_groups, &QPushButton::clicked, this, &frm_Telbook::groups);
    connect(portrait, &QAction::triggered, this, [this] { print(TelBookLayout::Portrait); });
    connect(landscape, &QAction::triggered, this, [this] { print(TelBookLayout::Landscape); });
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);

    // Enter on a contact edits it; Enter in the search box goes to the list.
    auto *enter = new QShortcut(QKeySequence(Qt::Key_Return), m_grid);
    enter->setContext(Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this] {
        if (m_edit->isEnabled())
            edit();
    });
    connect(m_find, &QLineEdit::returnPressed, this, [this] { m_grid->setFocus(); });
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, this, [this] {
        m_find->setFocus();
        m_find->selectAll();
    });
}

qint64 frm_Telbook::currentId() const
{
    const widgets::RecordRow *row = m_model->at(m_grid->currentIndex().row());
    return row ? row->id : 0;
}

void frm_Telbook::reload(qint64 selectId)
{
    auto contacts = m_book.contacts(records::TelBookField(m_field->currentIndex()), m_find->text(),
                                    records::TelBookSort(std::max(m_sort->currentIndex(), 0)));
    if (!contacts) {
        m_prompter.error(contacts.message());
        m_contacts.clear();
    } else {
        m_contacts = contacts.value();
    }
    QList<widgets::RecordRow> rows;
    rows.reserve(m_contacts.size());
    for (const records::Contact &c : m_contacts)
        rows << gridRow(c);
    m_model->setRows(std::move(rows));
    if (m_model->rowCount() > 0) {
        const int row = m_model->rowOf(selectId);
        widgets::selectGridRow(m_grid, row < 0 ? 0 : row);
    }
    m_count->setText(QString::number(m_contacts.size()));
    m_navigation->updateButtons();
    updateButtons();
}

void frm_Telbook::updateButtons()
{
    const bool open = !m_session.closedYear;
    const bool rows = currentId() != 0;
    m_add->setEnabled(open && m_session.can(QStringLiteral("T_Add")));
    m_edit->setEnabled(open && rows && m_session.can(QStringLiteral("T_Edit")));
    m_delete->setEnabled(open && rows && m_session.can(QStringLiteral("T_Del")));
    m_print->setEnabled(m_session.can(QStringLiteral("R_TelBook")));
}

void frm_Telbook::sortChosen(int index)
{
    const auto sort = records::TelBookSort(std::max(index, 0));
    if (Status s = m_book.storeSort(sort); !s)
        m_prompter.error(s.message());
    reload(currentId());
}

void frm_Telbook::add()
{
    if (!m_add->isEnabled())
        return;
    const qint64 saved = addContact(*this);
    reload(saved ? saved : currentId());
}

void frm_Telbook::edit()
{
    if (!m_edit->isEnabled())
        return;
    auto contact = m_book.contact(currentId());
    if (!contact) {
        m_prompter.error(contact.message());
        reload();
        return;
    }
    const qint64 saved = editContact(*this, contact.value());
    reload(saved ? saved : contact->id);
}

void frm_Telbook::removeContact()
{
    if (!m_delete->isEnabled())
        return;
    const qint64 id = currentId();
    const int row = m_grid->currentIndex().row();
    if (!m_prompter.ask(core::titles::warning(), records::TelBook::deleteQuestion()))
        return;
    if (Status s = m_book.remove(id); !s) {
        m_prompter.error(s.message());
        return;
    }
    const widgets::RecordRow *next = m_model->at(row + 1);
    const widgets::RecordRow *previous = m_model->at(row - 1);
    reload(next ? next->id : previous ? previous->id : 0);
}

void frm_Telbook::groups()
{
    openGroups(*this);
    reload(currentId());
}

void frm_Telbook::print(TelBookLayout layout)
{
    if (!m_print->isEnabled())
        return;
    showReport(telBookReport(m_session, m_contacts, layout));
}

} // namespace tavo::ui
