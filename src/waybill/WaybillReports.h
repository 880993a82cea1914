#pragma once
// The waybill reports by sender and receiver and by origin and destination: the choice lists, the
// range options, the default dates, and the selection of the waybills with a title line.
#include "db/Database.h"
#include "waybill/WaybillRange.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

namespace tavo::waybill {

// Which pair of parties the report is about.
enum class PartyPair { SenderReceiver, OriginDestination };

struct NamedCode {
    qint64 id = 0;
    QString name;
};

// The range options Opt1 to Opt4 with their boxes, and the parties.
struct WaybillReportFilter : WaybillRangeBoxes {
    PartyPair pair = PartyPair::SenderReceiver;
    std::optional<NamedCode> first;    // sender or origin, when its box is ticked
    std::optional<NamedCode> second;   // receiver or destination, when its box is ticked
    WaybillRange range = WaybillRange::All;
};

struct DateRange {
    QString from;
    QString to;
};

struct PairNames {
    QString report;        // the report's template name
    QString firstTable, firstColumn, firstRef;     // tbl_Frestande, Frestande, ID_Frestande
    QString secondTable, secondColumn, secondRef;  // tbl_Girande, Girande, ID_Girande
    QString firstTitle, secondTitle;               // "فرستنده : ", "گيرنده : "
};

class WaybillReports {
public:
    static const PairNames &names(PartyPair pair);

    // The date boxes' defaults, as on the waybill register: today and the last day of its Jalali month.
    static DateRange defaultDates(const QDate &today = QDate::currentDate());

    // The statement and title for the filter; bad input (an empty number, a date that does not
    // exist) gives a Persian message instead.
    static Result<WaybillSelection> select(const WaybillReportFilter &filter);

    explicit WaybillReports(db::Database &db) : m_db(db) {}

    // The choice lists: every sender (origin) or receiver (destination) with its code, in code order.
    Result<QList<NamedCode>> firstChoices(PartyPair pair);
    Result<QList<NamedCode>> secondChoices(PartyPair pair);

    // The waybills the filter selects, each as a column map, in the order they were entered.
    Result<QVariantList> rows(const WaybillReportFilter &filter);

private:
    Result<QList<NamedCode>> choices(const QString &table, const QString &column);
    db::Database &m_db;
};

} // namespace tavo::waybill
