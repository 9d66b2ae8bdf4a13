/*
 * Answers questions about the volume a path lies on, through whichever layer is installed. A path
 * is first resolved, turning "A:" into the removable root, then walked up to a folder that exists,
 * and the system is asked about that folder's volume. Resolving goes back through Drives(), so an
 * installed fake also decides where "A:" points.
 */
#include "Drives.h"

#include "SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString WithSlash(const QString& path) { return path.endsWith(u'/') ? path : path + u'/'; }

// The nearest folder of the path that exists, so a folder not made yet still finds its volume.
QString ExistingAncestor(const QString& path) {
    // With only "/media" present, "/media/floppy/a" ends at "/media". The root is its own parent,
    // which is what stops the loop there.
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!current.isEmpty() && !QFileInfo::exists(current)) {
        const QString parent = QFileInfo(current).path();
        if (parent == current) break;
        current = parent;
    }
    return current;
}

class StorageInfoDrives final : public DriveLayer {
public:
    // With nothing mounted at "/media/floppy", the volume found is the one above, say "/", and the
    // roots differ.
    bool IsReady(const QString& path) override {
        const QString resolved = ResolveDrivePath(path);
        const QStorageInfo storage = fresh(resolved);
        if (!storage.isValid() || !storage.isReady()) return false;
        // An empty mount point is a folder of the volume above it: no medium.
        if (IsOnRemovableDrive(resolved) && WithSlash(storage.rootPath()) != RemovableRoot()) return false;
        return QFileInfo(ExistingAncestor(resolved)).isReadable();
    }
    double FreeBytes(const QString& path) override {
        const QStorageInfo storage = fresh(ResolveDrivePath(path));
        if (!storage.isValid() || !storage.isReady()) return 0;
        return static_cast<double>(storage.bytesAvailable());
    }
    QString VolumeRoot(const QString& path) override {
        const QStorageInfo storage = fresh(ResolveDrivePath(path));
        return storage.isValid() ? WithSlash(storage.rootPath()) : QString();
    }
    QString RemovableRoot() override { return ConfiguredRemovableRoot(); }
    // syncfs writes out the whole file system behind an open handle, so opening a folder on it is
    // enough.
    bool Flush(const QString& path) override {
        const QByteArray folder = QFile::encodeName(ExistingAncestor(ResolveDrivePath(path)));
        const int handle = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (handle < 0) return false;
        const bool flushed = ::syncfs(handle) == 0;
        ::close(handle);
        return flushed;
    }

private:
    static QStorageInfo fresh(const QString& path) {
        QStorageInfo storage(ExistingAncestor(path));
        storage.refresh();
        return storage;
    }
};

// Holds a plain pointer without owning it: whoever installs a layer must keep it alive until it is
// replaced.
DriveLayer*& InstalledLayer() {
    static DriveLayer* layer = nullptr;
    return layer;
}

}  // namespace

DriveLayer& Drives() {
    static StorageInfoDrives storageInfoDrives;
    DriveLayer* layer = InstalledLayer();
    return layer ? *layer : storageInfoDrives;
}

void SetDriveLayer(DriveLayer* layer) { InstalledLayer() = layer; }

// A blank setting counts as none.
QString ConfiguredRemovableRoot() {
    const QString root = GetSetting(QStringLiteral("Drives"), QStringLiteral("RemovableRoot"));
    return WithSlash(root.trimmed().isEmpty() ? QStringLiteral("/media/floppy") : root.trimmed());
}

QString ResolveDrivePath(const QString& path) {
    const QString trimmed = path.trimmed();
    if (trimmed.size() < 2 || trimmed.left(2).compare(QStringLiteral("A:"), Qt::CaseInsensitive) != 0) return path;
    // "a:\Data\x" becomes "Data/x". Leading separators go because the root already ends in one; a
    // bare "A:" gives the root itself.
    QString rest = trimmed.mid(2);
    while (rest.startsWith(u'\\') || rest.startsWith(u'/')) rest.remove(0, 1);
    rest.replace(u'\\', u'/');
    return Drives().RemovableRoot() + rest;
}

bool IsOnRemovableDrive(const QString& path) {
    const QString root = Drives().RemovableRoot();
    // Cleaning first settles "..", so "A:\..\x" is not on the drive. The closing slash keeps
    // "/media/floppy2" from matching "/media/floppy/".
    const QString resolved = WithSlash(QDir::cleanPath(ResolveDrivePath(path)));
    return resolved.startsWith(root) || resolved == root;
}
