/*
 * The driver list dialog. reload reads every driver through m_logic into m_index. After that, each
 * search-box edit, search-field click or sort change calls showFound, which filters and sorts from
 * memory, refills the grid model and picks a current row. The button handlers call the replaceable
 * std::function members set in the constructor, then reload with the saved code so that driver
 * stays current. updateButtons ties each command to the session's permissions, to whether any rows
 * are shown and to the mode. In pick mode, activating a row stores that driver in m_chosen and
 * accepts; pick() returns m_chosen.
 */
#include "records/ui/frm_Ranandegan.h"

#include "records/DriverExport.h"
#include "records/ui/DriverForm.h"
#include "records/ui/DriverReport.h"
#include "util/VisualText.h"
#include "widgets/CommandButton.h"
#include "widgets/GridFields.h"
#include "widgets/InputRules.h"
#include "widgets/NavigationBar.h"
#include "widgets/RecordGrid.h"
#include "widgets/RecordTableModel.h"
#include "widgets/SortChoice.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tavo::ui {

namespace {

using records::Driver;

// The grid columns, built once on the first call. Each entry pairs a column name and header with
// the way the cell is read from a Driver. The widths array in buildUi follows this order, so a
// column added here needs a width there. Only the Mobile entry passes a fourth value, whose
// meaning lies in GridFields.
const widgets::GridFields<Driver> &gridFields()
{
    static const widgets::GridFields<Driver> fields = {
        {QStringLiteral("code"), QStringLiteral(" کد راننده"), [](const Driver &d) { return d.codeView(); }},
        {QStringLiteral("Full_Name"), QStringLiteral(" نام و نام خانوادگي"),
         [](const Driver &d) { return d.fields.fullName; }},
        {QStringLiteral("I_Code"), QStringLiteral(" کد ملي"), [](const Driver &d) { return d.fields.nationalCode; }},
        {QStringLiteral("Mobile"), QStringLiteral(" شماره همراه"), [](const Driver &d) { return d.fields.mobile; }, true},
        {QStringLiteral("Car_Name"), QStringLiteral(" وسيله نقليه"), [](const Driver &d) { return d.fields.carName; }},
        {QStringLiteral("Pelak"), QStringLiteral(" شماره ماشين"),
         [](const Driver &d) { return records::plateView(d.fields.plate); }},
        {QStringLiteral("Iran"), QStringLiteral(" ايران"), [](const Driver &d) { return d.fields.iran; }},
        {QStringLiteral("T_Bime_Badane"), QStringLiteral(" اتمام بيمه بدنه"),
         [](const Driver &d) { return d.fields.hullExpiry; }},
        {QStringLiteral("T_Bime_Sales"), QStringLiteral(" اتمام بيمه ش. ثالث"),
         [](const Driver &d) { return d.fields.liabilityExpiry; }},
    };
    return fields;
}

// Returns an empty string when the dialog is cancelled or returns no file, and exportMobiles
// treats that as a stop. setDefaultSuffix adds ".txt" when a name is typed without one.
QString exportFileFromDialog(QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("انتقال شماره هاي همراه رانندگان"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Text Files(*.txt)"));
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setLayoutDirection(Qt::RightToLeft);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace

// The default openers run each form modally over this list. A save gives back the form's saved
// code and a cancel gives 0. editDriver returns 0 without showing the form when the code could not
// be loaded.
frm_Ranandegan::frm_Ranandegan(core::Session &session, core::Prompter &prompter, QWidget *parent, Mode mode)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_logic(session.db(), session.userId), m_mode(mode)
{
    addDriver = [](frm_Ranandegan &list) {
        frm_R_Add form(list.m_session, list.m_prompter, &list);
        return form.exec() == QDialog::Accepted ? form.savedCode() : qint64(0);
    };
    editDriver = [](frm_Ranandegan &list, qint64 code) {
        frm_R_Edit form(list.m_session, list.m_prompter, code, &list);
        if (!form.loaded())
            return qint64(0);
        return form.exec() == QDialog::Accepted ? form.savedCode() : qint64(0);
    };
    chooseExportFile = exportFileFromDialog;
    showReport = [this](const report::ReportRequest &request) {
        showDriversReport(request, m_session, this, m_prompter);
    };

    buildUi();
    // This must follow buildUi, because m_sort is made there. It receives the stored sort choice,
    // a setter that writes a new choice through m_logic, and a callback that re-shows the list
    // with the current driver kept.
    widgets::keepSortChoice(
        m_sort, m_logic.sortChoice(), [this](records::DriverSort sort) { return m_logic.setSortChoice(sort); },
        m_prompter, [this] { showFound(currentId()); });
    // reload() passes code 0, so the first row becomes current when any drivers exist.
    reload();
    grid()->setFocus();
}

// m_chosen is set only by activateRow in pick mode, so leaving by the exit button or by a close
// returns nothing.
std::optional<records::Driver> frm_Ranandegan::pick(core::Session &session, core::Prompter &prompter, QWidget *parent)
{
    frm_Ranandegan list(session, prompter, parent, Mode::Pick);
    list.exec();
    return list.chosen();
}

void frm_Ranandegan::buildUi()
{
    setObjectName(QStringLiteral("frm_Ranandegan"));
    setWindowTitle(m_mode == Mode::Pick ? QStringLiteral("انتخاب راننده") : QStringLiteral("معرفي و تنظيم رانندگان"));
    setLayoutDirection(Qt::RightToLeft);
    resize(1040, 600);

    m_model = new widgets::RecordTableModel(widgets::gridColumns(gridFields()), this);
    QTableView *grid = m_frame.addGrid(m_model);
    QHeaderView *header = grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    // One width per gridFields column, in the same order; the last section then stretches to fill
    // the grid.
    const int widths[] = {70, 190, 105, 115, 120, 95, 45, 115, 125};
    for (int c = 0; c < int(std::size(widths)); ++c)
        grid->setColumnWidth(c, widths[c]);
    header->setStretchLastSection(true);
    widgets::onRowChosen(grid, [this] { activateRow(); });

    QLayout *search = buildSearch();
    m_frame.layOut(search, buildButtons());

    // Keeps the buttons in step with row moves; the telephone-book action depends on currentId,
    // not only on whether rows exist.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &frm_Ranandegan::updateButtons);
}

QLayout *frm_Ranandegan::buildSearch()
{
    auto *search = new QGroupBox(QStringLiteral("جستجو"), this);
    auto *options = new QHBoxLayout;
    auto *group = new QButtonGroup(this);
    const QStringList captions = records::Drivers::searchCaptions();
    // Button i stands for DriverSearchField(i), and searchField relies on that. searchCaptions
    // must therefore hold at least six entries.
    for (int i = 0; i < 6; ++i) {
        m_options[i] = new QRadioButton(captions.at(i), search);
        m_options[i]->setObjectName(QStringLiteral("Opt%1").arg(i + 1));
        m_options[i]->setFocusPolicy(Qt::NoFocus);
        group->addButton(m_options[i], i);
        options->addWidget(m_options[i]);
    }
    options->addStretch();
    m_findCaption = new QLabel(search);
    m_findCaption->setObjectName(QStringLiteral("LFind"));
    widgets::refuseApostrophe(m_frame.addFindBox(search));
    auto *findRow = new QHBoxLayout;
    findRow->addWidget(m_findCaption);
    findRow->addWidget(m_frame.find(), 1);
    auto *searchLayout = new QVBoxLayout(search);
    searchLayout->addLayout(options);
    searchLayout->addLayout(findRow);

    m_sort = new QComboBox(this);
    m_sort->setObjectName(QStringLiteral("Cbo"));
    m_sort->addItems(records::Drivers::sortCaptions());
    m_sort->setMinimumWidth(170);
    auto *sortColumn = new QVBoxLayout;
    sortColumn->addWidget(new QLabel(visualtext::shown(QStringLiteral(": مرتب سازي بر اساس")), this));
    sortColumn->addWidget(m_sort);
    sortColumn->addStretch();

    auto *top = new QHBoxLayout;
    top->addWidget(search, 1);
    top->addSpacing(10);
    top->addLayout(sortColumn);

    // setChecked does not emit idClicked, so searchFieldChosen is called directly to set the
    // caption for the default option.
    m_options[1]->setChecked(true);
    searchFieldChosen(1);
    connect(group, &QButtonGroup::idClicked, this, &frm_Ranandegan::searchFieldChosen);
    // Each keystroke re-filters from memory and keeps the current driver when it is still listed.
    connect(m_frame.find(), &QLineEdit::textChanged, this, [this] { showFound(currentId()); });
    return top;
}

QLayout *frm_Ranandegan::buildButtons()
{
    m_add = widgets::commandButton(QStringLiteral("cmd_Add"), QStringLiteral("جديد"), this);
    m_edit = widgets::commandButton(QStringLiteral("cmd_Edit"), QStringLiteral("ويرايش"), this);
    m_delete = widgets::commandButton(QStringLiteral("cmd_Del"), QStringLiteral("حذف"), this);
    m_print = widgets::commandButton(QStringLiteral("cmd_Print"), QStringLiteral("چاپ"), this);
    m_export = widgets::commandButton(QStringLiteral("cmd_Export"), QStringLiteral("انتقال اطلاعات"), this);
    auto *exit = widgets::commandButton(QStringLiteral("cmd_Exit"),
                                        m_mode == Mode::Pick ? QStringLiteral("انصراف") : QStringLiteral("خروج"), this);
    // Room for the caption beside the menu arrow (the application style sets a smaller minimum).
    m_export->setStyleSheet(QStringLiteral("QPushButton { min-width: 130px; }"));
    auto *exportMenu = new QMenu(m_export);
    m_toText = exportMenu->addAction(QStringLiteral("انتقال شماره هاي همراه به فايل متني"));
    m_toText->setObjectName(QStringLiteral("itmtxt"));
    m_toTelBook = exportMenu->addAction(QStringLiteral("انتقال راننده به دفتر تلفن"));
    m_toTelBook->setObjectName(QStringLiteral("itmTel"));
    m_export->setMenu(exportMenu);
    // The telephone-book copy is also on the grid's own menu, as it needs no export permission.
    grid()->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid()->addAction(m_toTelBook);

    connect(m_add, &QPushButton::clicked, this, &frm_Ranandegan::add);
    connect(m_edit, &QPushButton::clicked, this, &frm_Ranandegan::edit);
    connect(m_delete, &QPushButton::clicked, this, &frm_Ranandegan::removeDriver);
    connect(m_print, &QPushButton::clicked, this, &frm_Ranandegan::print);
    connect(m_toText, &QAction::triggered, this, &frm_Ranandegan::exportMobiles);
    connect(m_toTelBook, &QAction::triggered, this, &frm_Ranandegan::copyToTelBook);
    QHBoxLayout *row = m_frame.commandRow({m_add, m_edit, m_delete, m_print, m_export},
                                          QStringLiteral(": تعداد رانندگان"), exit);
    m_frame.setUpKeys({.add = m_add, .edit = m_edit, .remove = m_delete, .print = m_print});
    return row;
}

qint64 frm_Ranandegan::currentId() const
{
    return widgets::currentRowId(grid(), *m_model);
}

bool frm_Ranandegan::selectDriver(qint64 code)
{
    return widgets::selectRowOfId(grid(), *m_model, code);
}

// Falls back to Name when no option is checked.
records::DriverSearchField frm_Ranandegan::searchField() const
{
    for (int i = 0; i < 6; ++i)
        if (m_options[i]->isChecked())
            return records::DriverSearchField(i);
    return records::DriverSearchField::Name;
}

// Re-filters only when the find box holds text; with an empty box the list is left as it stands.
void frm_Ranandegan::searchFieldChosen(int field)
{
    m_findCaption->setText(visualtext::shown(QStringLiteral(": جستجو بر اساس ")
                                                   + records::Drivers::searchCaptions().value(field)));
    if (!m_frame.find()->text().isEmpty())
        showFound(currentId());
    m_frame.find()->setFocus();
}

// On a read failure the error is shown, and the previous index and grid stay as they were.
void frm_Ranandegan::reload(qint64 selectCode)
{
    auto drivers = m_logic.all();
    if (!drivers) {
        m_prompter.error(drivers.message());
        return;
    }
    m_index.reset(std::move(drivers).value());
    showFound(selectCode);
}

// currentIndex is -1 while the sort box is empty, so it is clamped to the first sort. When
// selectCode is 0 or is filtered out, the first row becomes current. For example, after searching,
// driver 17 may no longer be listed; row 0 is then selected.
void frm_Ranandegan::showFound(qint64 selectCode)
{
    m_drivers = m_index.list(searchField(), m_frame.find()->text(),
                             records::DriverSort(std::max(m_sort->currentIndex(), 0)));
    m_model->setRows(widgets::gridRows(m_drivers, gridFields()));
    if (!selectDriver(selectCode) && !m_drivers.isEmpty())
        widgets::selectGridRow(grid(), 0);
    m_frame.count()->setText(QString::number(m_drivers.size()));
    updateButtons();
}

// Print does not check the mode, so in pick mode it is the only command that can be enabled. The
// telephone-book action needs a current row and the T_Add permission, not the export permission.
void frm_Ranandegan::updateButtons()
{
    const bool any = !m_drivers.isEmpty();
    const bool picking = m_mode == Mode::Pick;
    m_add->setEnabled(!picking && m_session.can(QStringLiteral("D_Add")));
    m_edit->setEnabled(!picking && any && m_session.can(QStringLiteral("D_Edit")));
    m_delete->setEnabled(!picking && any && m_session.can(QStringLiteral("D_Del")));
    m_print->setEnabled(any && m_session.can(QStringLiteral("D_Info")));
    m_export->setEnabled(!picking && any && m_session.can(QStringLiteral("D_Info")));
    m_toText->setEnabled(m_export->isEnabled());
    m_toTelBook->setEnabled(!picking && currentId() != 0 && m_session.can(QStringLiteral("T_Add")));
    m_frame.navigation()->updateButtons();
}

// Does nothing without a current row. In pick mode the matching driver is copied from m_drivers
// before accepting. In browse mode a chosen row opens the editor only when editing is allowed.
void frm_Ranandegan::activateRow()
{
    const qint64 code = currentId();
    if (code == 0)
        return;
    if (m_mode == Mode::Pick) {
        for (const records::Driver &d : m_drivers)
            if (d.id == code)
                m_chosen = d;
        accept();
        return;
    }
    if (m_edit->isEnabled())
        edit();
}

// The enabled check also covers key presses. Reloading with the current code after a cancel brings
// the list back to the same driver.
void frm_Ranandegan::add()
{
    if (!m_add->isEnabled() || !addDriver)
        return;
    const qint64 saved = addDriver(*this);
    reload(saved ? saved : currentId());
}

void frm_Ranandegan::edit()
{
    const qint64 code = currentId();
    if (!m_edit->isEnabled() || code == 0 || !editDriver)
        return;
    const qint64 saved = editDriver(*this, code);
    reload(saved ? saved : code);
}

// Asks before deleting; a refusal or a failed remove leaves the list untouched.
void frm_Ranandegan::removeDriver()
{
    const qint64 code = currentId();
    if (!m_delete->isEnabled() || code == 0)
        return;
    if (!m_prompter.askBeforeLosing(records::Drivers::questionTitle(), records::Drivers::deleteQuestion()))
        return;
    if (Status s = m_logic.remove(code); !s) {
        m_prompter.error(s.message());
        return;
    }
    // The row is read before reload so that the driver which moves up takes the deleted one's
    // place. It is clamped to the last row: deleting index 4 of 5 rows leaves 4, and min(4, 3)
    // selects row 3.
    const int row = grid()->currentIndex().row();
    reload();
    if (!m_drivers.isEmpty())
        widgets::selectGridRow(grid(), std::min(row, int(m_drivers.size()) - 1));
}

void frm_Ranandegan::print()
{
    if (m_print->isEnabled() && showReport)
        showReport(driversReport(m_session, m_drivers));
}

// The mobile numbers are read before the file dialog opens, so a read error appears without asking
// for a path. The export writes every driver's number from the database, not only the filtered
// rows.
void frm_Ranandegan::exportMobiles()
{
    if (!m_export->isEnabled())
        return;
    auto mobiles = records::driverMobiles(m_session.db());
    if (!mobiles) {
        m_prompter.error(mobiles.message());
        return;
    }
    const QString path = chooseExportFile ? chooseExportFile(this) : QString();
    if (path.isEmpty())
        return;
    if (Status s = records::writeMobileExport(path, records::mobileExportContent(mobiles.value())); !s) {
        m_prompter.error(s.message());
        return;
    }
    m_prompter.notice(records::exportSavedMessage());
}

// The permission is checked here directly, because the grid's context menu can call this as well
// as the export menu.
void frm_Ranandegan::copyToTelBook()
{
    const qint64 code = currentId();
    if (code == 0 || !m_session.can(QStringLiteral("T_Add")))
        return;
    if (Status s = m_logic.copyToTelBook(code); !s) {
        m_prompter.error(s.message());
        return;
    }
    m_prompter.notice(QStringLiteral("راننده به دفتر تلفن منتقل شد."));
}

} // namespace tavo::ui
