#include "core/ui/frm_User.h"

#include "core/ui/UserForms.h"
#include "core/ui/frm_Permissions.h"
#include "db/OfficeRoles.h"
#include "widgets/CommandButton.h"
#include "widgets/RecordGrid.h"
#include "widgets/ScreenKeys.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tavo::ui {

namespace {

QVariant userCell(const core::UserSummary &u, int column, int role)
{
    if (role == Qt::DisplayRole) {
        switch (column) {
        case 0: return u.id;
        case 1: return u.displayName.trimmed();
        case 2: return u.role.trimmed();
        }
    }
    if (role == Qt::TextAlignmentRole)
        return int(column == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

} // namespace

frm_User::frm_User(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frm_User"));
    setWindowTitle(QStringLiteral("مديريت کاربران"));
    resize(560, 380);

    QStringList headers{QStringLiteral("کد"), QStringLiteral("نام کاربر"), QStringLiteral("سمت")};
    UserListModel::Cell cell = userCell;
    // On the office's server each user logs in as a role of their own; a new seat's first login
    // takes its name.
    const auto server = db::PgAddress::parse(session.databasePath);
    if (session.networkMode && server) {
        headers << QStringLiteral("کاربر سرور");
        cell = [database = server->database](const core::UserSummary &u, int column, int role) -> QVariant {
            if (column == 3 && role == Qt::DisplayRole)
                return db::officeroles::userRole(database, u.id);
            if (column == 3 && role == Qt::TextAlignmentRole)
                return int(Qt::AlignLeft | Qt::AlignVCenter);
            return userCell(u, column, role);
        };
    }
    m_model = new UserListModel(headers, cell, this);
    m_grid = widgets::newRecordGrid(m_model, this, {.stripes = true, .roomyRows = false});
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    using widgets::commandButton;
    auto *add = commandButton(QStringLiteral("cmd_Add"), QStringLiteral("کاربر جديد"), this);
    auto *edit = commandButton(QStringLiteral("cmd_Edit"), QStringLiteral("اصلاح"), this);
    auto *del = commandButton(QStringLiteral("cmd_Del"), QStringLiteral("حذف"), this);
    auto *permissions = commandButton(QStringLiteral("cmd_Permissions"), QStringLiteral("دسترسي ها"), this);
    auto *close = commandButton(QStringLiteral("cmd_Exit"), QStringLiteral("بستن"), this);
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
    widgets::setUpListKeys(this, m_grid, {.add = add, .edit = edit, .remove = del, .exit = close});
    connect(m_grid, &QTableView::doubleClicked, this, &frm_User::editUser);
    m_lastWorkedOn = session.userId;
    reload();
}

void frm_User::reload()
{
    core::Users users(m_session);
    auto list = users.list();
    if (!list)
        m_prompter.error(list.message());
    m_model->setItems(list ? list.value() : QList<core::UserSummary>());
    if (!selectUser(m_lastWorkedOn) && m_model->rowCount() > 0)
        widgets::selectGridRow(m_grid, 0);
    updateButtons();
}

qint64 frm_User::selectedId() const
{
    return widgets::currentRowId(m_grid, *m_model);
}

bool frm_User::selectUser(qint64 id)
{
    if (!widgets::selectRowOfId(m_grid, *m_model, id))
        return false;
    m_grid->setCurrentIndex(m_model->index(m_model->rowOf(id), 1));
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
    if (!m_prompter.askBeforeLosing(core::Users::deleteTitle(), core::Users::deleteQuestion(row->displayName)))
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
