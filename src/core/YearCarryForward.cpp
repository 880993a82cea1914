#include "core/YearCarryForward.h"

#include "accounting/Posting.h"
#include "core/FiscalYears.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "db/TypedRows.h"
#include "util/JalaliDate.h"
#include "util/Scramble.h"

#include <algorithm>

namespace tavo::core::carry {

namespace {

using accounting::Balance;
using accounting::PartyKind;

// How a table comes into the new year.
enum class Take {
    SettingsRow,   // the template's one row takes the old year's values
    Whole,         // every row, keys kept, in place of whatever the template holds
};

struct CarriedTable {
    const char *name;
    Take take;
    QStringList leftOut = {};   // columns the new year does not take
};

// In the order they are written. The server password of the network row stays behind: credentials
// live in the PostgreSQL client's own files.
const std::vector<CarriedTable> &carriedTables()
{
    static const std::vector<CarriedTable> tables = {
        {"tbl_Setting", Take::SettingsRow},
        {"tbl_Print_Setting", Take::SettingsRow},
        {"tbl_Network", Take::SettingsRow, {QStringLiteral("sa_Password")}},
        {"tbl_CallerID_Setting", Take::SettingsRow},
        {"tbl_TelBook_Group", Take::Whole},
        {"tbl_TelBook", Take::Whole},
        {"tbl_Driver", Take::Whole},
        {"tbl_Car", Take::Whole},
        {"tbl_P_Group", Take::Whole},
        {"tbl_F_Group", Take::Whole},
        {"tbl_Unit", Take::Whole},
        {"tbl_Kala", Take::Whole},
        {"tbl_Mabda", Take::Whole},
        {"tbl_Magsad", Take::Whole},
        {"tbl_Frestande", Take::Whole},
        {"tbl_Girande", Take::Whole},
        {"tbl_Hazineha", Take::Whole},
        {"tbl_THesab", Take::Whole},
    };
    return tables;
}

// A party with a balance to carry: accounts first, then drivers, each by key.
struct CarriedParty {
    PartyKind kind;
    qint64 id;
    QString name;
    Balance balance;
};

// A typed value as the target stores it: money as its fixed-point integer, Yes/No the engine's way.
QVariant storable(db::Database &target, const QVariant &typed)
{
    if (typed.metaType() == QMetaType::fromType<Money>())
        return typed.value<Money>().raw();
    if (typed.typeId() == QMetaType::Bool)
        return target.dialect().boolValue(typed.toBool());
    return typed;
}

class YearCopy {
public:
    YearCopy(db::Database &source, db::Database &target, const Plan &plan, const Progress &progress)
        : m_source(source), m_target(target), m_plan(plan), m_progress(progress)
    {
    }

    Status run()
    {
        if (Status s = readBalances(); !s)
            return s;
        if (Status s = countRows(); !s)
            return s;
        db::Transaction tx(m_target);
        if (!tx.active())
            return tx.status();
        if (Status s = stampNewYear(); !s)
            return s;
        QStringList keptKeys;
        for (const CarriedTable &t : carriedTables()) {
            const QString table = QString::fromLatin1(t.name);
            if (Status s = t.take == Take::Whole ? copyWhole(table, t.leftOut) : copySettingsRow(table, t.leftOut); !s)
                return s;
            if (t.take == Take::Whole)
                keptKeys << table;
        }
        if (Status s = copyUsers(); !s)
            return s;
        keptKeys << QStringLiteral("tbl_Users");
        if (Status s = db::Schema::resyncKeys(m_target, keptKeys); !s)
            return s;
        if (Status s = writeOpeningVouchers(); !s)
            return s;
        return tx.commit();
    }

private:
    void advance()
    {
        ++m_done;
        if (m_progress)
            m_progress(m_done, m_total);
    }

    Status readBalances()
    {
        for (PartyKind kind : {PartyKind::Customer, PartyKind::Driver}) {
            auto balances = accounting::balancesOf(m_source, kind);
            if (!balances)
                return balances.status();
            m_balances[int(kind)] = balances.value();
        }
        return Status::success();
    }

