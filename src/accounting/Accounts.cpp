#include "accounting/Accounts.h"

#include "accounting/PartyBook.h"

#include "db/Query.h"
#include "util/TextFold.h"

namespace tavo::accounting {

namespace {

const QString kSelectOne = QStringLiteral("SELECT ID, V_ID, Full_Name, Company, Tel, Mobile, Address, Pic "
                                          "FROM tbl_THesab WHERE ID = ?");

const PartyRegister kRegister{
    .table = QStringLiteral("tbl_THesab"), .kind = QStringLiteral("Customer"),
    .waybillIdColumn = QStringLiteral("ID_THesab"), .waybillNameColumn = QStringLiteral("N_THesab"),
    .sortColumn = QStringLiteral("THesab_Sort"), .rowStep = QStringLiteral("account"), .resyncKeysOnAdd = true,
    .word = QStringLiteral("طرف حساب"), .readFailure = QStringLiteral("خواندن اطلاعات طرف حساب انجام نشد."),
    .notFound = Accounts::notFoundMessage(), .inUseRefusal = Accounts::inUseRefusal(),
    .editorSelect = kSelectOne};

} // namespace

AccountFields AccountFields::trimmed() const
{
    return {fullName.trimmed(), company.trimmed(), tel.trimmed(), mobile.trimmed(), address.trimmed(), pic.trimmed()};
}

Accounts::Accounts(db::Database &db, qint64 userId) : m_db(db), m_userId(userId) {}

QString Accounts::displayCode(qint64 id)
{
    return partyDisplayCode(id);
}

QString Accounts::similarNameQuestion(const QString &existingName)
{
    return QStringLiteral(".اطلاعات مورد نظر با مشخصات   '") + existingName
         + QStringLiteral("'   مطابقت دارد") + QStringLiteral("\r\n")
         + QStringLiteral("آيا مايل به ادامه عمليات ثبت هستيد؟");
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
    return PartyBook(m_db, m_userId, kRegister, m_stepHook).nextCode();
}

Result<Account> Accounts::load(qint64 id)
{
    db::Query q(m_db, kSelectOne);
    q.bind(id);
    if (!q.exec())
        return Status::failure(kRegister.readFailure, q.status().detail());
    if (!q.next())
        return Status::failure(notFoundMessage());
    Account a;
    a.id = q.integer(QStringLiteral("ID"));
    a.vId = q.text(QStringLiteral("V_ID"));
    a.fields = {q.text(QStringLiteral("Full_Name")), q.text(QStringLiteral("Company")), q.text(QStringLiteral("Tel")),
                q.text(QStringLiteral("Mobile")),    q.text(QStringLiteral("Address")), q.text(QStringLiteral("Pic"))};
    a.stamp = db::stampOf(q, a.id);
    return a;
}

Result<std::vector<AccountRow>> Accounts::listAll()
{
    db::Query q(m_db, QStringLiteral("SELECT ID, V_ID, Full_Name, Company, Tel, Mobile, Address "
                                     "FROM tbl_THesab ORDER BY ID"));
    if (!q.exec())
        return Status::failure(kRegister.readFailure, q.status().detail());
    std::vector<AccountRow> rows;
    while (q.next()) {
        rows.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                        q.value(4).toString(), q.value(5).toString(), q.value(6).toString()});
    }
    return rows;
}

Result<std::optional<QString>> Accounts::similarName(const QString &name, qint64 exceptId)
{
    return PartyBook(m_db, m_userId, kRegister, m_stepHook).similarName(name, exceptId);
}

Result<qint64> Accounts::add(const AccountFields &input)
{
    const AccountFields f = input.trimmed();
    if (f.fullName.isEmpty())
        return Status::failure(nameRequiredMessage());
    return PartyBook(m_db, m_userId, kRegister, m_stepHook).add(columnsOf(f), f.fullName);
}

Status Accounts::edit(const Account &loaded, const AccountFields &input)
{
    const AccountFields f = input.trimmed();
    if (f.fullName.isEmpty())
        return Status::failure(nameRequiredMessage());
    return PartyBook(m_db, m_userId, kRegister, m_stepHook).edit(loaded.stamp, columnsOf(f), f.fullName);
}

Result<bool> Accounts::inUse(qint64 id)
{
    return PartyBook(m_db, m_userId, kRegister, m_stepHook).inUse(id);
}

Status Accounts::remove(qint64 id)
{
    return PartyBook(m_db, m_userId, kRegister, m_stepHook).remove(id);
}

Result<AccountSort> Accounts::sortChoice()
{
    auto choice = PartyBook(m_db, m_userId, kRegister, m_stepHook).sortChoice(2);
    if (!choice)
        return choice.status();
    return AccountSort(choice.value());
}

Status Accounts::setSortChoice(AccountSort sort)
{
    return PartyBook(m_db, m_userId, kRegister, m_stepHook).setSortChoice(int(sort));
}

} // namespace tavo::accounting
