#pragma once
// The permissions of one user: check boxes Chk1 to Chk50 in groups, with select-all and
// clear-all. Saving writes the boxes and the role text that follows from them.
#include "core/Prompter.h"
#include "core/Session.h"

#include <QDialog>

class QCheckBox;
class QLabel;

namespace tavo::ui {

class frm_Permissions : public QDialog {
    Q_OBJECT
public:
    frm_Permissions(qint64 userId, core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr);

    // The check box of a permission, 1 to 50.
    QCheckBox *box(int number) const;
    // The role text the boxes stand for now.
    QString roleText() const;

    // The groups of the screen: a title and the numbers (1-based) of their boxes, in order.
    struct Group {
        QString title;
        int first;
        int last;
    };
    static const QList<Group> &groups();

private:
    void setAll(bool checked);
    void showRole();
    bool save();

    qint64 m_userId;
    core::Session &m_session;
    core::Prompter &m_prompter;
    QList<QCheckBox *> m_boxes;
    QLabel *m_role;
};

} // namespace tavo::ui
