/*
 * Gives the archive tests a throw-away folder, a way to run command-line tools, a builder for
 * archives with arbitrary entry names, and a recorder for what Zip and Unzip report. A test
 * typically fills a ScratchFolder, packs it with RunTool or MakeRawArchive, attaches an EventLog
 * before the run it wants recorded, and then compares tree() and ReadBytes with what it expects.
 * The helpers raise gtest failures themselves, but an ASSERT_ inside one leaves only that helper,
 * so the calling test carries on.
 */
#include "ZipTestSupport.h"

#include "Unzip.h"
#include "Zip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

ScratchFolder::ScratchFolder() { EXPECT_TRUE(dir_.isValid()); }

QString ScratchFolder::write(const QString& relative, const QByteArray& contents, const QDateTime& modified) const {
    QString path = file(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    out.write(contents);
    out.close();
    // The time is set after close(), because data flushed later would stamp the file with the
    // current time again.
    if (modified.isValid()) SetModified(path, modified);
    return path;
}

QString ScratchFolder::makeFolder(const QString& relative) const {
    QDir().mkpath(file(relative));
    return file(relative);
}

QStringList ScratchFolder::tree(const QString& relative) const {
    const QString root = relative.isEmpty() ? path() : file(relative);
    QStringList names;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) names.append(QDir(root).relativeFilePath(it.next()));
    names.sort();
    return names;
}

QByteArray ReadBytes(const QString& path) {
    QFile in(path);
    // A file that cannot be opened reads as empty, so comparing with an empty array does not prove
    // that the file exists.
    if (!in.open(QIODevice::ReadOnly)) return {};
    return in.readAll();
}

void SetModified(const QString& path, const QDateTime& modified) {
    QFile file(path);
    // ReadWrite keeps the contents, where WriteOnly alone would truncate the file; setFileTime
    // needs it open.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

QDateTime Modified(const QString& path) { return QFileInfo(path).lastModified(); }

ToolResult RunTool(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty()) process.setWorkingDirectory(folder);
    process.start(program, arguments);
    ToolResult result;
    // A tool that fails to start or runs past 30 seconds leaves exitCode at its initial -1.
    if (!process.waitForFinished(30000)) {
        result.output = process.errorString();
        return result;
    }
    // A crash also counts as -1, since exitCode() means nothing after one.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

QStringList ZipinfoNames(const QString& archive) {
    const ToolResult listing = RunTool(QStringLiteral("zipinfo"), {QStringLiteral("-1"), archive});
    EXPECT_EQ(listing.exitCode, 0) << qPrintable(listing.output);
    return listing.output.split(u'\n', Qt::SkipEmptyParts);
}

void MakeRawArchive(const QString& archive, const std::vector<RawEntry>& entries) {
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(za, nullptr);
    for (const RawEntry& entry : entries) {
        // The entries outlive the close that reads their data.
        zip_source_t* source =
            zip_source_buffer(za, entry.data.constData(), static_cast<zip_uint64_t>(entry.data.size()), 0);
        const zip_int64_t index = zip_file_add(za, entry.name.constData(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << zip_strerror(za);
        zip_set_file_compression(za, static_cast<zip_uint64_t>(index), entry.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
        zip_file_set_mtime(za, static_cast<zip_uint64_t>(index),
                           QDateTime(QDate(2024, 3, 5), QTime(14, 7)).toSecsSinceEpoch(), 0);
    }
    // libzip reads the sources and writes the archive only here, so write errors surface at this
    // call.
    ASSERT_EQ(zip_close(za), 0) << zip_strerror(za);
}

void EventLog::attach(Zip& zip) {
    // The handlers capture this, so the log must outlive every run of the object it is attached
    // to. They leave the cancel flag untouched and so never stop a run.
    zip.Progress = [this](const QString& message) { events.append(QStringLiteral("Progress: ") + message); };
    zip.Cancel = [this](const QString& message, bool&) { events.append(QStringLiteral("Cancel: ") + message); };
}

void EventLog::attach(Unzip& unzip) {
    unzip.Progress = [this](int32_t count, const QString& message) {
        events.append(QStringLiteral("Progress: ") + message);
        EXPECT_EQ(count, 1);
    };
    unzip.Cancel = [this](const QString& message, bool&) { events.append(QStringLiteral("Cancel: ") + message); };
}

QStringList EventLog::matching(const QString& prefix) const {
    QStringList found;
    for (const QString& event : events)
        if (event.startsWith(prefix)) found.append(event);
    return found;
}
