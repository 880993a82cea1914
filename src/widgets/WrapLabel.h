#pragma once
// A label whose text wraps at the width it is given and which is exactly as tall as its text at
// that width. (A plain word-wrapped label guesses a width of its own, so a window that takes its
// size from its layout either clips a long text or changes size with it.)
#include <QLabel>

namespace tavo::widgets {

class WrapLabel : public QLabel {
public:
    WrapLabel(int width, QWidget *parent);

    // Keeps room for these texts, so the label (and the window) stays the same size whichever of
    // them, or anything shorter, it shows.
    void reserveRoomFor(const QStringList &longestTexts);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    int m_reserved = 0;
};

} // namespace tavo::widgets
