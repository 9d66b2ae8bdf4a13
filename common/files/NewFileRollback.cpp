#include "NewFileRollback.h"

#include "FileSystem.h"

#include <QFile>
#include <QFileInfo>

NewFileRollback::NewFileRollback(const QStringList& paths) {
    for (const QString& path : paths)
        if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink()) missing_ << path;
}

NewFileRollback::~NewFileRollback() {
    if (!kept_) rollBack();
}

void NewFileRollback::rollBack() {
    for (const QString& path : missing_)
        if (QFileInfo(path).isFile()) RemoveFile(path);
    missing_.clear();
}
