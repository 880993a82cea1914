#include "widgets/RecordForm.h"

namespace tavo::widgets {

RecordForm::RecordForm(core::Prompter &prompter, QWidget *parent) : QDialog(parent), m_prompter(prompter) {}

bool RecordForm::succeeded(const Status &status)
{
    if (!status)
        m_prompter.error(status.message());
    return bool(status);
}

bool RecordForm::stored(const Result<qint64> &code)
{
    if (!succeeded(code.status()))
        return false;
    m_savedCode = code.value();
    return true;
}

bool RecordForm::stored(const Status &status, qint64 code)
{
    if (!succeeded(status))
        return false;
    m_savedCode = code;
    return true;
}

} // namespace tavo::widgets
