#include "records/ui/frm_Kala.h"

#include "records/GoodsAndVehicleLists.h"
#include "records/ui/GoodsDialogs.h"
#include "records/ui/frm_K_Group.h"
#include "widgets/CommandButton.h"
#include "widgets/FormParts.h"
#include "widgets/InputRules.h"
#include "widgets/MoneyEdit.h"
#include "widgets/SimpleListEditor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

namespace tavo::ui {

namespace {

QComboBox *list(const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setMinimumWidth(220);
    return box;
}

// A tab of detail boxes, each under its caption's row.
struct DetailRow {
    const char *caption;
    const char *name;
    records::GoodsDetail detail;
};

QWidget *detailPage(QWidget *owner, std::initializer_list<DetailRow> rows,
                    const std::function<QLineEdit *(const QString &, records::GoodsDetail, QWidget *)> &box)
{
    auto *page = new QWidget(owner);
    auto *form = new QFormLayout(page);
    form->setLabelAlignment(Qt::AlignRight);
    for (const DetailRow &row : rows)
        form->addRow(widgets::fieldCaption(QString::fromUtf8(row.caption), page),
                     box(QString::fromLatin1(row.name), row.detail, page));
    return page;
}

void selectData(QComboBox *box, qint64 id)
{
    const int i = box->findData(id);
    box->setCurrentIndex(i >= 0 ? i : (box->count() > 0 ? 0 : -1));
}

// The groups in a list box (a failed read leaves it empty), the one of this ID chosen.
void showGroups(QComboBox *box, const Result<QList<records::GoodsGroup>> &groups, qint64 select)
{
    box->clear();
    if (groups)
        for (const records::GoodsGroup &g : groups.value())
            box->addItem(g.name, g.id);
    selectData(box, select);
}

} // namespace

frm_Kala::frm_Kala(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_goods(session.db(), session.userId)
{
    newGoods = [](frm_Kala &screen) {
        frm_New_Kala dialog(screen.m_goods, screen.m_main->currentData().toLongLong(),
                            screen.m_sub->currentData().toLongLong(), screen.m_unit->currentData().toString(),
                            screen.m_prompter, &screen);
        return dialog.exec() == QDialog::Accepted ? dialog.savedId() : qint64(0);
    };
    renameGoods = [](frm_Kala &screen, const records::GoodsItem &item) {
        frm_Edit_Kala dialog(screen.m_goods, item, screen.m_prompter, &screen);
        return dialog.exec() == QDialog::Accepted ? dialog.savedId() : qint64(0);
    };
    openUnits = [](frm_Kala &screen) {
        widgets::SimpleListEditor editor(records::unitList(), screen.m_session, screen.m_prompter, &screen);
        editor.exec();
    };
    openGroups = [](frm_Kala &screen) {
        frm_K_Group dialog(screen.m_session, screen.m_prompter, &screen);
        dialog.exec();
    };
    buildUi();
    fillUnits();
    fillMainGroups(0);
}

void frm_Kala::buildUi()
{
    setObjectName(QStringLiteral("frm_Kala"));
    setWindowTitle(QStringLiteral("ليست کالا و انبار"));
    setLayoutDirection(Qt::RightToLeft);
    resize(760, 480);

    m_main = list(QStringLiteral("DCB1"), this);
    m_sub = list(QStringLiteral("DCB2"), this);
    m_item = list(QStringLiteral("DCB3"), this);
    m_unit = list(QStringLiteral("DCB_Unit"), this);
    auto *choice = new QGroupBox(this);
    widgets::CaptionGrid choiceGrid(this, 8, -1, 2);
    choiceGrid.add(QStringLiteral(": گروه اصلي"), m_main);
    choiceGrid.add(QStringLiteral(": گروه فرعي"), m_sub);
    choiceGrid.add(QStringLiteral(": نام کالا"), m_item);
    choiceGrid.add(QStringLiteral(": واحد کالا"), m_unit);
    choice->setLayout(choiceGrid.layout());

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("Tab"));
    m_tabs->addTab(buildMainTab(), QStringLiteral("مشخصات اصلي"));
    m_tabs->addTab(buildTechnicalTab(), QStringLiteral("مشخصات فني"));

    m_add = widgets::commandButton(QStringLiteral("cmd_Add"), QStringLiteral("کالاي جديد   F7"), this);
    m_edit = widgets::commandButton(QStringLiteral("cmd_Edit"), QStringLiteral("اصلاح کالا"), this);
    m_unitButton = widgets::commandButton(QStringLiteral("cmd_Unit"), QStringLiteral("واحد کالا"), this);
    m_group = widgets::commandButton(QStringLiteral("cmd_Group"), QStringLiteral("گروه بندي   F6"), this);
    m_delete = widgets::commandButton(QStringLiteral("cmd_Del"), QStringLiteral("حذف کالا"), this);
    m_exit = widgets::commandButton(QStringLiteral("cmd_Exit"), QStringLiteral("خروج   F2"), this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_add, m_edit, m_unitButton, m_group, m_delete})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_exit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(choice);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    connect(m_main, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            fillSubGroups(0);
    });
    connect(m_sub, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            fillItems(0);
    });
    connect(m_item, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            showCurrentItem();
    });
    // Only the user's own choice changes the item, and only once agreed to.
    connect(m_unit, &QComboBox::activated, this, &frm_Kala::unitChosen);
    connect(m_add, &QPushButton::clicked, this, &frm_Kala::addItem);
    connect(m_edit, &QPushButton::clicked, this, &frm_Kala::renameItem);
    connect(m_unitButton, &QPushButton::clicked, this, &frm_Kala::units);
    connect(m_group, &QPushButton::clicked, this, &frm_Kala::groups);
    connect(m_delete, &QPushButton::clicked, this, &frm_Kala::removeItem);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::accept);
    auto key = [this](Qt::Key k, QPushButton *b) {
        auto *shortcut = new QShortcut(QKeySequence(k), this);
        connect(shortcut, &QShortcut::activated, b, [b] {
            if (b->isEnabled())
                b->click();
        });
    };
    key(Qt::Key_F7, m_add);
    key(Qt::Key_F6, m_group);
    key(Qt::Key_F2, m_exit);
}

