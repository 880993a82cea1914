#include "core/ui/frm_Permissions.h"

#include "core/Users.h"
#include "db/Permissions.h"
#include "widgets/FormKeys.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo::ui {

const QList<frm_Permissions::Group> &frm_Permissions::groups()
{
    static const QList<Group> list = {
        {QStringLiteral("کالا و اطلاعات پايه"), 1, 8},
        {QStringLiteral("رانندگان"), 9, 12},
        {QStringLiteral("بارنامه و اسناد"), 20, 23},
        {QStringLiteral("گزارش ها"), 24, 32},
        {QStringLiteral("پيام ها و دفتر تلفن"), 13, 19},
        {QStringLiteral("مديريت سيستم"), 33, 39},
        {QStringLiteral("مراکز هزينه"), 40, 44},
        {QStringLiteral("طرف حساب ها و کالرآيدي"), 45, 50},
    };
    return list;
}

frm_Permissions::frm_Permissions(qint64 userId, core::Session &session, core::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_userId(userId), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frm_Permissions"));
    core::Users users(session);
    const auto user = users.find(userId);
    setWindowTitle(QStringLiteral("دسترسي هاي کاربر") + (user ? QStringLiteral(" - ") + user->displayName.trimmed() : QString()));

    // Every box first, in the order of the permission columns, so Chk1..Chk50 follow that order.
    const QStringList &captions = db::permissionCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        auto *box = new QCheckBox(captions.at(i), this);
        box->setObjectName(QStringLiteral("Chk%1").arg(i + 1));
        box->setToolTip(db::permissionColumns().at(i));
        connect(box, &QCheckBox::toggled, this, &frm_Permissions::showRole);
        m_boxes << box;
    }

    // Three columns of groups: (goods, drivers, waybills) (reports, messages) (system, expenses, accounts).
    const QList<QList<int>> columns = {{0, 1, 2}, {3, 4}, {5, 6, 7}};
    auto *grid = new QHBoxLayout;
    grid->setSpacing(10);
    QWidget *previous = nullptr;   // Enter and Tab walk the boxes as they are shown
    for (const QList<int> &column : columns) {
        auto *stack = new QVBoxLayout;
        for (int g : column) {
            const Group &group = groups().at(g);
            auto *groupBox = new QGroupBox(group.title, this);
            auto *inner = new QVBoxLayout(groupBox);
            inner->setSpacing(0);
            inner->setContentsMargins(8, 4, 8, 6);
            for (int n = group.first; n <= group.last; ++n) {
                inner->addWidget(m_boxes.at(n - 1));
                if (previous)
                    QWidget::setTabOrder(previous, m_boxes.at(n - 1));
                previous = m_boxes.at(n - 1);
            }
            stack->addWidget(groupBox);
        }
        stack->addStretch();
        grid->addLayout(stack, 1);
    }

    m_role = new QLabel(this);
    m_role->setObjectName(QStringLiteral("lblRole"));
    QFont bold = m_role->font();
    bold.setBold(true);
    m_role->setFont(bold);

    auto *selectAll = new QPushButton(QStringLiteral("انتخاب همه"), this);
    selectAll->setObjectName(QStringLiteral("cmd_SelectAll"));
    auto *clearAll = new QPushButton(QStringLiteral("حذف همه"), this);
    clearAll->setObjectName(QStringLiteral("cmd_ClearAll"));
    auto *saveButton = new QPushButton(QStringLiteral("F2  ذخيره"), this);
    saveButton->setObjectName(QStringLiteral("cmd_Save"));
    auto *cancel = new QPushButton(QStringLiteral("Esc  انصراف"), this);
    cancel->setObjectName(QStringLiteral("cmd_Cancel"));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("سمت کاربر :"), this));
    top->addWidget(m_role);
    top->addStretch();
    top->addWidget(selectAll);
    top->addWidget(clearAll);
    auto *buttons = new QHBoxLayout;
    auto *note = new QLabel(QStringLiteral("تغيير دسترسي ها از ورود بعدي کاربر به صفحه اصلي برنامه اعمال مي شود."), this);
    note->setStyleSheet(QStringLiteral("color: #5b6570;"));
    buttons->addWidget(note);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);

    connect(selectAll, &QPushButton::clicked, this, [this] { setAll(true); });
    connect(clearAll, &QPushButton::clicked, this, [this] { setAll(false); });
    connect(saveButton, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    if (auto granted = users.permissions(userId)) {
        for (int i = 0; i < m_boxes.size() && i < granted->size(); ++i)
            m_boxes.at(i)->setChecked(granted->at(i));
    } else {
        m_prompter.error(granted.message());
        saveButton->setEnabled(false);
    }
    showRole();
    widgets::setUpFormKeys(this, saveButton, cancel);
}

QCheckBox *frm_Permissions::box(int number) const
{
    return number >= 1 && number <= m_boxes.size() ? m_boxes.at(number - 1) : nullptr;
}

QString frm_Permissions::roleText() const
{
    core::PermissionSet granted;
    for (const QCheckBox *b : m_boxes)
        granted << b->isChecked();
    return core::Users::roleFor(granted);
}

void frm_Permissions::setAll(bool checked)
{
    for (QCheckBox *b : m_boxes)
        b->setChecked(checked);
}

void frm_Permissions::showRole()
{
    m_role->setText(roleText().trimmed());
}

bool frm_Permissions::save()
{
    core::PermissionSet granted;
    for (const QCheckBox *b : m_boxes)
        granted << b->isChecked();
    core::Users users(m_session);
    auto role = users.savePermissions(m_userId, granted);
    if (!role) {
        m_prompter.error(role.message());
        return false;
    }
    return true;
}

} // namespace tavo::ui
