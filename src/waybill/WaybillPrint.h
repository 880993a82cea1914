#pragma once
// The printed waybill: the driver copy (report "Barname") and the archive copy ("Barname-Detail"),
// and the waybill register (report "Daftar-Barame"). Builds what the report engine fills the
// templates with; printing itself belongs to the screens.
#include "accounting/Posting.h"
#include "report/Report.h"
#include "waybill/WaybillRegister.h"

namespace tavo::waybill {

enum class WaybillCopy { Driver, Archive };

// "Barname" or "Barname-Detail".
QString reportNameOf(WaybillCopy copy);

// The customer's balance as the printout states it: "بدهکاري" (debtor) or "بستانکاري" (creditor)
// and the amount; a customer whose sums are equal is shown as debtor by 0.
struct BalanceLine {
    QString side;    // No_Mande
    Money amount;    // Mablag_Mande
};
BalanceLine balanceLine(const accounting::Balance &balance);

// Fields of a waybill copy: every column of the waybill (amounts as money), Sanad_ID,
// Mablag-Factor (the total in words with the currency word), No_Mande and Mablag_Mande, the
// payment kinds, and the customer's balance; rows: the goods lines.
Result<report::ReportRequest> waybillCopyRequest(db::Database &db, qint64 waybillId, WaybillCopy copy,
                                                 const QString &currencyWord);

// The register: the selected waybills as rows with the formula values Frestande_Girande,
// Mabda_Magsad, Driver_Name (column headings) and Name-Gozaresh (the selection's title).
Result<report::ReportRequest> registerRequest(db::Database &db, const RegisterFilter &filter);

// One driver's waybills (frm_G_Driver) in the register's layout, the driver column headed
// "نام راننده : " and the driver's name. T1 holds a waybill number.
Result<report::ReportRequest> driverWaybillsRequest(db::Database &db, qint64 driverId, const QString &driverName,
                                                    const RegisterFilter &filter);

} // namespace tavo::waybill
