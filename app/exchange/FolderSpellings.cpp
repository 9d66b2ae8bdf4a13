#include "FolderSpellings.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

namespace {

QStringList FolderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}  // namespace

FolderSpellings::FolderSpellings(QString folder) : folder_(std::move(folder)) {
    // The listing is in name order, so the first of two entries differing only in case is kept.
    for (const QString& entry : FolderEntries(folder_)) written(entry);
}

QString FolderSpellings::of(const QString& name) const {
    if (QFileInfo::exists(folder_ + name)) return name;
    return byFoldedName_.value(name.toCaseFolded(), name);
}

void FolderSpellings::written(const QString& name) {
    const QString folded = name.toCaseFolded();
    if (!byFoldedName_.contains(folded)) byFoldedName_.insert(folded, name);
}

QString FolderSpellings::listedNow(const QString& folder, const QString& name) {
    if (QFileInfo::exists(folder + name)) return name;
    for (const QString& entry : FolderEntries(folder))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return name;
}