    Status countRows()
    {
        m_total = 0;
        for (const CarriedTable &t : carriedTables()) {
            auto n = db::scalar(m_source, QStringLiteral("SELECT COUNT(*) FROM %1").arg(db::Dialect::ident(QString::fromLatin1(t.name))));
            if (!n)
                return n.status();
            m_total += n.value();
        }
        auto users = db::scalar(m_source, QStringLiteral("SELECT COUNT(*) FROM tbl_Users"));
        if (!users)
            return users.status();
        m_total += users.value();
        for (const auto &balances : m_balances)
            for (const Balance &b : balances)
                m_total += b.amount().isZero() ? 0 : 1;
        return Status::success();
    }

    Status stampNewYear()
    {
        if (Status s = m_target.execute(QStringLiteral("DELETE FROM tbl_Sal_Mali")); !s)
            return s;
        auto id = db::insertRow(m_target, QStringLiteral("tbl_Sal_Mali"),
                                {{QStringLiteral("Sal"), m_plan.toYear},
                                 {QStringLiteral("Tarikh_Shoro"), modDate::toJalali(m_plan.today)},
                                 {QStringLiteral("Tarikh_Payan"), QString()},
                                 {QStringLiteral("State"), modSecurity::scramble(yearstate::openState(m_plan.toYear))}});
        return id ? Status::success() : id.status();
    }

    static QStringList columnsOf(const db::TableDef &def, const QStringList &leftOut, bool withKey)
    {
        QStringList out;
        for (const db::ColumnDef &c : def.columns)
            if ((withKey || c.type != db::ColType::Key) && !leftOut.contains(c.name))
                out << c.name;
        return out;
    }

    // The template's row of a one-row settings table takes the old year's values.
    Status copySettingsRow(const QString &table, const QStringList &leftOut)
    {
        const db::TableDef *def = db::findTable(table);
        if (!def)
            return Status::failure(QStringLiteral("خطا در خواندن اطلاعات."), QStringLiteral("no table ") + table);
        const QStringList columns = columnsOf(*def, leftOut, false);
        auto row = db::readFirst(m_source, {table, columns, {}, {}, def->keyColumn()});
        if (!row)
            return row.status();
        if (!row.value())
            return Status::success();
        advance();
        auto targetKey = db::scalar(m_target, QStringLiteral("SELECT MIN(%1) FROM %2").arg(db::Dialect::ident(def->keyColumn()), db::Dialect::ident(table)));
        if (!targetKey)
            return targetKey.status();
        QVariantMap values;
        for (const QString &c : columns)
            values.insert(c, storable(m_target, row.value()->value(c)));
        auto present = db::scalar(m_target, QStringLiteral("SELECT COUNT(*) FROM %1").arg(db::Dialect::ident(table)));
        if (!present)
            return present.status();
        if (present.value() == 0)
            return db::insertRow(m_target, table, values).status();
        return db::updateRow(m_target, table, targetKey.value(), values);
    }

    // Every row of the table, keys kept, in place of the template's rows.
    Status copyWhole(const QString &table, const QStringList &leftOut, const QString &where = {})
    {
        const db::TableDef *def = db::findTable(table);
        if (!def)
            return Status::failure(QStringLiteral("خطا در خواندن اطلاعات."), QStringLiteral("no table ") + table);
        const QStringList columns = columnsOf(*def, leftOut, true);
        if (where.isEmpty())
            if (Status s = m_target.execute(QStringLiteral("DELETE FROM %1").arg(db::Dialect::ident(table))); !s)
                return s;
        // Accounts and drivers: their balances come along.
        const bool party = table == QLatin1String("tbl_THesab") || table == QLatin1String("tbl_Driver");
        const PartyKind kind = table == QLatin1String("tbl_Driver") ? PartyKind::Driver : PartyKind::Customer;
        QStringList idents, marks;
        for (const QString &c : columns) {
            idents << db::Dialect::ident(c);
            marks << QStringLiteral("?");
        }
        db::Query insert(m_target, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(db::Dialect::ident(table), idents.join(QStringLiteral(", ")),
                                            marks.join(QStringLiteral(", "))));
        db::TypedQuery rows(m_source, {table, columns, where, {}, db::Dialect::ident(def->keyColumn())});
        if (!rows.exec())
            return rows.status();
        while (rows.next()) {
            const db::TypedRow row = rows.row();
            const qint64 key = row.integer(def->keyColumn());
            for (int i = 0; i < columns.size(); ++i) {
                QVariant v = row.value(columns[i]);
                // A party's stored balance is the one it starts the new year with.
                if (party && (columns[i] == QLatin1String("Mande_Bed") || columns[i] == QLatin1String("Mande_Bes"))) {
                    const Balance b = m_balances[int(kind)].value(key);
                    v = QVariant::fromValue(columns[i] == QLatin1String("Mande_Bed") ? b.storedDebit() : b.storedCredit());
                }
                insert.raw().bindValue(i, storable(m_target, v));
            }
            if (!insert.exec())
                return insert.status();
            if (party)
                m_parties.push_back({kind, key, row.text(QStringLiteral("Full_Name")), m_balances[int(kind)].value(key)});
            advance();
        }
        return rows.status();
    }

