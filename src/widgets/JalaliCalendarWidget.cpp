#include "widgets/JalaliCalendarWidget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavo::widgets {

namespace {

const QColor Accent(0x2f, 0x6f, 0xb3);
const QColor HolidayRed(0xc6, 0x28, 0x28);
const QColor TodayRing(0xef, 0x8a, 0x00);

// Initials of the weekdays, Saturday first.
const char16_t *const WeekdayInitials[7] = {u"ش", u"ي", u"د", u"س", u"چ", u"پ", u"ج"};

int clampDay(int year, int month, int day)
{
    return std::min(day, modDate::monthLength(year, month));
}

bool inRange(const modDate::JalaliYmd &d)
{
    return d.year >= JalaliCalendarWidget::MinYear && d.year <= JalaliCalendarWidget::MaxYear;
}

} // namespace

QString persianDigits(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= u'0' && c <= u'9')
            c = QChar(0x06F0 + (c.unicode() - u'0'));
    return out;
}

// The painted grid of days: a row of weekday initials over six weeks.
class MonthGrid : public QWidget {
public:
    explicit MonthGrid(JalaliCalendarWidget *calendar) : QWidget(calendar), m_calendar(calendar)
    {
        setObjectName(QStringLiteral("MonthGrid"));
        setFocusPolicy(Qt::StrongFocus);
        setMinimumSize(7 * 34, 7 * 28);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    QSize sizeHint() const override { return {7 * 44, 7 * 34}; }

    // The cell rectangle of a column (0 = Saturday) and row (0 = weekday initials, 1.. = weeks).
    QRectF cell(int column, int row) const
    {
        const qreal w = width() / 7.0, h = height() / qreal(JalaliCalendarWidget::Weeks + 1);
        const int visual = layoutDirection() == Qt::RightToLeft ? 6 - column : column;
        return {visual * w, row * h, w, h};
    }

    int dayAtPoint(const QPoint &p) const
    {
        for (int week = 0; week < JalaliCalendarWidget::Weeks; ++week)
            for (int column = 0; column < 7; ++column)
                if (cell(column, week + 1).contains(p))
                    return m_calendar->dayAt(week, column);
        return 0;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), palette().base());
        QFont bold = font();
        bold.setBold(true);

        p.fillRect(QRectF(0, 0, width(), cell(0, 0).height()), QColor(0xe9, 0xee, 0xf4));
        p.setFont(bold);
        for (int column = 0; column < 7; ++column) {
            p.setPen(column == 6 ? HolidayRed : palette().text().color());
            p.drawText(cell(column, 0), Qt::AlignCenter, QString::fromUtf16(WeekdayInitials[column]));
        }

        const auto selected = m_calendar->selected();
        const auto today = modDate::parseDateText(m_calendar->today());
        for (int week = 0; week < JalaliCalendarWidget::Weeks; ++week) {
            for (int column = 0; column < 7; ++column) {
                const int day = m_calendar->dayAt(week, column);
                if (day == 0)
                    continue;
                const QRectF r = cell(column, week + 1).adjusted(2, 2, -2, -2);
                const bool isSelected = day == selected.day;
                const bool isToday = today && today->year == selected.year && today->month == selected.month
                                     && today->day == day;
                const bool red = column == 6 || m_calendar->isHoliday(day);
                if (isSelected) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(hasFocus() ? Accent : Accent.lighter(130));
                    p.drawRoundedRect(r, 5, 5);
                }
                if (isToday) {
                    p.setPen(QPen(TodayRing, 2));
                    p.setBrush(Qt::NoBrush);
                    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 5, 5);
                }
                p.setFont(isToday ? bold : font());
                p.setPen(isSelected ? QColor(Qt::white) : red ? HolidayRed : palette().text().color());
                p.drawText(r, Qt::AlignCenter, persianDigits(QString::number(day)));
            }
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        if (const int day = dayAtPoint(event->position().toPoint()); day > 0) {
            auto d = m_calendar->selected();
            d.day = day;
            m_calendar->select(d, true);
        }
    }

    void focusInEvent(QFocusEvent *) override { update(); }
    void focusOutEvent(QFocusEvent *) override { update(); }

