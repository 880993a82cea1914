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
    // As choose(), with Enter pressing the button of index defaultButton instead of the first.
    virtual int chooseWithDefault(const QString &title, const QString &text, const QStringList &buttons,
                                  PromptIcon icon, int defaultButton)
    {
        Q_UNUSED(defaultButton);
        return choose(title, text, buttons, icon);
    }

    void inform(const QString &title, const QString &text, PromptIcon icon = PromptIcon::Information)
    {
        choose(title, text, {QStringLiteral("تاييد")}, icon);
    }
    void error(const QString &text) { inform(titles::error(), text, PromptIcon::Error); }
    void warning(const QString &text) { inform(titles::warning(), text, PromptIcon::Warning); }
    void notice(const QString &text) { inform(titles::notice(), text, PromptIcon::Information); }
    // A question with the buttons "بله" and "خير"; true for "بله". Enter answers "بله".
    bool ask(const QString &title, const QString &text)
    {
        return choose(title, text, {QStringLiteral("بله"), QStringLiteral("خير")}, PromptIcon::Question) == 0;
    }
    // A question whose "بله" deletes or overwrites: Enter answers "خير", so a key pressed out of habit
    // loses nothing. True for "بله".
    bool askBeforeLosing(const QString &title, const QString &text)
    {
        return chooseWithDefault(title, text, {QStringLiteral("بله"), QStringLiteral("خير")}, PromptIcon::Question, 1)
               == 0;
    }
};

} // namespace tavo::core
