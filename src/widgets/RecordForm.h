#pragma once
// The base of the forms that add or edit one record (an account, a driver): the code the last save
// stored, whether an edit form could read its record, and the failures it shows under "!خطا".
#include "core/Prompter.h"
#include "util/Result.h"

#include <QDialog>

namespace tavo::widgets {

class RecordForm : public QDialog {
    Q_OBJECT
public:
    // The code stored by the last successful save, 0 before.
    qint64 savedCode() const { return m_savedCode; }
    // False when an edit form could not read its record (the reason was shown).
    bool loaded() const { return m_loaded; }
    // What a new record's form says when the code it showed went to another seat's record.
    static QString otherCodeMessage(qint64 shownCode, qint64 givenCode, const QString &kind);

protected:
    RecordForm(core::Prompter &prompter, QWidget *parent);

    // Shows a failure; true on success.
    bool succeeded(const Status &status);
    // A save that stored the record under the code it returns; true when it did.
    bool stored(const Result<qint64> &code);
    // A save of the record under its own code; true when it did.
    bool stored(const Status &status, qint64 code);
    // A save of a new record whose form showed shownCode: when another seat took that code
    // meanwhile, the user is told which code this record was given. `kind` names the record ("طرف حساب").
    bool storedNew(const Result<qint64> &code, qint64 shownCode, const QString &kind);

    core::Prompter &m_prompter;
    qint64 m_savedCode = 0;
    bool m_loaded = false;
};

} // namespace tavo::widgets