private:
    JalaliCalendarWidget *m_calendar;
};

JalaliCalendarWidget::JalaliCalendarWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("JalaliCalendar"));
    m_today = modDate::today();
    m_selected = *modDate::parseDateText(m_today);

    m_prev = new QToolButton(this);
    m_prev->setObjectName(QStringLiteral("cmd_PrevMonth"));
    m_prev->setToolTip(QStringLiteral("ماه قبل (PageUp)"));
    m_next = new QToolButton(this);
    m_next->setObjectName(QStringLiteral("cmd_NextMonth"));
    m_next->setToolTip(QStringLiteral("ماه بعد (PageDown)"));
    for (QToolButton *b : {m_prev, m_next}) {
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(30, 30);
        b->setIconSize(QSize(18, 18));
    }

    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("CboMonth"));
    for (int m = 1; m <= 12; ++m)
        m_month->addItem(modDate::monthName(m));
    m_month->setFocusPolicy(Qt::ClickFocus);

    m_year = new QSpinBox(this);
    m_year->setObjectName(QStringLiteral("SpinYear"));
    m_year->setRange(MinYear, MaxYear);
    m_year->setLocale(QLocale(QLocale::Persian, QLocale::Iran));
    m_year->setGroupSeparatorShown(false);
    m_year->setAlignment(Qt::AlignCenter);
    m_year->setMinimumWidth(76);
    m_year->setFocusPolicy(Qt::ClickFocus);
    m_year->setToolTip(QStringLiteral("سال (Ctrl+PageUp / Ctrl+PageDown)"));

    m_grid = new MonthGrid(this);

    m_longDate = new QLabel(this);
    m_longDate->setObjectName(QStringLiteral("lblDate"));
    auto *todayButton = new QPushButton(QStringLiteral("امروز"), this);
    todayButton->setObjectName(QStringLiteral("cmd_Today"));
    todayButton->setFocusPolicy(Qt::NoFocus);
    todayButton->setAutoDefault(false);

    auto *header = new QHBoxLayout;
    header->setSpacing(4);
    header->addWidget(m_prev);
    header->addStretch();
    header->addWidget(m_month);
    header->addWidget(m_year);
    header->addStretch();
    header->addWidget(m_next);
    auto *footer = new QHBoxLayout;
    footer->addWidget(m_longDate, 1);
    footer->addWidget(todayButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(header);
    layout->addWidget(m_grid, 1);
    layout->addLayout(footer);
    setFocusProxy(m_grid);

    connect(m_prev, &QToolButton::clicked, this, [this] { moveMonths(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { moveMonths(1); });
    connect(m_month, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_syncing && index >= 0)
            showMonth(m_selected.year, index + 1);
    });
    connect(m_year, &QSpinBox::valueChanged, this, [this](int year) {
        if (!m_syncing)
            showMonth(year, m_selected.month);
    });
    connect(todayButton, &QPushButton::clicked, this, [this] { setSelectedDate(m_today); });
    syncHeader();
}

QString JalaliCalendarWidget::selectedDate() const
{
    return modDate::formatYmd(m_selected);
}

bool JalaliCalendarWidget::setSelectedDate(const QString &date)
{
    const auto d = modDate::parseDateText(date);
    if (!d || !inRange(*d))
        return false;
    select(*d);
    return true;
}

void JalaliCalendarWidget::showMonth(int year, int month)
{
    if (month < 1 || month > 12)
        return;
    const modDate::JalaliYmd d{year, month, clampDay(year, month, m_selected.day)};
    if (inRange(d))
        select(d);
    else
        syncHeader();
}

