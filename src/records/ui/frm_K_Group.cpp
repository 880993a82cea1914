#include "records/ui/frm_K_Group.h"

#include "records/ui/GoodsDialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavo::ui {

namespace {

constexpr int IdRole = Qt::UserRole;

QListWidget *groupList(const QString &name, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setMinimumWidth(220);
    return list;
}

qint64 currentId(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    return item ? item->data(IdRole).toLongLong() : 0;
}

void fill(QListWidget *list, const QList<records::GoodsGroup> &groups, qint64 select)
{
    list->clear();
    for (const records::GoodsGroup &g : groups) {
        auto *item = new QListWidgetItem(g.name, list);
        item->setData(IdRole, g.id);
        if (g.id == select)
            list->setCurrentItem(item);
    }
    if (!list->currentItem() && list->count() > 0)
        list->setCurrentRow(0);
}

QPushButton *button(const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setMinimumWidth(150);
    return b;
}

} // namespace

frm_K_Group::frm_K_Group(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_goods(session.db(), session.userId)
{
    newGroup = [](frm_K_Group &screen, qint64 mainGroup) {
        frm_New_Group dialog(screen.m_goods, mainGroup, screen.m_prompter, &screen);
        return dialog.exec() == QDialog::Accepted ? dialog.savedId() : qint64(0);
    };
    renameGroup = [](frm_K_Group &screen, bool subGroup, const records::GoodsGroup &group) {
        frm_Edit_Group dialog(screen.m_goods, subGroup, group, screen.m_prompter, &screen);
        return dialog.exec() == QDialog::Accepted ? dialog.savedId() : qint64(0);
    };

    setObjectName(QStringLiteral("frm_K_Group"));
    setWindowTitle(QStringLiteral("گروه بندي کالا"));
    setLayoutDirection(Qt::RightToLeft);
    resize(640, 440);

    m_mainList = groupList(QStringLiteral("PList"), this);
    m_subList = groupList(QStringLiteral("FList"), this);
    auto *lists = new QHBoxLayout;
    for (auto [list, caption] : {std::pair{m_mainList, QStringLiteral(" گروه اصلي ")},
                                 std::pair{m_subList, QStringLiteral(" گروه فرعي ")}}) {
        auto *column = new QVBoxLayout;
        auto *label = new QLabel(caption.trimmed(), this);
        label->setStyleSheet(QStringLiteral("font-weight: bold;"));
        column->addWidget(label);
        column->addWidget(list, 1);
        lists->addLayout(column);
    }

    m_mainLevel = new QRadioButton(QStringLiteral("گروه اصلي"), this);
    m_mainLevel->setObjectName(QStringLiteral("Opt1"));
    m_subLevel = new QRadioButton(QStringLiteral("گروه فرعي"), this);
    m_subLevel->setObjectName(QStringLiteral("Opt2"));
    m_mainLevel->setChecked(true);
    m_add = button(QStringLiteral("cmd_Add"), this);
    m_edit = button(QStringLiteral("cmd_Edit"), this);
    m_delete = button(QStringLiteral("cmd_Del"), this);
    auto *exit = button(QStringLiteral("cmd_Exit"), this);
    exit->setText(QStringLiteral("خروج"));

    auto *levels = new QHBoxLayout;
    levels->addWidget(new QLabel(QStringLiteral("عمليات روي :"), this));
    levels->addWidget(m_mainLevel);
    levels->addWidget(m_subLevel);
    levels->addStretch();
    auto *actions = new QHBoxLayout;
    for (QPushButton *b : {m_add, m_edit, m_delete})
        actions->addWidget(b);
    actions->addStretch();
    actions->addWidget(exit);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(levels);
    layout->addLayout(actions);

    connect(m_mainList, &QListWidget::currentRowChanged, this, [this] { fillSub(0); });
    connect(m_subList, &QListWidget::currentRowChanged, this, &frm_K_Group::updateCaptions);
    connect(m_mainLevel, &QRadioButton::toggled, this, &frm_K_Group::updateCaptions);
    connect(m_add, &QPushButton::clicked, this, &frm_K_Group::add);
    connect(m_edit, &QPushButton::clicked, this, &frm_K_Group::rename);
    connect(m_delete, &QPushButton::clicked, this, &frm_K_Group::remove);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);

    fillMain(0);
}

bool frm_K_Group::subLevel() const
{
    return m_subLevel->isChecked();
}

void frm_K_Group::chooseLevel(bool subGroups)
{
    (subGroups ? m_subLevel : m_mainLevel)->setChecked(true);
}

void frm_K_Group::selectMain(qint64 id)
{
    fillMain(id);
}

void frm_K_Group::selectSub(qint64 id)
{
    fillSub(id);
}

void frm_K_Group::fillMain(qint64 select)
{
    auto groups = m_goods.mainGroups();
    {
        const QSignalBlocker block(m_mainList);
        fill(m_mainList, groups ? groups.value() : QList<records::GoodsGroup>(), select);
    }
    fillSub(0);
}

void frm_K_Group::fillSub(qint64 select)
{
    QList<records::GoodsGroup> groups;
    if (const qint64 main = currentId(m_mainList))
        if (auto found = m_goods.subGroups(main))
            groups = found.value();
    {
        const QSignalBlocker block(m_subList);
        fill(m_subList, groups, select);
    }
    updateCaptions();
}

void frm_K_Group::updateCaptions()
{
    const bool sub = subLevel();
    m_add->setText(sub ? QStringLiteral("ايجاد گروه فرعي") : QStringLiteral("ايجاد گروه اصلي"));
    m_edit->setText(sub ? QStringLiteral("اصلاح گروه فرعي") : QStringLiteral("اصلاح گروه اصلي"));
    m_delete->setText(sub ? QStringLiteral("حذف گروه فرعي") : QStringLiteral("حذف گروه اصلي"));
    const bool chosen = currentId(sub ? m_subList : m_mainList) != 0;
    m_add->setEnabled(!sub || currentId(m_mainList) != 0);
    m_edit->setEnabled(chosen);
    m_delete->setEnabled(chosen);
}

void frm_K_Group::add()
{
    if (!newGroup)
        return;
    const qint64 main = currentId(m_mainList);
    if (subLevel()) {
        if (main == 0)
            return;
        const qint64 saved = newGroup(*this, main);
        fillSub(saved);
    } else {
        const qint64 saved = newGroup(*this, 0);
        fillMain(saved ? saved : main);
    }
}

void frm_K_Group::rename()
{
    const bool sub = subLevel();
    QListWidget *list = sub ? m_subList : m_mainList;
    const QListWidgetItem *item = list->currentItem();
    if (!item || !renameGroup)
        return;
    const records::GoodsGroup group{item->data(IdRole).toLongLong(), item->text()};
    renameGroup(*this, sub, group);
    if (sub)
        fillSub(group.id);
    else
        fillMain(group.id);
}

void frm_K_Group::remove()
{
    const bool sub = subLevel();
    const qint64 id = currentId(sub ? m_subList : m_mainList);
    if (id == 0)
        return;
    if (!m_prompter.askBeforeLosing(core::titles::warning(), records::Goods::deleteQuestion()))
        return;
    const Status s = sub ? m_goods.removeSubGroup(id) : m_goods.removeMainGroup(id);
    if (!s) {
        m_prompter.error(s.message());
        return;
    }
    if (sub)
        fillSub(0);
    else
        fillMain(0);
}

} // namespace tavo::ui
