#pragma once
// The two small selection screens: frm_B_Select chooses a waybill by number and opens it for
// editing; frm_Barname_Select takes a voucher number or the beginning of a waybill number and
// reprints the driver copy with the customer's balance.
#include "core/Prompter.h"
#include "core/Session.h"
#include "waybill/WaybillRegister.h"
#include "waybill/ui/WaybillUiParts.h"

#include <QDialog>
#include <functional>
#include <optional>

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavo::ui {

// The frame of both: one box T1 with its caption, cmd_OK and cmd_Cancel.
class WaybillSelectDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit *numberBox() const { return m_box; }

public Q_SLOTS:
    virtual void choose() = 0;   // cmd_OK, Enter, F2

protected:
    WaybillSelectDialog(const QString &formName, const QString &caption, core::Session &session,
                        core::Prompter &prompter, QWidget *parent);
    void addBelow(QWidget *widget);
    bool eventFilter(QObject *watched, QEvent *event) override;

    core::Session &m_session;
    core::Prompter &m_prompter;
    QLineEdit *m_box;

private:
    QVBoxLayout *m_rows;
};

class frm_B_Select : public WaybillSelectDialog {
    Q_OBJECT
public:
    frm_B_Select(core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr);

    // What opens the chosen waybill; the screen opens frm_Barname_Edit, tests record the choice.
    using OpenEditor = std::function<void(const waybill::WaybillRef &)>;
    void setEditorOpener(OpenEditor open) { m_open = std::move(open); }

public Q_SLOTS:
    void choose() override;

private:
    OpenEditor m_open;
};

class frm_Barname_Select : public WaybillSelectDialog {
    Q_OBJECT
public:
    frm_Barname_Select(core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr);
    void setReportShower(waybillui::ShowReport show) { m_show = std::move(show); }

public Q_SLOTS:
    void choose() override;

private:
    void clearFigures();

    waybillui::ShowReport m_show;
    QWidget *m_figures;
    QFormLayout *m_figureRows;
    QLabel *m_found;      // the waybill's number and voucher
    QLabel *m_amount;     // J_Adad
    QLabel *m_words;      // J_Hrof
    QLabel *m_debtor;     // lblBed
    QLabel *m_creditor;   // lblBes
};

} // namespace tavo::ui
