#include "core/FiscalYears.h"

#include "db/Query.h"
#include "db/Transaction.h"
#include "util/JalaliDate.h"
#include "util/Scramble.h"

namespace tavo::core {

namespace {
const QString kColumns = QStringLiteral("ID, Sal, Sal_View, Sal_Jari, Sal_Jari_View, View_Path, Save_Path");
} // namespace

FiscalYearRegistry::FiscalYearRegistry(db::Database &settings, DataFolder folder)
    : m_db(settings), m_folder(std::move(folder))
{
}

FiscalYearEntry FiscalYearRegistry::entryFrom(const db::Query &q) const
{
    FiscalYearEntry e;
    e.id = q.integer(QStringLiteral("ID"));
    e.year = q.text(QStringLiteral("Sal"));
    e.yearView = q.text(QStringLiteral("Sal_View"));
    e.defaultFlag = q.text(QStringLiteral("Sal_Jari"));
    e.defaultView = q.text(QStringLiteral("Sal_Jari_View"));
    // Nothing is built from a year that is not four digits, nor taken from paths outside the data
    // folder or other than the year's own place.
    if (!DataFolder::isYear(e.year)) {
        e.problem = DataFolder::yearRefusal(e.year);
        return e;
    }
    const auto folder = m_folder.resolveStored(q.text(QStringLiteral("View_Path")));
    const auto file = m_folder.resolveStored(q.text(QStringLiteral("Save_Path")));
    if (!folder || !file) {
        e.problem = !folder ? folder.message() : file.message();
        return e;
    }
    if (folder.value() != *m_folder.yearFolder(e.year) || file.value() != *m_folder.yearDatabase(e.year)) {
        e.problem = QStringLiteral("مسيرهاي سال مالي %1 در تنظيمات، پوشه خود اين سال در پوشه اطلاعات برنامه نيست.")
                        .arg(db::shownPath(e.year));
        return e;
    }
    e.folder = folder.value();
    e.databasePath = file.value();
    return e;
}

Result<QList<FiscalYearEntry>> FiscalYearRegistry::list()
{
    db::Query q(m_db, QStringLiteral("SELECT %1 FROM tbl_Sal_Mali ORDER BY Sal, ID").arg(kColumns));
    if (!q.exec())
        return q.status();
    QList<FiscalYearEntry> out;
    while (q.next())
        out << entryFrom(q);
    return out;
}

Result<std::optional<FiscalYearEntry>> FiscalYearRegistry::defaultYear()
{
    db::Query q(m_db, QStringLiteral("SELECT %1 FROM tbl_Sal_Mali WHERE Sal_Jari = ? ORDER BY ID").arg(kColumns));
    q.bind(QStringLiteral("OK"));
    if (!q.exec())
        return q.status();
    if (!q.next())
        return std::optional<FiscalYearEntry>();
    return std::optional<FiscalYearEntry>(entryFrom(q));
}

Result<bool> FiscalYearRegistry::contains(const QString &year)
{
    auto rows = db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tbl_Sal_Mali WHERE Sal = ?"), {year});
    if (!rows)
        return rows.status();
    return rows.value() > 0;
}

Result<FiscalYearEntry> FiscalYearRegistry::add(const QString &year, bool makeDefaultYear)
{
    const auto folder = m_folder.yearFolder(year);
    const auto file = m_folder.yearDatabase(year);
    if (!folder || !file)
        return Status::failure(DataFolder::yearRefusal(year));
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    // Decided inside the transaction: two tries at the same year register it once.
    auto registered = contains(year);
    if (!registered)
        return registered.status();
    if (registered.value())
        return Status::failure(QStringLiteral(".اين سال مالي از قبل وجود دارد"), year);
    if (makeDefaultYear) {
        db::Query clear(m_db, QStringLiteral("UPDATE tbl_Sal_Mali SET Sal_Jari = ?, Sal_Jari_View = ? WHERE Sal_Jari = ?"));
        clear.bind(QStringLiteral("---")).bind(notDefaultView()).bind(QStringLiteral("OK"));
        if (!clear.exec())
            return clear.status();
    }
    FiscalYearEntry e;
    e.year = year;
    e.yearView = yearView(year);
    e.defaultFlag = makeDefaultYear ? QStringLiteral("OK") : QStringLiteral("---");
    e.defaultView = makeDefaultYear ? defaultView() : notDefaultView();
    e.folder = *folder;
    e.databasePath = *file;
    auto id = db::insertRow(m_db, QStringLiteral("tbl_Sal_Mali"),
                            {{QStringLiteral("Sal"), e.year},
                             {QStringLiteral("Sal_View"), e.yearView},
                             {QStringLiteral("Sal_Jari"), e.defaultFlag},
                             {QStringLiteral("Sal_Jari_View"), e.defaultView},
                             {QStringLiteral("View_Path"), m_folder.storedForm(e.folder)},
                             {QStringLiteral("Save_Path"), m_folder.storedForm(e.databasePath)}});
    if (!id)
        return id.status();
    e.id = id.value();
    if (Status s = tx.commit(); !s)
        return s;
    return e;
}

Status FiscalYearRegistry::makeDefault(qint64 id)
{
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    db::Query clear(m_db, QStringLiteral("UPDATE tbl_Sal_Mali SET Sal_Jari = ?, Sal_Jari_View = ? WHERE Sal_Jari = ?"));
    clear.bind(QStringLiteral("---")).bind(notDefaultView()).bind(QStringLiteral("OK"));
    if (!clear.exec())
        return clear.status();
    db::Query set(m_db, QStringLiteral("UPDATE tbl_Sal_Mali SET Sal_Jari = ?, Sal_Jari_View = ? WHERE ID = ?"));
    set.bind(QStringLiteral("OK")).bind(defaultView()).bind(id);
    if (!set.exec())
        return set.status();
    return tx.commit();
}

Status FiscalYearRegistry::removeRow(qint64 id)
{
    return db::deleteRow(m_db, QStringLiteral("tbl_Sal_Mali"), id);
}

Result<NetworkSetting> FiscalYearRegistry::network()
{
    db::Query q(m_db, QStringLiteral("SELECT Network_State, Server_Path FROM tbl_Network ORDER BY ID"));
    if (!q.exec())
        return q.status();
    NetworkSetting n;
    if (q.next()) {
        n.enabled = q.boolean(QStringLiteral("Network_State"));
        n.serverPath = q.text(QStringLiteral("Server_Path"));
    }
    return n;
}

Status FiscalYearRegistry::saveNetwork(const NetworkSetting &setting)
{
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    auto count = db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tbl_Network"));
    if (!count)
        return count.status();
    const QVariantMap values{{QStringLiteral("Network_State"), setting.enabled},
                             {QStringLiteral("Server_Path"), setting.serverPath}};
    if (count.value() == 0) {
        if (auto r = db::insertRow(m_db, QStringLiteral("tbl_Network"), values); !r)
            return r.status();
    } else {
        db::Query q(m_db, QStringLiteral("UPDATE tbl_Network SET Network_State = ?, Server_Path = ?"));
        q.bind(setting.enabled).bind(setting.serverPath);
        if (!q.exec())
            return q.status();
    }
    return tx.commit();
}

namespace yearstate {

QString openState(const QString &year)
{
    return QStringLiteral("Sal-") + year;
}

Status stamp(db::Database &db, const QString &year, const QDate &today)
{
    db::Transaction tx(db);
    if (!tx.active())
        return tx.status();
    auto rows = db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM tbl_Sal_Mali"));
    if (!rows)
        return rows.status();
    if (rows.value() == 0)
        if (auto r = db::insertRow(db, QStringLiteral("tbl_Sal_Mali"), {{QStringLiteral("Sal"), year}}); !r)
            return r.status();
    db::Query q(db, QStringLiteral("UPDATE tbl_Sal_Mali SET Sal = ?, Tarikh_Shoro = ?, Tarikh_Payan = ?, State = ?"));
    q.bind(year).bind(modDate::toJalali(today)).bind(QString()).bind(modSecurity::scramble(openState(year)));
    if (!q.exec())
        return q.status();
    db::Query s(db, QStringLiteral("UPDATE tbl_Setting SET Last_Backup = ?"));
    s.bind(backupDateText(today));
    if (!s.exec())
        return s.status();
    return tx.commit();
}

QString state(db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT State FROM tbl_Sal_Mali ORDER BY ID"));
    if (!q.exec() || !q.next())
        return {};
    return modSecurity::unscramble(q.text(QStringLiteral("State")));
}

bool isClosed(db::Database &db)
{
    return state(db) == closedState();
}

QString yearOf(db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT Sal FROM tbl_Sal_Mali ORDER BY ID"));
    if (!q.exec() || !q.next())
        return {};
    return q.text(QStringLiteral("Sal"));
}

} // namespace yearstate

QString backupDateText(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

QDate parseBackupDate(const QString &text)
{
    QDate d = QDate::fromString(text.trimmed(), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(text.trimmed(), QStringLiteral("M/d/yyyy"));
    return d;
}

} // namespace tavo::core
