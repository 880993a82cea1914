/*
 * Builds the report requests for printing waybills. waybillCopyRequest loads one waybill, its
 * goods lines and the customer's balance, and copies every column into the fields. It then adds or
 * overrides the values the layout needs and adds one row per goods line. registerRequest and
 * driverWaybillsRequest turn a filter into a selection and read the matching waybills. They pass
 * those rows to registerReport, which fills the two-line cells and the captions.
 */
#include "waybill/WaybillPrint.h"

#include "records/Drivers.h"
#include "util/PersianWords.h"
#include "util/VisualText.h"
#include "waybill/Waybills.h"

namespace tavo::waybill {

QString reportNameOf(WaybillCopy copy)
{
    // Only the driver copy uses the short layout; every other copy uses the detail layout.
    return copy == WaybillCopy::Driver ? QStringLiteral("Barname") : QStringLiteral("Barname-Detail");
}

BalanceLine balanceLine(const accounting::Balance &balance)
{
    // The side decides the order of the subtraction. Example: debit 300,000 and credit 100,000,
    // not creditor, print "بدهکاري" with 200,000.
    if (balance.isCreditor())
        return {QStringLiteral("بستانکاري"), balance.credit - balance.debit};
    return {QStringLiteral("بدهکاري"), balance.debit - balance.credit};
}

namespace {

QString weightText(double weight)
{
    // Fifteen significant digits keep a weight such as 1234567.5 whole, where the default
    // precision of six would print 1.23457e+06.
    return QString::number(weight, 'g', 15);
}

} // namespace

Result<report::ReportRequest> waybillCopyRequest(db::Database &db, qint64 waybillId, WaybillCopy copy,
                                                 const QString &currencyWord)
{
    Waybills store(db, 0);
    auto loaded = store.load(waybillId);
    if (!loaded)
        return loaded.status();
    const Waybill &w = loaded.value();
    auto goods = store.lines(waybillId);
    if (!goods)
        return goods.status();
    auto balance = accounting::balanceOf(db, accounting::PartyKind::Customer, w.customerId);
    if (!balance)
        return balance.status();

    report::ReportRequest r;
    r.name = reportNameOf(copy);
    r.title = copy == WaybillCopy::Driver ? QStringLiteral("چاپ نسخه راننده") : QStringLiteral("چاپ نسخه بايگاني");
    // All columns go in first, so the inserts below override any column of the same name, such as
    // Pelak, T_Tel and N_Tasvie.
    for (auto it = w.columns.cbegin(); it != w.columns.cend(); ++it)
        r.fields.insert(it.key(), it.value());

    const auto money = [&](const char *column) { return w.columns.value(QString::fromLatin1(column)).value<Money>(); };
    const Money total = money("Jame_Kol");
    // What the driver copy shows in one line: everything but freight, insurance and the driver's share.
    r.fields.insert(QStringLiteral("Sayer"), report::amount(total - money("Keraye") - money("Bime") - money("D_Ranande")));
    const BalanceLine line = balanceLine(balance.value());
    // Empty when the waybill has no voucher, so an unsettled copy prints a blank voucher number.
    r.fields.insert(QStringLiteral("Sanad_ID"), w.voucherNo ? QString::number(*w.voucherNo) : QString());
    r.fields.insert(QStringLiteral("Mablag-Factor"), modHorof::moneyInWordsWithUnit(total, currencyWord));
    r.fields.insert(QStringLiteral("No_Mande"), line.side);
    r.fields.insert(QStringLiteral("Mablag_Mande"), report::amount(line.amount));
    r.fields.insert(QStringLiteral("Vahed_Mali"), currencyWord);
    // The plate in the order it is written on it, the customer's telephone as written.
    r.fields.insert(QStringLiteral("Pelak"), records::plateView(w.columns.value(QStringLiteral("Pelak")).toString()));
    // Trimmed before isolating, so an empty telephone stays empty instead of printing bare marks.
    r.fields.insert(QStringLiteral("T_Tel"), visualtext::leftToRight(w.columns.value(QStringLiteral("T_Tel")).toString().trimmed()));
    // The settlement as the printout names it; "نسيه" alone reads "on credit".
    r.fields.insert(QStringLiteral("N_Tasvie"), w.columns.value(QStringLiteral("N_Tasvie")).toString());

    // One report row per goods line, in the order lines() returns them, with the name and unit
    // trimmed.
    for (const GoodsLine &l : goods.value()) {
        r.rows.append(QVariantMap{
            {QStringLiteral("Radif"), l.radif},
            {QStringLiteral("Kala_Name"), l.goodsName.trimmed()},
            {QStringLiteral("Tedad"), l.count},
            {QStringLiteral("Vahed"), l.unit.trimmed()},
            {QStringLiteral("Vazn"), weightText(l.weight)},
        });
    }
    return r;
}

namespace {

// The register's layout over the selected waybills, titled with the selection.
report::ReportRequest registerReport(const QVariantList &rows, const QString &title, const QString &driverCaption)
{
    report::ReportRequest r;
    r.name = QStringLiteral("Daftar-Barame");
    r.title = QStringLiteral("دفاتر بارنامه");
    r.fields.insert(QStringLiteral("Frestande_Girande"), QStringLiteral("فرستنده / گيرنده"));
    r.fields.insert(QStringLiteral("Mabda_Magsad"), QStringLiteral("مبدا / مقصد"));
    r.fields.insert(QStringLiteral("Driver_Name"), driverCaption);
    r.fields.insert(QStringLiteral("Name-Gozaresh"), title);
    for (const QVariant &v : rows) {
        QVariantMap row = v.toMap();
        const auto text = [&](const char *c) { return row.value(QString::fromLatin1(c)).toString().trimmed(); };
        // Each combined cell holds the first value, a line break, then the second, matching the
        // two-part captions set above.
        row.insert(QStringLiteral("Frestande_Girande"), QString(text("Frestande") + QLatin1Char('\n') + text("Girande")));
        row.insert(QStringLiteral("Mabda_Magsad"), QString(text("Mabda") + QLatin1Char('\n') + text("Magsad")));
        // CRLF becomes LF so every break in the goods text is a single "\n", like the other
        // combined cells.
        row.insert(QStringLiteral("Kalaha"), text("Kalaha").replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QString driver = text("N_Driver");
        // The vehicle goes on a second line only when there is one, so a driver without a vehicle
        // gets no empty line.
        if (!text("Vasile_Nagliye").isEmpty())
            driver += QLatin1Char('\n') + text("Vasile_Nagliye");
        row.insert(QStringLiteral("Driver_Name"), driver);
        r.rows.append(row);
    }
    return r;
}

} // namespace

Result<report::ReportRequest> registerRequest(db::Database &db, const RegisterFilter &filter)
{
    auto selection = WaybillRegister::select(filter);
    if (!selection)
        return selection.status();
    auto rows = readWaybills(db, *selection);
    if (!rows)
        return rows.status();
    return registerReport(rows.value(), QStringLiteral("دفتر بارنامه ها - ") + selection->title,
                          QStringLiteral("راننده / وسيله نقليه"));
}

Result<report::ReportRequest> driverWaybillsRequest(db::Database &db, qint64 driverId, const QString &driverName,
                                                    const RegisterFilter &filter)
{
    // The date range comes from filter.option with DateCheck::Exact; a range that fails to build
    // stops before any query runs.
    auto range = rangeConditions(filter.option, filter, DateCheck::Exact);
    if (!range)
        return range.status();
    // The driver's waybills that carry a number (rows still being entered have none).
    const QStringList where =
        QStringList{QStringLiteral("ID_Driver = ?"), QStringLiteral("ID_Barname IS NOT NULL")} + range->where;
    // driverId comes first in the values because its condition comes first in where; the range's
    // values follow in the order of its conditions.
    const WaybillSelection selection{waybillSelectSql(where), QVariantList{driverId} + range->values, range->title};
    auto rows = readWaybills(db, selection);
    if (!rows)
        return rows.status();
    const QString name = driverName.trimmed();
    return registerReport(rows.value(), QStringLiteral("بارنامه هاي راننده ") + name + QStringLiteral(" - ") + range->title,
                          QStringLiteral("نام راننده : ") + name);
}

} // namespace tavo::waybill
