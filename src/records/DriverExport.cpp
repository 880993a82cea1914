#include "records/DriverExport.h"

#include "db/Query.h"
#include "util/TextFold.h"

#include <QSaveFile>

namespace tavo::records {

namespace {
const QByteArray kLineBreak = QByteArrayLiteral("\r\n");

QByteArray quoted(const QString &value)
{
    return '"' + value.toUtf8() + '"' + kLineBreak;
}
} // namespace

QString mobileExportHeader()
{
    return QStringLiteral("Created by Tavo Transport v5   [www.tavotransport.ir]");
}

QByteArray mobileExportContent(const QStringList &mobiles)
{
    QString numbers;
    for (const QString &m : mobiles)
        numbers += m + QString::fromLatin1(kLineBreak);
    return quoted(mobileExportHeader()) + kLineBreak + quoted(numbers);
}

Result<QStringList> driverMobiles(db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT Mobile FROM tbl_Driver ORDER BY ID"));
    if (!q.exec())
        return Status::failure(QStringLiteral("خواندن اطلاعات رانندگان انجام نشد."), q.status().detail());
    QStringList out;
    while (q.next()) {
        // A quote would end the quoted value early; a number has none.
        const QString mobile = textfold::toAsciiDigits(q.value(0).toString()).remove(QLatin1Char('"')).trimmed();
        if (!mobile.isEmpty())
            out << mobile;
    }
    return out;
}

QString exportSavedMessage()
{
    return QStringLiteral(".ذخيره اطلاعات با موفقيت انجام شد");
}

QString exportFailedMessage()
{
    return QStringLiteral(".امکان ذخيره اطلاعات در اين مسير وجود ندارد");
}

Status writeMobileExport(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    if (path.trimmed().isEmpty() || !file.open(QIODevice::WriteOnly))
        return Status::failure(exportFailedMessage(), file.errorString());
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return Status::failure(exportFailedMessage(), file.errorString());
    }
    if (!file.commit())
        return Status::failure(exportFailedMessage(), file.errorString());
    return Status::success();
}

} // namespace tavo::records
