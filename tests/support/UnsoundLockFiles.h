#pragma once
// What may stand in a data folder in place of its lock file: a link aimed at a
// file elsewhere, a link aimed at nothing, a named pipe, a folder; each with the
// words the program's refusal uses for it.
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QString>
#include <vector>

struct UnsoundLockFile {
    const char* what;  // "a symbolic link" ...
    enum Kind { LinkToFile, LinkToNothing, Pipe, Folder } kind;
};

inline std::vector<UnsoundLockFile> UnsoundLockFiles() {
    return {{"a symbolic link", UnsoundLockFile::LinkToFile},
            {"a symbolic link", UnsoundLockFile::LinkToNothing},
            {"a named pipe", UnsoundLockFile::Pipe},
            {"a folder", UnsoundLockFile::Folder}};
}

// Puts the shape at lock in place of whatever stands there; a link leads to target
// or to missing. True when it is there.
inline bool PutUnsoundLockFile(const UnsoundLockFile& shape, const QString& lock, const QString& target,
                               const QString& missing) {
    const QByteArray name = QFile::encodeName(lock);
    ::unlink(name.constData());
    ::rmdir(name.constData());
    switch (shape.kind) {
    case UnsoundLockFile::LinkToFile: return ::symlink(QFile::encodeName(target).constData(), name.constData()) == 0;
    case UnsoundLockFile::LinkToNothing:
        return ::symlink(QFile::encodeName(missing).constData(), name.constData()) == 0;
    case UnsoundLockFile::Pipe: return ::mkfifo(name.constData(), 0666) == 0;
    case UnsoundLockFile::Folder: return ::mkdir(name.constData(), 0777) == 0;
    }
    return false;
}

// The refusal's opening words for a lock file of that shape at lock.
inline QString UnsoundLockFileRefusal(const UnsoundLockFile& shape, const QString& lock) {
    return QStringLiteral("The lock file %1 is %2, not a regular file").arg(lock, QLatin1StringView(shape.what));
}