void JalaliCalendarWidget::moveDays(int days)
{
    const QDate g = modDate::toGregorian(m_selected.year, m_selected.month, m_selected.day).addDays(days);
    const auto d = modDate::toJalaliYmd(g);
    if (inRange(d))
        select(d);
}

void JalaliCalendarWidget::moveMonths(int months)
{
    int index = m_selected.year * 12 + (m_selected.month - 1) + months;
    showMonth(index / 12, index % 12 + 1);
}

int JalaliCalendarWidget::daysInMonth() const
{
    return modDate::monthLength(m_selected.year, m_selected.month);
}

int JalaliCalendarWidget::columnOfDay(int day) const
{
    const QDate first = modDate::toGregorian(m_selected.year, m_selected.month, 1);
    return (modDate::jalaliDayOfWeekSaturdayFirst(first) + day - 1) % 7;
}

int JalaliCalendarWidget::weekOfDay(int day) const
{
    const QDate first = modDate::toGregorian(m_selected.year, m_selected.month, 1);
    return (modDate::jalaliDayOfWeekSaturdayFirst(first) + day - 1) / 7;
}

int JalaliCalendarWidget::dayAt(int week, int column) const
{
    const QDate first = modDate::toGregorian(m_selected.year, m_selected.month, 1);
    const int day = week * 7 + column - modDate::jalaliDayOfWeekSaturdayFirst(first) + 1;
    return day >= 1 && day <= daysInMonth() ? day : 0;
}

void JalaliCalendarWidget::setToday(const QString &date)
{
    if (modDate::isValidDateText(date)) {
        m_today = date;
        m_grid->update();
    }
}

void JalaliCalendarWidget::setHolidays(const QSet<QString> &monthDays)
{
    m_holidays = monthDays;
    m_grid->update();
}

bool JalaliCalendarWidget::isHoliday(int day) const
{
    return m_holidays.contains(QStringLiteral("%1/%2").arg(m_selected.month, 2, 10, QLatin1Char('0'))
                                   .arg(day, 2, 10, QLatin1Char('0')));
}

void JalaliCalendarWidget::select(const modDate::JalaliYmd &day, bool chosen)
{
    const bool changed = !(day == m_selected);
    m_selected = day;
    syncHeader();
    m_grid->update();
    if (changed)
        Q_EMIT selectionChanged(selectedDate());
    if (chosen)
        Q_EMIT dateChosen(selectedDate());
}

void JalaliCalendarWidget::syncHeader()
{
    m_syncing = true;
    m_month->setCurrentIndex(m_selected.month - 1);
    m_year->setValue(m_selected.year);
    m_syncing = false;
    // Back in time points to where the week starts: right in a right-to-left window.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    m_prev->setIcon(style()->standardIcon(rtl ? QStyle::SP_ArrowRight : QStyle::SP_ArrowLeft));
    m_next->setIcon(style()->standardIcon(rtl ? QStyle::SP_ArrowLeft : QStyle::SP_ArrowRight));
    const QDate g = modDate::toGregorian(m_selected.year, m_selected.month, m_selected.day);
    m_longDate->setText(persianDigits(modDate::toJalali(g, 3)));
}

void JalaliCalendarWidget::keyPressEvent(QKeyEvent *event)
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Left: moveDays(rtl ? 1 : -1); break;
    case Qt::Key_Right: moveDays(rtl ? -1 : 1); break;
    case Qt::Key_Up: moveDays(-7); break;
    case Qt::Key_Down: moveDays(7); break;
    case Qt::Key_PageUp: moveMonths(ctrl ? -12 : -1); break;
    case Qt::Key_PageDown: moveMonths(ctrl ? 12 : 1); break;
    case Qt::Key_Home: select({m_selected.year, m_selected.month, 1}); break;
    case Qt::Key_End: select({m_selected.year, m_selected.month, daysInMonth()}); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: Q_EMIT dateChosen(selectedDate()); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

} // namespace tavo::widgets
