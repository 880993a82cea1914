#include "widgets/CommandButton.h"

#include "util/VisualText.h"

#include <QEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace tavo::widgets {

namespace {

// A button that is never narrower than its whole caption: its hint makes the room the style leaves
// for the caption at least as wide as the caption in the button's font (a caption that gains its
// key later, "(Ins)", widens it too), and a layout never squeezes it below that.
class CaptionButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    QSize sizeHint() const override
    {
        QSize hint = QPushButton::sizeHint();
        QStyleOptionButton option;
        initStyleOption(&option);
        option.rect = QRect(QPoint(), hint);
        const int room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
        int needed = fontMetrics().horizontalAdvance(text());
        if (!icon().isNull())
            needed += iconSize().width() + 4;
        if (needed > room)
            hint.rwidth() += needed - room;
        hint.setWidth(std::max(hint.width(), m_least));
        return hint;
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent *e) override
    {
        const bool done = QPushButton::event(e);
        // A style sheet's least width is set as a fixed minimum, below which a layout may squeeze
        // the caption: it becomes part of the hint instead.
        if (e->type() == QEvent::Polish && minimumWidth() > 0) {
            m_least = minimumWidth();
            setMinimumWidth(0);
        }
        return done;
    }

private:
    int m_least = 0;
};

} // namespace

QPushButton *commandButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new CaptionButton(visualtext::shown(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace tavo::widgets
