/*
 * Shows the account list. It reads every account once through Accounts into AccountListModel,
 * which then filters and sorts by search field, search text and sort choice. applyView reapplies
 * that view, and selectCode restores a selection afterwards. Add, edit and delete all end with
 * reload, which re-reads the accounts. Add and edit open their forms through replaceable
 * FormOpener callbacks that return the saved code, or 0 when nothing was saved. A double-click
 * opens the account's ledger through the registry. The buttons follow the row count and the
 * session's permissions.
 */
#include "accounting/ui/frm_THesab.h"

#include "accounting/ui/AccountForm.h"
#include "accounting/ui/AccountListModel.h"
#include "accounting/ui/ReportPrinting.h"
#include "util/VisualText.h"
#include "widgets/CommandButton.h"
#include "widgets/NavigationBar.h"
#include "widgets/RecordGrid.h"
#include "widgets/ScreenKeys.h"
#include "widgets/SortChoice.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tavo::ui {

using accounting::AccountSearchField;
using accounting::AccountSort;

namespace {

// A local wrapper that gives each command button a minimum width of 90.
QPushButton *commandButton(const QString &name, const QString &text, QWidget *parent)
{
    QPushButton *b = widgets::commandButton(name, text, parent);
    b->setMinimumWidth(90);
    return b;
}

} // namespace

