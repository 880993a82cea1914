#include "records/TelBook.h"

#include "core/ActivityLog.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "util/TextFold.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace tavo::records {

namespace {

const QString kSelect = QStringLiteral(
    "SELECT ID, Group_Name, Full_Name, Tel1, Tel2, Fax, Mobile, Email, Address, Des, Code1, Code2 FROM tbl_TelBook");

Contact readContact(db::Query &q)
{
    Contact c;
    c.id = q.value(0).toLongLong();
    c.group = q.value(1).toString().trimmed();
    c.fullName = q.value(2).toString().trimmed();
    c.tel1 = q.value(3).toString().trimmed();
    c.tel2 = q.value(4).toString().trimmed();
    c.fax = q.value(5).toString().trimmed();
    c.mobile = q.value(6).toString().trimmed();
    c.email = q.value(7).toString().trimmed();
    c.address = q.value(8).toString().trimmed();
    c.notes = q.value(9).toString().trimmed();
    c.code1 = q.value(10).toString().trimmed();
    c.code2 = q.value(11).toString().trimmed();
    return c;
}

QString digits(const QString &s)
{
    return textfold::toAsciiDigits(s).trimmed();
}

// The row as stored: the listed texts as one blank + the text, numbers in ASCII digits.
QVariantMap storedValues(const Contact &c)
{
    return {
        {QStringLiteral("Group_Name"), textfold::trimmedView(c.group)},
        {QStringLiteral("Full_Name"), textfold::trimmedView(c.fullName)},
        {QStringLiteral("Tel1"), textfold::trimmedView(digits(c.tel1))},
        {QStringLiteral("Tel2"), textfold::trimmedView(digits(c.tel2))},
        {QStringLiteral("Fax"), textfold::trimmedView(digits(c.fax))},
        {QStringLiteral("Mobile"), textfold::trimmedView(digits(c.mobile))},
        {QStringLiteral("Email"), c.email.trimmed()},
        {QStringLiteral("Address"), c.address.trimmed()},
        {QStringLiteral("Des"), c.notes.trimmed()},
        {QStringLiteral("Code1"), digits(c.code1)},
        {QStringLiteral("Code2"), digits(c.code2)},
    };
}

const QString &fieldOf(const Contact &c, TelBookField field)
{
    switch (field) {
    case TelBookField::Group:
        return c.group;
    case TelBookField::Tel1:
        return c.tel1;
    case TelBookField::Tel2:
        return c.tel2;
    case TelBookField::Mobile:
        return c.mobile;
    case TelBookField::Name:
        break;
    }
    return c.fullName;
}

const QString kAdded = QStringLiteral(" ايجاد مخاطب جديد در دفتر تلفن - نام مخاطب [");
const QString kEdited = QStringLiteral(" اصلاح مخاطب دفتر تلفن - نام مخاطب [");
const QString kDeleted = QStringLiteral(" حذف مخاطب از دفتر تلفن - نام مخاطب [");

QString missingContactMessage()
{
    return QStringLiteral("اين مخاطب ديگر در دفتر تلفن وجود ندارد.");
}

} // namespace

void sortContacts(QList<Contact> &contacts, TelBookSort sort)
{
    if (sort == TelBookSort::None) {
        std::stable_sort(contacts.begin(), contacts.end(),
                         [](const Contact &a, const Contact &b) { return a.id < b.id; });
        return;
    }
    QCollator collator(QLocale(QLocale::Persian, QLocale::Iran));
    collator.setNumericMode(true);
    const TelBookField field = sort == TelBookSort::ByName ? TelBookField::Name : TelBookField::Group;
    struct Keyed {
        QString key;
        Contact contact;
    };
    QList<Keyed> keyed;
    keyed.reserve(contacts.size());
    for (const Contact &c : contacts)
        keyed.append({textfold::foldForSearch(fieldOf(c, field)), c});
    std::stable_sort(keyed.begin(), keyed.end(), [&collator](const Keyed &a, const Keyed &b) {
        const int order = collator.compare(a.key, b.key);
        return order != 0 ? order < 0 : a.contact.id < b.contact.id;
    });
    for (int i = 0; i < keyed.size(); ++i)
        contacts[i] = keyed.at(i).contact;
}

TelBook::TelBook(db::Database &db, qint64 userId) : m_db(db), m_userId(userId) {}

