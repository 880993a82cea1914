#include "core/FiscalYearList.h"

#include "core/Startup.h"

#include <QDir>
#include <QFileInfo>

namespace tavo::core {

FiscalYearList::FiscalYearList(db::Database &settings, DataFolder folder)
    : m_registry(settings, folder), m_folder(std::move(folder))
{
}

QString FiscalYearList::defaultQuestion(const QString &year)
{
    return QStringLiteral(".سال مالي   '") + year + QStringLiteral("'   به عنوان پيش فرض در نظر گرفته مي شود")
           + QStringLiteral("\nآيا مايل به ادامه عمليات هستيد؟");
}

QString FiscalYearList::defaultChangedMessage()
{
    return QStringLiteral("\n\n.سال مالي با موفقيت تغيير داده شد\n.براي اعمال تغييرات نرم افزار را دوباره اجرا نماييد");
}

Status FiscalYearList::makeDefault(const FiscalYearEntry &entry)
{
    if (!entry.problem.isEmpty())
        return Status::failure(Startup::cannotOpenYearMessage(entry.year, entry.problem));
    auto db = Startup::openYear(db::Location::sqlite(entry.databasePath), Startup::PageCheck::Always);
    if (!db)
        return Status::failure(Startup::cannotOpenYearMessage(entry.year, db.message()), db.status().detail());
    db.value()->close();
    return m_registry.makeDefault(entry.id);
}

QString FiscalYearList::deleteQuestion()
{
    return QStringLiteral(".قبل از حذف سال مالي از اطلاعات خود پشتيبان گيري نماييد\n"
                          "در صورتي که سال مالي حذف شود امکان بازيابي اطلاعات\n"
                          ".وجود نخواهد داشت\n"
                          "آيا مايل به ادامه عمليات هستيد؟");
}

QString FiscalYearList::deleteRefusal(const FiscalYearEntry &entry, const QString &currentYear)
{
    if (entry.isDefault())
        return QStringLiteral(".اين سال مالي به عنوان پيش فرض و در حال استفاده مي باشد\n"
                              ".امکان حذف سال مالي پيش فرض وجود ندارد");
    if (entry.year == currentYear)
        return QStringLiteral(".اين سال مالي در حال استفاده مي باشد\n.امکان حذف سال مالي جاري وجود ندارد");
    return {};
}

Status FiscalYearList::remove(const FiscalYearEntry &entry)
{
    // Only a year's own folder inside the data folder is ever removed, and only for a year of
    // four digits: nothing is built from anything else.
    const auto own = m_folder.yearFolder(entry.year);
    if (!own)
        return Status::failure(cannotDeleteMessage() + QLatin1Char('\n') + DataFolder::yearRefusal(entry.year));
    if (!entry.problem.isEmpty())
        return Status::failure(cannotDeleteMessage() + QLatin1Char('\n') + entry.problem);
    const QString folder = QDir::cleanPath(entry.folder);
    if (folder != *own || !m_folder.containsSafely(folder) || QFileInfo(folder).isSymLink())
        return Status::failure(cannotDeleteMessage(), folder);
    if (QFileInfo::exists(folder) && !QDir(folder).removeRecursively())
        return Status::failure(cannotDeleteMessage(), folder);
    return m_registry.removeRow(entry.id);
}

} // namespace tavo::core