QLineEdit *frm_Kala::detailBox(const QString &name, records::GoodsDetail detail, QWidget *parent)
{
    const bool price = detail == records::GoodsDetail::PurchasePrice || detail == records::GoodsDetail::SalePrice;
    QLineEdit *box = price ? new widgets::MoneyEdit(m_prompter, parent) : new QLineEdit(parent);
    box->setObjectName(name);
    if (!price)
        widgets::refuseApostrophe(box);
    // Codes and Latin text stay on the reading side of the right-to-left form too.
    if (!price)
        box->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    bindDetail(box, detail);
    return box;
}

QWidget *frm_Kala::buildMainTab()
{
    using records::GoodsDetail;
    return detailPage(this,
                      {{": کد کالا", "T1", GoodsDetail::Code},
                       {": قيمت خريد", "T2", GoodsDetail::PurchasePrice},
                       {": قيمت فروش", "T3", GoodsDetail::SalePrice},
                       {": توضيحات", "T4", GoodsDetail::Description}},
                      [this](const QString &name, GoodsDetail detail, QWidget *page) { return detailBox(name, detail, page); });
}

QWidget *frm_Kala::buildTechnicalTab()
{
    using records::GoodsDetail;
    return detailPage(this,
                      {{": مدل", "T5", GoodsDetail::Model},
                       {": مشخصات فني", "T6", GoodsDetail::Technical},
                       {": سازنده", "T7", GoodsDetail::Maker},
                       {": 1 مشخصات فني", "T8", GoodsDetail::Technical1},
                       {": مکان", "T9", GoodsDetail::Place},
                       {": 2 مشخصات فني", "T10", GoodsDetail::Technical2}},
                      [this](const QString &name, GoodsDetail detail, QWidget *page) { return detailBox(name, detail, page); });
}