QStringList TelBook::sortCaptions()
{
    return {QStringLiteral("<--بدون انتخاب-->"), QStringLiteral("نام و نام خانوادگي"), QStringLiteral("نام گروه")};
}

QStringList TelBook::fieldCaptions()
{
    return {QStringLiteral("نام و نام خانوادگي"), QStringLiteral("نام گروه"), QStringLiteral("تلفن 1"),
            QStringLiteral("تلفن 2"), QStringLiteral("تلفن همراه")};
}

QString TelBook::deleteQuestion()
{
    return QStringLiteral("کليـه اطلاعات اين مخاطب حذف مي شود آيا مطمئن هستيد؟");
}

QString TelBook::emptyNameMessage()
{
    return QStringLiteral("نام مخاطب را وارد کنيد.");
}

Result<QList<Contact>> TelBook::contacts(TelBookField field, const QString &text, TelBookSort sort) const
{
    db::Query q(m_db, kSelect + QStringLiteral(" ORDER BY ID"));
    if (!q.exec())
        return q.status();
    const QString needle = textfold::foldForSearch(text.trimmed());
    QList<Contact> out;
    while (q.next()) {
        Contact c = readContact(q);
        if (needle.isEmpty() || textfold::foldForSearch(fieldOf(c, field)).contains(needle))
            out << std::move(c);
    }
    sortContacts(out, sort);
    return out;
}

Result<Contact> TelBook::contact(qint64 id) const
{
    db::Query q(m_db, kSelect + QStringLiteral(" WHERE ID = ?"));
    q.bind(id);
    if (!q.exec())
        return q.status();
    if (!q.next())
        return Status::failure(missingContactMessage());
    return readContact(q);
}

Status TelBook::validate(const Contact &contact) const
{
    if (contact.fullName.trimmed().isEmpty())
        return Status::failure(emptyNameMessage());
    return Status::success();
}

Result<qint64> TelBook::add(const Contact &contact)
{
    if (Status s = validate(contact); !s)
        return s;
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    auto id = db::insertRow(m_db, QStringLiteral("tbl_TelBook"), storedValues(contact));
    if (!id)
        return id.status();
    if (Status s = core::logAction(m_db, m_userId, kAdded + contact.fullName.trimmed() + QStringLiteral("]")); !s)
        return s;
    if (Status s = tx.commit(); !s)
        return s;
    return id.value();
}

Status TelBook::update(const Contact &contact)
{
    if (Status s = validate(contact); !s)
        return s;
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    if (auto existing = this->contact(contact.id); !existing)
        return existing.status();
    if (Status s = db::updateRow(m_db, QStringLiteral("tbl_TelBook"), contact.id, storedValues(contact)); !s)
        return s;
    if (Status s = core::logAction(m_db, m_userId, kEdited + contact.fullName.trimmed() + QStringLiteral("]")); !s)
        return s;
    return tx.commit();
}

Status TelBook::remove(qint64 id)
{
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    auto existing = contact(id);
    if (!existing)
        return existing.status();
    if (Status s = core::logAction(m_db, m_userId, kDeleted + existing->fullName + QStringLiteral("]")); !s)
        return s;
    if (Status s = db::deleteRow(m_db, QStringLiteral("tbl_TelBook"), id); !s)
        return s;
    return tx.commit();
}

Result<QStringList> TelBook::groups() const
{
    db::Query q(m_db, QStringLiteral("SELECT Group_Name FROM tbl_TelBook_Group ORDER BY ID"));
    if (!q.exec())
        return q.status();
    QStringList out;
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out;
}

Result<TelBookSort> TelBook::storedSort() const
{
    auto stored = db::scalar(m_db, QStringLiteral("SELECT TelBook_Sort FROM tbl_Setting ORDER BY ID LIMIT 1"));
    if (!stored)
        return stored.status();
    const qint64 v = stored.value();
    return v >= 0 && v <= 2 ? TelBookSort(v) : TelBookSort::None;
}

Status TelBook::storeSort(TelBookSort sort)
{
    db::Query q(m_db, QStringLiteral("UPDATE tbl_Setting SET TelBook_Sort = ?"));
    q.bind(int(sort));
    if (!q.exec())
        return q.status();
    return Status::success();
}

QString withCityCode(const QString &code, const QString &number)
{
    const QString n = number.trimmed();
    const QString c = code.trimmed();
    if (n.isEmpty() || c.isEmpty())
        return n;
    return c + QLatin1Char('-') + n;
}

} // namespace tavo::records
