#pragma once
// Restoring a backup over the open fiscal year. The chosen file is never written to: it is copied
// beside the year's file under a temporary name, and the copy is checked (a SQLite database, our
// application id, a schema version we can open — an older one is brought up to date —, the
// integrity check, the ledger check, and the fiscal year it belongs to). A file that fails any
// check is refused with a message that names the check, and the open year is left byte for byte as
// it was. Only then is the open year kept as a safety copy, its connections closed, and the checked
// copy put in its place by a rename.
#include "db/Database.h"

#include <QDateTime>
#include <functional>
#include <memory>

namespace tavo::core::restore {

// Texts of the restore.
QString questionText();
inline QString dialogTitle() { return QStringLiteral("بازيابي اطلاعات"); }
inline QString proposedName() { return QStringLiteral("Transport_"); }
inline QString title() { return QStringLiteral("بازيابي اطلاعات پشتيبان"); }
QString succeededMessage();
inline QString failedMessage() { return QStringLiteral(".عمليات بازيابي اطلاعات پشتيبان با مشکل مواجه شده است"); }
QString logText(const QString &chosenFile);

// The question asked when the file belongs to another fiscal year; it names both years.
QString otherYearQuestion(const QString &fileYear, const QString &openYear);
// The refusal of a file of another year that was not confirmed.
QString otherYearRefusal(const QString &file, const QString &fileYear, const QString &openYear);

// The chosen file, copied and checked, waiting to be put in place. Removes its copy when it goes
// without having been put in place.
class Prepared {
public:
    // Checks `chosen` for the year whose file is `livePath`; the live file is not touched.
    static Result<std::unique_ptr<Prepared>> prepare(const QString &chosen, const QString &livePath);
    ~Prepared();
    Prepared(const Prepared &) = delete;
    Prepared &operator=(const Prepared &) = delete;

    const QString &chosen() const { return m_chosen; }
    // The fiscal year the file belongs to (Sal of its own tbl_Sal_Mali).
    const QString &year() const { return m_year; }

    // Keeps the open year as `safetyCopy` (a snapshot), calls `closeLive` so that the caller closes
    // every connection to the year, and puts the checked copy in place of the year's file. Fails,
    // with the year's file as it was, when the safety copy cannot be made or another program
    // still has the year open.
    Status putInPlace(const QString &safetyCopy, const std::function<void()> &closeLive);

private:
    Prepared(QString chosen, QString livePath, QString copy, QString year);
    QString m_chosen;
    QString m_live;
    QString m_copy;
    QString m_year;
    bool m_placed = false;
};

// The whole restore for an administrator's command: prepare, the year (another year only when
// `confirmedYear` names it), the safety copy in `backupFolder`, the file put in place, the log row
// (user 1) in the restored year. Returns the safety copy's path.
Result<QString> restoreYear(const QString &chosen, const QString &livePath, const QString &openYear,
                   const QString &confirmedYear, const QString &backupFolder,
                   const QDateTime &now = QDateTime::currentDateTime());

// Writes the log row of a finished restore into the restored year.
Status logRestore(const QString &livePath, qint64 userId, const QString &chosen);

} // namespace tavo::core::restore
