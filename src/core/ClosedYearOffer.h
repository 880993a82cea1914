#pragma once
// A seat whose year was closed on the office's server while it worked: every save into it is
// refused by the server. Wherever a screen shows that refusal, the box also offers to open the
// office's new year, which the program does by starting again (a seat always opens the current
// year at its start).
#include "core/Prompter.h"

#include <functional>

namespace tavo::core {

class ClosedYearOffer : public Prompter {
public:
    ClosedYearOffer(Prompter &shown, std::function<void()> openNewYear)
        : m_shown(shown), m_openNewYear(std::move(openNewYear))
    {
    }
    static QString openNewYearCaption() { return QStringLiteral("باز کردن سال مالي جديد"); }

    int choose(const QString &title, const QString &text, const QStringList &buttons, PromptIcon icon) override;
    int chooseWithDefault(const QString &title, const QString &text, const QStringList &buttons, PromptIcon icon,
                          int defaultButton) override;

private:
    Prompter &m_shown;
    std::function<void()> m_openNewYear;
};

} // namespace tavo::core
