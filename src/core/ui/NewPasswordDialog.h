#pragma once
// Asks for a new password twice. Used before the login check is turned on, and before the program
// is locked, for a user who has no password yet, so that nobody is locked out.
#include "core/Prompter.h"

#include <QDialog>
#include <optional>

class QLineEdit;

namespace tavo::ui {

class NewPasswordDialog : public QDialog {
    Q_OBJECT
public:
    // What the password is needed for; the dialog says so.
    enum class Purpose { LoginCheck, Lock };

    NewPasswordDialog(const QString &userName, core::Prompter &prompter, QWidget *parent = nullptr,
                      Purpose purpose = Purpose::LoginCheck);

    QString password() const;
    // The refusal for the two texts, empty when they may be used.
    static QString refusal(const QString &password, const QString &repeat);

    // Shows the dialog; the password when the user confirmed one.
    static std::optional<QString> ask(const QString &userName, core::Prompter &prompter, QWidget *parent,
                                      Purpose purpose = Purpose::LoginCheck);

private:
    void confirm();

    core::Prompter &m_prompter;
    QLineEdit *m_password;
    QLineEdit *m_repeat;
};

} // namespace tavo::ui
