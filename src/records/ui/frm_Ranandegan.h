#pragma once
// The driver list: search by one of six fields, sort (kept in tbl_Setting.Driver_Sort), browse with
// the navigation buttons, add, edit, delete, print the list, export the mobile numbers to a text
// file and copy a driver into the telephone book. Keys: the list keys (see setUpListKeys), F2
// printing.
//
// In pick mode (the driver ledger) a double click or Enter on a row hands that driver back:
//   if (auto driver = frm_Ranandegan::pick(session, prompter, this)) ...
#include "core/Prompter.h"
#include "core/Session.h"
#include "records/Drivers.h"
#include "report/Report.h"
#include "widgets/ListScreenFrame.h"

#include <QDialog>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tavo::widgets {
class RecordTableModel;
} // namespace tavo::widgets

namespace tavo::ui {

class frm_Ranandegan : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Browse, Pick };

    frm_Ranandegan(core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr,
                   Mode mode = Mode::Browse);

    // The list in pick mode; the chosen driver, or nothing when it was closed without a choice.
    static std::optional<records::Driver> pick(core::Session &session, core::Prompter &prompter, QWidget *parent);

    QTableView *grid() const { return m_frame.grid(); }
    qint64 currentId() const;
    // Makes the driver of this code current; false when the list does not show it.
    bool selectDriver(qint64 code);
    // The drivers as the list shows them now, in its order.
    const QList<records::Driver> &shown() const { return m_drivers; }
    std::optional<records::Driver> chosen() const { return m_chosen; }

    // What the buttons open; tests replace them. The form openers return the code saved, or 0.
    std::function<qint64(frm_Ranandegan &)> addDriver;
    std::function<qint64(frm_Ranandegan &, qint64 code)> editDriver;
    std::function<QString(QWidget *parent)> chooseExportFile;
    std::function<void(const report::ReportRequest &)> showReport;

private:
    void buildUi();
    QLayout *buildSearch();
    QLayout *buildButtons();
    // Reads every driver again (on opening and after a save or delete), then shows the search.
    void reload(qint64 selectCode = 0);
    // Shows the drivers the search box and sort leave, from memory.
    void showFound(qint64 selectCode);
    void updateButtons();
    void searchFieldChosen(int field);
    records::DriverSearchField searchField() const;
    void activateRow();

    void add();
    void edit();
    void removeDriver();
    void print();
    void exportMobiles();
    void copyToTelBook();

    core::Session &m_session;
    core::Prompter &m_prompter;
    records::Drivers m_logic;
    Mode m_mode;
    records::DriverIndex m_index;
    QList<records::Driver> m_drivers;
    std::optional<records::Driver> m_chosen;

    widgets::ListScreenFrame m_frame{this, m_prompter};
    widgets::RecordTableModel *m_model = nullptr;
    QRadioButton *m_options[6] = {};    // Opt1 .. Opt6
    QLabel *m_findCaption = nullptr;    // LFind
    QComboBox *m_sort = nullptr;        // Cbo
    QPushButton *m_add = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_export = nullptr;
    QAction *m_toText = nullptr;        // itmtxt
    QAction *m_toTelBook = nullptr;     // itmTel
};

} // namespace tavo::ui
