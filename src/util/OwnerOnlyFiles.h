#pragma once
// While one of these lives, the files and folders the program creates are readable and writable by
// their owner only (umask 077): the data folder holds an office's accounts. SQLite gives a
// database's -wal, -shm and -journal files the mode of the database itself, so a database created
// under this guard keeps its companions owner-only too. The program runs on one thread, so the
// process-wide mask may change for the length of a scope.
#include <sys/stat.h>
#include <sys/types.h>

class OwnerOnlyFiles {
public:
    OwnerOnlyFiles() : m_previous(::umask(S_IRWXG | S_IRWXO)) {}
    ~OwnerOnlyFiles() { ::umask(m_previous); }
    OwnerOnlyFiles(const OwnerOnlyFiles &) = delete;
    OwnerOnlyFiles &operator=(const OwnerOnlyFiles &) = delete;

private:
    mode_t m_previous;
};
