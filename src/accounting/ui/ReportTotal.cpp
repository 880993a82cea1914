#include "accounting/ui/ReportTotal.h"

#include "util/VisualText.h"
#include "widgets/FormParts.h"
#include "widgets/WrapLabel.h"

#include <QGridLayout>
#include <QLabel>

namespace tavo::ui {

ReportTotal::ReportTotal(QWidget *parent) : QGroupBox(QStringLiteral("جمع"), parent)
{
    auto *grid = new QGridLayout(this);
    m_digits = new QLabel(this);
    m_digits->setObjectName(QStringLiteral("J_Adad"));
    m_digits->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_digits->setLayoutDirection(Qt::LeftToRight);
    m_digits->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_digits->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_digits->setMinimumWidth(160);
    auto *words = new widgets::WrapLabel(380, this);
    words->setObjectName(QStringLiteral("J_Hrof"));
    words->setTextInteractionFlags(Qt::TextSelectableByMouse);
    words->reserveRoomFor({QStringLiteral("نهصد و نود و نه ميليارد و نهصد و نود و نه ميليون و نهصد و نود و نه هزار و "
                                          "نهصد و نود و نه ")});
    m_words = words;
    grid->addWidget(widgets::fieldCaption(QStringLiteral(": جمع کل"), this), 0, 0);
    grid->addWidget(m_digits, 0, 1);
    grid->addWidget(widgets::fieldCaption(QStringLiteral(": به حروف"), this), 1, 0, Qt::AlignTop);
    grid->addWidget(m_words, 1, 1);
    grid->setColumnStretch(2, 1);
}

void ReportTotal::setTotal(const Money &total, const QString &words)
{
    m_digits->setText(total.format());
    m_words->setText(visualtext::shown(words));
}

} // namespace tavo::ui
