#include "records/Drivers.h"

#include "accounting/PartyUse.h"

#include "core/ActivityLog.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "util/JalaliDate.h"
#include "util/TextFold.h"

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace tavo::records {

namespace {

const QString kDriver = QStringLiteral("Driver");

const QString kSelect = QStringLiteral(
    "SELECT ID, V_ID, Full_Name, T_Tavalod, Sh_Shenasname, I_Code, Mobile, Address, Car_Id, Car_Name, Pelak, "
    "Iran, Cart_Hoshmand, ID_Gavahiname, M_S_Gavahiname, T_Bime_Badane, T_Bime_Sales, Driver_Darsad, Pic, "
    "Sabt_Dasti FROM tbl_Driver");

QString readFailure()
{
    return QStringLiteral("خواندن اطلاعات رانندگان انجام نشد.");
}

QString percentText(double value)
{
    return QString::number(value, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

Driver readDriver(db::Query &q)
{
    Driver d;
    d.id = q.value(0).toLongLong();
    d.vId = q.value(1).toString();
    DriverFields &f = d.fields;
    f.fullName = q.value(2).toString();
    f.birthDate = q.value(3).toString();
    f.birthCertificate = q.value(4).toString();
    f.nationalCode = q.value(5).toString();
    f.mobile = q.value(6).toString();
    f.address = q.value(7).toString();
    f.carId = q.value(8).toString();
    f.carName = q.value(9).toString();
    f.plate = q.value(10).toString();
    f.iran = q.value(11).toString();
    f.smartCard = q.value(12).toString();
    f.licence = q.value(13).toString();
    f.licencePlace = q.value(14).toString();
    f.hullExpiry = q.value(15).toString();
    f.liabilityExpiry = q.value(16).toString();
    f.percent = percentText(q.value(17).toDouble());
    f.picture = q.value(18).toString();
    f.manual = q.boolean(QStringLiteral("Sabt_Dasti"));
    return d;
}

QString searchedText(const Driver &d, DriverSearchField field)
{
    switch (field) {
    case DriverSearchField::Code:
        return d.codeView();
    case DriverSearchField::NationalCode:
        return d.fields.nationalCode;
    case DriverSearchField::Mobile:
        return d.fields.mobile;
    case DriverSearchField::Vehicle:
        return d.fields.carName;
    case DriverSearchField::Plate:
        return d.fields.plate;
    case DriverSearchField::Name:
        break;
    }
    return d.fields.fullName;
}

QString sortedText(const Driver &d, DriverSort sort)
{
    switch (sort) {
    case DriverSort::Name:
        return d.fields.fullName;
    case DriverSort::NationalCode:
        return d.fields.nationalCode;
    case DriverSort::Mobile:
        return d.fields.mobile;
    case DriverSort::Vehicle:
        return d.fields.carName;
    case DriverSort::None:
    case DriverSort::Code:
        break;
    }
    return {};
}

QString digits(const QString &s)
{
    return textfold::toAsciiDigits(s).trimmed();
}

} // namespace

DriverFields DriverFields::trimmed() const
{
    DriverFields f = *this;
    for (QString *s : {&f.fullName, &f.birthDate, &f.birthCertificate, &f.nationalCode, &f.mobile, &f.address,
                       &f.carName, &f.iran, &f.smartCard, &f.licence, &f.licencePlace, &f.hullExpiry,
                       &f.liabilityExpiry, &f.picture})
        *s = s->trimmed();
    for (QString *s : {&f.birthDate, &f.hullExpiry, &f.liabilityExpiry, &f.carId, &f.percent})
        *s = digits(*s);
    f.plate = f.plate.trimmed();
    // A code typed as "07" names type 7.
    bool isNumber = false;
    const qint64 car = f.carId.toLongLong(&isNumber);
    if (isNumber)
        f.carId = QString::number(car);
    if (f.percent.isEmpty())
        f.percent = QStringLiteral("0");
    return f;
}

QString Driver::codeView() const
{
    return vId.trimmed().isEmpty() ? QLatin1Char(' ') + QString::number(id) : vId;
}

QString arrangePlate(const QString &typed)
{
    const QString t = typed.trimmed();
    if (t.size() != 6)
        return t;
    return t.mid(3, 3) + t.at(2) + t.left(2);
}

QString driverDisplayCode(qint64 id)
{
    if (id < 0 || id > 9999)
        return {};
    return textfold::zeroFilledCode(id, 4);
}

void sortDrivers(QList<Driver> &drivers, DriverSort sort)
{
    if (sort == DriverSort::None || sort == DriverSort::Code) {
        std::stable_sort(drivers.begin(), drivers.end(), [](const Driver &a, const Driver &b) { return a.id < b.id; });
        return;
    }
    QCollator collator(QLocale(QLocale::Persian, QLocale::Iran));
    collator.setNumericMode(true);
    struct Keyed {
        QString key;
        qsizetype index;
    };
    QList<Keyed> keyed;
    keyed.reserve(drivers.size());
    for (qsizetype i = 0; i < drivers.size(); ++i)
        keyed.append({textfold::foldForSearch(sortedText(drivers.at(i), sort)), i});
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed &a, const Keyed &b) {
        const int order = collator.compare(a.key, b.key);
        return order != 0 ? order < 0 : drivers.at(a.index).id < drivers.at(b.index).id;
    });
    QList<Driver> out;
    out.reserve(drivers.size());
    for (const Keyed &k : keyed)
        out.append(drivers.at(k.index));
    drivers = std::move(out);
}

Drivers::Drivers(db::Database &db, qint64 userId) : m_db(db), m_userId(userId) {}

QString Drivers::namesakeQuestion(const QString &existingName)
{
    return QStringLiteral(".اطلاعات مورد نظر با مشخصات   '") + existingName + QStringLiteral("\n")
         + QStringLiteral("'   مطابقت دارد");
}

QStringList Drivers::sortCaptions()
{
    return {QStringLiteral("<--بدون انتخاب-->"), QStringLiteral("کد راننده"),  QStringLiteral("نام و نام خانوادگي"),
            QStringLiteral("کد ملي"),           QStringLiteral("شماره همراه"), QStringLiteral("وسيله نقليه")};
}

QStringList Drivers::searchCaptions()
{
    return {QStringLiteral("کد راننده"),   QStringLiteral("نام و نام خانوادگي"), QStringLiteral("کد ملي"),
            QStringLiteral("شماره همراه"), QStringLiteral("وسيله نقليه"),        QStringLiteral("شماره ماشين")};
}

Status Drivers::validate(const DriverFields &input)
{
    const DriverFields f = input.trimmed();
    if (f.fullName.isEmpty())
        return Status::failure(nameRequiredMessage());
    const struct {
        const QString &date;
        const char *what;
    } dates[] = {{f.birthDate, "تاريخ تولد"},
                 {f.hullExpiry, "تاريخ اتمام بيمه بدنه"},
                 {f.liabilityExpiry, "تاريخ اتمام بيمه شخص ثالث"}};
    for (const auto &d : dates) {
        const bool blank = QString(d.date).remove(QLatin1Char('/')).trimmed().isEmpty();
        if (!blank && !modDate::isValidDateText(d.date))
            return Status::failure(QString::fromUtf8(d.what)
                                   + QStringLiteral(" معتبر نيست؛ تاريخ را به شکل 1404/01/15 وارد کنيد."));
    }
    bool ok = false;
    const double percent = f.percent.toDouble(&ok);
    if (!ok || percent < 0 || percent > 100)
        return Status::failure(QStringLiteral("درصد راننده بايد عددي از 0 تا 100 باشد."));
    if (!f.carId.isEmpty()) {
        bool codeOk = false;
        f.carId.toLongLong(&codeOk);
        if (!codeOk)
            return Status::failure(QStringLiteral("کد وسيله نقليه بايد عدد باشد."));
    }
    return Status::success();
}

Status Drivers::step(const QString &name)
{
    return m_stepHook ? m_stepHook(name) : Status::success();
}

QVariantMap Drivers::columnsOf(const DriverFields &f)
{
    // A date box left blank shows "    /  /  ": nothing is stored for it.
    auto date = [](const QString &d) {
        return QString(d).remove(QLatin1Char('/')).trimmed().isEmpty() ? QString() : d;
    };
    return {
        {QStringLiteral("Full_Name"), f.fullName},
        {QStringLiteral("V_Full_Name"), textfold::trimmedView(f.fullName)},
        {QStringLiteral("T_Tavalod"), date(f.birthDate)},
        {QStringLiteral("Sh_Shenasname"), f.birthCertificate},
        {QStringLiteral("I_Code"), f.nationalCode},
        {QStringLiteral("Mobile"), f.mobile},
        {QStringLiteral("Address"), f.address},
        {QStringLiteral("Car_Id"), f.carId},
        {QStringLiteral("Car_Name"), f.carName},
        {QStringLiteral("V_Car_Name"), textfold::trimmedView(f.carName)},
        {QStringLiteral("Pelak"), f.plate},
        {QStringLiteral("V_Pelak"), textfold::trimmedView(f.plate)},
        {QStringLiteral("Iran"), f.iran},
        {QStringLiteral("Cart_Hoshmand"), f.smartCard},
        {QStringLiteral("ID_Gavahiname"), f.licence},
        {QStringLiteral("M_S_Gavahiname"), f.licencePlace},
        {QStringLiteral("T_Bime_Badane"), date(f.hullExpiry)},
        {QStringLiteral("V_T_Bime_Badane"), textfold::trimmedView(date(f.hullExpiry))},
        {QStringLiteral("T_Bime_Sales"), date(f.liabilityExpiry)},
        {QStringLiteral("V_T_Bime_Sales"), textfold::trimmedView(date(f.liabilityExpiry))},
        {QStringLiteral("Driver_Darsad"), f.percent.toDouble()},
        {QStringLiteral("Pic"), f.picture},
        {QStringLiteral("Sabt_Dasti"), f.manual},
    };
}

Result<qint64> Drivers::nextCode()
{
    auto highest = db::scalar(m_db, QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM tbl_Driver"));
    if (!highest)
        return highest.status();
    return highest.value() + 1;
}

Result<Driver> Drivers::load(qint64 id)
{
    db::Query q(m_db, kSelect + QStringLiteral(" WHERE ID = ?"));
    q.bind(id);
    if (!q.exec())
        return Status::failure(readFailure(), q.status().detail());
    if (!q.next())
        return Status::failure(notFoundMessage());
    return readDriver(q);
}

Result<QList<Driver>> Drivers::list(DriverSearchField field, const QString &text, DriverSort sort)
{
    db::Query q(m_db, kSelect + QStringLiteral(" ORDER BY ID"));
    if (!q.exec())
        return Status::failure(readFailure(), q.status().detail());
    const QString needle = textfold::foldForSearch(text.trimmed());
    QList<Driver> out;
    while (q.next()) {
        Driver d = readDriver(q);
        if (needle.isEmpty() || textfold::foldForSearch(searchedText(d, field)).contains(needle))
            out.append(std::move(d));
    }
    sortDrivers(out, sort);
    return out;
}

Result<std::optional<QString>> Drivers::namesake(const QString &name, qint64 exceptId)
{
    const QString needle = textfold::foldForSearch(name.trimmed());
    db::Query q(m_db, QStringLiteral("SELECT Full_Name FROM tbl_Driver WHERE ID <> ? ORDER BY ID"));
    q.bind(exceptId);
    if (!q.exec())
        return Status::failure(readFailure(), q.status().detail());
    while (q.next()) {
        const QString candidate = q.value(0).toString();
        if (textfold::foldForSearch(candidate).contains(needle))
            return std::optional<QString>(candidate);
    }
    return std::optional<QString>();
}

Result<std::optional<VehicleType>> Drivers::vehicleType(const QString &code)
{
    bool ok = false;
    const qint64 id = digits(code).toLongLong(&ok);
    if (!ok)
        return std::optional<VehicleType>();
    db::Query q(m_db, QStringLiteral("SELECT ID, Car FROM tbl_Car WHERE ID = ?"));
    q.bind(id);
    if (!q.exec())
        return Status::failure(QStringLiteral("خواندن وسايل نقليه انجام نشد."), q.status().detail());
    if (!q.next())
        return std::optional<VehicleType>();
    return std::optional<VehicleType>(VehicleType{q.value(0).toLongLong(), q.value(1).toString().trimmed()});
}

Result<qint64> Drivers::add(const DriverFields &input)
{
    if (Status s = validate(input); !s)
        return s;
    const DriverFields f = input.trimmed();

    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    auto code = nextCode();
    if (!code)
        return code.status();
    QVariantMap columns = columnsOf(f);
    columns.insert(QStringLiteral("ID"), code.value());
    columns.insert(QStringLiteral("V_ID"), driverDisplayCode(code.value()));
    if (auto id = db::insertRow(m_db, QStringLiteral("tbl_Driver"), columns); !id)
        return id.status();
    if (Status s = step(QStringLiteral("driver")); !s)
        return s;
    if (Status s = core::logAction(m_db, m_userId, QStringLiteral(" ايجاد راننده جديد - نام راننده [") + f.fullName
                                                       + QStringLiteral("]"));
        !s)
        return s;
    if (Status s = step(QStringLiteral("log")); !s)
        return s;
    if (Status s = tx.commit(); !s)
        return s;
    return code.value();
}

Status Drivers::carryRename(qint64 id, const QString &oldName, const QString &newName, bool manual)
{
    // The ledger's journal lines mention the name inside their text; vouchers and waybills keep it whole.
    if (!oldName.isEmpty()) {
        db::Query ledger(m_db, QStringLiteral("UPDATE tbl_Moein SET Rozname_Des = REPLACE(Rozname_Des, ?, ?) "
                                              "WHERE No_THesab = ? AND ID_THesab = ?"));
        ledger.bind(oldName).bind(newName).bind(kDriver).bind(id);
        if (!ledger.exec())
            return ledger.status();
    }
    if (Status s = step(QStringLiteral("tbl_Moein")); !s)
        return s;

    db::Query vouchers(m_db, QStringLiteral("UPDATE tbl_Sanad SET N_THesab = ? WHERE No_THesab = ? AND ID_THesab = ?"));
    vouchers.bind(newName).bind(kDriver).bind(id);
    if (!vouchers.exec())
        return vouchers.status();
    if (Status s = step(QStringLiteral("tbl_Sanad")); !s)
        return s;

    if (manual)
        return Status::success();
    db::Query waybills(m_db, QStringLiteral("UPDATE tbl_Barname_Group SET N_Driver = ? WHERE ID_Driver = ?"));
    waybills.bind(newName).bind(id);
    if (!waybills.exec())
        return waybills.status();
    return step(QStringLiteral("tbl_Barname_Group"));
}

Status Drivers::edit(qint64 id, const DriverFields &input)
{
    if (Status s = validate(input); !s)
        return s;
    const DriverFields f = input.trimmed();

    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    auto stored = load(id);
    if (!stored)
        return stored.status();
    const QString oldName = stored->fields.fullName.trimmed();

    QVariantMap columns = columnsOf(f);
    columns.insert(QStringLiteral("V_ID"), driverDisplayCode(id));
    if (Status s = db::updateRow(m_db, QStringLiteral("tbl_Driver"), id, columns); !s)
        return s;
    if (Status s = step(QStringLiteral("driver")); !s)
        return s;
    if (Status s = core::logAction(m_db, m_userId, QStringLiteral(" اصلاح مشخصات راننده [") + f.fullName
                                                       + QStringLiteral("]"));
        !s)
        return s;
    if (Status s = step(QStringLiteral("log")); !s)
        return s;
    if (oldName != f.fullName) {
        if (Status s = carryRename(id, oldName, f.fullName, f.manual); !s)
            return s;
    }
    return tx.commit();
}

Result<bool> Drivers::inUse(qint64 id)
{
    return accounting::partyInUse(m_db, QStringLiteral("ID_Driver"), kDriver, id);
}

Status Drivers::remove(qint64 id)
{
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    auto stored = load(id);
    if (!stored)
        return stored.status();
    auto used = inUse(id);
    if (!used)
        return used.status();
    if (used.value())
        return Status::failure(inUseRefusal());
    if (Status s = core::logAction(m_db, m_userId, QStringLiteral(" حذف اطلاعات راننده [")
                                                       + stored->fields.fullName.trimmed() + QStringLiteral("]"));
        !s)
        return s;
    if (Status s = step(QStringLiteral("log")); !s)
        return s;
    if (Status s = db::deleteRow(m_db, QStringLiteral("tbl_Driver"), id); !s)
        return s;
    if (Status s = step(QStringLiteral("driver")); !s)
        return s;
    return tx.commit();
}

Status Drivers::copyToTelBook(qint64 id)
{
    auto stored = load(id);
    if (!stored)
        return stored.status();
    const DriverFields &f = stored->fields;
    auto row = db::insertRow(m_db, QStringLiteral("tbl_TelBook"),
                             {{QStringLiteral("Group_Name"), QString()},
                              {QStringLiteral("Full_Name"), textfold::trimmedView(f.fullName)},
                              {QStringLiteral("Mobile"), textfold::trimmedView(f.mobile)},
                              {QStringLiteral("Address"), textfold::trimmedView(f.address)}});
    return row ? Status::success() : row.status();
}

Result<DriverSort> Drivers::sortChoice()
{
    auto v = db::scalar(m_db, QStringLiteral("SELECT Driver_Sort FROM tbl_Setting ORDER BY ID LIMIT 1"));
    if (!v)
        return v.status();
    const qint64 i = v.value();
    return i >= 0 && i <= 5 ? DriverSort(i) : DriverSort::None;
}

Status Drivers::setSortChoice(DriverSort sort)
{
    db::Query q(m_db, QStringLiteral("UPDATE tbl_Setting SET Driver_Sort = ?"));
    q.bind(int(sort));
    if (!q.exec())
        return q.status();
    return Status::success();
}

} // namespace tavo::records