    // Every user but the administrator comes along; the administrator is the template's, with the
    // password the old year's administrator had.
    Status copyUsers()
    {
        if (Status s = copyWhole(QStringLiteral("tbl_Users"), {}, QStringLiteral("ID <> 1")); !s)
            return s;
        auto admin = db::readFirst(m_source, {QStringLiteral("tbl_Users"), {QStringLiteral("User_Password")},
                                              QStringLiteral("ID = ?"), {qint64(1)}});
        if (!admin)
            return admin.status();
        if (!admin.value())
            return Status::success();
        advance();
        db::Query q(m_target, QStringLiteral("UPDATE tbl_Users SET User_Password = ? WHERE ID = ?"));
        q.bind(admin.value()->value(QStringLiteral("User_Password"))).bind(qint64(1));
        return q.exec() ? Status::success() : q.status();
    }

    Status writeOpeningVouchers()
    {
        // Accounts before drivers, each by key, as the parties were copied.
        std::stable_sort(m_parties.begin(), m_parties.end(),
                         [](const CarriedParty &a, const CarriedParty &b) { return int(a.kind) < int(b.kind); });
        accounting::Posting posting(m_target, 1);
        const QString date = openingDate(m_plan.toYear);
        const QString ledgerText = openingLedgerText(m_plan.fromYear);
        for (const CarriedParty &p : m_parties) {
            if (p.balance.amount().isZero())
                continue;
            const Money amount = p.balance.amount();
            const bool creditor = p.balance.isCreditor();
            accounting::PostingPlan plan;
            plan.header.party = p.kind;
            plan.header.partyId = p.id;
            plan.header.partyName = p.name;
            plan.header.date = date;
            (creditor ? plan.header.received : plan.header.paid) = amount;
            plan.header.split.cash = amount;
            plan.header.description = openingDescription();
            plan.entries = [&](qint64 voucherNo) {
                accounting::LedgerEntry e;
                e.link = QString::number(voucherNo);
                e.party = p.kind;
                e.partyId = p.id;
                e.date = date;
                (creditor ? e.credit : e.debit) = amount;
                e.journal = accounting::partyJournalText(p.kind, p.name, {});
                e.sharh = QStringLiteral("طرف حساب : ") + p.name;
                e.sharhMoein = e.moeinDes = e.moeinTotal = ledgerText;
                return std::vector<accounting::LedgerEntry>{e};
            };
            if (auto posted = posting.post(plan); !posted)
                return posted.status();
            advance();
        }
        return Status::success();
    }

    db::Database &m_source;
    db::Database &m_target;
    const Plan &m_plan;
    const Progress &m_progress;
    QHash<qint64, Balance> m_balances[2];
    std::vector<CarriedParty> m_parties;
    qint64 m_done = 0;
    qint64 m_total = 0;
};

} // namespace

Status copyYear(db::Database &source, db::Database &target, const Plan &plan, const Progress &progress)
{
    return YearCopy(source, target, plan, progress).run();
}

Status closeYear(db::Database &year, const QDate &today)
{
    db::Query q(year, QStringLiteral("UPDATE tbl_Sal_Mali SET Tarikh_Payan = ?, State = ?"));
    q.bind(modDate::toJalali(today)).bind(modSecurity::scramble(yearstate::closedState()));
    if (!q.exec())
        return q.status();
    if (q.rowsAffected() < 1)
        return Status::failure(QStringLiteral("سال مالي جاري در بانک اطلاعاتي خود ثبت نشده است."));
    return Status::success();
}

QString openingDate(const QString &year)
{
    return year + QStringLiteral("/01/01");
}

QString openingDescription()
{
    return QStringLiteral("سند افتتاحيه");
}

QString openingLedgerText(const QString &fromYear)
{
    return QStringLiteral("سند افتتاحيه - انتقال مانده حساب از سال مالي ") + fromYear;
}

} // namespace tavo::core::carry
