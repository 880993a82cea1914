#pragma once
// The login window: a name (a prefix of the login name is enough) and the password.
#include "core/Authentication.h"
#include "core/Prompter.h"

#include <QPoint>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QLabel;

namespace tavo::ui {

class frm_Login : public QWidget {
    Q_OBJECT
public:
    frm_Login(db::Database &db, core::Prompter &prompter, QWidget *parent = nullptr);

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

    db::Database &m_db;
    core::Prompter &m_prompter;
    QLineEdit *m_name;
    QLineEdit *m_password;
    QPoint m_dragOffset;
};

} // namespace tavo::ui
