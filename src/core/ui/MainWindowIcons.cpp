#include "core/ui/MainWindowIcons.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <functional>

namespace tavo::ui {

namespace {

// Every sign is drawn on a 100 x 100 canvas in white.
using Sign = std::function<void(QPainter &)>;

QPen line(qreal width = 6)
{
    return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void people(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QPointF(64, 36), 10, 10);
    QPainterPath back;
    back.moveTo(46, 74);
    back.cubicTo(46, 52, 82, 52, 82, 74);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(40, 38), 12, 12);
    QPainterPath front;
    front.moveTo(18, 80);
    front.cubicTo(18, 54, 62, 54, 62, 80);
    front.closeSubpath();
    p.drawPath(front);
}

void newDocument(QPainter &p)
{
    QPainterPath page;
    page.moveTo(26, 18);
    page.lineTo(56, 18);
    page.lineTo(70, 32);
    page.lineTo(70, 82);
    page.lineTo(26, 82);
    page.closeSubpath();
    p.setPen(line(5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(page);
    p.drawLine(QPointF(36, 42), QPointF(58, 42));
    p.drawLine(QPointF(36, 54), QPointF(52, 54));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(70, 70), 16, 16);
    p.setPen(QPen(QColor(46, 134, 222), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(70, 62), QPointF(70, 78));
    p.drawLine(QPointF(62, 70), QPointF(78, 70));
}

void banknote(QPainter &p)
{
    p.setPen(line(5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(16, 30, 68, 40), 6, 6);
    p.drawEllipse(QPointF(50, 50), 9, 9);
    p.setPen(line(4));
    p.drawLine(QPointF(26, 40), QPointF(30, 40));
    p.drawLine(QPointF(70, 60), QPointF(74, 60));
    // the arrows of money coming in and going out
    p.setPen(line(4));
    p.drawLine(QPointF(30, 80), QPointF(46, 80));
    p.drawLine(QPointF(40, 75), QPointF(46, 80));
    p.drawLine(QPointF(54, 20), QPointF(70, 20));
    p.drawLine(QPointF(54, 20), QPointF(60, 15));
}

void book(QPainter &p)
{
    p.setPen(line(5));
    p.setBrush(Qt::NoBrush);
    QPainterPath left;
    left.moveTo(50, 30);
    left.cubicTo(40, 22, 26, 22, 16, 26);
    left.lineTo(16, 76);
    left.cubicTo(26, 72, 40, 72, 50, 80);
    QPainterPath right;
    right.moveTo(50, 30);
    right.cubicTo(60, 22, 74, 22, 84, 26);
    right.lineTo(84, 76);
    right.cubicTo(74, 72, 60, 72, 50, 80);
    p.drawPath(left);
    p.drawPath(right);
    p.drawLine(QPointF(50, 30), QPointF(50, 80));
    p.setPen(line(3));
    for (qreal y : {40.0, 50.0, 60.0}) {
        p.drawLine(QPointF(24, y), QPointF(42, y + 1));
        p.drawLine(QPointF(58, y + 1), QPointF(76, y));
    }
}

void coins(QPainter &p)
{
    p.setPen(line(4.5));
    for (int i = 0; i < 3; ++i) {
        const qreal y = 70 - i * 14;
        p.setBrush(QColor(255, 255, 255, i == 2 ? 255 : 90));
        QPainterPath coin;
        coin.addEllipse(QPointF(42, y), 22, 8);
        if (i < 2) {
            p.drawLine(QPointF(20, y), QPointF(20, y + 8));
            p.drawLine(QPointF(64, y), QPointF(64, y + 8));
            p.drawArc(QRectF(20, y - 8 + 8, 44, 16), 180 * 16, 180 * 16);
        }
        p.drawPath(coin);
    }
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(72, 34), 12, 12);
    p.drawLine(QPointF(72, 28), QPointF(72, 40));
}

void debtors(QPainter &p)
{
    p.setPen(line(5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(20, 18, 44, 64), 5, 5);
    p.setPen(line(4));
    for (qreal y : {34.0, 46.0, 58.0})
        p.drawLine(QPointF(30, y), QPointF(54, y));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(70, 68), 16, 16);
    p.setPen(QPen(QColor(211, 84, 84), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(62, 68), QPointF(78, 68));
}

void envelope(QPainter &p)
{
    p.setPen(line(5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(16, 28, 68, 46), 5, 5);
    QPainterPath flap;
    flap.moveTo(18, 31);
    flap.lineTo(50, 55);
    flap.lineTo(82, 31);
    p.drawPath(flap);
}

void calendar(QPainter &p)
{
    p.setPen(line(5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(18, 24, 64, 58), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(18, 24, 64, 14));
    p.setPen(line(5));
    p.drawLine(QPointF(34, 16), QPointF(34, 28));
    p.drawLine(QPointF(66, 16), QPointF(66, 28));
    p.setPen(Qt::NoPen);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            p.drawRoundedRect(QRectF(27 + c * 12.5, 46 + r * 10.5, 7, 6), 1.5, 1.5);
}

void calculator(QPainter &p)
{
    p.setPen(line(5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(26, 16, 48, 68), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(33, 24, 34, 13), 2, 2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRoundedRect(QRectF(33 + c * 12.5, 44 + r * 12.5, 9, 8), 1.5, 1.5);
}

void gear(QPainter &p)
{
    QPainterPath outline;
    const QPointF centre(50, 50);
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal angle = (i * 180.0 / teeth - 90 + 180.0 / teeth / 2) * M_PI / 180.0;
        const qreal half = 180.0 / teeth / 2 * 0.55 * M_PI / 180.0;
        const qreal r = (i % 2 == 0) ? 34 : 26;
        const QPointF a = centre + QPointF(std::cos(angle - half) * r, std::sin(angle - half) * r);
        const QPointF b = centre + QPointF(std::cos(angle + half) * r, std::sin(angle + half) * r);
        if (i == 0)
            outline.moveTo(a);
        else
            outline.lineTo(a);
        outline.lineTo(b);
    }
    outline.closeSubpath();
    outline.addEllipse(centre, 11, 11);
    outline.setFillRule(Qt::OddEvenFill);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(outline);
}

void padlock(QPainter &p)
{
    p.setPen(line(7));
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    shackle.moveTo(35, 46);
    shackle.lineTo(35, 36);
    shackle.arcTo(QRectF(35, 18, 30, 30), 180, -180);
    shackle.lineTo(65, 46);
    p.drawPath(shackle);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(24, 44, 52, 38), 6, 6);
    p.setBrush(QColor(44, 62, 80));
    p.drawEllipse(QPointF(50, 59), 5, 5);
    p.drawRect(QRectF(48, 60, 4, 12));
}

void truck(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(14, 30, 46, 34), 3, 3);   // the load
    QPainterPath cab;
    cab.moveTo(64, 40);
    cab.lineTo(76, 40);
    cab.lineTo(87, 54);
    cab.lineTo(87, 64);
    cab.lineTo(64, 64);
    cab.closeSubpath();
    p.drawPath(cab);
    p.setBrush(QColor(46, 110, 170));
    p.drawRect(QRectF(68, 44, 8, 8));   // the cab's window
    p.setPen(QPen(QColor(46, 110, 170), 4));
    p.setBrush(Qt::white);
    for (qreal x : {28.0, 74.0})
        p.drawEllipse(QPointF(x, 68), 8, 8);
}

struct Picture {
    QColor colour;
    Sign sign;
};

const QHash<QString, Picture> &pictures()
{
    static const QHash<QString, Picture> table = {
        {QStringLiteral("cmd_Moshtari"), {QColor(22, 160, 133), people}},
        {QStringLiteral("cmd_Add"), {QColor(46, 134, 222), newDocument}},
        {QStringLiteral("cmd_Mali"), {QColor(39, 174, 96), banknote}},
        {QStringLiteral("cmd_Moein"), {QColor(91, 95, 199), book}},
        {QStringLiteral("cmd_Sandog"), {QColor(214, 150, 20), coins}},
        {QStringLiteral("cmd_Bedehkar"), {QColor(211, 84, 84), debtors}},
        {QStringLiteral("cmd_MSG"), {QColor(230, 126, 34), envelope}},
        {QStringLiteral("cmd_Calander"), {QColor(192, 57, 43), calendar}},
        {QStringLiteral("cmd_Calc"), {QColor(87, 101, 116), calculator}},
        {QStringLiteral("cmd_Setting"), {QColor(52, 73, 94), gear}},
        {QStringLiteral("img_Lock"), {QColor(44, 62, 80), padlock}},
    };
    return table;
}

QPixmap draw(const Picture &picture, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 100.0, size / 100.0);
    // The tile: the command's colour, lighter at the top.
    QLinearGradient fill(0, 0, 0, 100);
    fill.setColorAt(0, picture.colour.lighter(125));
    fill.setColorAt(1, picture.colour.darker(110));
    p.setPen(QPen(picture.colour.darker(130), 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(3, 3, 94, 94), 20, 20);
    if (picture.sign)
        picture.sign(p);
    return pixmap;
}

QIcon iconOf(const Picture &picture)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 96})
        icon.addPixmap(draw(picture, size));
    return icon;
}

} // namespace

QIcon programIcon()
{
    return iconOf({QColor(46, 110, 170), truck});
}

QIcon commandIcon(const QString &buttonName)
{
    return iconOf(pictures().value(buttonName, Picture{QColor(90, 110, 130), {}}));
}

} // namespace tavo::ui
