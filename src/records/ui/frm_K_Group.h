#pragma once
// The goods groups: main groups (PList) and the sub-groups of the selected main group (FList).
// The option buttons choose the level that new, rename and delete act on.
#include "core/Prompter.h"
#include "core/Session.h"
#include "records/Goods.h"

#include <QDialog>
#include <functional>

class QListWidget;
class QPushButton;
class QRadioButton;

namespace tavo::ui {

class frm_K_Group : public QDialog {
    Q_OBJECT
public:
    frm_K_Group(core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr);

    QListWidget *mainList() const { return m_mainList; }
    QListWidget *subList() const { return m_subList; }
    // Selects the level: false for main groups, true for sub-groups.
    void chooseLevel(bool subGroups);
    void selectMain(qint64 id);
    void selectSub(qint64 id);

    // What new and rename open; tests replace them. They return the ID saved, or 0.
    std::function<qint64(frm_K_Group &, qint64 mainGroup)> newGroup;
    std::function<qint64(frm_K_Group &, bool subGroup, const records::GoodsGroup &)> renameGroup;

private:
    void fillMain(qint64 select);
    void fillSub(qint64 select);
    bool subLevel() const;
    void updateCaptions();
    void add();
    void rename();
    void remove();

    core::Session &m_session;
    core::Prompter &m_prompter;
    records::Goods m_goods;
    QListWidget *m_mainList;    // PList
    QListWidget *m_subList;     // FList
    QRadioButton *m_mainLevel;  // Opt1
    QRadioButton *m_subLevel;   // Opt2
    QPushButton *m_add;
    QPushButton *m_edit;
    QPushButton *m_delete;
};

} // namespace tavo::ui
