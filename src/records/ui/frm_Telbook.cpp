#include "records/ui/frm_Telbook.h"

#include "records/RecordLists.h"
#include "records/ui/TelBookPrint.h"
#include "records/ui/frm_Tel_Contact.h"
#include "util/VisualText.h"
#include "widgets/CommandButton.h"
#include "widgets/GridFields.h"
#include "widgets/InputRules.h"
#include "widgets/NavigationBar.h"
#include "widgets/RecordGrid.h"
#include "widgets/RecordTableModel.h"
#include "widgets/SimpleListEditor.h"
#include "widgets/SortChoice.h"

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

using records::Contact;

const widgets::GridFields<Contact> &gridFields()
{
    static const widgets::GridFields<Contact> fields = {
        {QStringLiteral("Full_Name"), QStringLiteral(" نام و نام خانوادگي"),
         [](const Contact &c) { return c.fullName; }},
        {QStringLiteral("Tel1"), QStringLiteral(" تلفن 1"), [](const Contact &c) { return c.tel1; }, true},
        {QStringLiteral("Tel2"), QStringLiteral(" تلفن 2"), [](const Contact &c) { return c.tel2; }, true},
        {QStringLiteral("Mobile"), QStringLiteral(" تلفن همراه"), [](const Contact &c) { return c.mobile; }, true},
        {QStringLiteral("Fax"), QStringLiteral(" فاکس"), [](const Contact &c) { return c.fax; }, true},
    };
    return fields;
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
    widgets::keepSortChoice(
        m_sort, m_book.storedSort(), [this](records::TelBookSort sort) { return m_book.storeSort(sort); }, m_prompter,
        [this] { reload(currentId()); });
    reload();
    grid()->setFocus();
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
    QLineEdit *find = m_frame.addFindBox(this);
    widgets::refuseApostrophe(find);
    m_sort = new QComboBox(this);
    m_sort->setObjectName(QStringLiteral("Cbo1"));
    m_sort->addItems(records::TelBook::sortCaptions());

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(visualtext::shown(QStringLiteral(": جستجو بر اساس")), this));
    top->addWidget(m_field);
    top->addWidget(find, 1);
    top->addSpacing(16);
    top->addWidget(new QLabel(visualtext::shown(QStringLiteral(": مرتب سازي")), this));
    top->addWidget(m_sort);

    m_model = new widgets::RecordTableModel(widgets::gridColumns(gridFields()), this);
    QTableView *grid = m_frame.addGrid(m_model);
    // The name takes what the numbers leave.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setDefaultSectionSize(135);
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    m_add = widgets::commandButton(QStringLiteral("cmd_Add"), QStringLiteral("جديد"), this);
    m_edit = widgets::commandButton(QStringLiteral("cmd_Edit"), QStringLiteral("ويرايش"), this);
    m_delete = widgets::commandButton(QStringLiteral("cmd_Del"), QStringLiteral("حذف"), this);
    m_groups = widgets::commandButton(QStringLiteral("cmd_Group"), QStringLiteral("گروه ها"), this);
    m_print = widgets::commandButton(QStringLiteral("cmd_Print"), QStringLiteral("چاپ"), this);
    auto *exit = widgets::commandButton(QStringLiteral("cmd_Exit"), QStringLiteral("خروج"), this);
    auto *printMenu = new QMenu(m_print);
    QAction *portrait = printMenu->addAction(QStringLiteral("چاپ عمودي"));
    portrait->setObjectName(QStringLiteral("itmP"));
    QAction *landscape = printMenu->addAction(QStringLiteral("چاپ افقي"));
    landscape->setObjectName(QStringLiteral("itmL"));
    m_print->setMenu(printMenu);

    m_frame.layOut(top, m_frame.commandRow({m_add, m_edit, m_delete, m_groups, m_print},
                                           QStringLiteral(": تعداد کل"), exit));

    connect(find, &QLineEdit::textChanged, this, [this] { reload(currentId()); });
    connect(m_field, &QComboBox::currentIndexChanged, this, [this] { reload(currentId()); });
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &frm_Telbook::updateButtons);
    connect(grid, &QTableView::doubleClicked, this, [this] {
        if (m_edit->isEnabled())
            edit();
    });
    connect(m_add, &QPushButton::clicked, this, &frm_Telbook::add);
    connect(m_edit, &QPushButton::clicked, this, &frm_Telbook::edit);
    connect(m_delete, &QPushButton::clicked, this, &frm_Telbook::removeContact);
    connect(m_groups, &QPushButton::clicked, this, &frm_Telbook::groups);
    connect(portrait, &QAction::triggered, this, [this] { print(TelBookLayout::Portrait); });
    connect(landscape, &QAction::triggered, this, [this] { print(TelBookLayout::Landscape); });

    m_frame.setUpKeys({.add = m_add, .edit = m_edit, .remove = m_delete, .print = m_print});
}

qint64 frm_Telbook::currentId() const
{
    return widgets::currentRowId(grid(), *m_model);
}

void frm_Telbook::reload(qint64 selectId)
{
    auto contacts = m_book.contacts(records::TelBookField(m_field->currentIndex()), m_frame.find()->text(),
                                    records::TelBookSort(std::max(m_sort->currentIndex(), 0)));
    if (!contacts) {
        m_prompter.error(contacts.message());
        m_contacts.clear();
    } else {
        m_contacts = contacts.value();
    }
    m_model->setRows(widgets::gridRows(m_contacts, gridFields()));
    if (m_model->rowCount() > 0) {
        const int row = m_model->rowOf(selectId);
        widgets::selectGridRow(grid(), row < 0 ? 0 : row);
    }
    m_frame.count()->setText(QString::number(m_contacts.size()));
    m_frame.navigation()->updateButtons();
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
    const int row = grid()->currentIndex().row();
    if (!m_prompter.askBeforeLosing(core::titles::warning(), records::TelBook::deleteQuestion()))
        return;
    if (Status s = m_book.remove(id); !s) {
        m_prompter.error(s.message());
        return;
    }
    reload(widgets::idTakingPlaceOf(*m_model, row));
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
