#pragma once
// Helpers for the zip tests: a scratch folder, files with set times, Info-ZIP's
// command-line tools, hand-made archives and a log of the wrappers' events.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>
#include <vector>
#include "TestSupport.h"

class Zip;
class Unzip;

class ScratchFolder {
public:
    ScratchFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const { return dir_.path() + u'/' + relative; }
    // Writes a file (making its folders), optionally with a modification time.
    QString write(const QString& relative, const QByteArray& contents, const QDateTime& modified = {}) const;
    QString makeFolder(const QString& relative) const;
    // The names in a folder, recursively, "/" between folders, sorted.
    QStringList tree(const QString& relative = {}) const;

private:
    QTemporaryDir dir_;
};

QByteArray ReadBytes(const QString& path);
void SetModified(const QString& path, const QDateTime& modified);
QDateTime Modified(const QString& path);

struct ToolResult {
    int exitCode = -1;
    QString output;
};
// Runs one of Debian's tools (zip, unzip, zipinfo) in a folder.
ToolResult RunTool(const QString& program, const QStringList& arguments, const QString& folder = {});
// The entry names as zipinfo -1 lists them.
QStringList ZipinfoNames(const QString& archive);

// An entry of an archive made by libzip directly, for names no archiver writes.
struct RawEntry {
    QByteArray name;
    QByteArray data;
    bool stored = true;
};
void MakeRawArchive(const QString& archive, const std::vector<RawEntry>& entries);

// Records the wrappers' events in the order they arrive, as "Event: text".
struct EventLog {
    QStringList events;
    void attach(Zip& zip);
    void attach(Unzip& unzip);
    QStringList matching(const QString& prefix) const;
};

// Readable texts in test failures.
