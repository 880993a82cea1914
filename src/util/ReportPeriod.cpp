#include "util/ReportPeriod.h"

#include "util/JalaliDate.h"

namespace tavo {

PeriodBoxes periodDefaults(bool oneIsDate, const QDate &today)
{
    const modDate::JalaliYmd t = modDate::toJalaliYmd(today);
    const QString todayText = modDate::formatYmd(t);
    PeriodBoxes b;
    b.one = oneIsDate ? todayText : QStringLiteral("1");
    b.fromDate = todayText;
    b.toDate = modDate::lastDayOfMonth(t.year, t.month);
    b.fromNumber = QStringLiteral("1");
    b.toNumber = QStringLiteral("1");
    return b;
}

} // namespace tavo
