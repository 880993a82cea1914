#pragma once
// Asks for a new password twice. Used before the login check is turned on for a user who has no
// password yet, so that nobody is locked out.
#include "core/Prompter.h"

#include <QDialog>
#include <optional>

class QLineEdit;

namespace tavo::ui {

class NewPasswordDialog : public QDialog {
    Q_OBJECT
public:
    NewPasswordDialog(const QString &userName, core::Prompter &prompter, QWidget *parent = nullptr);

    QString password() const;
    // The refusal for the two texts, empty when they may be used.
    static QString refusal(const QString &password, const QString &repeat);

    // Shows the dialog; the password when the user confirmed one.
    static std::optional<QString> ask(const QString &userName, core::Prompter &prompter, QWidget *parent);

private:
    void confirm();

    core::Prompter &m_prompter;
    QLineEdit *m_password;
    QLineEdit *m_repeat;
};

} // namespace tavo::ui
