#pragma once
// What the exchange windows' tests share: Debian's unzip tools and other programs
// run and read, file bytes and folder listings, and a tmpfs the test mounts to
// fill up (skipped where mounting is refused).
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/mount.h>

struct ToolRun {
    int exitCode = -1;
    QString output;
};

inline ToolRun RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) return {};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAll())};
}

// The entry names of an archive, as zipinfo -1 lists them, sorted.
inline QStringList ZipEntryNames(const QString& archive) {
    QStringList names =
        RunTool(QStringLiteral("zipinfo"), {QStringLiteral("-1"), archive}).output.split(u'\n', Qt::SkipEmptyParts);
    names.sort();
    return names;
}

inline QByteArray ZipEntryBytes(const QString& archive, const QString& entry) {
    QProcess process;
    process.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, entry});
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QStringList FolderFiles(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A tmpfs of the given size mounted on a folder of its own while the object lives.
class SmallVolume {
public:
    explicit SmallVolume(qint64 bytes) {
        if (!dir_.isValid()) return;
        const QByteArray options = "size=" + QByteArray::number(bytes);
        mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallVolume() { unmount(); }
    bool mounted() const { return mounted_; }
    QString path() const { return dir_.path() + u'/'; }
    void unmount() {
        if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
        mounted_ = false;
    }
    bool remount(qint64 bytes) {
        unmount();
        const QByteArray options = "size=" + QByteArray::number(bytes);
        mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, options.constData()) == 0;
        return mounted_;
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};
