#pragma once
// Finding stored waybills: by number for editing, by voucher or number prefix for reprinting, and
// the waybill register with its four options (all, one number, a date range, a number range).
#include "db/Database.h"
#include "waybill/WaybillRange.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

namespace tavo::db {
class Query;
}

namespace tavo::waybill {

// A waybill found, with its voucher when it has one.
struct WaybillRef {
    qint64 waybillId = 0;
    std::optional<qint64> voucherNo;
};

// The register's options Opt1 to Opt4 and their boxes.
using RegisterOption = WaybillRange;

struct RegisterFilter : WaybillRangeBoxes {
    RegisterOption option = RegisterOption::All;
};

// A statement with its bound values and the register's title line (the range in words).
using RegisterSelection = WaybillSelection;

class WaybillRegister {
public:
    explicit WaybillRegister(db::Database &db) : m_db(db) {}

    static QString notFoundMessage() { return QStringLiteral(".بارنامه اي با اين شماره يافت نشد"); }
    static QString reprintNotFoundMessage() { return QStringLiteral(".بارنامه يا سندي با اين شماره يافت نشد"); }

    // The waybill with exactly this number and its voucher.
    Result<WaybillRef> findForEdit(const QString &number);
    // A voucher number that belongs to a waybill opens that waybill; otherwise the first waybill
    // (in the order entered) whose number starts with the typed digits.
    Result<WaybillRef> findForReprint(const QString &typed);

    // The boxes' defaults: T1 "1", T2 today, T3 the last day of today's month, T4 "1", T5 "1".
    static RegisterFilter defaults(const QDate &today = QDate::currentDate());

    // The statement for the filter; bad input gives a Persian message. Dates compare as text
    // (they are zero-padded), and so do waybill numbers: "9" sorts after "10".
    static Result<RegisterSelection> select(const RegisterFilter &filter);

    // The selected waybills as column maps (money as Money), in the order entered.
    Result<QVariantList> rows(const RegisterFilter &filter);

private:
    // The waybill whose ID the query's first column finds, with its first voucher; notFound when
    // the query finds none.
    Result<WaybillRef> foundWaybill(db::Query &q, const QString &notFound);
    db::Database &m_db;
};

} // namespace tavo::waybill
