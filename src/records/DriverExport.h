#pragma once
// The text export of the drivers' mobile numbers, for the office's SMS panel.
//
// Layout (UTF-8 without a byte-order mark, CR LF line breaks, each value in double quotes and
// ended by a line break):
//   "Created by Tavo Transport v5   [www.tavotransport.ir]"<CR LF>
//   <CR LF>
//   "09121234567<CR LF>09350000000<CR LF>"<CR LF>
// The numbers are the drivers' trimmed mobiles in code order, each followed by a line break
// inside the quotes; drivers without a mobile are left out.
#include "db/Database.h"
#include "util/Result.h"

#include <QByteArray>
#include <QStringList>

namespace tavo::records {

QString mobileExportHeader();
// The file's bytes for these numbers.
QByteArray mobileExportContent(const QStringList &mobiles);
// Every driver's trimmed mobile (ASCII digits), drivers without one left out, in code order.
Result<QStringList> driverMobiles(db::Database &db);

QString exportSavedMessage();
QString exportFailedMessage();
// Writes the file whole or not at all: a path that cannot be written leaves any file already
// there untouched and fails with exportFailedMessage().
Status writeMobileExport(const QString &path, const QByteArray &content);

} // namespace tavo::records
