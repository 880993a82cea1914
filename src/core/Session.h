#pragma once
// The run state of one program instance: filled at start-up, read by every screen. Values that
// screens hand to one another travel as arguments, not through here.
#include "core/DataFolder.h"
#include "db/Database.h"

#include <QHash>
#include <QString>

namespace tavo::core {

class Session {
public:
    explicit Session(DataFolder folder) : m_folder(std::move(folder)) {}

    static QString programTitle() { return QStringLiteral("نرم افزار حمل و نقل تاوو"); }

    const DataFolder &folder() const { return m_folder; }

    // The open fiscal-year database.
    db::Database &db() { return *m_db; }
    const db::DatabasePtr &database() const { return m_db; }
    void setDatabase(db::DatabasePtr db) { m_db = std::move(db); }

    QString fiscalYear;       // Sal of the open year
    QString databasePath;     // the open year's file, or the server address in network mode
    bool networkMode = false;
    bool closedYear = false;
    qint64 userId = 1;
    QString userName;
    QString userRole;
    QString currencyWord = QStringLiteral("ريال");
    bool remindersShown = false;

    // Permission keys of the current user: a command is enabled exactly when its key is Yes.
    QHash<QString, bool> permissions;
    bool can(const QString &key) const { return permissions.value(key, false); }

private:
    DataFolder m_folder;
    db::DatabasePtr m_db;
};

} // namespace tavo::core
