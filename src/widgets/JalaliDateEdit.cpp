#include "widgets/JalaliDateEdit.h"

#include "util/JalaliDate.h"
#include "util/TextFold.h"
#include "widgets/JalaliCalendarWidget.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavo::widgets {

namespace {
const QString Mask = QStringLiteral("9999/99/99");
}

JalaliDateEdit::JalaliDateEdit(QWidget *parent) : QWidget(parent)
{
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("txtDate"));
    // A date reads left to right in either direction of the window.
    m_edit->setLayoutDirection(Qt::LeftToRight);
    m_edit->setAlignment(Qt::AlignCenter);
    m_edit->setInputMask(Mask);
    m_edit->installEventFilter(this);

    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("cmd_Calendar"));
    m_button->setText(QStringLiteral("…"));
    m_button->setToolTip(QStringLiteral("تقويم (F4)"));
    m_button->setFocusPolicy(Qt::NoFocus);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    connect(m_edit, &QLineEdit::textEdited, this, &JalaliDateEdit::normalise);
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        // A complete text that names no day is shown in red until it is mended.
        const QString d = date();
        const bool complete = d.size() == 10 && !d.contains(QLatin1Char(' '));
        m_edit->setStyleSheet(complete && !isValid() ? QStringLiteral("color: #c62828;") : QString());
        Q_EMIT dateChanged(d);
    });
    connect(m_edit, &QLineEdit::editingFinished, this, &JalaliDateEdit::editingFinished);
    connect(m_button, &QToolButton::clicked, this, &JalaliDateEdit::showPopup);
}

QString JalaliDateEdit::date() const
{
    const QString text = modDate::paddedDateText(textfold::toAsciiDigits(m_edit->text()).trimmed());
    return QString(text).remove(QLatin1Char('/')).trimmed().isEmpty() ? QString() : text;
}

void JalaliDateEdit::setDate(const QString &date)
{
    const QString ascii = textfold::toAsciiDigits(date).trimmed();
    m_edit->setText(modDate::isValidDateText(ascii) ? ascii : QString());
}

bool JalaliDateEdit::isValid() const
{
    return modDate::isValidDateText(date());
}

bool JalaliDateEdit::isEmpty() const
{
    return date().isEmpty();
}

void JalaliDateEdit::normalise(const QString &typed)
{
    const QString ascii = textfold::toAsciiDigits(typed);
    if (ascii != typed) {
        const int pos = m_edit->cursorPosition();
        m_edit->setText(ascii);
        m_edit->setCursorPosition(pos);
    }
}

void JalaliDateEdit::showPadded()
{
    // "1405/9/5" typed into the mask shows as the day it names, "1405/09/05".
    const QString d = date();
    if (modDate::isValidDateText(d) && d != textfold::toAsciiDigits(m_edit->text()))
        m_edit->setText(d);
}

JalaliCalendarWidget *JalaliDateEdit::popupCalendar() const
{
    return m_popup ? m_popup->findChild<JalaliCalendarWidget *>() : nullptr;
}

void JalaliDateEdit::showPopup()
{
    if (m_popup)
        return;
    auto *frame = new QFrame(this, Qt::Popup);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setLayoutDirection(layoutDirection());
    auto *calendar = new JalaliCalendarWidget(frame);
    if (!calendar->setSelectedDate(date()))
        calendar->setSelectedDate(modDate::today());
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(calendar);
    connect(calendar, &JalaliCalendarWidget::dateChosen, this, [this, frame](const QString &chosen) {
        m_edit->setText(chosen);
        frame->close();
        m_edit->setFocus(Qt::PopupFocusReason);
        Q_EMIT editingFinished();
    });
    connect(frame, &QObject::destroyed, this, [this] { m_popup = nullptr; });
    m_popup = frame;

    frame->adjustSize();
    QPoint at = mapToGlobal(QPoint(layoutDirection() == Qt::RightToLeft ? width() - frame->width() : 0, height()));
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - frame->width())));
        if (at.y() + frame->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - frame->height());
    }
    frame->move(at);
    frame->show();
    calendar->setFocus(Qt::PopupFocusReason);
}

bool JalaliDateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
            showPopup();
            return true;
        }
    }
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            showPadded();
    }
    if (watched == m_edit && event->type() == QEvent::FocusOut)
        showPadded();
    if (watched == m_edit && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_edit, &QLineEdit::selectAll);
    return QWidget::eventFilter(watched, event);
}

} // namespace tavo::widgets
