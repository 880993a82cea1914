#pragma once
#include "core/Prompter.h"

class QWidget;

namespace tavo::widgets {

// Message boxes right to left, in the program's font, with the captions given.
class QtPrompter : public core::Prompter {
public:
    explicit QtPrompter(QWidget *parent = nullptr) : m_parent(parent) {}
    int choose(const QString &title, const QString &text, const QStringList &buttons,
               core::PromptIcon icon) override;
    int chooseWithDefault(const QString &title, const QString &text, const QStringList &buttons,
                          core::PromptIcon icon, int defaultButton) override;

private:
    QWidget *m_parent;
    int m_defaultButton = 0;   // of the box choose() is about to show
};

} // namespace tavo::widgets
