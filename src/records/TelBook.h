#pragma once
// The office's telephone book: contacts in named groups, searched by one of five fields with
// Persian and Arabic letter forms folded, sorted as the user last chose (kept in tbl_Setting).
#include "db/Database.h"
#include "util/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tavo::records {

// One contact, its texts trimmed (the table keeps Group_Name, Full_Name, Tel1, Tel2, Fax and
// Mobile as one blank + the text; that form is added and removed here).
struct Contact {
    qint64 id = 0;
    QString group;
    QString fullName;
    QString tel1;
    QString tel2;
    QString fax;
    QString mobile;
    QString email;
    QString address;
    QString notes;   // Des
    QString code1;   // city code of tel1
    QString code2;   // city code of tel2
};

// The sort box, in its order.
enum class TelBookSort { None = 0, ByName = 1, ByGroup = 2 };
// The field searched, in the order of the search box.
enum class TelBookField { Name = 0, Group = 1, Tel1 = 2, Tel2 = 3, Mobile = 4 };

class TelBook {
public:
    TelBook(db::Database &db, qint64 userId);

    // The contacts whose chosen field contains the text (every contact for an empty text), sorted.
    Result<QList<Contact>> contacts(TelBookField field = TelBookField::Name, const QString &text = {},
                                    TelBookSort sort = TelBookSort::None) const;
    Result<Contact> contact(qint64 id) const;

    // New contact with its log entry; returns its ID.
    Result<qint64> add(const Contact &contact);
    // Saves the contact's boxes with its log entry.
    Status update(const Contact &contact);
    Status remove(qint64 id);

    // The group names for the group box, as the group register lists them.
    Result<QStringList> groups() const;

    Result<TelBookSort> storedSort() const;
    Status storeSort(TelBookSort sort);

    static QStringList sortCaptions();
    static QStringList fieldCaptions();
    static QString deleteQuestion();
    static QString emptyNameMessage();

private:
    Status validate(const Contact &contact) const;

    db::Database &m_db;
    qint64 m_userId;
};

// A telephone with its city code as it is dialled from another city: "021-5550000"; the number
// alone when there is no code, nothing when there is no number.
QString withCityCode(const QString &code, const QString &number);

// Sorts contacts the way the list shows them: by name or group in Persian alphabetical order
// (letter forms folded), ties and TelBookSort::None by ID.
void sortContacts(QList<Contact> &contacts, TelBookSort sort);

} // namespace tavo::records
