#pragma once
// SQLite's check of every page of a fiscal year, run on a connection of its own in a thread of its
// own, so that opening a large year costs nothing: the program starts at once and hears the
// result when it is ready. A damaged year is then reported as loudly as one that would not open.
#include "util/Result.h"

#include <QObject>
#include <QString>

class QThread;

namespace tavo::core {

class BackgroundPageCheck : public QObject {
    Q_OBJECT
public:
    explicit BackgroundPageCheck(QObject *parent = nullptr);
    // Waits for a check under way: its connection closes in its own thread.
    ~BackgroundPageCheck() override;

    // Checks the SQLite file; finished() follows on this object's thread.
    void start(const QString &file);

    static QString soundText() { return QStringLiteral("بررسي صفحه هاي فايل سال مالي انجام شد؛ فايل سالم است."); }
    static QString damagedText(const Status &why);

Q_SIGNALS:
    void finished(const tavo::Status &result);

private:
    QThread *m_thread = nullptr;
};

} // namespace tavo::core
