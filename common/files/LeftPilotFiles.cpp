/*
 * One pass over a folder's file names separates the names that have a day file from those with
 * other kinds only, and reports the latter. The whole-folder and single-name queries share that
 * pass and differ only in its name filter. Files are judged by name alone; none is opened or
 * changed.
 */
#include "LeftPilotFiles.h"

#include "AppErrors.h"
#include "PilotFiles.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

// The kind of a pilot file name by its extension in any letter case; 0 for none.
int16_t KindOfFileName(const QString& fileName) {
    for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind)
        if (fileName.endsWith(GetPilotFileExtension(kind), Qt::CaseInsensitive)) return kind;
    return 0;
}

std::vector<LeftPilotFiles> ListLeft(const QString& folder, const QString& onlyName) {
    const QStringList files =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    const QString only = onlyName.toCaseFolded();
    QSet<QString> withDayFile;
    QHash<QString, LeftPilotFiles> others;  // folded name -> its files other than days
    for (const QString& file : files) {
        const int16_t kind = KindOfFileName(file);
        if (kind == 0) continue;
        // Cut by length, so an extension in another letter case comes off too.
        const QString name = file.left(file.size() - GetPilotFileExtension(kind).size());
        const QString folded = name.toCaseFolded();
        if (!only.isEmpty() && folded != only) continue;
        if (kind == pfkDays) {
            withDayFile.insert(folded);
            continue;
        }
        if (!IsValidPilotName(name) || folded == QStringLiteral("admin")) continue;
        // "Bob.60C" and "BOB.60L" meet under the key "bob" and make one entry with two files.
        LeftPilotFiles& left = others[folded];
        left.Files << file;
        // The lowest spelling wins, so Name does not depend on the unsorted listing's order.
        if (left.Name.isEmpty() || PilotNameLess(name, left.Name)) left.Name = name;
    }
    std::vector<LeftPilotFiles> left;
    for (auto it = others.begin(); it != others.end(); ++it) {
        // Tested only after the whole listing is read, because a day file may come after the
        // name's other files.
        if (withDayFile.contains(it.key())) continue;
        std::sort(it->Files.begin(), it->Files.end(), PilotNameLess);
        left.push_back(std::move(*it));
    }
    std::sort(left.begin(), left.end(),
              [](const LeftPilotFiles& a, const LeftPilotFiles& b) { return PilotNameLess(a.Name, b.Name); });
    return left;
}

}  // namespace

std::vector<LeftPilotFiles> ListLeftPilotFiles(const QString& folder) { return ListLeft(folder, {}); }

QStringList LeftPilotFilesOf(const QString& folder, const QString& name) {
    // An empty name would switch ListLeft's filter off and return some other name's files.
    if (name.isEmpty()) return {};
    const std::vector<LeftPilotFiles> left = ListLeft(folder, name);
    // The filter lets one folded name through, so there is at most one entry.
    return left.empty() ? QStringList() : left.front().Files;
}

QString LeftPilotFilesMessage(const QString& name, const QStringList& files) {
    return files.join(QStringLiteral(", ")) + QStringLiteral(": files of pilot ") + name +
           QStringLiteral(" without its day file ") + name + GetPilotFileExtension(pfkDays) +
           QStringLiteral("; the program does not use them: move or remove them outside the program");
}