frm_THesab::frm_THesab(ScreenContext &context, const ScreenRegistry *registry)
    : QDialog(context.parent), m_context(context), m_registry(registry ? *registry : allScreens()),
      m_accounts(context.session.db(), context.session.userId)
{
    setObjectName(QStringLiteral("frm_THesab"));
    setWindowTitle(QStringLiteral("  ليست طرف حساب ها"));
    resize(860, 580);

    // The default openers show the account forms modally and return 0 on cancel, so the callers
    // skip the reload.
    m_openAdd = [this](qint64) -> qint64 {
        frm_THesab_Add form(m_context.session, m_context.prompter, this);
        return form.exec() == QDialog::Accepted ? form.savedCode() : 0;
    };
    m_openEdit = [this](qint64 code) -> qint64 {
        frm_THesab_Edit form(m_context.session, m_context.prompter, code, this);
        // When the edit form could not load the account, it is never shown.
        if (!form.loaded())
            return 0;
        return form.exec() == QDialog::Accepted ? form.savedCode() : 0;
    };

    // Search: the box and the column it looks in.
    QLineEdit *find = m_frame.addFindBox(this);
    const QStringList optionTexts = {
        QStringLiteral(": جستجو بر اساس کد طرف حساب"), QStringLiteral(": جستجو بر اساس نام و نام خانوادگي"),
        QStringLiteral(": جستجو بر اساس تلفن همراه"), QStringLiteral(": جستجو بر اساس آدرس")};
    auto *search = new QGroupBox(QStringLiteral("جستجو"), this);
    auto *searchLayout = new QGridLayout(search);
    searchLayout->addWidget(find, 0, 0, 1, 2);
    for (int i = 0; i < 4; ++i) {
        // The options take no focus, so Tab skips them. An option's index is its
        // AccountSearchField value, and searchField reads it back the same way.
        m_options[i] = new QRadioButton(visualtext::shown(optionTexts[i]), search);
        m_options[i]->setObjectName(QStringLiteral("Opt%1").arg(i + 1));
        m_options[i]->setFocusPolicy(Qt::NoFocus);
        searchLayout->addWidget(m_options[i], 1 + i / 2, i % 2);
    }
    m_options[int(AccountSearchField::Name)]->setChecked(true);

    // Sort.
    m_sort = new QComboBox(this);
    m_sort->setObjectName(QStringLiteral("Cbo"));
    // The index of the chosen sort is cast to AccountSort in applyView, so the item order must
    // match that enum.
    m_sort->addItems({QStringLiteral("<--بدون انتخاب-->"), QStringLiteral("کد طرف حساب"),
                      QStringLiteral("نام و نام خانوادگي")});
    m_sort->setMinimumWidth(170);
    auto *sortBox = new QGroupBox(QStringLiteral("ترتيب نمايش"), this);
    auto *sortLayout = new QVBoxLayout(sortBox);
    auto *sortLabel = new QLabel(visualtext::shown(QStringLiteral(": مرتب سازي بر حسب")), sortBox);
    sortLayout->addWidget(sortLabel);
    sortLayout->addWidget(m_sort);
    sortLayout->addStretch();

    auto *top = new QHBoxLayout;
    top->addWidget(search, 1);
    top->addWidget(sortBox);

    // The grid.
    m_model = new AccountListModel(this);
    QTableView *grid = m_frame.addGrid(m_model);
    grid->setWordWrap(false);
    // Fixed row heights keep a list of a hundred thousand accounts quick to show.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView *header = grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Sets the column widths: code, name, a stretching third column, and a fourth of 140.
    header->resizeSection(0, 110);
    header->resizeSection(1, 230);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->resizeSection(3, 140);

    // Commands.
    m_add = commandButton(QStringLiteral("cmd_Add"), QStringLiteral("جديد"), this);
    m_edit = commandButton(QStringLiteral("cmd_Edit"), QStringLiteral("ويرايش"), this);
    m_delete = commandButton(QStringLiteral("cmd_Del"), QStringLiteral("حذف"), this);
    m_print = commandButton(QStringLiteral("cmd_Print"), QStringLiteral("چاپ"), this);
    auto *exit = commandButton(QStringLiteral("cmd_Exit"), QStringLiteral("خروج"), this);
    using ExitPlace = widgets::ListScreenFrame::ExitPlace;
    QLayout *commands = m_frame.commandRow({m_add, m_edit, m_delete, m_print}, QString(), exit, ExitPlace::AtTheEnd);
    QVBoxLayout *layout = m_frame.layOut(top, commands);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);

    // Typing passes 0 as the code to keep, so the first matching row is selected. An option change
    // tries to keep the current account.
    connect(find, &QLineEdit::textChanged, this, [this] { applyView(0); });
    for (QRadioButton *option : m_options)
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            // toggled fires both for the option turned off and for the one turned on, so only the
            // second applies the view.
            if (on)
                applyView(currentCode());
        });
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &frm_THesab::updateButtons);
    connect(grid, &QTableView::doubleClicked, this, &frm_THesab::openLedger);
    connect(m_add, &QPushButton::clicked, this, &frm_THesab::addAccount);
    connect(m_edit, &QPushButton::clicked, this, &frm_THesab::editAccount);
    connect(m_delete, &QPushButton::clicked, this, &frm_THesab::deleteAccount);
    connect(m_print, &QPushButton::clicked, this, &frm_THesab::printList);

    m_frame.setUpKeys({.add = m_add, .edit = m_edit, .remove = m_delete, .print = m_print});
    // The filter catches the Down key in the search box.
    find->installEventFilter(this);

    // The list opens sorted as it was last time; a new choice is kept at once.
    widgets::keepSortChoice(
        m_sort, m_accounts.sortChoice(), [this](AccountSort sort) { return m_accounts.setSortChoice(sort); },
        m_context.prompter, [this] { applyView(currentCode()); });
    // Reads the accounts once and selects the first row.
    reload(0);
    find->setFocus();
}

void frm_THesab::setFormOpeners(FormOpener add, FormOpener edit)
{
    m_openAdd = std::move(add);
    m_openEdit = std::move(edit);
}

