#pragma once
// The new-account and edit-account screens: one form with the code, the name, firm, telephones,
// address and picture. frm_THesab_Add stores a new account, frm_THesab_Edit changes one.
#include "accounting/Accounts.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "widgets/RecordForm.h"

#include <functional>

class QLineEdit;
class QPushButton;

namespace tavo::widgets {
class PhotoBox;
}

namespace tavo::ui {

class AccountForm : public widgets::RecordForm {
    Q_OBJECT
public:
    // How cmd_Pic asks for a picture file (a file dialog; tests replace it).
    using PictureChooser = std::function<QString(QWidget *parent)>;
    void setPictureChooser(PictureChooser chooser) { m_choosePicture = std::move(chooser); }

protected:
    AccountForm(core::Session &session, core::Prompter &prompter, QWidget *parent);

    // Stores what the form holds; true when the form may close.
    virtual bool store(const accounting::AccountFields &fields) = 0;

    accounting::AccountFields fields() const;
    void fill(qint64 code, const accounting::AccountFields &fields);
    // Asks the similar-name question when another account's name contains this one; true to go on.
    bool confirmSimilarName(const QString &name, qint64 exceptId);

    core::Session &m_session;
    accounting::Accounts m_accounts;

private:
    void save();
    void choosePicture();
    void updateSave();

    QLineEdit *m_code;
    QLineEdit *m_name;
    QLineEdit *m_company;
    QLineEdit *m_tel;
    QLineEdit *m_mobile;
    QLineEdit *m_address;
    widgets::PhotoBox *m_picture;
    QPushButton *m_save;
    PictureChooser m_choosePicture;
};

class frm_THesab_Add : public AccountForm {
    Q_OBJECT
public:
    frm_THesab_Add(core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr);

protected:
    bool store(const accounting::AccountFields &fields) override;

private:
    qint64 m_shownCode = 1;   // the code shown when the form opened
};

class frm_THesab_Edit : public AccountForm {
    Q_OBJECT
public:
    frm_THesab_Edit(core::Session &session, core::Prompter &prompter, qint64 code, QWidget *parent = nullptr);

protected:
    bool store(const accounting::AccountFields &fields) override;

private:
    qint64 m_code;
    QString m_storedName;
    accounting::Account m_account;   // as loaded: the save is compared with it
};

} // namespace tavo::ui
