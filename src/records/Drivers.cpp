#include "records/Drivers.h"

#include "accounting/PartyBook.h"

#include "db/Query.h"
#include "util/JalaliDate.h"
#include "util/TextFold.h"
#include "util/VisualText.h"

#include <QRegularExpression>
#include <algorithm>
#include <numeric>

namespace tavo::records {

namespace {

const QString kSelect = QStringLiteral(
    "SELECT ID, V_ID, Full_Name, T_Tavalod, Sh_Shenasname, I_Code, Mobile, Address, Car_Id, Car_Name, Pelak, "
    "Iran, Cart_Hoshmand, ID_Gavahiname, M_S_Gavahiname, T_Bime_Badane, T_Bime_Sales, Driver_Darsad, Pic, "
    "Sabt_Dasti FROM tbl_Driver");
const QString kSelectOne = kSelect + QStringLiteral(" WHERE ID = ?");

const accounting::PartyRegister kRegister{
    .table = QStringLiteral("tbl_Driver"), .kind = QStringLiteral("Driver"),
    .waybillIdColumn = QStringLiteral("ID_Driver"), .waybillNameColumn = QStringLiteral("N_Driver"),
    .sortColumn = QStringLiteral("Driver_Sort"), .rowStep = QStringLiteral("driver"), .resyncKeysOnAdd = false,
    .word = QStringLiteral("راننده"), .readFailure = QStringLiteral("خواندن اطلاعات رانندگان انجام نشد."),
    .notFound = Drivers::notFoundMessage(), .inUseRefusal = Drivers::inUseRefusal(),
    .editorSelect = kSelectOne};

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

// The fields that the search options and the sort choices look at, in the order of their enums;
// no field (the search by code) means the code as the list shows it.
using DriverText = QString DriverFields::*;

constexpr DriverText kSearchedFields[] = {nullptr, &DriverFields::fullName, &DriverFields::nationalCode,
                                          &DriverFields::mobile, &DriverFields::carName, &DriverFields::plate};
constexpr DriverText kSortedFields[] = {nullptr, nullptr, &DriverFields::fullName, &DriverFields::nationalCode,
                                        &DriverFields::mobile, &DriverFields::carName};

QString searchedText(const Driver &d, DriverSearchField field)
{
    const auto i = std::size_t(field);
    if (i >= std::size(kSearchedFields))
        return d.fields.fullName;
    return kSearchedFields[i] ? d.fields.*kSearchedFields[i] : d.codeView();
}

QString sortedText(const Driver &d, DriverSort sort)
{
    const auto i = std::size_t(sort);
    return i < std::size(kSortedFields) && kSortedFields[i] ? d.fields.*kSortedFields[i] : QString();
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

QString plateAsWritten(const QString &stored)
{
    const QString t = stored.trimmed();
    static const QRegularExpression written(QStringLiteral("^\\d{2}\\D\\d{3}$"));
    if (t.size() != 6 || written.match(t).hasMatch())
        return t;
    return t.mid(4, 2) + t.at(3) + t.left(3);
}

QString plateView(const QString &stored)
{
    return visualtext::leftToRight(plateAsWritten(stored));
}

QString plateForBox(const QString &stored)
{
    return arrangePlate(plateAsWritten(stored));
}

QString driverDisplayCode(qint64 id)
{
    return accounting::partyDisplayCode(id);
}

namespace {

std::vector<int> codeOrder(const QList<Driver> &drivers)
{
    std::vector<int> order(std::size_t(drivers.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&drivers](int a, int b) { return drivers.at(a).id < drivers.at(b).id; });
    return order;
}

// The rows in the order of a sort choice: by code, or by the folded text column in Persian
// alphabetical order, ties by code.
std::vector<int> sortOrder(const QList<Driver> &drivers, DriverSort sort)
{
    std::vector<int> byCode = codeOrder(drivers);
    if (sort == DriverSort::None || sort == DriverSort::Code)
        return byCode;
    std::vector<QString> keys;
    keys.reserve(std::size_t(drivers.size()));
    for (const Driver &d : drivers)
        keys.push_back(textfold::foldForSearch(sortedText(d, sort)));
    return textfold::alphabeticalOrder(keys, byCode, true);
}

} // namespace

void sortDrivers(QList<Driver> &drivers, DriverSort sort)
{
    QList<Driver> out;
    out.reserve(drivers.size());
    for (int r : sortOrder(drivers, sort))
        out.append(drivers.at(r));
    drivers = std::move(out);
}

void DriverIndex::reset(QList<Driver> drivers)
{
    m_drivers = std::move(drivers);
    constexpr int fields = int(std::size(kSearchedFields));
    std::vector<std::vector<QString>> keys(fields);
    for (int f = 0; f < fields; ++f) {
        keys[std::size_t(f)].reserve(std::size_t(m_drivers.size()));
        for (const Driver &d : m_drivers)
            keys[std::size_t(f)].push_back(textfold::foldForSearch(searchedText(d, DriverSearchField(f))));
    }
    // Each order holds its own (shared) copy of the list, so the index may be copied or moved.
    std::vector<textfold::FoldedIndex::OrderMaker> makers;
    for (int sort = 0; sort < int(std::size(kSortedFields)); ++sort)
        makers.push_back([drivers = m_drivers, sort] { return sortOrder(drivers, DriverSort(sort)); });
    m_index.reset(std::move(keys), std::move(makers));
}

std::vector<int> DriverIndex::filter(DriverSearchField field, const QString &text, DriverSort sort) const
{
    // An unknown field searches the name, as searchedText does.
    const int f = int(field) >= 0 && std::size_t(field) < std::size(kSearchedFields) ? int(field)
                                                                                     : int(DriverSearchField::Name);
    return m_index.filter(f, text, int(sort));
}

QList<Driver> DriverIndex::list(DriverSearchField field, const QString &text, DriverSort sort) const
{
    const std::vector<int> rows = filter(field, text, sort);
    QList<Driver> out;
    out.reserve(qsizetype(rows.size()));
    for (int r : rows)
        out.append(m_drivers.at(r));
    return out;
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
    return accounting::PartyBook(m_db, m_userId, kRegister, m_stepHook).nextCode();
}

Result<Driver> Drivers::load(qint64 id)
{
    db::Query q(m_db, kSelectOne);
    q.bind(id);
    if (!q.exec())
        return Status::failure(kRegister.readFailure, q.status().detail());
    if (!q.next())
        return Status::failure(notFoundMessage());
    Driver d = readDriver(q);
    d.stamp = db::stampOf(q, d.id);
    return d;
}

Result<QList<Driver>> Drivers::all()
{
    db::Query q(m_db, kSelect + QStringLiteral(" ORDER BY ID"));
    if (!q.exec())
        return Status::failure(kRegister.readFailure, q.status().detail());
    QList<Driver> out;
    while (q.next())
        out.append(readDriver(q));
    return out;
}

Result<QList<Driver>> Drivers::list(DriverSearchField field, const QString &text, DriverSort sort)
{
    auto drivers = all();
    if (!drivers)
        return drivers.status();
    const QString needle = textfold::foldForSearch(text.trimmed());
    QList<Driver> out;
    for (Driver &d : drivers.value())
        if (needle.isEmpty() || textfold::foldForSearch(searchedText(d, field)).contains(needle))
            out.append(std::move(d));
    sortDrivers(out, sort);
    return out;
}

Result<std::optional<QString>> Drivers::namesake(const QString &name, qint64 exceptId)
{
    return accounting::PartyBook(m_db, m_userId, kRegister, m_stepHook).similarName(name, exceptId);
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
    return accounting::PartyBook(m_db, m_userId, kRegister, m_stepHook).add(columnsOf(f), f.fullName);
}

Status Drivers::edit(const Driver &loaded, const DriverFields &input)
{
    const qint64 id = loaded.id;
    if (Status s = validate(input); !s)
        return s;
    const DriverFields f = input.trimmed();
    QVariantMap columns = columnsOf(f);
    columns.insert(QStringLiteral("V_ID"), driverDisplayCode(id));
    // A driver kept by hand leaves the name typed on the waybills as it is.
    return accounting::PartyBook(m_db, m_userId, kRegister, m_stepHook).edit(loaded.stamp, columns, f.fullName, !f.manual);
}

Result<bool> Drivers::inUse(qint64 id)
{
    return accounting::PartyBook(m_db, m_userId, kRegister, m_stepHook).inUse(id);
}

Status Drivers::remove(qint64 id)
{
    return accounting::PartyBook(m_db, m_userId, kRegister, m_stepHook).remove(id);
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
    auto choice = accounting::PartyBook(m_db, m_userId, kRegister, m_stepHook).sortChoice(5);
    if (!choice)
        return choice.status();
    return DriverSort(choice.value());
}

Status Drivers::setSortChoice(DriverSort sort)
{
    return accounting::PartyBook(m_db, m_userId, kRegister, m_stepHook).setSortChoice(int(sort));
}

} // namespace tavo::records
