#include "core/ui/UserForms.h"

#include "core/Users.h"
#include "widgets/FormKeys.h"
#include "widgets/InputRules.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo::ui {

UserFormBase::UserFormBase(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("T1"));
    m_name->setMaxLength(50);
    widgets::refuseApostrophe(m_name);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("T2"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(64);
    m_passwordHint = new QLabel(this);
    m_passwordHint->setObjectName(QStringLiteral("lblHint"));
    m_passwordHint->setWordWrap(true);
    m_passwordHint->setStyleSheet(QStringLiteral("color: #5b6570;"));

    auto *save = new QPushButton(QStringLiteral("F2  ذخيره"), this);
    save->setObjectName(QStringLiteral("cmd_Save"));
    auto *cancel = new QPushButton(QStringLiteral("Esc  انصراف"), this);
    cancel->setObjectName(QStringLiteral("cmd_Cancel"));

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("نام کاربري :"), m_name);
    form->addRow(QStringLiteral("کلمه عبور :"), m_password);
    form->addRow(QString(), m_passwordHint);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(380);

    connect(save, &QPushButton::clicked, this, [this] {
        if (this->save())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    widgets::setUpFormKeys(this, save, cancel);
}

void UserFormBase::refuse(const Status &status)
{
    // A refusal of what was typed is a warning; a failure of the database is an error.
    if (status.detail().isEmpty())
        m_prompter.warning(status.message());
    else
        m_prompter.error(status.message());
    m_name->setFocus();
    m_name->selectAll();
}

frm_New_User::frm_New_User(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : UserFormBase(session, prompter, parent)
{
    setObjectName(QStringLiteral("frm_New_User"));
    setWindowTitle(QStringLiteral("کاربر جديد"));
    m_passwordHint->setText(QStringLiteral("کاربر جديد به همه بخش هاي برنامه دسترسي دارد تا در صفحه "
                                           "دسترسي ها محدود شود."));
}

bool frm_New_User::save()
{
    core::Users users(m_session);
    auto id = users.create(m_name->text(), m_password->text());
    if (!id) {
        refuse(id.status());
        return false;
    }
    m_savedId = id.value();
    return true;
}

frm_Edit_User::frm_Edit_User(qint64 userId, core::Session &session, core::Prompter &prompter, QWidget *parent)
    : UserFormBase(session, prompter, parent), m_userId(userId)
{
    setObjectName(QStringLiteral("frm_Edit_User"));
    setWindowTitle(QStringLiteral("اصلاح مشخصات کاربر"));
    m_password->setPlaceholderText(QStringLiteral("بدون تغيير"));
    m_passwordHint->setText(QStringLiteral("براي تغيير کلمه عبور، کلمه عبور جديد را بنويسيد؛ "
                                           "اگر خالي بماند کلمه عبور قبلي مي ماند."));
    core::Users users(m_session);
    if (const auto user = users.find(userId))
        m_name->setText(user->loginName);
}

bool frm_Edit_User::save()
{
    core::Users users(m_session);
    if (Status s = users.edit(m_userId, m_name->text(), m_password->text()); !s) {
        refuse(s);
        return false;
    }
    m_savedId = m_userId;
    return true;
}

} // namespace tavo::ui
