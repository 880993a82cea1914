#pragma once
// The small dialogs of the goods screens: new goods (frm_New_Kala), renaming goods
// (frm_Edit_Kala), a new group and a renamed group (frm_New_Group, frm_Edit_Group). Each has a name
// box T1 (apostrophe refused, save enabled while it holds a name), the goods dialogs a code box T2.
// F2 saves, Esc cancels, Enter moves from box to box and saves from the last.
#include "core/Prompter.h"
#include "records/Goods.h"
#include "widgets/FormParts.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tavo::ui {

class NameDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit *nameBox() const { return m_name; }
    QLineEdit *codeBox() const { return m_code; }
    QPushButton *saveButton() const { return m_save; }
    // The row saved (new goods or group), or the row renamed.
    qint64 savedId() const { return m_savedId; }

protected:
    // codeLabel empty: no code box.
    NameDialog(const QString &formName, const QString &title, const QString &nameLabel, const QString &codeLabel,
               core::Prompter &prompter, QWidget *parent);
    // Stores what the boxes hold; the ID saved, or the failure to show.
    virtual Result<qint64> store(const QString &name, const QString &code) = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // One more caption and box under the name and code.
    void addBox(const QString &caption, QWidget *box) { m_boxes.add(caption, box); }

private:
    void save();

    core::Prompter &m_prompter;
    widgets::CaptionGrid m_boxes;
    QLineEdit *m_name;
    QLineEdit *m_code = nullptr;
    QPushButton *m_save;
    qint64 m_savedId = 0;
};

// The new goods go into these groups (as chosen on frm_Kala) with the unit chosen in its own list
// DCB_Unit, which holds every unit there is now and starts on `unit` (else on the first one).
class frm_New_Kala : public NameDialog {
    Q_OBJECT
public:
    frm_New_Kala(records::Goods &goods, qint64 mainGroup, qint64 subGroup, const QString &unit,
                 core::Prompter &prompter, QWidget *parent = nullptr);

protected:
    Result<qint64> store(const QString &name, const QString &code) override;

private:
    records::Goods &m_goods;
    qint64 m_mainGroup;
    qint64 m_subGroup;
    QComboBox *m_unit;
};

class frm_Edit_Kala : public NameDialog {
    Q_OBJECT
public:
    frm_Edit_Kala(records::Goods &goods, const records::GoodsItem &item, core::Prompter &prompter,
                  QWidget *parent = nullptr);

protected:
    Result<qint64> store(const QString &name, const QString &code) override;

private:
    records::Goods &m_goods;
    records::GoodsItem m_item;   // as the catalogue read it: the save is compared with it
};

// A main group (mainGroup 0) or a sub-group of mainGroup.
class frm_New_Group : public NameDialog {
    Q_OBJECT
public:
    frm_New_Group(records::Goods &goods, qint64 mainGroup, core::Prompter &prompter, QWidget *parent = nullptr);

protected:
    Result<qint64> store(const QString &name, const QString &code) override;

private:
    records::Goods &m_goods;
    qint64 m_mainGroup;
};

class frm_Edit_Group : public NameDialog {
    Q_OBJECT
public:
    frm_Edit_Group(records::Goods &goods, bool subGroup, const records::GoodsGroup &group, core::Prompter &prompter,
                   QWidget *parent = nullptr);

protected:
    Result<qint64> store(const QString &name, const QString &code) override;

private:
    records::Goods &m_goods;
    bool m_subGroup;
    qint64 m_id;
};

} // namespace tavo::ui
