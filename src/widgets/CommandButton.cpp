#include "widgets/CommandButton.h"

#include "util/VisualText.h"

#include <QPushButton>

namespace tavo::widgets {

QPushButton *commandButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(visualtext::shown(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace tavo::widgets
