/*
 * Runs a one-table register from its SimpleListConfig: m_service supplies, adds, renames, removes
 * and searches rows, and RecordTableModel shows them in the grid. m_mode is the single state that
 * setMode turns into enabled boxes and grid, and updateButtons turns it into enabled commands.
 * Each command method checks its own button before acting, so keys, clicks and double-clicks share
 * one set of rules. After a change, reload refetches every row and selects the saved or surviving
 * ID.
 */
#include "widgets/SimpleListEditor.h"

#include "util/VisualText.h"
#include "widgets/CommandButton.h"
#include "widgets/InputRules.h"
#include "widgets/RecordGrid.h"
#include "widgets/ScreenKeys.h"
#include "widgets/SheetExporter.h"
#include "widgets/RecordTableModel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tavo::widgets {

namespace {

// Keeps the configured order, so grid column c is config.grid.at(c), which the width loop in
// buildUi relies on.
QList<RecordColumn> gridColumns(const records::SimpleListConfig &config)
{
    QList<RecordColumn> columns;
    for (const records::ListGridColumn &c : config.grid)
        columns.append({c.column, c.caption, c.leftToRight});
    return columns;
}

QString deleteQuestion()
{
    return QStringLiteral("اطلاعات مورد نظر حذف مي شود آيا مطمئن هستيد؟");
}

// Return and keypad Enter both count. Keypad Enter carries KeypadModifier, which the mask ignores,
// while Shift+Return or Ctrl+Return is refused.
bool isEnter(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
           && !(key->modifiers() & ~Qt::KeypadModifier);
}

} // namespace

