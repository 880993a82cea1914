#include "core/ui/MainBackground.h"

#include <QPainter>
#include <QPainterPath>

namespace tavo::ui {

MainBackground::MainBackground(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Pic_Background"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setPicture({});
}

bool MainBackground::setPicture(const QString &path)
{
    QPixmap picture(path.isEmpty() ? defaultPicture() : path);
    if (picture.isNull())
        return false;
    m_picture = picture;
    m_path = path;
    update();
    return true;
}

void MainBackground::setCaption(const QString &title, const QString &subtitle)
{
    m_title = title;
    m_subtitle = subtitle;
    update();
}

void MainBackground::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), QColor(22, 50, 80));
    if (!m_picture.isNull()) {
        // Cover the whole area, keeping the picture's proportions; the middle stays in view.
        const QSize scaled = m_picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
        p.drawPixmap(target, m_picture);
    }
    if (!m_path.isEmpty() || m_title.isEmpty())
        return;   // an office's own picture is shown as it is

    p.setRenderHint(QPainter::Antialiasing);
    QFont titleFont = font();
    titleFont.setPointSizeF(font().pointSizeF() * 3.0);
    titleFont.setBold(true);
    QFont subFont = font();
    subFont.setPointSizeF(font().pointSizeF() * 1.5);

    const QFontMetrics tm(titleFont), sm(subFont);
    const int gap = sm.height() / 2;
    const int blockHeight = tm.height() + gap + sm.height();
    const int top = height() * 2 / 5 - blockHeight / 2;
    const QRect titleRect(0, top, width(), tm.height());
    const QRect subRect(0, top + tm.height() + gap, width(), sm.height());

    // A thin line between the name and the year.
    const int lineWidth = qMin(width() / 3, tm.horizontalAdvance(m_title));
    p.setPen(QPen(QColor(255, 255, 255, 90), 1.2));
    p.drawLine(QPoint((width() - lineWidth) / 2, top + tm.height() + gap / 2),
               QPoint((width() + lineWidth) / 2, top + tm.height() + gap / 2));

    p.setFont(titleFont);
    p.setPen(QColor(0, 0, 0, 70));
    p.drawText(titleRect.translated(2, 2), Qt::AlignCenter, m_title);
    p.setPen(QColor(255, 255, 255, 235));
    p.drawText(titleRect, Qt::AlignCenter, m_title);
    p.setFont(subFont);
    p.setPen(QColor(225, 236, 247, 220));
    p.drawText(subRect, Qt::AlignCenter, m_subtitle);
}

} // namespace tavo::ui