void frm_Kala::bindDetail(QLineEdit *box, records::GoodsDetail detail)
{
    m_details.append({box, detail});
    connect(box, &QLineEdit::editingFinished, this, [this, box, detail] {
        if (m_filling || currentItem() == 0 || box->isReadOnly())
            return;
        if (auto *money = qobject_cast<widgets::MoneyEdit *>(box))
            writeDetail(detail, QVariant::fromValue(money->value()));
        else
            writeDetail(detail, box->text().trimmed());
    });
}

qint64 frm_Kala::currentItem() const
{
    return m_item->currentIndex() >= 0 ? m_item->currentData().toLongLong() : 0;
}

void frm_Kala::fillMainGroups(qint64 select)
{
    m_filling = true;
    showGroups(m_main, m_goods.mainGroups(), select);
    m_filling = false;
    fillSubGroups(0);
}

void frm_Kala::fillSubGroups(qint64 select)
{
    m_filling = true;
    showGroups(m_sub,
               m_main->currentIndex() >= 0 ? m_goods.subGroups(m_main->currentData().toLongLong())
                                           : Result<QList<records::GoodsGroup>>(QList<records::GoodsGroup>()),
               select);
    m_filling = false;
    fillItems(0);
}

void frm_Kala::fillItems(qint64 select)
{
    m_filling = true;
    m_item->clear();
    m_items.clear();
    if (m_main->currentIndex() >= 0 && m_sub->currentIndex() >= 0)
        if (auto items = m_goods.items(m_main->currentData().toLongLong(), m_sub->currentData().toLongLong()))
            m_items = std::move(items).value();
    for (const records::GoodsItem &item : m_items)
        m_item->addItem(item.name.trimmed(), item.id);
    selectData(m_item, select);
    m_filling = false;
    showCurrentItem();
}

void frm_Kala::fillUnits()
{
    m_filling = true;
    const QVariant kept = m_unit->currentData();
    m_unit->clear();
    if (auto units = m_goods.units())
        for (const QString &unit : units.value())
            m_unit->addItem(unit.trimmed(), unit);
    m_unit->setCurrentIndex(m_unit->findData(kept));
    m_filling = false;
}

void frm_Kala::showCurrentItem()
{
    const records::GoodsItem *item = shownItem();
    m_filling = true;
    for (const auto &[box, detail] : m_details) {
        if (auto *money = qobject_cast<widgets::MoneyEdit *>(box))
            money->setValue(item ? item->detail(detail).value<Money>() : Money());
        else
            box->setText(item ? item->detail(detail).toString().trimmed() : QString());
    }
    showUnitOf(item);
    m_filling = false;
    updateButtons();
}

void frm_Kala::writeDetail(records::GoodsDetail detail, const QVariant &value)
{
    const qint64 id = currentItem();
    for (records::GoodsItem &item : m_items) {
        if (item.id != id)
            continue;
        const QVariant stored = item.detail(detail);
        const bool same = detail == records::GoodsDetail::PurchasePrice || detail == records::GoodsDetail::SalePrice
                              ? stored.value<Money>() == value.value<Money>()
                              : stored.toString().trimmed() == value.toString();
        if (same)
            return;
        auto written = m_goods.setDetail(item, detail, value);
        if (!written) {
            m_prompter.error(written.message());
            return;
        }
        item = written.value();
        return;
    }
}

const records::GoodsItem *frm_Kala::shownItem() const
{
    const qint64 id = currentItem();
    for (const records::GoodsItem &i : m_items)
        if (i.id == id)
            return &i;
    return nullptr;
}

void frm_Kala::showUnitOf(const records::GoodsItem *item)
{
    const QSignalBlocker quiet(m_unit);
    if (!item) {
        m_unit->setCurrentIndex(-1);
        return;
    }
    int unit = m_unit->findData(item->unit);
    if (unit < 0 && !item->unit.trimmed().isEmpty()) {
        m_unit->addItem(item->unit.trimmed(), item->unit);
        unit = m_unit->count() - 1;
    }
    m_unit->setCurrentIndex(unit);
}