// buildUi has to create the model and grid before reload fills them, and setMode then fixes which
// boxes and buttons are enabled.
SimpleListEditor::SimpleListEditor(records::SimpleListConfig config, core::Session &session,
                                   core::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_service(session.db(), std::move(config), session.userId), m_session(session),
      m_prompter(prompter)
{
    buildUi();
    reload();
    setMode(Mode::Browse);
}

// A closed year blocks every change whatever the user's rights, and a command with an empty key
// needs no permission.
bool SimpleListEditor::can(const QString &key) const
{
    if (m_session.closedYear)
        return false;
    return key.isEmpty() || m_session.can(key);
}

void SimpleListEditor::buildUi()
{
    const records::SimpleListConfig &config = m_service.config();
    setObjectName(config.formName);
    setWindowTitle(config.windowTitle);
    setLayoutDirection(Qt::RightToLeft);
    resize(config.boxes.isEmpty() ? 520 : 720, 520);
    // A browsed row stays readable in its disabled boxes.
    setStyleSheet(QStringLiteral("QLineEdit:disabled { color: #202020; background: #eef1f5; }"));

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("T1"));
    refuseApostrophe(m_name);
    form->addRow(new QLabel(visualtext::shown(config.nameLabel), this), m_name);
    // At most three extra boxes are made. m_boxes.at(i) always matches config.boxes.at(i), which
    // showCurrentRow and entry depend on.
    for (int i = 0; i < config.boxes.size() && i < 3; ++i) {
        const records::ListBox &box = config.boxes.at(i);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("T%1").arg(i + 2));
        if (box.telephone)
            telephoneNumber(edit);
        m_boxes << edit;
    }
    // Two telephone boxes in a row share it (telephone and mobile); other boxes take a row each.
    for (int i = 0; i < m_boxes.size(); ++i) {
        const records::ListBox &box = config.boxes.at(i);
        auto *label = new QLabel(visualtext::shown(box.label), this);
        // For boxes [telephone, telephone, address], boxes 0 and 1 share one row and ++i skips box
        // 1, leaving the address a row of its own. With three telephone boxes the third stands
        // alone.
        const bool pair = box.telephone && i + 1 < m_boxes.size() && config.boxes.at(i + 1).telephone;
        if (!pair) {
            form->addRow(label, m_boxes.at(i));
            continue;
        }
        auto *row = new QHBoxLayout;
        row->addWidget(m_boxes.at(i), 1);
        row->addSpacing(16);
        row->addWidget(new QLabel(visualtext::shown(config.boxes.at(i + 1).label), this));
        row->addWidget(m_boxes.at(i + 1), 1);
        form->addRow(label, row);
        ++i;
    }
    // The filter is what gives these boxes the Enter behaviour handled in eventFilter.
    for (QLineEdit *box : QList<QLineEdit *>{m_name} + m_boxes)
        box->installEventFilter(this);

    m_model = new RecordTableModel(gridColumns(config), this);
    m_grid = newRecordGrid(m_model, this);
    // The first column (the name, or a short code) and the others share the width by their kind:
    // names stretch, codes and numbers keep a fixed width.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setDefaultSectionSize(150);
    bool stretched = false;
    for (int c = 0; c < config.grid.size(); ++c) {
        const QString &column = config.grid.at(c).column;
        if (column == config.nameColumn || column == config.nameViewColumn) {
            m_grid->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
            stretched = true;
        }
    }
    // When no name column is shown, the last column takes the spare width instead.
    m_grid->horizontalHeader()->setStretchLastSection(!stretched);
    m_grid->installEventFilter(this);
    // Filtering and saving move the current row while the boxes hold typed text, so the row is
    // only copied into them when browsing.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { if (m_mode == Mode::Browse) showCurrentRow(); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        if (m_mode == Mode::Browse && m_edit->isEnabled())
            startEdit();
    });

    m_add = commandButton(QStringLiteral("cmd_Add"), QStringLiteral("جديد"), this);
    m_edit = commandButton(QStringLiteral("cmd_Edit"), QStringLiteral("ويرايش"), this);
    m_delete = commandButton(QStringLiteral("cmd_Del"), QStringLiteral("حذف"), this);
    m_save = commandButton(QStringLiteral("cmd_Save"), withKey(QStringLiteral("ذخيره"), QStringLiteral("F2")), this);
    m_cancel = commandButton(QStringLiteral("cmd_Cancel"), withKey(QStringLiteral("انصراف"), QStringLiteral("Esc")),
                             this);
    m_find = commandButton(QStringLiteral("cmd_Find"), QStringLiteral("جستجو"), this);
    m_exit = commandButton(QStringLiteral("cmd_Exit"), QStringLiteral("خروج"), this);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_add, m_edit, m_delete, m_save, m_cancel, m_find})
        buttons->addWidget(b);
    // The export takes the model as it stands, so during or after a search only the filtered rows
    // are written.
    buttons->addWidget(sheetExportButton(this, [this] {
        exportSheet(this, m_prompter, sheetOfGrid(*m_model, windowTitle()));
    }));
    buttons->addStretch();
    buttons->addWidget(m_exit);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    setTabOrder(m_name, m_boxes.isEmpty() ? static_cast<QWidget *>(m_save) : m_boxes.first());
    for (int i = 1; i < m_boxes.size(); ++i)
        setTabOrder(m_boxes.at(i - 1), m_boxes.at(i));

    connect(m_add, &QPushButton::clicked, this, &SimpleListEditor::startAdd);
    connect(m_edit, &QPushButton::clicked, this, &SimpleListEditor::startEdit);
    connect(m_delete, &QPushButton::clicked, this, &SimpleListEditor::removeRow);
    connect(m_save, &QPushButton::clicked, this, &SimpleListEditor::save);
    connect(m_cancel, &QPushButton::clicked, this, &SimpleListEditor::cancelChange);
    connect(m_find, &QPushButton::clicked, this, &SimpleListEditor::find);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    // In Searching each keystroke refilters the grid. In every mode, the save button follows
    // whether the name box holds any text besides spaces.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_mode == Mode::Searching)
            filterBy(text);
        updateButtons();
    });

    pressOnKey(this, Qt::Key_F2, m_save);
    setUpListKeys(this, m_grid, {.add = m_add, .edit = m_edit, .remove = m_delete, .find = m_find, .exit = m_exit});
}

qint64 SimpleListEditor::currentId() const
{
    return currentRowId(m_grid, *m_model);
}

bool SimpleListEditor::selectId(qint64 id)
{
    return selectRowOfId(m_grid, *m_model, id);
}

// When the rows cannot be read, the error is shown and the grid is emptied rather than left
// showing stale rows.
void SimpleListEditor::reload(qint64 selectId)
{
    auto rows = m_service.rows();
    if (!rows) {
        m_prompter.error(rows.message());
        showRows({}, 0);
        return;
    }
    showRows(rows.value(), selectId);
}

