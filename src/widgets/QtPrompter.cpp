/*
 * Shows a prompt as a right-to-left QMessageBox and returns the index of the caption the user
 * pressed. chooseWithDefault stores the wanted default in m_defaultButton and then calls choose.
 * choose takes that value and resets it to 0 before it builds anything, so only the next box uses
 * it. Every caption after the first is a reject button, and the last one is also the escape
 * button.
 */
#include "widgets/QtPrompter.h"

#include "util/VisualText.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace tavo::widgets {

int QtPrompter::choose(const QString &title, const QString &text, const QStringList &buttons,
                       core::PromptIcon icon)
{
    // Taken at once: a box shown while this one waits gets its own default.
    const int defaultButton = std::exchange(m_defaultButton, 0);
    // Without a parent given at construction the box sits over whatever window is active at this
    // moment, which may be none.
    QMessageBox box(m_parent ? m_parent : QApplication::activeWindow());
    box.setLayoutDirection(Qt::RightToLeft);
    box.setWindowTitle(visualtext::shown(title));
    box.setText(visualtext::shown(text));
    switch (icon) {
    case core::PromptIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case core::PromptIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case core::PromptIcon::Information: box.setIcon(QMessageBox::Information); break;
    case core::PromptIcon::Question: box.setIcon(QMessageBox::Question); break;
    case core::PromptIcon::None: break;
    }
    QList<QPushButton *> pushButtons;
    for (int i = 0; i < buttons.size(); ++i) {
        // The first button is the answer that goes ahead; a question's last one is the escape.
        auto role = i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
        pushButtons << box.addButton(visualtext::shown(buttons.at(i)), role);
    }
    if (!pushButtons.isEmpty()) {
        // QList::value falls back to the first button when the stored index is out of range, e.g.
        // 5 or -1 with three captions.
        box.setDefaultButton(pushButtons.value(defaultButton, pushButtons.first()));
        // Esc presses the last caption, so escaping answers the same index as choosing it.
        box.setEscapeButton(pushButtons.last());
    }
    box.exec();
    const int index = pushButtons.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    // When no shown button matches the clicked one, the last index is answered: 2 for three
    // captions, and -1 when there were none.
    return index < 0 ? int(buttons.size()) - 1 : index;
}

int QtPrompter::chooseWithDefault(const QString &title, const QString &text, const QStringList &buttons,
                                  core::PromptIcon icon, int defaultButton)
{
    // choose() reads this field and clears it.
    m_defaultButton = defaultButton;
    return choose(title, text, buttons, icon);
}

} // namespace tavo::widgets
