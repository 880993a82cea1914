#include "core/ui/NewPasswordDialog.h"

#include "widgets/FormKeys.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo::ui {

NewPasswordDialog::NewPasswordDialog(const QString &userName, core::Prompter &prompter, QWidget *parent,
                                     Purpose purpose)
    : QDialog(parent), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frm_New_Password"));
    setWindowTitle(QStringLiteral("تعيين کلمه عبور"));
    const QString why = purpose == Purpose::Lock
                            ? QStringLiteral("قفل برنامه فقط با کلمه عبور باز مي شود؛ پيش از قفل کردن، براي خود يک "
                                             "کلمه عبور تعيين کنيد.")
                            : QStringLiteral("پيش از فعال شدن درخواست کلمه عبور هنگام ورود، براي خود يک کلمه عبور "
                                             "تعيين کنيد.");
    auto *note = new QLabel(QStringLiteral("کاربر «%1» هنوز کلمه عبور ندارد. ").arg(userName.trimmed()) + why, this);
    note->setWordWrap(true);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("T1"));
    m_password->setEchoMode(QLineEdit::Password);
    m_repeat = new QLineEdit(this);
    m_repeat->setObjectName(QStringLiteral("T2"));
    m_repeat->setEchoMode(QLineEdit::Password);
    auto *ok = new QPushButton(QStringLiteral("F2  تاييد"), this);
    ok->setObjectName(QStringLiteral("cmd_OK"));
    auto *cancel = new QPushButton(QStringLiteral("Esc  انصراف"), this);
    cancel->setObjectName(QStringLiteral("cmd_Cancel"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("کلمه عبور :"), m_password);
    form->addRow(QStringLiteral("تکرار کلمه عبور :"), m_repeat);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(400);

    connect(ok, &QPushButton::clicked, this, &NewPasswordDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    widgets::setUpFormKeys(this, ok, cancel);
}

QString NewPasswordDialog::password() const
{
    return m_password->text();
}

QString NewPasswordDialog::refusal(const QString &password, const QString &repeat)
{
    if (password.trimmed().isEmpty())
        return QStringLiteral("کلمه عبور را بنويسيد.");
    if (password != repeat)
        return QStringLiteral("کلمه عبور و تکرار آن يکسان نيستند.");
    return {};
}

void NewPasswordDialog::confirm()
{
    if (const QString r = refusal(m_password->text(), m_repeat->text()); !r.isEmpty()) {
        m_prompter.warning(r);
        m_password->setFocus();
        m_password->selectAll();
        return;
    }
    accept();
}

std::optional<QString> NewPasswordDialog::ask(const QString &userName, core::Prompter &prompter, QWidget *parent,
                                              Purpose purpose)
{
    NewPasswordDialog dialog(userName, prompter, parent, purpose);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.password();
}

} // namespace tavo::ui