void frm_Kala::unitChosen(int index)
{
    const records::GoodsItem *item = shownItem();
    if (m_filling || index < 0 || !item || !m_session.can(QStringLiteral("K_Edit")))
        return;
    const QString unit = m_unit->itemData(index).toString();
    if (unit == item->unit)
        return;
    const qint64 id = item->id;
    const records::GoodsItem loaded = *item;
    if (!m_prompter.askBeforeLosing(core::titles::warning(),
                                    records::Goods::unitChangeQuestion(item->name, item->unit, unit))) {
        showUnitOf(item);
        return;
    }
    auto written = m_goods.setUnit(loaded, unit);
    if (!written) {
        m_prompter.error(written.message());
        showUnitOf(shownItem());
        return;
    }
    for (records::GoodsItem &i : m_items)
        if (i.id == id)
            i = written.value();
}

void frm_Kala::updateButtons()
{
    const bool any = currentItem() != 0;
    const bool canEdit = m_session.can(QStringLiteral("K_Edit"));
    m_add->setEnabled(m_session.can(QStringLiteral("K_Add")));
    m_edit->setEnabled(any && canEdit);
    m_delete->setEnabled(any && m_session.can(QStringLiteral("K_Del")));
    m_unitButton->setEnabled(m_session.can(QStringLiteral("K_Unit")));
    m_group->setEnabled(m_session.can(QStringLiteral("K_Group")));
    m_tabs->setEnabled(any);
    m_unit->setEnabled(any && canEdit);
    for (const auto &entry : m_details)
        entry.first->setReadOnly(!canEdit);
}

void frm_Kala::chooseGroups(qint64 mainGroup, qint64 subGroup)
{
    fillMainGroups(mainGroup);
    fillSubGroups(subGroup);
}

bool frm_Kala::showItem(qint64 id)
{
    auto item = m_goods.item(id);
    if (!item)
        return false;
    fillMainGroups(item->mainGroup);
    fillSubGroups(item->subGroup);
    fillItems(id);
    return currentItem() == id;
}

void frm_Kala::refresh(qint64 selectItem)
{
    fillUnits();
    if (selectItem != 0 && showItem(selectItem))
        return;
    const qint64 main = m_main->currentData().toLongLong();
    const qint64 sub = m_sub->currentData().toLongLong();
    const qint64 item = currentItem();
    fillMainGroups(main);
    fillSubGroups(sub);
    fillItems(item);
}

void frm_Kala::addItem()
{
    if (!m_add->isEnabled())
        return;
    if (m_main->currentIndex() < 0 || m_sub->currentIndex() < 0) {
        m_prompter.warning(records::Goods::groupsRequiredMessage());
        return;
    }
    if (newGoods)
        refresh(newGoods(*this));
}

void frm_Kala::renameItem()
{
    const qint64 id = currentItem();
    if (!m_edit->isEnabled() || id == 0 || !renameGoods)
        return;
    for (const records::GoodsItem &item : m_items)
        if (item.id == id) {
            const qint64 saved = renameGoods(*this, item);
            refresh(saved ? saved : id);
            return;
        }
}

void frm_Kala::removeItem()
{
    const qint64 id = currentItem();
    if (!m_delete->isEnabled() || id == 0)
        return;
    if (!m_prompter.askBeforeLosing(core::titles::warning(), records::Goods::deleteQuestion()))
        return;
    if (Status s = m_goods.removeItem(id); !s) {
        m_prompter.error(s.message());
        return;
    }
    refresh(0);
}

void frm_Kala::units()
{
    if (m_unitButton->isEnabled() && openUnits) {
        openUnits(*this);
        refresh(currentItem());
    }
}

void frm_Kala::groups()
{
    if (m_group->isEnabled() && openGroups) {
        openGroups(*this);
        refresh(currentItem());
    }
}

} // namespace tavo::ui
