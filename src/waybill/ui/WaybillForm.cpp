#include "waybill/ui/WaybillForm.h"

#include "waybill/ui/GoodsLineModel.h"
#include "waybill/ui/WaybillUiParts.h"
#include "waybill/ui/frm_Check_Barname.h"
#include "widgets/CommandButton.h"
#include "widgets/FormKeys.h"
#include "widgets/FormParts.h"
#include "widgets/InputRules.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/Pickers.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavo::ui {

using records::LookupTable;

namespace {

struct ListSpec {
    LookupTable table;
    const char *name;       // objectName
    const char16_t *label;  // caption
};

// In focus order.
const ListSpec kLists[] = {
    {LookupTable::Senders, "Cbo_Ferestande", u": فرستنده"},
    {LookupTable::Receivers, "Cbo_Girande", u": گيرنده"},
    {LookupTable::Origins, "Cbo_Mabda", u": مبدا"},
    {LookupTable::Destinations, "Cbo_Magsad", u": مقصد"},
    {LookupTable::Accounts, "Cbo_THesab", u": طرف حساب"},
    {LookupTable::Drivers, "Cbo_Driver", u": راننده"},
};

qint64 idOf(const QComboBox *list)
{
    return list->currentIndex() < 0 ? 0 : list->currentData().toLongLong();
}

} // namespace

