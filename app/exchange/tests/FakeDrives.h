#pragma once
// A drive layer for tests: the removable drive is a link whose target is the disk
// "in the drive" (none: not ready), each disk with a capacity of its own; other
// folders have the free bytes the test gives them (plenty by default).
#include "Drives.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <vector>

class FakeDrives final : public DriveLayer {
public:
    FakeDrives() {
        root_ = dir_.path() + QStringLiteral("/removable");
        SetDriveLayer(this);
    }
    ~FakeDrives() override { SetDriveLayer(nullptr); }

    // Adds an empty disk of the capacity; returns its number (0-based).
    int addDisk(qint64 capacity) {
        const QString folder = dir_.path() + QStringLiteral("/disk") + QString::number(disks_.size());
        QDir().mkpath(folder);
        disks_.push_back({folder, capacity});
        return static_cast<int>(disks_.size()) - 1;
    }
    // Puts the disk into the drive (-1: takes the disk out).
    void insert(int disk) {
        QFile::remove(root_);
        current_ = disk;
        if (disk >= 0) QFile::link(disks_[disk].folder, root_);
    }
    int current() const { return current_; }
    QString diskFolder(int disk) const { return disks_[disk].folder + u'/'; }
    QStringList diskFiles(int disk) const {
        return QDir(disks_[disk].folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Free bytes of every folder not on the removable drive.
    double localFreeBytes = 1e12;
    // What the removable root held at each flush.
    std::vector<QStringList> flushes;

    bool IsReady(const QString& path) override {
        if (IsOnRemovableDrive(path)) return current_ >= 0;
        QString folder = QDir::cleanPath(path);
        while (!QFileInfo::exists(folder) && folder.size() > 1) folder = QFileInfo(folder).path();
        return QFileInfo(folder).isReadable();
    }
    double FreeBytes(const QString& path) override {
        if (!IsOnRemovableDrive(path)) return localFreeBytes;
        if (current_ < 0) return 0;
        qint64 used = 0;
        QDirIterator files(disks_[current_].folder, QDir::Files | QDir::Hidden);
        while (files.hasNext()) used += QFileInfo(files.next()).size();
        return static_cast<double>(disks_[current_].capacity - used);
    }
    QString VolumeRoot(const QString& path) override {
        return IsOnRemovableDrive(path) ? RemovableRoot() : QStringLiteral("/");
    }
    QString RemovableRoot() override { return root_ + u'/'; }
    bool Flush(const QString&) override {
        flushes.push_back(current_ >= 0 ? diskFiles(current_) : QStringList());
        return true;
    }

private:
    struct Disk {
        QString folder;
        qint64 capacity;
    };
    QTemporaryDir dir_;
    QString root_;
    std::vector<Disk> disks_;
    int current_ = -1;
};
