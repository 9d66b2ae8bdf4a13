#include "FolderSpellings.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

FolderSpellings::FolderSpellings(QString folder) : folder_(std::move(folder)) {
    // The listing is in name order, so the first of two entries differing only in case is kept.
    for (const QString& entry :
         QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        written(entry);
}

QString FolderSpellings::of(const QString& name) const {
    if (QFileInfo::exists(folder_ + name)) return name;
    return byFoldedName_.value(name.toCaseFolded(), name);
}

void FolderSpellings::written(const QString& name) {
    const QString folded = name.toCaseFolded();
    if (!byFoldedName_.contains(folded)) byFoldedName_.insert(folded, name);
}
