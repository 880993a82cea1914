#include "core/ui/BackupRestore.h"

#include "core/Backup.h"
#include "core/OfficeSettings.h"
#include "core/Restore.h"
#include "core/Startup.h"
#include "util/VisualText.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>

namespace tavo::ui {

namespace {

QString runDialog(QWidget *parent, QFileDialog::AcceptMode mode, const QString &title, const QString &folder,
                  const QString &proposed, const QString &filter)
{
    QFileDialog dialog(parent, visualtext::shown(title), folder, filter);
    dialog.setObjectName(mode == QFileDialog::AcceptSave ? QStringLiteral("dlgBackup") : QStringLiteral("dlgRestore"));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(core::backup::fileSuffix().mid(1));
    dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// A progress window for work that may take a while on a large year; it appears only when the
// work lasts.
class WorkProgress {
public:
    WorkProgress(QWidget *parent, const QString &title, const QString &label) : m_dialog(parent)
    {
        m_dialog.setObjectName(QStringLiteral("PB_Backup"));
        m_dialog.setWindowTitle(visualtext::shown(title));
        m_dialog.setLabelText(visualtext::shown(label));
        m_dialog.setLayoutDirection(Qt::RightToLeft);
        m_dialog.setCancelButton(nullptr);
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(400);
        m_dialog.setRange(0, 100);
        m_dialog.setValue(0);
    }
    void set(int percent) { m_dialog.setValue(percent); }
    std::function<void(int)> callback()
    {
        return [this](int percent) { set(percent); };
    }

private:
    QProgressDialog m_dialog;
};

// The work of a while: the waiting cursor until it ends.
class Busy {
public:
    Busy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Busy() { QApplication::restoreOverrideCursor(); }
};

} // namespace

QString QtFileChooser::save(QWidget *parent, const QString &title, const QString &folder, const QString &proposed,
                            const QString &filter)
{
    return runDialog(parent, QFileDialog::AcceptSave, title, folder, proposed, filter);
}

QString QtFileChooser::open(QWidget *parent, const QString &title, const QString &folder, const QString &proposed,
                            const QString &filter)
{
    return runDialog(parent, QFileDialog::AcceptOpen, title, folder, proposed, filter);
}

BackupRestore::BackupRestore(core::Session &session, core::Prompter &prompter, QWidget *parent, FileChooser &chooser)
    : m_session(session), m_prompter(prompter), m_parent(parent), m_chooser(chooser)
{
}

QString BackupRestore::startFolder()
{
    if (const auto settings = core::OfficeSettings::load(m_session.db())) {
        const QString stored = settings->backupPath.trimmed();
        if (!stored.isEmpty()) {
            const QString folder = QDir::isAbsolutePath(stored) ? stored : m_session.folder().root() + QLatin1Char('/') + stored;
            if (QFileInfo(folder).isDir())
                return folder;
        }
    }
    core::DataFolder::makePath(m_session.folder().backupFolder());
    return m_session.folder().backupFolder();
}

bool BackupRestore::backUp(const QDateTime &now)
{
    namespace b = core::backup;
    if (m_session.networkMode || m_session.db().engine() != db::Engine::SQLite) {
        m_prompter.error(b::failedMessage() + QLatin1Char('\n') + b::serverRefusal());
        return false;
    }
    const QString target = m_chooser.save(m_parent, b::dialogTitle(), startFolder(),
                                          b::proposedName(m_session.fiscalYear, now), b::fileFilter());
    if (target.isEmpty())
        return false;
    Status made;
    {
        WorkProgress progress(m_parent, b::title(), QStringLiteral("در حال پشتيبان گيري از اطلاعات سال مالي %1.").arg(m_session.fiscalYear));
        made = b::backUpYear(m_session.db(), m_session.userId, target, now.date(), progress.callback());
    }
    if (!made) {
        m_prompter.error(made.message());
        return false;
    }
    m_prompter.inform(b::title(), b::succeededMessage());
    return true;
}

bool BackupRestore::restore(const QDateTime &now)
{
    namespace r = core::restore;
    if (m_session.networkMode || m_session.db().engine() != db::Engine::SQLite) {
        m_prompter.error(r::failedMessage() + QLatin1Char('\n') + core::backup::serverRefusal());
        return false;
    }
    if (!m_prompter.askBeforeLosing(r::title(), r::questionText()))
        return false;
    const QString chosen = m_chooser.open(m_parent, r::dialogTitle(), startFolder(), r::proposedName(),
                                          core::backup::fileFilter());
    if (chosen.isEmpty())
        return false;
    const QString live = m_session.databasePath;
    auto prepared = [&] {
        Busy busy;
        return r::Prepared::prepare(chosen, live);
    }();
    if (!prepared) {
        m_prompter.error(prepared.message());
        return false;
    }
    const QString fileYear = prepared.value()->year();
    if (fileYear != m_session.fiscalYear && !m_prompter.askBeforeLosing(r::title(), r::otherYearQuestion(fileYear, m_session.fiscalYear))) {
        m_prompter.error(r::otherYearRefusal(chosen, fileYear, m_session.fiscalYear));
        return false;
    }
    const QString backupFolder = m_session.folder().backupFolder();
    core::DataFolder::makePath(backupFolder);
    bool closed = false;
    Status placed;
    {
        Busy busy;
        placed = prepared.value()->putInPlace(core::backup::safetyCopyPath(backupFolder, m_session.fiscalYear, now),
                                              [&] {
                                                  closed = true;
                                                  m_session.database()->close();
                                              });
    }
    if (!placed) {
        // The year was not replaced: it is opened again for the rest of the run.
        if (closed) {
            if (auto again = core::Startup::openYear(db::Location::sqlite(live)))
                m_session.setDatabase(again.value());
        }
        m_prompter.error(placed.message());
        return false;
    }
    // The restored year carries the log row of its own restore.
    (void)r::logRestore(live, m_session.userId, chosen);
    m_prompter.inform(r::title(), r::succeededMessage());
    return true;
}

Status BackupRestore::automaticBackup(core::Session &session, const std::function<void(int)> &progress, const QDateTime &now)
{
    const QString folder = session.folder().backupFolder();
    if (!core::DataFolder::makePath(folder))
        return Status::failure(core::backup::failedMessage(), folder);
    return core::backup::backUpYear(session.db(), session.userId,
                                    folder + core::backup::automaticName(session.fiscalYear, now), now.date(), progress);
}

} // namespace tavo::ui
