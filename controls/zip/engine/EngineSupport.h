#pragma once
// Pieces the zip writer and the unzip reader share: the name lists, the
// message levels, paths as bytes and an owning handle on a libzip archive.
#include "ZipEngine.h"

#include <zip.h>
#include <QByteArray>
#include <QList>

// A 32-bit little-endian word of an option record (0 past its end).
int32_t OptionValue(const QByteArray& options, int offset);
inline bool OptionWord(const QByteArray& options, int offset) { return OptionValue(options, offset) != 0; }

// The first count names of a list (at most 1,023; a null entry reads as empty).
QList<QByteArray> NamesOfList(int32_t count, const ZipNameList& list);

// Sends messages through a library callback, filtered by the run's message level.
class EngineMessages {
public:
    enum Level { All = 0, Partial = 1, ErrorsOnly = 2 };
    EngineMessages(int32_t (*callback)(const char*, uint32_t), Level level) : callback_(callback), level_(level) {}

    void info(const QByteArray& text) const {
        if (level_ == All) send(text);
    }
    void warning(const QByteArray& text) const {
        if (level_ != ErrorsOnly) send(text);
    }
    void error(const QByteArray& text) const { send(text); }

private:
    void send(const QByteArray& text) const;
    int32_t (*callback_)(const char*, uint32_t);
    Level level_;
};

// The text of an errno value.
QByteArray SystemErrorText(int err);

// base + "/" + path, unless path is absolute or base empty.
QByteArray ResolvePath(const QByteArray& base, const QByteArray& path);
QByteArray FolderOfPath(const QByteArray& path);
QByteArray LastComponent(const QByteArray& path);

// Closes a libzip archive without writing unless it was committed.
class ZipHandle {
public:
    explicit ZipHandle(zip_t* archive = nullptr) : archive_(archive) {}
    ~ZipHandle() {
        if (archive_) zip_discard(archive_);
    }
    ZipHandle(const ZipHandle&) = delete;
    ZipHandle& operator=(const ZipHandle&) = delete;
    zip_t* get() const { return archive_; }
    // zip_close, then a sync of the archive at path and of its folder (libzip wrote
    // and renamed it into place unsynced): 0 on success (the handle is released
    // either way).
    int close(const QByteArray& path, zip_error_t* error);

private:
    zip_t* archive_;
};

// Opens an archive; null with the libzip error code in errorCode when it fails.
zip_t* OpenZipArchive(const QByteArray& path, int flags, int& errorCode);
QByteArray ZipErrorText(int zipError, int systemError = 0);
