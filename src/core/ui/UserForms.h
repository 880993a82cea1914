#pragma once
// The new-user and edit-user forms: name box T1, password box T2. The edit form never shows the
// stored password: its box starts empty, and an empty box keeps the password.
#include "core/Prompter.h"
#include "core/Session.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavo::ui {

class UserFormBase : public QDialog {
    Q_OBJECT
public:
    // The user the form created or edited (0 until saved).
    qint64 savedId() const { return m_savedId; }

protected:
    UserFormBase(core::Session &session, core::Prompter &prompter, QWidget *parent);
    // Writes the form; false keeps the form open.
    virtual bool save() = 0;
    void refuse(const Status &status);

    core::Session &m_session;
    core::Prompter &m_prompter;
    QLineEdit *m_name;
    QLineEdit *m_password;
    QLabel *m_passwordHint;
    qint64 m_savedId = 0;
};

class frm_New_User : public UserFormBase {
    Q_OBJECT
public:
    frm_New_User(core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr);

protected:
    bool save() override;
};

class frm_Edit_User : public UserFormBase {
    Q_OBJECT
public:
    frm_Edit_User(qint64 userId, core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr);

protected:
    bool save() override;

private:
    qint64 m_userId;
};

} // namespace tavo::ui
