#include "core/OfficeGenerator.h"

#include "accounting/Accounts.h"
#include "accounting/ExpenseHeadings.h"
#include "accounting/Vouchers.h"
#include "core/FiscalYears.h"
#include "core/OfficeNames.h"
#include "core/OfficeSettings.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "records/Drivers.h"
#include "records/Goods.h"
#include "records/GoodsAndVehicleLists.h"
#include "records/RecordLists.h"
#include "records/TelBook.h"
#include "util/JalaliDate.h"
#include "waybill/Settlement.h"
#include "waybill/Waybills.h"

#include <algorithm>

namespace tavo::core {

using namespace officenames;
using accounting::HandOption;
using accounting::PaymentSplit;

OfficeSize OfficeSize::demo()
{
    OfficeSize s;
    s.name = QStringLiteral("demo");
    s.accounts = 40;
    s.drivers = 30;
    s.senders = 20;
    s.receivers = 24;
    s.origins = 12;
    s.destinations = 20;
    s.goods = 40;
    s.contacts = 30;
    s.waybills = 300;
    s.receipts = 150;
    s.payments = 100;
    s.expenses = 60;
    return s;
}

OfficeSize OfficeSize::large()
{
    OfficeSize s;
    s.name = QStringLiteral("large");
    s.accounts = 10'000;
    s.drivers = 2'000;
    s.senders = 600;
    s.receivers = 800;
    s.origins = 40;
    s.destinations = 80;
    s.goods = 300;
    s.contacts = 500;
    s.waybills = 100'000;
    s.receipts = 250'000;
    s.payments = 180'000;
    s.expenses = 140'000;
    return s;
}

std::optional<OfficeSize> OfficeSize::named(const QString &name)
{
    if (name == QLatin1String("demo"))
        return demo();
    if (name == QLatin1String("large"))
        return large();
    return std::nullopt;
}

// What the records phase made and the waybills and vouchers choose from.
struct OfficeGenerator::Records {
    waybill::SettlementRates rates;           // the office's rates; the driver's percent is set per waybill
    std::vector<waybill::GoodsChoice> goods;
    std::vector<qint64> senders, receivers, origins, destinations, headings;
    std::vector<std::pair<qint64, QString>> vehicles;
    std::vector<qint64> accounts;
    std::vector<std::pair<qint64, double>> drivers;   // code and percent
};

namespace {

constexpr quint64 kSeed = 1405;

// A sum of rials rounded down to a step.
Money rials(qint64 amount, qint64 step)
{
    return Money::fromRials(amount / step * step);
}

QString mobile(Dice &dice)
{
    return QStringLiteral("091") + dice.digits(8, true);
}

QString telephone(Dice &dice)
{
    return QStringLiteral("0") + QString::number(dice.between(21, 87)) + dice.digits(8);
}

QString address(Dice &dice)
{
    return dice.pick(cities()) + QStringLiteral("، ") + dice.pick(streets()) + QStringLiteral("، پلاک ")
           + QString::number(dice.between(1, 420));
}

QStringList daysOf(int year)
{
    QStringList days;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= modDate::monthLength(year, m); ++d)
            days << modDate::formatYmd({year, m, d});
    return days;
}

// The parts a sum is paid in: cash, cheque and discount (and credit on waybills). The parts add up
// to the sum exactly, whatever fraction of a rial it carries.
PaymentSplit splitOf(Money sum, Dice &dice, bool creditAllowed)
{
    PaymentSplit s;
    const int kind = dice.below(100);
    const Money round = rials(sum.wholeRials(), 10'000);
    if (creditAllowed && kind < 15) {
        s.credit = sum;
    } else if (creditAllowed && kind < 35) {
        s.cash = rials(round.wholeRials() * dice.between(20, 80) / 100, 10'000);
        s.credit = sum - s.cash;
    } else if (kind < 50) {
        s.cheque = sum;
    } else if (kind < 60 && round > Money::fromRials(100'000)) {
        s.discount = rials(round.wholeRials() * dice.between(1, 5) / 100, 10'000);
        s.cash = sum - s.discount;
    } else if (kind < 68) {
        s.cheque = rials(round.wholeRials() * dice.between(30, 70) / 100, 10'000);
        s.cash = sum - s.cheque;
    } else {
        s.cash = sum;
    }
    return s;
}

} // namespace

OfficeGenerator::OfficeGenerator(db::Database &db, OfficeSize size, qint64 userId)
    : m_db(db), m_size(std::move(size)), m_userId(userId)
{
}

QString OfficeGenerator::yearHoldsRecordsMessage(const QString &year)
{
    return QStringLiteral("سال مالي %1 از پيش اطلاعات پايه دارد؛ دفتر نمونه فقط در سالي بدون اطلاعات پايه ساخته مي شود.")
        .arg(year);
}

QString OfficeGenerator::yearHoldsWaybillsMessage(const QString &year)
{
    return QStringLiteral("در سال مالي %1 بارنامه ثبت شده است؛ دفتر نمونه فقط در سالي بدون بارنامه ساخته مي شود.")
        .arg(year);
}

void OfficeGenerator::report(const QString &what, qint64 done, qint64 total, bool force)
{
    if (!m_progress)
        return;
    const qint64 now = m_clock.elapsed();
    if (!force && m_lastReport >= 0 && now - m_lastReport < 2000)
        return;
    m_lastReport = now;
    m_progress(QStringLiteral("%1: %2 / %3 (%4 ثانيه)").arg(what).arg(done).arg(total).arg(now / 1000));
}

Status OfficeGenerator::inBatches(const QString &what, int count, const std::function<Status(int i)> &save)
{
    for (int from = 0; from < count; from += m_batch) {
        db::Transaction tx(m_db);
        if (!tx.active())
            return tx.status();
        const int to = std::min(count, from + m_batch);
        for (int i = from; i < to; ++i) {
            if (Status s = save(i); !s)
                return Status::failure(s.message(), QStringLiteral("%1 %2: %3").arg(what).arg(i + 1).arg(s.detail()));
        }
        if (Status s = tx.commit(); !s)
            return s;
        if (Status s = committed(what); !s)
            return s;
        report(what, to, count, to == count);
    }
    return Status::success();
}

Status OfficeGenerator::refuseUnlessEmpty(const QString &year)
{
    if (yearstate::isClosed(m_db))
        return Status::failure(QStringLiteral("سال مالي %1 بسته شده است و در آن چيزي نوشته نمي شود.").arg(year));
    auto waybills = db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group"));
    if (!waybills)
        return waybills.status();
    if (waybills.value() > 0)
        return Status::failure(yearHoldsWaybillsMessage(year));
    // A run stopped after its base records leaves them behind; a second run would write them all
    // again. Any record of the kinds the generator writes means the year is not empty.
    QStringList tables{QStringLiteral("tbl_THesab"), QStringLiteral("tbl_Driver"), QStringLiteral("tbl_Kala")};
    for (const records::SimpleListConfig &list :
         {records::vehicleTypeList(), records::unitList(), accounting::expenseHeadingList(), records::senderList(),
          records::receiverList(), records::originList(), records::destinationList(), records::telBookGroupList()})
        tables << list.table;
    for (const QString &table : tables) {
        // The names come from the list above, never from data.
        auto rows = db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        if (!rows)
            return rows.status();
        if (rows.value() > 0)
            return Status::failure(yearHoldsRecordsMessage(year));
    }
    return Status::success();
}

// The rates and the print headings of an office that has not set its own yet.
Status OfficeGenerator::writeRates()
{
    auto office = OfficeSettings::load(m_db);
    if (!office)
        return office.status();
    OfficeSettings s = office.value();
    if (s.garagePercent == 0 && s.terminalPercent == 0 && s.assetAmount.isZero()) {
        s.garagePercent = 3;
        s.terminalPercent = 2;
        s.assetAmount = Money::fromRials(50'000);
        for (int i = 0; i < OfficeSettings::PremiumCount; ++i)
            s.premiums[std::size_t(i)] = Money::fromRials(150'000 + qint64(i) * 60'000);
        if (Status st = s.save(m_db); !st)
            return st;
    }
    auto print = PrintSettings::load(m_db);
    if (!print)
        return print.status();
    PrintSettings p = print.value();
    if (p.header1.trimmed().isEmpty() && p.header2.trimmed().isEmpty()) {
        p.header1 = QStringLiteral("شرکت حمل و نقل جاده پیمای سپهر");
        p.header2 = QStringLiteral("باربری سراسری با کامیون و تریلی");
        p.header3 = QStringLiteral("تهران، پایانه بار جنوب، تلفن 55001234");
        p.footer1 = QStringLiteral("با سپاس از اعتماد شما");
        if (Status st = p.save(m_db); !st)
            return st;
    }
    return Status::success();
}

Status OfficeGenerator::writeRecords(Records &r)
{
    Dice dice(kSeed * 31 + 1);
    auto addAll = [&](const records::SimpleListConfig &config, const QStringList &names, std::vector<qint64> *ids,
                      const std::function<QVariantMap()> &boxes = {}) -> Status {
        records::SimpleListService list(m_db, config, m_userId);
        for (const QString &name : names) {
            auto id = list.add({name, boxes ? boxes() : QVariantMap()});
            if (!id)
                return id.status();
            if (ids)
                ids->push_back(id.value());
        }
        return Status::success();
    };
    auto firstOf = [](const QStringList &words, int n) { return words.mid(0, std::min<int>(n, int(words.size()))); };

    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    std::vector<qint64> vehicleIds;
    if (Status s = addAll(records::vehicleTypeList(), vehicleTypes(), &vehicleIds); !s)
        return s;
    for (std::size_t i = 0; i < vehicleIds.size(); ++i)
        r.vehicles.emplace_back(vehicleIds[i], vehicleTypes().at(qsizetype(i)));
    if (Status s = addAll(records::unitList(), units(), nullptr); !s)
        return s;
    if (Status s = addAll(accounting::expenseHeadingList(), expenseHeadings(), &r.headings); !s)
        return s;

    // Goods in their groups; more goods than the list holds come in grades ("برنج صادراتی").
    records::Goods goods(m_db, m_userId);
    QHash<QString, qint64> mainGroups, subGroups;
    const auto &kinds = goodsKinds();
    for (int i = 0; i < m_size.goods; ++i) {
        const GoodsKind &k = kinds[std::size_t(i) % kinds.size()];
        const int grade = i / int(kinds.size());
        const QString name = grade == 0 ? k.name : k.name + QLatin1Char(' ') + goodsGrades().at((grade - 1) % goodsGrades().size());
        if (!mainGroups.contains(k.mainGroup)) {
            auto id = goods.addMainGroup(k.mainGroup);
            if (!id)
                return id.status();
            mainGroups.insert(k.mainGroup, id.value());
        }
        const QString subKey = k.mainGroup + QLatin1Char('/') + k.subGroup;
        if (!subGroups.contains(subKey)) {
            auto id = goods.addSubGroup(mainGroups.value(k.mainGroup), k.subGroup);
            if (!id)
                return id.status();
            subGroups.insert(subKey, id.value());
        }
        const QString unit = records::nameInForm(k.unit, records::NameForm::LeadingBlank);
        auto id = goods.addItem(name, QString::number(101 + i), mainGroups.value(k.mainGroup), subGroups.value(subKey), unit);
        if (!id)
            return id.status();
        r.goods.push_back({id.value(), name, unit});
    }

    // Senders are companies, receivers shops and stores, each named after a family.
    QStringList senderNames, receiverNames;
    for (int i = 0; i < m_size.senders; ++i)
        senderNames << companyKinds().at(i % companyKinds().size()) + QLatin1Char(' ')
                           + surnames().at((i * 37 + i / companyKinds().size()) % surnames().size());
    for (int i = 0; i < m_size.receivers; ++i)
        receiverNames << shopKinds().at(i % shopKinds().size()) + QLatin1Char(' ')
                             + surnames().at((i * 53 + 11 + i / shopKinds().size()) % surnames().size());
    const auto phones = [&] {
        return QVariantMap{{QStringLiteral("Tel"), telephone(dice)}, {QStringLiteral("Mobile"), mobile(dice)}};
    };
    if (Status s = addAll(records::senderList(), senderNames, &r.senders, phones); !s)
        return s;
    if (Status s = addAll(records::receiverList(), receiverNames, &r.receivers, phones); !s)
        return s;
    if (Status s = addAll(records::originList(), firstOf(cities(), m_size.origins), &r.origins); !s)
        return s;
    QStringList destinations = cities();
    std::rotate(destinations.begin(), destinations.begin() + 3, destinations.end());
    if (Status s = addAll(records::destinationList(), firstOf(destinations, m_size.destinations), &r.destinations); !s)
        return s;

    // The telephone book: a few groups and the office's contacts.
    const QStringList groups = {QStringLiteral("مشتریان"), QStringLiteral("رانندگان"), QStringLiteral("ادارات"),
                                QStringLiteral("تعمیرگاه ها"), QStringLiteral("متفرقه")};
    if (Status s = addAll(records::telBookGroupList(), groups, nullptr); !s)
        return s;
    records::TelBook book(m_db, m_userId);
    for (int i = 0; i < m_size.contacts; ++i) {
        records::Contact c;
        c.group = groups.at(i % groups.size());
        c.fullName = personName(i, 977, true);
        c.tel1 = telephone(dice);
        c.mobile = mobile(dice);
        c.address = address(dice);
        if (auto id = book.add(c); !id)
            return id.status();
    }
    if (Status s = tx.commit(); !s)
        return s;
    if (Status s = committed(QStringLiteral("records")); !s)
        return s;
    report(QStringLiteral("اطلاعات پايه"), 1, 1, true);
    return Status::success();
}

Status OfficeGenerator::writePeople(Records &r)
{
    Dice dice(kSeed * 31 + 2);
    accounting::Accounts accounts(m_db, m_userId);
    Status s = inBatches(QStringLiteral("طرف حساب ها"), m_size.accounts, [&](int i) -> Status {
        accounting::AccountFields f;
        f.fullName = personName(i, 0, true);
        if (dice.chance(20))
            f.company = companyKinds().at(dice.below(int(companyKinds().size()))) + QLatin1Char(' ')
                        + f.fullName.section(QLatin1Char(' '), 1);
        f.tel = telephone(dice);
        f.mobile = mobile(dice);
        f.address = address(dice);
        auto id = accounts.add(f);
        if (!id)
            return id.status();
        r.accounts.push_back(id.value());
        return Status::success();
    });
    if (!s)
        return s;

    const double percents[] = {2, 3, 5, 5, 7, 10};
    records::Drivers drivers(m_db, m_userId);
    return inBatches(QStringLiteral("رانندگان"), m_size.drivers, [&](int i) -> Status {
        records::DriverFields f;
        f.fullName = personName(i, 4001, false);
        f.birthDate = modDate::formatYmd({int(dice.between(1335, 1382)), int(dice.between(1, 12)), int(dice.between(1, 29))});
        f.birthCertificate = QString::number(dice.between(1, 9999));
        f.nationalCode = dice.digits(10, true);
        f.mobile = mobile(dice);
        f.address = address(dice);
        const auto &vehicle = r.vehicles[std::size_t(dice.below(int(r.vehicles.size())))];
        f.carId = QString::number(vehicle.first);
        f.carName = vehicle.second;
        f.plate = records::arrangePlate(dice.digits(2) + dice.pick(plateLetters()) + dice.digits(3));
        f.iran = dice.digits(2);
        f.smartCard = dice.digits(7);
        f.licence = dice.digits(10);
        f.licencePlace = dice.pick(cities());
        const int year = int(dice.between(1404, 1406));
        f.hullExpiry = modDate::formatYmd({year, int(dice.between(1, 12)), int(dice.between(1, 29))});
        f.liabilityExpiry = modDate::formatYmd({year, int(dice.between(1, 12)), int(dice.between(1, 29))});
        const double percent = percents[dice.below(6)];
        f.percent = QString::number(percent);
        auto id = drivers.add(f);
        if (!id)
            return id.status();
        r.drivers.emplace_back(id.value(), percent);
        return Status::success();
    });
}

Status OfficeGenerator::writeDays(const Records &r, const QStringList &days)
{
    // Every waybill and voucher gets a day; they are written in date order, so numbers grow with
    // the dates as they do in an office.
    enum Kind : quint8 { Waybill, Receipt, Payment, Expense };
    struct Event {
        int day;
        Kind kind;
        int index;
    };
    std::vector<Event> events;
    events.reserve(std::size_t(m_size.waybills + m_size.receipts + m_size.payments + m_size.expenses));
    const int dayCount = int(days.size());
    for (auto [kind, count] : {std::pair{Waybill, m_size.waybills}, std::pair{Receipt, m_size.receipts},
                               std::pair{Payment, m_size.payments}, std::pair{Expense, m_size.expenses}})
        for (int i = 0; i < count; ++i)
            events.push_back({int(qint64(i) * dayCount / count), kind, i});
    std::stable_sort(events.begin(), events.end(), [](const Event &a, const Event &b) { return a.day < b.day; });

    Dice dice(kSeed * 31 + 3);
    waybill::Waybills store(m_db, m_userId);
    waybill::Settlement settlement(m_db, m_userId);
    accounting::Vouchers vouchers(m_db, m_userId);
    // Customers and drivers are not equally busy: low codes get more of the work.
    auto busy = [&dice](std::size_t n) { return std::size_t(dice.between(0, qint64(n) - 1) * dice.between(1, 100) / 100); };
    auto pick = [&dice](const std::vector<qint64> &ids) { return ids[std::size_t(dice.below(int(ids.size())))]; };
    const QStringList notes = {QString(), QString(), QString(), QStringLiteral("تحویل درب انبار"),
                               QStringLiteral("بار شکستنی"), QStringLiteral("فوری"), QStringLiteral("بار دوم")};
    const QStringList voucherNotes = {QString(), QStringLiteral("علی الحساب"), QStringLiteral("تسویه حساب"),
                                      QStringLiteral("قسط ماهانه"), QStringLiteral("بابت بارنامه های ماه قبل")};

    auto saveWaybill = [&](const QString &date, int index) -> Status {
        auto id = store.start(date);
        if (!id)
            return id.status();
        const int lineCount = 1 + (dice.chance(25) ? 1 : 0) + (dice.chance(8) ? 1 : 0);
        for (int n = 0; n < lineCount; ++n) {
            auto line = store.addLine(id.value(), r.goods[std::size_t(dice.below(int(r.goods.size())))]);
            if (!line)
                return line.status();
            if (Status s = store.setLineAmounts(line->lineId, dice.between(1, 400), double(dice.between(5, 250)) / 10); !s)
                return s;
        }
        const auto &driver = r.drivers[busy(r.drivers.size())];
        waybill::WaybillEntry e;
        e.number = QString::number(1001 + index);
        e.date = date;
        e.description = dice.pick(notes);
        e.senderId = pick(r.senders);
        e.receiverId = pick(r.receivers);
        e.originId = r.origins[std::size_t(dice.below(int(r.origins.size())) / 2)];   // most loads leave from the near cities
        e.destinationId = pick(r.destinations);
        e.customerId = r.accounts[busy(r.accounts.size())];
        e.driverId = driver.first;
        if (Status s = store.confirm(id.value(), e); !s)
            return s;

        waybill::SettlementRates rates = r.rates;
        rates.driverPercent = driver.second;
        waybill::Charges c;
        c.freight = rials(dice.between(3'000'000, 180'000'000), 100'000);
        if (dice.chance(60)) {
            c.goodsValue = rials(dice.between(50'000'000, 950'000'000), 1'000'000);
            c.insurance = waybill::SettlementCalc::insuranceFor(c.goodsValue, rates).value_or(Money());
        }
        c.asset = rates.office.assetAmount;
        if (dice.chance(20))
            c.courier = rials(dice.between(100'000, 500'000), 50'000);
        if (dice.chance(30))
            c.loading = rials(dice.between(300'000, 3'000'000), 100'000);
        if (dice.chance(10))
            c.sideCosts = rials(dice.between(100'000, 2'000'000), 100'000);
        if (dice.chance(15))
            c.commission = rials(dice.between(200'000, 1'500'000), 100'000);
        waybill::SettlementInput in;
        in.waybillId = id.value();
        in.voucherDate = date;
        in.figures = waybill::SettlementCalc::figures(c, {}, rates);
        in.figures.split = splitOf(in.figures.total, dice, true);
        if (auto voucher = settlement.settle(in); !voucher)
            return voucher.status();
        return Status::success();
    };

    auto saveHand = [&](const QString &date, bool receipt) -> Status {
        accounting::HandVoucher v;
        const bool driverParty = receipt ? dice.chance(5) : dice.chance(70);
        v.option = accounting::handOption(driverParty ? accounting::PartyKind::Driver : accounting::PartyKind::Customer, receipt);
        v.partyId = driverParty ? r.drivers[busy(r.drivers.size())].first : r.accounts[busy(r.accounts.size())];
        v.amount = rials(driverParty ? dice.between(1'000'000, 60'000'000) : dice.between(2'000'000, 250'000'000), 100'000);
        v.split = splitOf(v.amount, dice, false);
        v.description = dice.pick(voucherNotes);
        v.date = date;
        if (auto no = vouchers.post(v); !no)
            return no.status();
        return Status::success();
    };

    auto saveExpense = [&](const QString &date) -> Status {
        accounting::ExpenseVoucher v;
        v.headingId = pick(r.headings);
        v.expenseAmount = rials(dice.between(200'000, 40'000'000), 10'000);
        v.amount = v.expenseAmount;
        v.split = dice.chance(80) ? PaymentSplit{v.amount, {}, {}, {}} : PaymentSplit{{}, v.amount, {}, {}};
        v.description = dice.chance(50) ? QStringLiteral("پرداخت ") + modDate::monthName(date.mid(5, 2).toInt()) : QString();
        v.date = date;
        if (auto no = vouchers.post(v); !no)
            return no.status();
        return Status::success();
    };

    return inBatches(QStringLiteral("بارنامه ها و اسناد"), int(events.size()), [&](int n) -> Status {
        const Event &e = events[std::size_t(n)];
        const QString &date = days.at(e.day);
        switch (e.kind) {
        case Waybill:
            return saveWaybill(date, e.index);
        case Receipt:
            return saveHand(date, true);
        case Payment:
            return saveHand(date, false);
        case Expense:
            return saveExpense(date);
        }
        return Status::success();
    });
}

Result<OfficeCounts> OfficeGenerator::generate()
{
    m_clock.start();
    m_lastReport = -1;
    const QString year = yearstate::yearOf(m_db);
    const int yearNumber = year.toInt();
    if (yearNumber < 1300)
        return Status::failure(QStringLiteral("سال مالي اين بانک اطلاعاتي معلوم نيست."));
    {
        // The refusal and the office's rates are decided in one transaction.
        db::Transaction tx(m_db);
        if (!tx.active())
            return tx.status();
        if (Status s = refuseUnlessEmpty(year); !s)
            return s;
        if (Status s = writeRates(); !s)
            return s;
        if (Status s = tx.commit(); !s)
            return s;
        if (Status s = committed(QStringLiteral("rates")); !s)
            return s;
    }
    Records r;
    auto office = OfficeSettings::load(m_db);
    if (!office)
        return office.status();
    r.rates.office = office.value();
    if (Status s = writeRecords(r); !s)
        return s;
    if (Status s = writePeople(r); !s)
        return s;
    if (Status s = writeDays(r, daysOf(yearNumber)); !s)
        return s;

    OfficeCounts counts;
    const std::pair<qint64 *, const char *> tables[] = {
        {&counts.accounts, "SELECT COUNT(*) FROM tbl_THesab"},
        {&counts.drivers, "SELECT COUNT(*) FROM tbl_Driver"},
        {&counts.waybills, "SELECT COUNT(*) FROM tbl_Barname_Group"},
        {&counts.vouchers, "SELECT COUNT(*) FROM tbl_Sanad"},
        {&counts.ledgerRows, "SELECT COUNT(*) FROM tbl_Moein"},
    };
    for (const auto &[out, sql] : tables) {
        auto n = db::scalar(m_db, QString::fromLatin1(sql));
        if (!n)
            return n.status();
        *out = n.value();
    }
    // The planner's figures, so the first reports on the new rows choose their indexes well.
    m_db.execute(QStringLiteral("ANALYZE"));
    return counts;
}

} // namespace tavo::core
