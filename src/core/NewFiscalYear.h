#pragma once
// Closing the open fiscal year into a new one, on the files of the data folder. The new year is
// built aside from the template and filled from the open year (carry::copyYear), put in its place
// whole, and registered as the default; only then is the old year closed. Throughout, the old year
// is held in one transaction: another seat cannot post into it meanwhile, and a failure or a kill
// before the end leaves it open and as it was, with no new year registered.
#include "core/DatabaseFiles.h"
#include "core/FiscalYears.h"
#include "core/YearCarryForward.h"

namespace tavo::core {

class NewFiscalYear {
public:
    NewFiscalYear(db::Database &settings, DataFolder folder);

    // The year proposed on the screen: the open year + 1.
    static QString proposedYear(const QString &currentYear);
    // The folder where the year's files go, with a trailing separator.
    QString folderOf(const QString &year) const;

    static QString title() { return QStringLiteral("ايجاد سال مالي"); }
    static QString warningQuestion();
    static QString alreadyCreatedMessage(const QString &year);
    static QString failedMessage(const QString &cause);
    static QString createdMessage();
    // Why a year on a server is not closed from here.
    static QString serverYearMessage()
    {
        return QStringLiteral("سال مالي جاري روي سرور است؛ سال مالي جديد آن از اين سيستم ايجاد نمي شود.");
    }

    // Closes `current`, the open year's database, into `year`, which becomes the default.
    // Refused with nothing changed when the year is not four digits or is already registered, when
    // the open year is already closed, or when it is not a file of this data folder.
    Result<FiscalYearEntry> create(db::Database &current, const QString &year, const QDate &today,
                                   const carry::Progress &progress = {});

    // Steps of create: "folder", those of dbfile::build ("copy", "fill", "place"), "intent" (the
    // note of what is under way written), "register" (the new year registered, the old one not yet
    // closed), then "close" (the old year's close committed, the note not yet removed).
    void setStepHook(dbfile::StepHook hook) { m_hook = std::move(hook); }
    // What create did beside its work that the user should hear of (a year moved aside).
    const QStringList &notes() const { return m_notes; }

private:
    // Makes way for the build: a year of ours found in the year's place is moved aside into the
    // backup folder (and named in notes()); anything else there is refused and left as it was.
    Status clearPlace(const QString &file, const QString &year);
    Status step(const QString &name) { return m_hook ? m_hook(name) : Status::success(); }

    FiscalYearRegistry m_registry;
    DataFolder m_folder;
    dbfile::StepHook m_hook;
    QStringList m_notes;
};

} // namespace tavo::core
