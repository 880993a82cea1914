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

private:
    QWidget *m_parent;
};

} // namespace tavo::widgets
