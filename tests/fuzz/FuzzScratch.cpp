/*
 * Gives a fuzzing process its fixed surroundings and hands out a clean work folder on request. One
 * temporary folder per process holds the settings store and the work folder side by side, so
 * emptying the work folder leaves the settings alone. A scratch file that cannot be opened or
 * fully written aborts the process, so it shows as a crash instead of a run on different input.
 */
#include "FuzzScratch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

namespace {

QTemporaryDir& processFolder() {
    // /dev/shm keeps thousands of folder rewrites a second off the disk.
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/orv-fuzz-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/orv-fuzz-XXXXXX"));
    return folder;
}

}  // namespace

void SetUpFuzzProcess() {
    static bool done = false;
    if (done) return;
    done = true;
    const QString home = processFolder().path() + QStringLiteral("/config");
    QDir().mkpath(home);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home));
    qputenv("TZ", "Australia/Brisbane");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    static int argc = 1;
    static char name[] = "orv-fuzz";
    static char* argv[] = {name, nullptr};
    // Qt keeps references to argc and argv for the application's lifetime, hence the statics. The
    // temporary folder was built earlier, so at a normal exit the application is destroyed before
    // the folder is deleted.
    static auto app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Orv"));
}

QString FreshScratchFolder() {
    QString folder = processFolder().path() + QStringLiteral("/work");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

void WriteScratchFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) std::abort();
}

QByteArray ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) std::abort();
    return file.readAll();
}
