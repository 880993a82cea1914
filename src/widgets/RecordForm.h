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

protected:
    RecordForm(core::Prompter &prompter, QWidget *parent);

    // Shows a failure; true on success.
    bool succeeded(const Status &status);
    // A save that stored the record under the code it returns; true when it did.
    bool stored(const Result<qint64> &code);
    // A save of the record under its own code; true when it did.
    bool stored(const Status &status, qint64 code);

    core::Prompter &m_prompter;
    qint64 m_savedCode = 0;
    bool m_loaded = false;
};

} // namespace tavo::widgets