void SimpleListEditor::showRows(const QList<records::ListRow> &rows, qint64 selectId)
{
    QList<RecordRow> gridRows;
    gridRows.reserve(rows.size());
    for (const records::ListRow &r : rows)
        gridRows.append({r.id, r.values});
    m_model->setRows(std::move(gridRows));
    // An ID that is not listed (or 0) gives a negative row, and the first row is chosen instead;
    // an empty grid selects nothing.
    const int row = m_model->rowOf(selectId);
    if (m_model->rowCount() > 0) {
        selectGridRow(m_grid, row < 0 ? 0 : row);
    }
    if (m_mode == Mode::Browse)
        showCurrentRow();
    updateButtons();
}

void SimpleListEditor::showCurrentRow()
{
    const records::SimpleListConfig &config = m_service.config();
    // With no current row, the boxes are cleared.
    const RecordRow *row = m_model->at(m_grid->currentIndex().row());
    m_name->setText(row ? row->values.value(config.nameColumn).toString().trimmed() : QString());
    for (int i = 0; i < m_boxes.size(); ++i)
        m_boxes.at(i)->setText(row ? row->values.value(config.boxes.at(i).column).toString().trimmed() : QString());
}

// Name box first, then T2 and onward, so Enter's order matches the form. While searching only the
// name box is enabled.
QList<QLineEdit *> SimpleListEditor::enabledBoxes() const
{
    QList<QLineEdit *> out;
    for (QLineEdit *box : QList<QLineEdit *>{m_name} + m_boxes)
        if (box->isEnabled())
            out << box;
    return out;
}

// Browse locks every box and frees the grid. Searching frees only the name box. Adding and Editing
// free every box and lock the grid, so the current row cannot move under an edit.
void SimpleListEditor::setMode(Mode mode)
{
    m_mode = mode;
    const bool changing = mode == Mode::Adding || mode == Mode::Editing;
    m_name->setEnabled(mode != Mode::Browse);
    for (QLineEdit *box : m_boxes)
        box->setEnabled(changing);
    m_grid->setEnabled(mode == Mode::Browse);
    updateButtons();
}

void SimpleListEditor::updateButtons()
{
    const bool browsing = m_mode == Mode::Browse;
    const bool changing = m_mode == Mode::Adding || m_mode == Mode::Editing;
    // A listed row must also have a non-zero ID before edit or delete is allowed.
    const bool rows = m_model->rowCount() > 0 && currentId() != 0;
    const records::SimpleListConfig &config = m_service.config();
    m_add->setEnabled(browsing && can(config.addKey));
    m_edit->setEnabled(browsing && rows && can(config.editKey));
    m_delete->setEnabled(browsing && rows && can(config.deleteKey));
    m_save->setEnabled(changing && !m_name->text().trimmed().isEmpty());
    m_cancel->setEnabled(!browsing);
    // Search stays enabled in every mode, because find() has a meaning in each of them.
    m_find->setEnabled(true);
}

// Extra boxes are keyed by their configured column name. The name goes in untrimmed; save only
// refuses it when it is blank.
records::ListEntry SimpleListEditor::entry() const
{
    records::ListEntry e;
    e.name = m_name->text();
    for (int i = 0; i < m_boxes.size(); ++i)
        e.boxes.insert(m_service.config().boxes.at(i).column, m_boxes.at(i)->text());
    return e;
}

// The enabled button already carries the mode and permission checks, so a disabled add does
// nothing. An editing ID of 0 marks the save as an insert.
void SimpleListEditor::startAdd()
{
    if (!m_add->isEnabled())
        return;
    m_editingId = 0;
    setMode(Mode::Adding);
    m_name->clear();
    m_name->setFocus();
    updateButtons();
}

// The ID is taken while the grid is still enabled, and the boxes are refilled from the row before
// they are freed, so the edit starts from the stored values.
void SimpleListEditor::startEdit()
{
    if (!m_edit->isEnabled())
        return;
    m_editingId = currentId();
    showCurrentRow();
    setMode(Mode::Editing);
    m_name->setFocus();
    m_name->selectAll();
}

