#pragma once
// The server database of network mode: checking the address the office types and trying it.
#include "util/Result.h"

#include <QString>

namespace tavo::core::serverconnection {

inline QString succeededText() { return QStringLiteral("ارتباط با بانک اطلاعاتي سرور با موفقيت برقرار شد"); }
inline QString failedText() { return QStringLiteral("امکان برقراري ارتباط با بانک اطلاعاتي سرور وجود ندارد"); }
// Why an address was refused without trying it; empty when it may be tried and stored.
// A password in the address would be kept in clear text: it belongs in ~/.pgpass.
QString addressRefusal(const QString &path);

// Opens the database at the stored path (a postgresql:// address or a shared SQLite file) and
// reads the occasions table. The failure's message is failedText() unless the address was refused.
Status test(const QString &path);

} // namespace tavo::core::serverconnection
