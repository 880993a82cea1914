#include "accounting/Accounts.h"

#include "accounting/PartyUse.h"

#include "core/ActivityLog.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "util/TextFold.h"

namespace tavo::accounting {

namespace {

const QString kCustomer = QStringLiteral("Customer");

QString readFailure()
{
    return QStringLiteral("خواندن اطلاعات طرف حساب انجام نشد.");
}

} // namespace

AccountFields AccountFields::trimmed() const
{
    return {fullName.trimmed(), company.trimmed(), tel.trimmed(), mobile.trimmed(), address.trimmed(), pic.trimmed()};
}

Accounts::Accounts(db::Database &db, qint64 userId) : m_db(db), m_userId(userId) {}

QString Accounts::displayCode(qint64 id)
{
    if (id < 0 || id > 9999)
        return {};
    return textfold::zeroFilledCode(id, 4);
}

QString Accounts::similarNameQuestion(const QString &existingName)
{
    return QStringLiteral(".اطلاعات مورد نظر با مشخصات   '") + existingName
         + QStringLiteral("'   مطابقت دارد") + QStringLiteral("\r\n")
         + QStringLiteral("آيا مايل به ادامه عمليات ثبت هستيد؟");
}

Status Accounts::step(const QString &name)
{
    return m_stepHook ? m_stepHook(name) : Status::success();
}

QVariantMap Accounts::columnsOf(const AccountFields &f)
{
    return {
        {QStringLiteral("Full_Name"), f.fullName},
        {QStringLiteral("Company"), f.company},
        {QStringLiteral("Tel"), f.tel},
        {QStringLiteral("Mobile"), f.mobile},
        {QStringLiteral("Address"), f.address},
        {QStringLiteral("V_Full_Name"), textfold::trimmedView(f.fullName)},
        {QStringLiteral("V_Company"), textfold::trimmedView(f.company)},
        {QStringLiteral("V_Tel"), textfold::trimmedView(f.tel)},
        {QStringLiteral("V_Mobile"), textfold::trimmedView(f.mobile)},
        {QStringLiteral("V_Address"), textfold::trimmedView(f.address)},
        {QStringLiteral("Pic"), f.pic},
    };
}

Result<qint64> Accounts::nextCode()
{
    auto highest = db::scalar(m_db, QStringLiteral("SELECT MAX(ID) FROM tbl_THesab"));
    if (!highest)
        return highest.status();
    return highest.value() + 1;
}

Result<Account> Accounts::load(qint64 id)
{
    db::Query q(m_db, QStringLiteral("SELECT ID, V_ID, Full_Name, Company, Tel, Mobile, Address, Pic "
                                     "FROM tbl_THesab WHERE ID = ?"));
    q.bind(id);
    if (!q.exec())
        return Status::failure(readFailure(), q.status().detail());
    if (!q.next())
        return Status::failure(notFoundMessage());
    Account a;
    a.id = q.integer(QStringLiteral("ID"));
    a.vId = q.text(QStringLiteral("V_ID"));
    a.fields = {q.text(QStringLiteral("Full_Name")), q.text(QStringLiteral("Company")), q.text(QStringLiteral("Tel")),
                q.text(QStringLiteral("Mobile")),    q.text(QStringLiteral("Address")), q.text(QStringLiteral("Pic"))};
    return a;
}

Result<std::vector<AccountRow>> Accounts::listAll()
{
    db::Query q(m_db, QStringLiteral("SELECT ID, V_ID, Full_Name, Company, Tel, Mobile, Address "
                                     "FROM tbl_THesab ORDER BY ID"));
    if (!q.exec())
        return Status::failure(readFailure(), q.status().detail());
    std::vector<AccountRow> rows;
    while (q.next()) {
        rows.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                        q.value(4).toString(), q.value(5).toString(), q.value(6).toString()});
    }
    return rows;
}