WaybillForm::WaybillForm(const QString &formName, const QString &title, core::Session &session,
                         core::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_store(session.db(), session.userId)
{
    setObjectName(formName);
    m_pickRow = [this](LookupTable table) { return widgets::frm_Search::pick(table, this, m_session); };
    m_pickGoods = [this] { return widgets::frm_Select_Kala::pick(this, m_session); };
    m_openSettlement = [this](qint64 id) {
        frm_Check_Barname settlement(m_session, m_prompter, id, this, pendingEdit());
        return settlement.isUsable() && settlement.exec() == QDialog::Accepted;
    };
    buildUi(title);
    setUpKeys();
}

void WaybillForm::buildUi(const QString &title)
{
    setWindowTitle(title);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    // The parties: two pairs a row, right to left.
    auto *parties = new QGroupBox(QStringLiteral("مشخصات بارنامه"), this);
    auto *grid = new QGridLayout(parties);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    int i = 0;
    for (const ListSpec &choice : kLists) {
        auto *list = new QComboBox(parties);
        list->setObjectName(QString::fromLatin1(choice.name));
        list->setMinimumWidth(220);
        list->installEventFilter(this);
        m_lists[std::size_t(choice.table)] = list;
        grid->addWidget(widgets::fieldCaption(QString::fromUtf16(choice.label), parties), i / 2, (i % 2) * 2);
        grid->addWidget(list, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    m_number = waybillui::digitBox(QStringLiteral("T3"), parties);
    m_date = new widgets::JalaliDateEdit(parties);
    m_date->setObjectName(QStringLiteral("T4"));
    m_date->button()->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(widgets::fieldCaption(QStringLiteral(": شماره بارنامه"), parties), 3, 0);
    grid->addWidget(m_number, 3, 1);
    grid->addWidget(widgets::fieldCaption(QStringLiteral(": تاريخ"), parties), 3, 2);
    grid->addWidget(m_date, 3, 3);

    // The goods.
    auto *goodsBox = new QGroupBox(QStringLiteral("کالاهاي بارنامه"), this);
    m_goods = new GoodsLineModel(m_store, this);
    m_grid = new QTableView(goodsBox);
    m_grid->setObjectName(QStringLiteral("DataGrid"));
    m_grid->setModel(m_goods);
    m_grid->setItemDelegate(new GoodsAmountDelegate(m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(GoodsLineModel::Name, QHeaderView::Stretch);
    m_grid->setMinimumHeight(170);
    m_grid->installEventFilter(this);
    m_add = widgets::commandButton(QStringLiteral("cmd_Add"), QStringLiteral("F6  جديد"), goodsBox);
    m_del = widgets::commandButton(QStringLiteral("cmd_Del"), QStringLiteral("Del  حذف"), goodsBox);
    auto *goodsButtons = new QVBoxLayout;
    goodsButtons->addWidget(m_add);
    goodsButtons->addWidget(m_del);
    goodsButtons->addStretch();
    auto *goodsLayout = new QHBoxLayout(goodsBox);
    goodsLayout->addWidget(m_grid, 1);
    goodsLayout->addLayout(goodsButtons);

    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("T5"));
    widgets::refuseApostrophe(m_description);
    auto *descriptionRow = new QHBoxLayout;
    descriptionRow->addWidget(widgets::fieldCaption(QStringLiteral(": توضيحات"), this));
    descriptionRow->addWidget(m_description, 1);

    m_hint = waybillui::hintLine(listHint(), this);
    // The hint's line is kept while it is hidden, so the form keeps its height and its buttons
    // stay where they are as the focus moves.
    QSizePolicy keepRoom = m_hint->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_hint->setSizePolicy(keepRoom);
    m_hint->hide();

    m_save = widgets::commandButton(QStringLiteral("cmd_Save"), QStringLiteral("F2  تاييد"), this);
    m_cancel = widgets::commandButton(QStringLiteral("cmd_Cancel"), QStringLiteral("Esc  انصراف"), this);
    m_save->setMinimumWidth(110);
    m_cancel->setMinimumWidth(110);
    m_buttons = new QHBoxLayout;
    m_buttons->addWidget(m_save);
    m_buttons->addWidget(m_cancel);
    m_buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(parties);
    layout->addWidget(goodsBox);
    layout->addLayout(descriptionRow);
    layout->addWidget(m_hint);
    layout->addLayout(m_buttons);

    // Focus order: the lists, T3, T4, the goods, T5.
    QWidget *previous = nullptr;
    for (const ListSpec &choice : kLists) {
        QWidget *w = m_lists[std::size_t(choice.table)];
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    setTabOrder(previous, m_number);
    setTabOrder(m_number, m_date->lineEdit());
    setTabOrder(m_date->lineEdit(), m_add);
    setTabOrder(m_add, m_grid);
    setTabOrder(m_grid, m_description);
    setTabOrder(m_description, m_save);
    setTabOrder(m_save, m_cancel);

    connect(m_add, &QPushButton::clicked, this, &WaybillForm::addGoodsLine);
    connect(m_del, &QPushButton::clicked, this, &WaybillForm::deleteGoodsLine);
    connect(m_save, &QPushButton::clicked, this, &WaybillForm::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &WaybillForm::reject);
    connect(m_number, &QLineEdit::textChanged, this, &WaybillForm::updateSave);
    connect(m_goods, &GoodsLineModel::lineEdited, this, [this] { goodsChanged(); });
    // Enter in a count or weight cell stores it and moves on (see enterInGrid).
    connect(m_grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    enterInGrid();
            });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { onFocusChanged(now); });
}

void WaybillForm::setUpKeys()
{
    widgets::setUpFormKeys(this, m_save);
    auto *f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    f6->setContext(Qt::WindowShortcut);
    connect(f6, &QShortcut::activated, this, &WaybillForm::addGoodsLine);
    for (QLineEdit *box : {m_number, m_date->lineEdit()})
        box->installEventFilter(this);
}

void WaybillForm::loadLists()
{
    for (const ListSpec &choice : kLists) {
        QComboBox *list = m_lists[std::size_t(choice.table)];
        list->clear();
        // A list that cannot be read stays empty.
        auto rows = records::loadLookup(m_session.db(), choice.table);
        if (rows)
            for (const records::LookupRow &r : rows->all())
                list->addItem(r.name, r.id);
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    }
    updateSave();
}

void WaybillForm::showInList(LookupTable table, qint64 id, const QString &storedName)
{
    QComboBox *list = m_lists[std::size_t(table)];
    int at = list->findData(id);
    if (at < 0 && id > 0) {
        list->addItem(storedName.trimmed(), id);
        at = list->count() - 1;
    }
    if (at >= 0)
        list->setCurrentIndex(at);
}

void WaybillForm::showStored(LookupTable table, qint64 id, const QString &storedName)
{
    showInList(table, id, storedName);
    QComboBox *list = m_lists[std::size_t(table)];
    const int at = list->currentIndex();
    const QString name = storedName.trimmed();
    if (name.isEmpty() || at < 0 || list->currentData().toLongLong() != id || list->itemText(at) == name)
        return;
    m_kept[std::size_t(table)] = {id, list->itemText(at)};
    list->setItemText(at, name);
}

void WaybillForm::releaseKeptNames()
{
    for (std::size_t t = 0; t < m_kept.size(); ++t) {
        KeptName &kept = m_kept[t];
        if (kept.id == 0 || idOf(m_lists[t]) == kept.id)
            continue;
        const int at = m_lists[t]->findData(kept.id);
        if (at >= 0)
            m_lists[t]->setItemText(at, kept.listed);
        kept = {};
    }
}

void WaybillForm::setWaybill(qint64 id)
{
    m_waybillId = id;
    refreshGoods();
}

void WaybillForm::refreshGoods()
{
    if (Status s = m_goods->load(m_waybillId); !s)
        waybillui::showError(m_prompter, s.message());
}

waybill::WaybillEntry WaybillForm::entry() const
{
    waybill::WaybillEntry e;
    e.number = m_number->text();
    e.date = m_date->date();
    e.description = m_description->text();
    e.senderId = idOf(list(LookupTable::Senders));
    e.receiverId = idOf(list(LookupTable::Receivers));
    e.originId = idOf(list(LookupTable::Origins));
    e.destinationId = idOf(list(LookupTable::Destinations));
    e.customerId = idOf(list(LookupTable::Accounts));
    e.driverId = idOf(list(LookupTable::Drivers));
    return e;
}

bool WaybillForm::editingCell() const
{
    QWidget *focus = QApplication::focusWidget();
    return focus && focus != m_grid && m_grid->isAncestorOf(focus);
}

void WaybillForm::updateSave()
{
    bool enabled = !m_number->text().trimmed().isEmpty();
    for (LookupTable t : {LookupTable::Senders, LookupTable::Receivers, LookupTable::Destinations, LookupTable::Origins,
                          LookupTable::Drivers})
        enabled = enabled && list(t)->count() > 0;
    m_save->setEnabled(enabled);
}

void WaybillForm::addGoodsLine()
{
    const auto goods = m_pickGoods();
    if (!goods)
        return;   // closed without a choice: no line
    const int row = m_goods->append({goods->id, goods->name, goods->unit});
    goodsChanged();
    m_grid->setCurrentIndex(m_goods->index(row, GoodsLineModel::Count));
    m_grid->setFocus();
}

void WaybillForm::deleteGoodsLine()
{
    if (m_goods->rowCount() == 0)
        return;
    // Only a line the user selected goes; the grid's focus frame alone does not choose one.
    const QModelIndexList selected = m_grid->selectionModel()->selectedRows();
    const waybill::GoodsLine *line = selected.isEmpty() ? nullptr : m_goods->line(selected.first().row());
    if (!line) {
        waybillui::showError(m_prompter, selectLineFirstMessage());
        return;
    }
    const int row = selected.first().row();
    const QString named = QStringLiteral("رديف %1 : %2").arg(row + 1).arg(line->goodsName.trimmed());
    if (!waybillui::askBeforeLosing(m_prompter, named + QLatin1Char('\n') + waybill::Waybills::deleteLineQuestion()))
        return;
    m_goods->removeLine(row);
    goodsChanged();
}

Status WaybillForm::confirmEntry()
{
    return m_store.confirm(m_waybillId, entry(), m_goods->lines());
}

void WaybillForm::confirm()
{
    if (!m_save->isEnabled())
        return;
    if (editingCell())
        m_grid->setFocus();   // a cell being typed in is stored first
    if (Status s = confirmEntry(); !s) {
        waybillui::showError(m_prompter, s.message());
        return;
    }
    if (!pendingEdit()) {
        releaseKeptNames();
        headerWritten();
    }
    if (m_openSettlement(m_waybillId)) {
        m_leaving = true;
        QDialog::accept();
    }
}

void WaybillForm::reject()
{
    if (m_leaving) {
        QDialog::reject();
        return;
    }
    if (!waybillui::askBeforeLosing(m_prompter, waybill::Waybills::leaveQuestion()))
        return;
    if (!leave())
        return;
    m_leaving = true;
    QDialog::reject();
}

void WaybillForm::searchList(LookupTable table)
{
    const auto picked = m_pickRow(table);
    if (!picked) {
        // Closed with its exit button: the Esc that closed it must not cancel this screen too.
        m_escGuard = false;
        return;
    }
    showInList(table, picked->id, picked->name);
}

void WaybillForm::showHint(bool shown)
{
    if (m_hint->isVisible() == shown)
        return;
    m_hint->setVisible(shown);
}

void WaybillForm::onFocusChanged(QWidget *now)
{
    if (!now || now->window() != this)
        return;
    if (qobject_cast<QComboBox *>(now))
        showHint(true);
    else if (qobject_cast<QLineEdit *>(now) || now == m_grid)
        showHint(false);
    if (now == m_number || now == m_date->lineEdit()) {
        auto *box = static_cast<QLineEdit *>(now);
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
}

bool WaybillForm::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::KeyPress;
    const bool release = event->type() == QEvent::KeyRelease;
    if (!press && !release)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);

    if (auto *list = qobject_cast<QComboBox *>(watched)) {
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            if (press)
                for (const ListSpec &choice : kLists)
                    if (m_lists[std::size_t(choice.table)] == list)
                        searchList(choice.table);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            if (release && !key->isAutoRepeat()) {
                if (m_escGuard)
                    reject();
                else
                    m_escGuard = true;
            }
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }

    if (watched == m_grid && press) {
        if (key->key() == Qt::Key_Delete && !editingCell()) {
            deleteGoodsLine();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !editingCell()) {
            enterInGrid();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void WaybillForm::enterInGrid()
{
    // The count is followed by the weight of the same line, so a line is typed without the
    // mouse; after the weight the focus goes to cmd_Add for the next line.
    const QModelIndex current = m_grid->currentIndex();
    if (current.isValid() && current.column() == GoodsLineModel::Count) {
        m_grid->setCurrentIndex(m_goods->index(current.row(), GoodsLineModel::Weight));
        m_grid->setFocus();
        return;
    }
    m_add->setFocus();
}

void WaybillForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tavo::ui
