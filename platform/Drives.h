#pragma once
// The drives the data is copied to and from: whether a folder's volume is ready,
// its free bytes, the root of its volume, the removable drive's root ("A:" in the
// windows' texts) and a flush of what was written to a volume. In the program the
// answers come from QStorageInfo, asked afresh each time; tests install a fake.
#include <QString>

class DriveLayer {
public:
    virtual ~DriveLayer() = default;
    // False when the folder's volume is not mounted, holds no medium or cannot be read.
    virtual bool IsReady(const QString& path) = 0;
    // Free bytes the user may write on the path's volume; 0 when that cannot be asked.
    virtual double FreeBytes(const QString& path) = 0;
    // The mount point of the path's volume, ending in "/"; empty when none.
    virtual QString VolumeRoot(const QString& path) = 0;
    // The mount point of the removable drive, ending in "/".
    virtual QString RemovableRoot() = 0;
    // Writes the volume's pending data out, so a medium can be taken away.
    virtual bool Flush(const QString& path) = 0;
};

// The installed layer (the QStorageInfo one unless a test installed another).
DriveLayer& Drives();
// nullptr restores the QStorageInfo layer.
void SetDriveLayer(DriveLayer* layer);

// The removable drive's mount point of the QStorageInfo layer: the setting
// "Drives/RemovableRoot", else "/media/floppy/".
QString ConfiguredRemovableRoot();

// "A:", "a:" and "A:\…" name the removable drive; any other path is itself.
QString ResolveDrivePath(const QString& path);
// True when path lies on the removable drive (its root or below).
bool IsOnRemovableDrive(const QString& path);
