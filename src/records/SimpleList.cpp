#include "records/SimpleList.h"

#include "core/ActivityLog.h"
#include "db/Query.h"
#include "db/RowGuard.h"
#include "db/Transaction.h"
#include "util/TextFold.h"

namespace tavo::records {

namespace {

QString id(const QString &name)
{
    return db::Dialect::ident(name);
}

QString missingRowMessage()
{
    return QStringLiteral("اين رديف ديگر وجود ندارد؛ شايد در سيستم ديگري حذف شده است.");
}

// The WHERE condition and the value that pick the rows of a match for one register row.
struct Condition {
    QString sql;
    QVariant value;
};

Condition conditionFor(const RowMatch &match, qint64 rowId, const QString &name)
{
    switch (match.by) {
    case RowMatch::By::Code:
        return {id(match.column) + QStringLiteral(" = ?"), QVariant(rowId)};
    case RowMatch::By::CodeText:
        return {id(match.column) + QStringLiteral(" = ?"), QVariant(QString::number(rowId))};
    case RowMatch::By::Name:
        break;
    }
    return {QStringLiteral("TRIM(") + id(match.column) + QStringLiteral(") = ?"), QVariant(name.trimmed())};
}

} // namespace

QString nameInForm(const QString &name, NameForm form)
{
    return form == NameForm::LeadingBlank ? textfold::trimmedView(name) : name.trimmed();
}

SimpleListService::SimpleListService(db::Database &db, SimpleListConfig config, qint64 userId)
    : m_db(db), m_config(std::move(config)), m_userId(userId)
{
}

QString SimpleListService::emptyNameMessage()
{
    return QStringLiteral("نام را وارد کنيد؛ نام خالي ذخيره نمي شود.");
}

QStringList SimpleListService::selectedColumns() const
{
    QStringList columns{m_config.nameColumn};
    auto add = [&columns](const QString &c) {
        if (!c.isEmpty() && !columns.contains(c))
            columns << c;
    };
    add(m_config.nameViewColumn);
    for (const ListBox &box : m_config.boxes) {
        add(box.column);
        add(box.viewColumn);
    }
    add(m_config.codeColumn);
    for (const ListGridColumn &g : m_config.grid)
        add(g.column);
    return columns;
}

Result<QList<ListRow>> SimpleListService::fetch(std::optional<qint64> onlyId) const
{
    const QStringList columns = selectedColumns();
    QStringList quoted;
    for (const QString &c : columns)
        quoted << id(c);
    db::Query q(m_db, QStringLiteral("SELECT ID, %1 FROM %2%3 ORDER BY ID")
                          .arg(quoted.join(QStringLiteral(", ")), id(m_config.table),
                               onlyId ? QStringLiteral(" WHERE ID = ?") : QString()));
    if (onlyId)
        q.bind(*onlyId);
    if (!q.exec())
        return q.status();
    QList<ListRow> out;
    while (q.next()) {
        ListRow r;
        r.id = q.value(0).toLongLong();
        for (int i = 0; i < columns.size(); ++i)
            r.values.insert(columns.at(i), q.value(i + 1).toString());
        r.name = r.values.value(m_config.nameColumn).toString().trimmed();
        out << r;
    }
    return out;
}

Result<QList<ListRow>> SimpleListService::rows() const
{
    return fetch(std::nullopt);
}

Result<QList<ListRow>> SimpleListService::search(const QString &text) const
{
    auto all = rows();
    if (!all)
        return all;
    const QString needle = textfold::foldForSearch(text.trimmed());
    if (needle.isEmpty())
        return all;
    QList<ListRow> out;
    for (const ListRow &r : all.value())
        if (textfold::foldForSearch(r.name).contains(needle))
            out << r;
    return out;
}

Result<ListRow> SimpleListService::row(qint64 rowId) const
{
    auto found = fetch(rowId);
    if (!found)
        return found.status();
    if (found->isEmpty())
        return Status::failure(missingRowMessage());
    return found->first();
}

QVariantMap SimpleListService::rowValues(const ListEntry &entry) const
{
    QVariantMap values;
    values.insert(m_config.nameColumn, nameInForm(entry.name, m_config.nameForm));
    if (!m_config.nameViewColumn.isEmpty())
        values.insert(m_config.nameViewColumn, textfold::trimmedView(entry.name));
    for (const ListBox &box : m_config.boxes) {
        const QString text = entry.boxes.value(box.column).toString();
        values.insert(box.column, box.telephone ? textfold::toAsciiDigits(text).trimmed() : text.trimmed());
        if (!box.viewColumn.isEmpty())
            values.insert(box.viewColumn, textfold::trimmedView(box.telephone ? textfold::toAsciiDigits(text) : text));
    }
    return values;
}

Status SimpleListService::writeCode(qint64 rowId)
{
    if (m_config.codeColumn.isEmpty())
        return Status::success();
    return db::updateRow(m_db, m_config.table, rowId,
                         {{m_config.codeColumn, textfold::zeroFilledCode(rowId, m_config.codeWidth)}});
}

Result<qint64> SimpleListService::add(const ListEntry &entry)
{
    const QString name = entry.name.trimmed();
    if (name.isEmpty())
        return Status::failure(emptyNameMessage());
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    auto newId = db::insertRow(m_db, m_config.table, rowValues(entry));
    if (!newId)
        return newId.status();
    if (Status s = writeCode(newId.value()); !s)
        return s;
    if (Status s = core::logAction(m_db, m_userId, m_config.log.added + name + QStringLiteral("]")); !s)
        return s;
    if (Status s = tx.commit(); !s)
        return s;
    return newId.value();
}

Status SimpleListService::rewriteCopies(qint64 rowId, const QString &oldName, const QString &newName)
{
    for (const NameCopy &copy : m_config.copies) {
        // A blank name is no name: matching it would pull unrelated rows into the rename.
        if (copy.where.by == RowMatch::By::Name && oldName.trimmed().isEmpty())
            continue;
        const Condition where = conditionFor(copy.where, rowId, oldName);
        QString sets = id(copy.column) + QStringLiteral(" = ?");
        if (!copy.viewColumn.isEmpty())
            sets += QStringLiteral(", ") + id(copy.viewColumn) + QStringLiteral(" = ?");
        db::Query q(m_db, QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(id(copy.where.table), sets, where.sql));
        q.bind(nameInForm(newName, copy.form));
        if (!copy.viewColumn.isEmpty())
            q.bind(textfold::trimmedView(newName));
        q.bind(where.value);
        if (!q.exec())
            return q.status();
    }
    return Status::success();
}

Status SimpleListService::rename(qint64 rowId, const ListEntry &entry)
{
    const QString newName = entry.name.trimmed();
    if (newName.isEmpty())
        return Status::failure(emptyNameMessage());
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    // The name as stored now is what the copies carry.
    db::Query current(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?")
                                .arg(id(m_config.nameColumn), id(m_config.table)));
    current.bind(rowId);
    if (!current.exec())
        return current.status();
    if (!current.next())
        return Status::failure(missingRowMessage());
    const QString oldName = current.value(0).toString().trimmed();

    if (Status s = rewriteCopies(rowId, oldName, newName); !s)
        return s;
    if (Status s = db::updateRow(m_db, m_config.table, rowId, rowValues(entry)); !s)
        return s;
    if (m_config.logUnchangedName || oldName != newName) {
        if (Status s = core::logAction(m_db, m_userId, core::renameDescription(m_config.log.renamed, oldName, newName)); !s)
            return s;
    }
    return tx.commit();
}

Result<QString> SimpleListService::deleteRefusal(qint64 rowId) const
{
    auto current = row(rowId);
    if (!current)
        return current.status();
    const QString name = current->name;
    for (const DeleteRefusal &refusal : m_config.refusals) {
        if (refusal.where.by == RowMatch::By::Name && name.isEmpty())
            continue;
        const Condition where = conditionFor(refusal.where, rowId, name);
        auto found = db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                                          .arg(id(refusal.where.table), where.sql),
                                {where.value});
        if (!found)
            return found.status();
        if (found.value() > 0)
            return refusal.message;
    }
    return QString();
}

Status SimpleListService::remove(qint64 rowId)
{
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    // Locked before the use is looked for: a seat that is writing a row naming it holds it until
    // it commits, and the refusals below then see that row.
    if (Status s = db::lockForDelete(m_db, m_config.table, rowId, missingRowMessage()); !s)
        return s;
    auto current = row(rowId);
    if (!current)
        return current.status();
    auto refusal = deleteRefusal(rowId);
    if (!refusal)
        return refusal.status();
    if (!refusal.value().isEmpty())
        return Status::failure(refusal.value());
    if (m_stepHook) {
        if (Status s = m_stepHook(QStringLiteral("checked")); !s)
            return s;
    }
    if (Status s = core::logAction(m_db, m_userId, m_config.log.deleted + current->name + QStringLiteral("]")); !s)
        return s;
    if (Status s = db::deleteRow(m_db, m_config.table, rowId); !s)
        return s;
    return tx.commit();
}

} // namespace tavo::records
