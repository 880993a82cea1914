#include "widgets/FormParts.h"

#include "util/VisualText.h"
#include "widgets/CommandButton.h"
#include "widgets/InputRules.h"
#include "widgets/PhotoBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo::widgets {

QLabel *fieldCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(visualtext::shown(text), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit *textBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    refuseApostrophe(box);
    return box;
}

CaptionGrid::CaptionGrid(QWidget *owner, int horizontalSpacing, int verticalSpacing, int pairsPerRow)
    : m_owner(owner), m_grid(new QGridLayout), m_pairsPerRow(qMax(1, pairsPerRow))
{
    if (horizontalSpacing >= 0)
        m_grid->setHorizontalSpacing(horizontalSpacing);
    if (verticalSpacing >= 0)
        m_grid->setVerticalSpacing(verticalSpacing);
    for (int pair = 0; pair < m_pairsPerRow; ++pair)
        m_grid->setColumnStretch(2 * pair + 1, 1);
}

std::pair<int, int> CaptionGrid::nextCell(const QString &caption)
{
    const int row = m_pairs / m_pairsPerRow;
    const int column = 2 * (m_pairs % m_pairsPerRow);
    ++m_pairs;
    m_grid->addWidget(fieldCaption(caption, m_owner), row, column);
    return {row, column + 1};
}

void CaptionGrid::add(const QString &caption, QWidget *box, Qt::Alignment alignment)
{
    const auto [row, column] = nextCell(caption);
    m_grid->addWidget(box, row, column, alignment);
}

void CaptionGrid::add(const QString &caption, QLayout *boxes)
{
    const auto [row, column] = nextCell(caption);
    m_grid->addLayout(boxes, row, column);
}

void CaptionGrid::stretchBelow()
{
    m_grid->setRowStretch((m_pairs + m_pairsPerRow - 1) / m_pairsPerRow, 1);
}

namespace {
ConfirmRow buttonRow(QPushButton *confirm, QPushButton *cancel, int minimumWidth)
{
    ConfirmRow r{confirm, cancel, new QHBoxLayout};
    for (QPushButton *b : {r.confirm, r.cancel})
        b->setMinimumWidth(minimumWidth);
    r.row->addStretch();
    r.row->addWidget(r.confirm);
    r.row->addWidget(r.cancel);
    return r;
}
} // namespace

ConfirmRow confirmRow(QWidget *owner, const QString &confirmText, const QString &cancelText, int minimumWidth)
{
    return buttonRow(commandButton(QStringLiteral("cmd_Save"), confirmText, owner),
                     commandButton(QStringLiteral("cmd_Cancel"), cancelText, owner), minimumWidth);
}

ConfirmRow reportRow(QWidget *owner)
{
    return buttonRow(commandButton(QStringLiteral("cmd_Print"), QStringLiteral("F2 تهيه گزارش"), owner),
                     commandButton(QStringLiteral("cmd_Exit"), QStringLiteral("خروج  (Esc)"), owner), 120);
}

PictureColumn pictureColumn(QWidget *owner, const QString &photoName, Qt::Orientation buttons)
{
    PictureColumn p{new PhotoBox(owner), commandButton(QStringLiteral("cmd_Pic"), QStringLiteral("انتخاب تصوير"), owner),
                    commandButton(QStringLiteral("cmd_Del"), QStringLiteral("حذف تصوير"), owner), new QVBoxLayout};
    p.photo->setObjectName(photoName);
    for (QPushButton *b : {p.choose, p.clear})
        b->setFocusPolicy(Qt::NoFocus);
    p.column->addWidget(p.photo, 0, Qt::AlignHCenter);
    if (buttons == Qt::Horizontal) {
        auto *row = new QHBoxLayout;
        row->addWidget(p.choose);
        row->addWidget(p.clear);
        p.column->addLayout(row);
    } else {
        p.column->addWidget(p.choose);
        p.column->addWidget(p.clear);
    }
    p.column->addStretch();
    PhotoBox *photo = p.photo;
    QObject::connect(p.clear, &QPushButton::clicked, photo, [photo] { photo->setPath({}); });
    return p;
}

void chainTabOrder(const QList<QWidget *> &order)
{
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order.at(i), order.at(i + 1));
}

void frameForm(QWidget *form, QLayout *body, QLayout *buttons, const QMargins &margins, int spacing)
{
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    layout->addLayout(body);
    layout->addLayout(buttons);
}

} // namespace tavo::widgets
