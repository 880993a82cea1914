#pragma once
// The backup and restore commands of the main window, and the automatic backup on the way out.
// The logic (core/Backup, core/Restore) makes and checks the files; this asks, chooses the file,
// shows the progress and the messages.
#include "core/Prompter.h"
#include "core/Session.h"

#include <QDateTime>
#include <functional>

class QWidget;

namespace tavo::ui {

// The save and open dialogs of the backup and restore; tests replace them.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen file, or an empty text when the dialog was cancelled.
    virtual QString save(QWidget *parent, const QString &title, const QString &folder, const QString &proposed,
                         const QString &filter) = 0;
    virtual QString open(QWidget *parent, const QString &title, const QString &folder, const QString &proposed,
                         const QString &filter) = 0;
};

// Qt's own dialogs, right to left.
class QtFileChooser : public FileChooser {
public:
    QString save(QWidget *parent, const QString &title, const QString &folder, const QString &proposed,
                 const QString &filter) override;
    QString open(QWidget *parent, const QString &title, const QString &folder, const QString &proposed,
                 const QString &filter) override;
};

class BackupRestore {
public:
    BackupRestore(core::Session &session, core::Prompter &prompter, QWidget *parent, FileChooser &chooser);

    // The folder the dialogs start in: Backup_Path when it names a folder, otherwise the data
    // folder's backup folder.
    QString startFolder();

    // Backup: the save dialog with the proposed name, the snapshot with its progress, the message.
    // True when a backup was made.
    bool backUp(const QDateTime &now = QDateTime::currentDateTime());

    // Restore: the question, the open dialog, the checks, the confirmation of another year, the
    // safety copy and the file put in place, the log row and the message. True when the file was
    // put in place: the program must then end, so that it opens the restored year.
    bool restore(const QDateTime &now = QDateTime::currentDateTime());

    // The backup made on the way out, into the data folder's backup folder.
    static Status automaticBackup(core::Session &session, const std::function<void(int)> &progress,
                                  const QDateTime &now = QDateTime::currentDateTime());

private:
    core::Session &m_session;
    core::Prompter &m_prompter;
    QWidget *m_parent;
    FileChooser &m_chooser;
};

} // namespace tavo::ui