// On failure the mode and the typed text stay, so the user can correct them and save again.
void SimpleListEditor::save()
{
    if (!m_save->isEnabled())
        return;
    const records::ListEntry e = entry();
    if (e.name.trimmed().isEmpty()) {
        m_prompter.error(records::SimpleListService::emptyNameMessage());
        m_name->setFocus();
        return;
    }
    qint64 savedId = m_editingId;
    if (m_mode == Mode::Adding) {
        auto added = m_service.add(e);
        if (!added) {
            m_prompter.error(added.message());
            return;
        }
        // A new row's ID comes from the service, so reload can select the row just added.
        savedId = added.value();
    } else if (Status s = m_service.rename(m_editingId, e); !s) {
        m_prompter.error(s.message());
        return;
    }
    m_editingId = 0;
    setMode(Mode::Browse);
    reload(savedId);
    m_grid->setFocus();
}

// A search is undone by reloading every row while keeping the row that was current in the result.
// An add or edit is undone by showing the current row again, which drops what was typed.
void SimpleListEditor::cancelChange()
{
    if (m_mode == Mode::Browse)
        return;
    const bool searching = m_mode == Mode::Searching;
    const qint64 keep = currentId();
    m_editingId = 0;
    setMode(Mode::Browse);
    if (searching)
        reload(keep);
    else
        showCurrentRow();
    updateButtons();
    m_grid->setFocus();
}

void SimpleListEditor::removeRow()
{
    if (!m_delete->isEnabled())
        return;
    const qint64 id = currentId();
    // The row position is read before the question and the delete, so the row that moves into this
    // place can be chosen afterwards.
    const int row = m_grid->currentIndex().row();
    if (!m_prompter.askBeforeLosing(core::titles::warning(), deleteQuestion()))
        return;
    if (Status s = m_service.remove(id); !s) {
        m_prompter.error(s.message());
        return;
    }
    // The row that takes the deleted one's place stays current.
    reload(idTakingPlaceOf(*m_model, row));
}

// In Browse the name box becomes a search box. A second press keeps the result. While adding or
// editing, it filters the grid by the name typed without leaving the edit.
void SimpleListEditor::find()
{
    switch (m_mode) {
    case Mode::Browse:
        setMode(Mode::Searching);
        m_name->clear();
        m_name->setFocus();
        break;
    case Mode::Searching:
        finishSearch();
        break;
    case Mode::Adding:
    case Mode::Editing:
        filterBy(m_name->text());
        m_name->setFocus();
        break;
    }
}

void SimpleListEditor::filterBy(const QString &text)
{
    auto rows = m_service.search(text);
    if (!rows) {
        m_prompter.error(rows.message());
        return;
    }
    // The current row stays selected when it is in the result. On a failed search the grid keeps
    // its rows.
    showRows(rows.value(), currentId());
}

void SimpleListEditor::finishSearch()
{
    // The text is searched once more, so the final text decides the result even if an earlier
    // filter failed.
    filterBy(m_name->text());
    setMode(Mode::Browse);
    showCurrentRow();
    m_grid->setFocus();
}

void SimpleListEditor::keyPressEvent(QKeyEvent *event)
{
    // Only outside Browse is Esc taken here; in Browse QDialog handles it and rejects the dialog.
    if (event->key() == Qt::Key_Escape && m_mode != Mode::Browse) {
        cancelChange();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Only Enter key presses are intercepted; every other event goes on to QDialog.
bool SimpleListEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (!isEnter(key))
        return QDialog::eventFilter(watched, event);
    // Swallowing the key keeps the grid and the dialog's default button from acting on it as well.
    if (watched == m_grid)
        return true;   // Enter on a row edits it (the list keys), and does nothing else
    if (m_mode == Mode::Searching) {
        finishSearch();
        return true;
    }
    // Enter moves to the next box; from the last one it saves.
    const QList<QLineEdit *> boxes = enabledBoxes();
    // For the enabled boxes [name, T2, T3], Enter in T2 moves to T3, and Enter in T3 presses save.
    // If save is disabled because the name is blank, the focus goes back to the name. A watched
    // object that is not a line edit gives -1 and falls to the save branch.
    const int at = boxes.indexOf(qobject_cast<QLineEdit *>(watched));
    if (at >= 0 && at + 1 < boxes.size()) {
        boxes.at(at + 1)->setFocus();
        boxes.at(at + 1)->selectAll();
    } else if (m_save->isEnabled()) {
        m_save->click();
    } else {
        m_name->setFocus();
    }
    return true;
}

} // namespace tavo::widgets
