#include "FolderFileShape.h"

#include <sys/stat.h>
#include <QFile>

namespace {

// A mebibyte past the largest: room for what an older writer may have left after
// the records, far below what a link to a device or a padded file brings.
constexpr int64_t kSlack = int64_t(1) << 20;
constexpr int64_t kMostRecords = 32767;

}  // namespace

int64_t FarLargerThan(int64_t largest) { return largest + kSlack; }

int64_t LargestRecordFileSize(int recordSize) { return kMostRecords * recordSize + recordSize - 1; }

QString UnsoundFileProblem(const QString& path, int64_t largest) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return {};
    if (S_ISLNK(st.st_mode)) return QStringLiteral("the file is a link");
    if (!S_ISREG(st.st_mode)) return QStringLiteral("the file is not a regular file");
    if (largest >= 0 && st.st_size > FarLargerThan(largest))
        return QStringLiteral("the file is far larger than a file of its kind can be (%1 bytes)").arg(st.st_size);
    return {};
}

bool NameExists(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}
