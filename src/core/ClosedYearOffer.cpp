#include "core/ClosedYearOffer.h"

#include "db/ServerSchemas.h"

namespace tavo::core {

int ClosedYearOffer::choose(const QString &title, const QString &text, const QStringList &buttons, PromptIcon icon)
{
    return chooseWithDefault(title, text, buttons, icon, 0);
}

int ClosedYearOffer::chooseWithDefault(const QString &title, const QString &text, const QStringList &buttons,
                                       PromptIcon icon, int defaultButton)
{
    // Only a message that merely informs is given the offer; a question keeps its own answers.
    if (buttons.size() != 1 || !text.contains(db::closedYearMessage()) || !m_openNewYear)
        return m_shown.chooseWithDefault(title, text, buttons, icon, defaultButton);
    if (m_shown.chooseWithDefault(title, text, {openNewYearCaption(), buttons.first()}, icon, 0) == 0)
        m_openNewYear();
    return 0;
}

} // namespace tavo::core
