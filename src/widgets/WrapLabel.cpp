#include "widgets/WrapLabel.h"

namespace tavo::widgets {

WrapLabel::WrapLabel(int width, QWidget *parent) : QLabel(parent)
{
    setWordWrap(true);
    setFixedWidth(width);
}

void WrapLabel::reserveRoomFor(const QStringList &longestTexts)
{
    ensurePolished();   // the font of the style sheet
    const QString shown = text();
    for (const QString &t : longestTexts) {
        setText(t);
        m_reserved = std::max(m_reserved, QLabel::heightForWidth(width()));
    }
    setText(shown);
    updateGeometry();
}

int WrapLabel::heightForWidth(int width) const
{
    return std::max(m_reserved, QLabel::heightForWidth(width));
}

QSize WrapLabel::sizeHint() const
{
    return {width(), heightForWidth(width())};
}

} // namespace tavo::widgets
