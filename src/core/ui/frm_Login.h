#pragma once
// The login window: a name (a prefix of the login name is enough) and the password.
#include "core/Authentication.h"
#include "core/Prompter.h"

#include <QPoint>
#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;
class QLabel;

namespace tavo::ui {

class frm_Login : public QWidget {
    Q_OBJECT
public:
    // Checks the name and password typed; the user, or the message to show.
    using Check = std::function<Result<core::UserIdentity>(const QString &name, const QString &password)>;
    // The user of exactly the name typed, for the forgotten-password link.
    using Find = std::function<std::optional<core::UserIdentity>(const QString &name)>;

    // The login against the users of an open year.
    frm_Login(db::Database &db, core::Prompter &prompter, QWidget *parent = nullptr);
    // The login that `check` decides (network mode: the server checks the user's own password).
    frm_Login(Check check, Find find, core::Prompter &prompter, QWidget *parent = nullptr);
    // What the forgotten-password link tells the user found (the local text by default).
    void setForgottenText(std::function<QString(const core::UserIdentity &)> text) { m_forgottenText = std::move(text); }

Q_SIGNALS:
    void loggedIn(const tavo::core::UserIdentity &user);
    void exitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void confirm();
    void forgotPassword();

    Check m_check;
    Find m_find;
    std::function<QString(const core::UserIdentity &)> m_forgottenText;
    core::Prompter &m_prompter;
    QLineEdit *m_name;
    QLineEdit *m_password;
    QPoint m_dragOffset;
};

} // namespace tavo::ui