Result<std::optional<QString>> Accounts::similarName(const QString &name, qint64 exceptId)
{
    const QString needle = textfold::foldForSearch(name.trimmed());
    db::Query q(m_db, QStringLiteral("SELECT Full_Name FROM tbl_THesab WHERE ID <> ? ORDER BY ID"));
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

Result<qint64> Accounts::add(const AccountFields &input)
{
    const AccountFields f = input.trimmed();
    if (f.fullName.isEmpty())
        return Status::failure(nameRequiredMessage());

    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    auto code = nextCode();
    if (!code)
        return code.status();
    QVariantMap columns = columnsOf(f);
    columns.insert(QStringLiteral("ID"), code.value());
    columns.insert(QStringLiteral("V_ID"), displayCode(code.value()));
    if (auto id = db::insertRow(m_db, QStringLiteral("tbl_THesab"), columns); !id)
        return id.status();
    // The code was given here, so PostgreSQL's own key generator must move past it.
    if (Status s = db::Schema::resyncKeys(m_db, {QStringLiteral("tbl_THesab")}); !s)
        return s;
    if (Status s = step(QStringLiteral("account")); !s)
        return s;
    if (Status s = core::logAction(m_db, m_userId, QStringLiteral(" ايجاد طرف حساب جديد - نام طرف حساب [")
                                                       + f.fullName + QStringLiteral("]"));
        !s)
        return s;
    if (Status s = step(QStringLiteral("log")); !s)
        return s;
    if (Status s = tx.commit(); !s)
        return s;
    return code.value();
}

Status Accounts::renameCopies(qint64 id, const QString &oldName, const QString &newName)
{
    // The journal lines mention the name inside their text; vouchers and waybills keep it whole.
    db::Query ledger(m_db, QStringLiteral("UPDATE tbl_Moein SET Rozname_Des = REPLACE(Rozname_Des, ?, ?) "
                                          "WHERE No_THesab = ? AND ID_THesab = ?"));
    ledger.bind(oldName).bind(newName).bind(kCustomer).bind(id);
    if (!ledger.exec())
        return ledger.status();
    if (Status s = step(QStringLiteral("tbl_Moein")); !s)
        return s;

    db::Query vouchers(m_db, QStringLiteral("UPDATE tbl_Sanad SET N_THesab = ? WHERE No_THesab = ? AND ID_THesab = ?"));
    vouchers.bind(newName).bind(kCustomer).bind(id);
    if (!vouchers.exec())
        return vouchers.status();
    if (Status s = step(QStringLiteral("tbl_Sanad")); !s)
        return s;

    db::Query waybills(m_db, QStringLiteral("UPDATE tbl_Barname_Group SET N_THesab = ? WHERE ID_THesab = ?"));
    waybills.bind(newName).bind(id);
    if (!waybills.exec())
        return waybills.status();
    return step(QStringLiteral("tbl_Barname_Group"));
}

Status Accounts::edit(qint64 id, const AccountFields &input)
{
    const AccountFields f = input.trimmed();
    if (f.fullName.isEmpty())
        return Status::failure(nameRequiredMessage());

    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    auto stored = load(id);
    if (!stored)
        return stored.status();
    const QString oldName = stored->fields.fullName.trimmed();

    if (Status s = db::updateRow(m_db, QStringLiteral("tbl_THesab"), id, columnsOf(f)); !s)
        return s;
    if (Status s = step(QStringLiteral("account")); !s)
        return s;
    if (Status s = core::logAction(m_db, m_userId, QStringLiteral(" اصلاح مشخصات طرف حساب [") + f.fullName
                                                       + QStringLiteral("]"));
        !s)
        return s;
    if (Status s = step(QStringLiteral("log")); !s)
        return s;
    if (oldName != f.fullName) {
        if (Status s = renameCopies(id, oldName, f.fullName); !s)
            return s;
    }
    return tx.commit();
}

Result<bool> Accounts::inUse(qint64 id)
{
    return partyInUse(m_db, QStringLiteral("ID_THesab"), kCustomer, id);
}

Status Accounts::remove(qint64 id)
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
    if (Status s = core::logAction(m_db, m_userId, QStringLiteral(" حذف اطلاعات طرف حساب [")
                                                       + stored->fields.fullName.trimmed() + QStringLiteral("]"));
        !s)
        return s;
    if (Status s = step(QStringLiteral("log")); !s)
        return s;
    if (Status s = db::deleteRow(m_db, QStringLiteral("tbl_THesab"), id); !s)
        return s;
    if (Status s = step(QStringLiteral("account")); !s)
        return s;
    return tx.commit();
}

Result<AccountSort> Accounts::sortChoice()
{
    auto v = db::scalar(m_db, QStringLiteral("SELECT THesab_Sort FROM tbl_Setting ORDER BY ID"));
    if (!v)
        return v.status();
    const qint64 i = v.value();
    return i >= 0 && i <= 2 ? AccountSort(i) : AccountSort::None;
}

Status Accounts::setSortChoice(AccountSort sort)
{
    db::Query q(m_db, QStringLiteral("UPDATE tbl_Setting SET THesab_Sort = ?"));
    q.bind(int(sort));
    if (!q.exec())
        return q.status();
    return Status::success();
}

} // namespace tavo::accounting
