#pragma once
// What a file holds and when it was last written, to show that something left it as it was.
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace tavo::test {

struct FileState {
    QByteArray bytes;
    QDateTime modified;
    bool exists = false;

    static FileState of(const QString &path)
    {
        FileState s;
        QFile f(path);
        s.exists = f.exists();
        if (f.open(QIODevice::ReadOnly))
            s.bytes = f.readAll();
        s.modified = QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
        return s;
    }
    bool operator==(const FileState &) const = default;
};

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

} // namespace tavo::test