bool frm_THesab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (watched == m_frame.find() && key == Qt::Key_Down) {
        // From the search box to the rows it found, as Enter does.
        m_frame.goToGrid();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

qint64 frm_THesab::currentCode() const
{
    // Gives the code of the current grid row.
    return widgets::currentRowId(grid(), *m_model);
}

AccountSearchField frm_THesab::searchField() const
{
    for (int i = 0; i < 4; ++i)
        if (m_options[i]->isChecked())
            return AccountSearchField(i);
    // Falls back to Name when no option is checked.
    return AccountSearchField::Name;
}

void frm_THesab::reload(qint64 selectCode)
{
    auto rows = m_accounts.listAll();
    // A failed read shows its error and empties the model, so no stale rows remain.
    if (!rows) {
        m_context.prompter.error(rows.message());
        m_model->setAccounts({});
    } else {
        m_model->setAccounts(std::move(rows).value());
    }
    applyView(selectCode);
}

void frm_THesab::applyView(qint64 keepCode)
{
    m_model->setView(searchField(), m_frame.find()->text(), AccountSort(m_sort->currentIndex()));
    selectCode(keepCode);
}

void frm_THesab::selectCode(qint64 code)
{
    // A code of 0, or one the current filter hides, falls back to the first row. An empty view
    // leaves nothing selected.
    const int row = code ? m_model->rowOf(code) : -1;
    if (row >= 0)
        widgets::selectGridRow(grid(), row);
    else if (m_model->rowCount() > 0)
        widgets::selectGridRow(grid(), 0);
    if (grid()->currentIndex().isValid())
        grid()->scrollTo(grid()->currentIndex());
    // The navigation buttons and the command buttons are refreshed after the selection moves.
    m_frame.navigation()->updateButtons();
    updateButtons();
}

void frm_THesab::updateButtons()
{
    const core::Session &session = m_context.session;
    const bool rows = m_model->rowCount() > 0;
    // The count is the number of rows in the filtered view, not all accounts.
    m_frame.count()->setText(QStringLiteral("تعداد : %1").arg(m_model->rowCount()));
    // Add needs only the permission, while the other three also need a row.
    m_add->setEnabled(session.can(QStringLiteral("TH_Add")));
    m_edit->setEnabled(rows && session.can(QStringLiteral("TH_Edit")));
    m_delete->setEnabled(rows && session.can(QStringLiteral("TH_Del")));
    m_print->setEnabled(rows && session.can(QStringLiteral("TH_Print")));
}

void frm_THesab::addAccount()
{
    // These slots re-check their button, so they do nothing when reached while the button is
    // disabled.
    if (!m_add->isEnabled())
        return;
    // A non-zero code is the saved account, which the reload then selects.
    if (const qint64 code = m_openAdd(0))
        reload(code);
}

void frm_THesab::editAccount()
{
    const qint64 code = currentCode();
    if (!m_edit->isEnabled() || !code)
        return;
    if (m_openEdit(code))
        reload(code);
}

void frm_THesab::deleteAccount()
{
    const qint64 code = currentCode();
    if (!m_delete->isEnabled() || !code)
        return;
    if (!m_context.prompter.askBeforeLosing(accounting::Accounts::questionTitle(),
                                            accounting::Accounts::deleteQuestion()))
        return;
    if (Status s = m_accounts.remove(code); !s) {
        m_context.prompter.error(s.message());
        return;
    }
    // Stay where the deleted row was: on the row that took its place, or the one above it.
    const int row = grid()->currentIndex().row();
    // reload(0) first selects row 0, and the selection just below replaces it.
    reload(0);
    if (m_model->rowCount() > 0) {
        widgets::selectGridRow(grid(), std::min(row, m_model->rowCount() - 1));
        m_frame.navigation()->updateButtons();
    }
}

void frm_THesab::printList()
{
    if (!m_print->isEnabled())
        return;
    report::ReportRequest request;
    request.name = QStringLiteral("THesab");
    request.title = QStringLiteral("ليست طرف حساب ها");
    request.rows = m_model->reportRows();
    printReport(request, m_context.session, m_context.prompter, this);
}

void frm_THesab::openLedger()
{
    const qint64 code = currentCode();
    // Needs a current account and the R_Dafater permission.
    if (!code || !m_context.session.can(QStringLiteral("R_Dafater")))
        return;
    const QString ledger = QStringLiteral("frm_Moein");
    // A registry without the ledger screen opens nothing.
    if (!m_registry.has(ledger))
        return;
    // The ledger is parented to this list and receives the account code as its argument.
    ScreenContext ledgerContext{m_context.session, m_context.prompter, m_context.settings, this, QVariant(code)};
    m_registry.open(ledger, ledgerContext);
}

} // namespace tavo::ui
