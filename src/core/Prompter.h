#pragma once
// Every message box and question goes through a Prompter: the screens get the Qt one, tests a
// scripted one. Texts are passed exactly as the program words them.
#include <QString>
#include <QStringList>

namespace tavo::core {

namespace titles {
inline QString error() { return QStringLiteral("!خطا"); }
inline QString warning() { return QStringLiteral("!هشدار"); }
inline QString notice() { return QStringLiteral("!پيغام"); }
inline QString saved() { return QStringLiteral("!ثبت شد"); }
} // namespace titles

enum class PromptIcon { None, Error, Warning, Information, Question };

class Prompter {
public:
    virtual ~Prompter() = default;

    // Shows a message with the given buttons (captions, right to left in the order given) and
    // returns the index of the button pressed (the last one when the box is closed otherwise).
    virtual int choose(const QString &title, const QString &text, const QStringList &buttons,
                       PromptIcon icon) = 0;

    void inform(const QString &title, const QString &text, PromptIcon icon = PromptIcon::Information)
    {
        choose(title, text, {QStringLiteral("تاييد")}, icon);
    }
    void error(const QString &text) { inform(titles::error(), text, PromptIcon::Error); }
    void warning(const QString &text) { inform(titles::warning(), text, PromptIcon::Warning); }
    void notice(const QString &text) { inform(titles::notice(), text, PromptIcon::Information); }
    // A question with the buttons "بله" and "خير"; true for "بله".
    bool ask(const QString &title, const QString &text)
    {
        return choose(title, text, {QStringLiteral("بله"), QStringLiteral("خير")}, PromptIcon::Question) == 0;
    }
};

} // namespace tavo::core
