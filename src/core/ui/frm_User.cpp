#include "core/ui/frm_User.h"

#include "core/ui/UserForms.h"
#include "core/ui/frm_Permissions.h"
#include "widgets/GridRows.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace tavo::ui {

void UserListModel::setUsers(QList<core::UserSummary> users)
{
    beginResetModel();
    m_users = std::move(users);
    endResetModel();
}

const core::UserSummary *UserListModel::at(int row) const
{
    return row >= 0 && row < m_users.size() ? &m_users.at(row) : nullptr;
}

int UserListModel::rowOf(qint64 id) const
{
    for (int i = 0; i < m_users.size(); ++i)
        if (m_users.at(i).id == id)
            return i;
    return -1;
}

int UserListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_users.size());
}

int UserListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant UserListModel::data(const QModelIndex &index, int role) const
{
    const auto *u = at(index.row());
    if (!u)
        return {};
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0: return u->id;
        case 1: return u->displayName.trimmed();
        case 2: return u->role.trimmed();
        }
    }
    if (role == Qt::TextAlignmentRole)
        return int(index.column() == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant UserListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0: return QStringLiteral("کد");
    case 1: return QStringLiteral("نام کاربر");
    case 2: return QStringLiteral("سمت");
    }
    return {};
}

frm_User::frm_User(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frm_User"));
    setWindowTitle(QStringLiteral("مديريت کاربران"));
    resize(560, 380);

    m_model = new UserListModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DataGrid"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_grid->setAlternatingRowColors(true);

    auto button = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    auto *add = button(QStringLiteral("cmd_Add"), QStringLiteral("کاربر جديد"));
    auto *edit = button(QStringLiteral("cmd_Edit"), QStringLiteral("اصلاح"));
    auto *del = button(QStringLiteral("cmd_Del"), QStringLiteral("حذف"));
    auto *permissions = button(QStringLiteral("cmd_Permissions"), QStringLiteral("دسترسي ها"));
    auto *close = button(QStringLiteral("cmd_Exit"), QStringLiteral("بستن"));
    m_rowButtons = {edit, del, permissions};

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {add, edit, del, permissions})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &frm_User::addUser);
    connect(edit, &QPushButton::clicked, this, &frm_User::editUser);
    connect(del, &QPushButton::clicked, this, &frm_User::deleteUser);
    connect(permissions, &QPushButton::clicked, this, &frm_User::editPermissions);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QTableView::doubleClicked, this, &frm_User::editUser);
    // Insert adds, Delete deletes, Enter on the list edits.
    auto *insertKey = new QShortcut(QKeySequence(Qt::Key_Insert), this);
    connect(insertKey, &QShortcut::activated, add, &QPushButton::click);
    auto *deleteKey = new QShortcut(QKeySequence(QKeySequence::Delete), m_grid);
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, del, &QPushButton::click);
    m_grid->installEventFilter(this);
    m_lastWorkedOn = session.userId;
    reload();
}

bool frm_User::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            editUser();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frm_User::reload()
{
    core::Users users(m_session);
    auto list = users.list();
    if (!list)
        m_prompter.error(list.message());
    m_model->setUsers(list ? list.value() : QList<core::UserSummary>());
    if (!selectUser(m_lastWorkedOn) && m_model->rowCount() > 0)
        widgets::selectGridRow(m_grid, 0);
    updateButtons();
}

qint64 frm_User::selectedId() const
{
    const QModelIndex current = m_grid->currentIndex();
    const auto *u = current.isValid() ? m_model->at(current.row()) : nullptr;
    return u ? u->id : 0;
}

bool frm_User::selectUser(qint64 id)
{
    const int row = m_model->rowOf(id);
    if (row < 0)
        return false;
    widgets::selectGridRow(m_grid, row);
    m_grid->setCurrentIndex(m_model->index(row, 1));
    return true;
}

void frm_User::updateButtons()
{
    for (QPushButton *b : m_rowButtons)
        b->setEnabled(m_model->rowCount() > 0);
}

void frm_User::openForm(QDialog *form, qint64 userId)
{
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowModality(Qt::WindowModal);
    connect(form, &QDialog::finished, this, [this, form, userId](int) {
        qint64 worked = userId;
        if (const auto *userForm = qobject_cast<UserFormBase *>(form); userForm && userForm->savedId() > 0)
            worked = userForm->savedId();   // a new user's ID is known only once it is saved
        if (worked > 0)
            m_lastWorkedOn = worked;
        reload();
        m_grid->setFocus();
    });
    form->open();
}

void frm_User::addUser()
{
    openForm(new frm_New_User(m_session, m_prompter, this), 0);
}

void frm_User::editUser()
{
    if (const qint64 id = selectedId())
        openForm(new frm_Edit_User(id, m_session, m_prompter, this), id);
}

void frm_User::editPermissions()
{
    if (const qint64 id = selectedId())
        openForm(new frm_Permissions(id, m_session, m_prompter, this), id);
}

void frm_User::deleteUser()
{
    const qint64 id = selectedId();
    const auto *row = m_model->at(m_model->rowOf(id));
    if (!row)
        return;
    if (!m_prompter.ask(core::Users::deleteTitle(), core::Users::deleteQuestion(row->displayName)))
        return;
    core::Users users(m_session);
    if (const QString refusal = users.deleteRefusal(id); !refusal.isEmpty()) {
        m_prompter.warning(refusal);
        return;
    }
    if (Status s = users.remove(id); !s) {
        m_prompter.error(s.message());
        reload();
        return;
    }
    m_lastWorkedOn = m_session.userId;
    reload();
}

} // namespace tavo::ui
