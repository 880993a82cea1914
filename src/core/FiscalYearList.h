#pragma once
// What the fiscal-year list does with a chosen year: make it the default, or delete it.
#include "core/FiscalYears.h"

namespace tavo::core {

class FiscalYearList {
public:
    FiscalYearList(db::Database &settings, DataFolder folder);

    Result<QList<FiscalYearEntry>> years() { return m_registry.list(); }

    // The question asked before a year becomes the default.
    static QString defaultQuestion(const QString &year);
    static QString alreadyDefaultMessage() { return QStringLiteral(".اين سال مالي به عنوان پيش فرض قرار دارد"); }
    static QString defaultChangedMessage();
    // Proves that the year's database opens, then marks it as the only default.
    Status makeDefault(const FiscalYearEntry &entry);

    static QString deleteQuestion();
    // Why a year cannot be deleted, or an empty text when it can.
    static QString deleteRefusal(const FiscalYearEntry &entry, const QString &currentYear);
    static QString cannotDeleteMessage() { return QStringLiteral(".برنامه قادر به حذف اين سال مالي نيست"); }
    // Removes the year's own folder inside the data folder (never through a symbolic link),
    // then its row. A folder that cannot be removed keeps the row.
    Status remove(const FiscalYearEntry &entry);

private:
    FiscalYearRegistry m_registry;
    DataFolder m_folder;
};

} // namespace tavo::core
