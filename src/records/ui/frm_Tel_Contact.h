#pragma once
// The contact dialogs of the telephone book: frm_Tel_Add for a new contact and frm_Tel_Edit for
// the chosen one. Both show the group list Cbo_Group and the boxes T1 to T10; save (F2) is
// enabled while T1 holds a name, Esc cancels.
#include "core/Prompter.h"
#include "core/Session.h"
#include "records/TelBook.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tavo::ui {

class TelContactForm : public QDialog {
    Q_OBJECT
public:
    // The contact saved by the dialog (0 until it saved one).
    qint64 savedId() const { return m_savedId; }

protected:
    TelContactForm(const QString &formName, const QString &title, const records::Contact &contact,
                   core::Session &session, core::Prompter &prompter, QWidget *parent);

private:
    void buildUi();
    void fill(const records::Contact &contact);
    records::Contact contact() const;
    void save();

    records::TelBook m_book;
    core::Prompter &m_prompter;
    qint64 m_id = 0;
    qint64 m_savedId = 0;
    QComboBox *m_group = nullptr;
    QList<QLineEdit *> m_boxes;   // T1 .. T10
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
};

class frm_Tel_Add : public TelContactForm {
    Q_OBJECT
public:
    frm_Tel_Add(core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr);
};

class frm_Tel_Edit : public TelContactForm {
    Q_OBJECT
public:
    frm_Tel_Edit(const records::Contact &contact, core::Session &session, core::Prompter &prompter,
                 QWidget *parent = nullptr);
};

} // namespace tavo::ui
