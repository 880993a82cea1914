#pragma once
// The goods catalogue: choose a main group, a sub-group and an item of it; the boxes on the tabs
// show the item and edit it in place (each box is written when it is left). New goods, renaming,
// delete, the units and the groups open from the buttons.
//
// Keys: F7 new goods, F6 groups, F2 closes.
#include "core/Prompter.h"
#include "core/Session.h"
#include "records/Goods.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tavo::widgets {
class MoneyEdit;
}

namespace tavo::ui {

class frm_Kala : public QDialog {
    Q_OBJECT
public:
    frm_Kala(core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr);

    // The item the boxes show, 0 when there is none.
    qint64 currentItem() const;
    // Chooses the groups and the item of this ID; false when it does not exist.
    bool showItem(qint64 id);
    // Chooses a main group and one of its sub-groups by ID.
    void chooseGroups(qint64 mainGroup, qint64 subGroup);

    // What the buttons open; tests replace them. The goods dialogs return the ID saved, or 0.
    std::function<qint64(frm_Kala &)> newGoods;
    std::function<qint64(frm_Kala &, const records::GoodsItem &)> renameGoods;
    std::function<void(frm_Kala &)> openUnits;
    std::function<void(frm_Kala &)> openGroups;

private:
    void buildUi();
    QWidget *buildMainTab();
    QWidget *buildTechnicalTab();
    QLineEdit *detailBox(const QString &name, records::GoodsDetail detail, QWidget *parent);
    void bindDetail(QLineEdit *box, records::GoodsDetail detail);

    void fillMainGroups(qint64 select);
    void fillSubGroups(qint64 select);
    void fillItems(qint64 select);
    void fillUnits();
    void showCurrentItem();
    void writeDetail(records::GoodsDetail detail, const QVariant &value);
    const records::GoodsItem *shownItem() const;
    // The unit list on the item's unit (on none without an item).
    void showUnitOf(const records::GoodsItem *item);
    void unitChosen(int index);
    void updateButtons();
    // Re-reads the lists and finds the item again (after a dialog).
    void refresh(qint64 selectItem);

    void addItem();
    void renameItem();
    void removeItem();
    void units();
    void groups();

    core::Session &m_session;
    core::Prompter &m_prompter;
    records::Goods m_goods;
    QList<records::GoodsItem> m_items;
    bool m_filling = false;

    QComboBox *m_main = nullptr;       // DCB1
    QComboBox *m_sub = nullptr;        // DCB2
    QComboBox *m_item = nullptr;       // DCB3
    QComboBox *m_unit = nullptr;       // DCB_Unit
    QTabWidget *m_tabs = nullptr;
    QList<QPair<QLineEdit *, records::GoodsDetail>> m_details;   // T1 .. T10
    QPushButton *m_add = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_unitButton = nullptr;
    QPushButton *m_group = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_exit = nullptr;
};

} // namespace tavo::ui
