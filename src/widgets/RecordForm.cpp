/*
 * Turns the outcome of a record form's save into a true or false answer: a failure is shown
 * through the prompter, and a success records its code in m_savedCode. storedNew also tells the
 * user when the code stored differs from the one the form showed.
 */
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
    // value() is read only after the status proved the save succeeded.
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

bool RecordForm::storedNew(const Result<qint64> &code, qint64 shownCode, const QString &kind)
{
    if (!stored(code))
        return false;
    // Shown 12 but stored as 13: the user gets a notice, and the save still counts as a success.
    if (m_savedCode != shownCode)
        m_prompter.notice(otherCodeMessage(shownCode, m_savedCode, kind));
    return true;
}

QString RecordForm::otherCodeMessage(qint64 shownCode, qint64 givenCode, const QString &kind)
{
    return QStringLiteral("کد %1 در همين فاصله از سيستم ديگري به %2 ديگري داده شد؛ اين %2 با کد %3 ثبت شد.")
        .arg(shownCode)
        .arg(kind)
        .arg(givenCode);
}

} // namespace tavo::widgets
