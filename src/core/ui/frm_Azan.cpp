#include "core/ui/frm_Azan.h"

#include "core/PrayerCity.h"
#include "util/VisualText.h"
#include "widgets/WindowPlacement.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace tavo::ui {

frm_Azan::frm_Azan(const QString &keyWord, const QString &city, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frm_Azan"));
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(Qt::RightToLeft);
    setStyleSheet(QStringLiteral("QWidget#frm_Azan { background: #1f4e79; border: 2px solid #c9a227; border-radius: 8px; }"
                                 "QLabel { color: white; font-size: 14pt; font-weight: bold; padding: 14px 22px; }"));
    m_text = new QLabel(visualtext::shown(core::prayerNotice(keyWord, city).trimmed()), this);
    m_text->setObjectName(QStringLiteral("LAzan"));
    m_text->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    adjustSize();
    // In the lower corner of the main window's free area: the status bar with its clock stays in sight.
    move(widgets::lowerEndCorner(widgets::freeArea(parent), size(), 16, layoutDirection()));
    m_exit = new QTimer(this);
    m_exit->setObjectName(QStringLiteral("TExit"));
    m_exit->setSingleShot(true);
    m_exit->setInterval(ShownForMs);
    connect(m_exit, &QTimer::timeout, this, &QWidget::close);
    m_exit->start();
}

} // namespace tavo::ui
