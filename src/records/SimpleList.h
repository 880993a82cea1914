#pragma once
// The one-table registers that share one editor screen: senders, receivers, origins,
// destinations, goods units, vehicle types and telephone-book groups. A SimpleListConfig says
// everything that differs between them; SimpleListService does the work on the database
// (add, rename with every kept copy of the name, delete with its refusals, search).
#include "db/Database.h"
#include "util/Result.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace tavo::records {

// How a name is written into a column.
enum class NameForm {
    Trimmed,       // "name"
    LeadingBlank,  // " name" (the display form many tables keep)
};

// Rows of another table that belong to one register row.
struct RowMatch {
    enum class By {
        Code,      // an integer column holds the register row's ID
        CodeText,  // a text column holds the ID as digits (tbl_Driver.Car_Id)
        Name,      // a text column holds the name (compared trimmed, so " name" and "name" agree)
    };
    QString table;   // "tbl_Barname_Group"
    QString column;  // "ID_Frestande", or the name column for By::Name
    By by = By::Code;
};

// A copy of the name kept in another table, rewritten when the register row is renamed.
struct NameCopy {
    RowMatch where;            // which rows carry the copy
    QString column;            // the copy itself: "Frestande"
    NameForm form = NameForm::Trimmed;
    QString viewColumn = {};   // an optional display copy beside it (" name"), rewritten too
};

// A check that refuses a delete while other rows still use the register row.
struct DeleteRefusal {
    RowMatch where;
    QString message;           // shown under "!خطا"
};

// A further box of the editor (T2, T3, T4) and the column it edits.
struct ListBox {
    QString column;            // "Tel"
    QString viewColumn;        // its display copy ("V_Tel"), or empty
    QString label;             // ": تلفن"
    bool telephone = false;    // a telephone number: digits (stored in ASCII), + - ( ) / . and blanks
};

// A grid column: the stored column shown and its header.
struct ListGridColumn {
    QString column;            // "V_Frestande"
    QString caption;           // " نام فرستنده"
    bool leftToRight = false;  // a telephone number: shown as written, left to right
};

// The activity-log prefixes; each is completed by the name and "]", a rename by
// old name + "]  به  [" + new name + "]".
struct ListLogTexts {
    QString added;
    QString renamed;
    QString deleted;
};

struct SimpleListConfig {
    QString formName;          // "frm_Frestande": the screen's objectName
    QString windowTitle;
    QString table;             // "tbl_Frestande"
    QString nameColumn;        // "Frestande"
    QString nameViewColumn;    // "V_Frestande", or empty when the table keeps none
    NameForm nameForm = NameForm::Trimmed;   // tbl_Unit keeps " name" in the name column itself
    QString nameLabel;         // ": نام فرستنده"
    QList<ListBox> boxes;      // up to three: T2..T4
    QList<ListGridColumn> grid;
    // A display code written from the new row's ID after an insert ("ID_Car" = " 007"), or empty.
    QString codeColumn;
    int codeWidth = 3;
    QList<NameCopy> copies;            // rewritten in the order given, before the row itself
    QList<DeleteRefusal> refusals;     // checked in the order given; the first that finds a row refuses
    ListLogTexts log;
    // False: an edit that keeps the trimmed name writes no log row (the expense headings).
    bool logUnchangedName = true;
    // Permission keys of the actions; empty means the action is always allowed (the main window
    // already gates the screen as a whole).
    QString addKey;
    QString editKey;
    QString deleteKey;
};

// One register row: its ID and the configured columns by name (name, view copies, boxes, code).
struct ListRow {
    qint64 id = 0;
    QString name;              // the name column, trimmed
    QVariantMap values;
};

// What the editor saves: the name and the further boxes by column.
struct ListEntry {
    QString name;
    QVariantMap boxes;         // column -> text
};

class SimpleListService {
public:
    SimpleListService(db::Database &db, SimpleListConfig config, qint64 userId);

    const SimpleListConfig &config() const { return m_config; }

    // Every row in the order they were made.
    Result<QList<ListRow>> rows() const;
    // Rows whose name contains the text, Persian and Arabic letter forms folded; an empty text
    // lists every row.
    Result<QList<ListRow>> search(const QString &text) const;
    Result<ListRow> row(qint64 id) const;

    // A new row with its log entry; returns the new ID.
    Result<qint64> add(const ListEntry &entry);
    // Saves an edited row: every kept copy of its name, the row and the log entry, all or nothing.
    Status rename(qint64 id, const ListEntry &entry);
    // The refusal message while other rows use it, or an empty text.
    Result<QString> deleteRefusal(qint64 id) const;
    // Deletes the row with its log entry, unless a refusal applies (then returned as the failure).
    Status remove(qint64 id);

    static QString emptyNameMessage();

    // A test seam: called inside a delete once the refusals were checked ("checked"); a failure it
    // returns stops the delete.
    using StepHook = std::function<Status(const QString &step)>;
    void setStepHook(StepHook hook) { m_stepHook = std::move(hook); }

private:
    QStringList selectedColumns() const;
    Result<QList<ListRow>> fetch(std::optional<qint64> onlyId) const;
    QVariantMap rowValues(const ListEntry &entry) const;
    Status rewriteCopies(qint64 id, const QString &oldName, const QString &newName);
    Status writeCode(qint64 id);

    db::Database &m_db;
    SimpleListConfig m_config;
    qint64 m_userId;
    StepHook m_stepHook;
};

// The name as a column of this form keeps it.
QString nameInForm(const QString &name, NameForm form);

} // namespace tavo::records
