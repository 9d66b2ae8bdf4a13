/*
 * Reduces a path to its plain parts, then walks them from the root, looking each one up in the
 * listing of the folder reached so far, so a wrongly cased folder is corrected before the next is
 * sought in it.
 */
#include "LongPathForm.h"

#include <QDir>

namespace {

// The stored name of an entry of the folder, or empty when it has none such.
QString storedName(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (!dir.exists()) return {};
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (names.contains(name)) return name;
    for (const QString& stored : names)
        if (stored.compare(name, Qt::CaseInsensitive) == 0) return stored;
    return {};
}

}  // namespace

QString LongPathForm(const QString& path) {
    if (path.isEmpty()) return {};
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path;
    QStringList parts;
    for (const QString& part : absolute.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".") continue;
        // Steps up in the text alone, so a folder cancelled here need not exist: "/a/x/../b"
        // becomes a and b, and ".." at the root stays there.
        if (part == u"..") {
            if (!parts.isEmpty()) parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    QString folder = QStringLiteral("/");
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString stored = storedName(folder, parts[i]);
        const bool last = i + 1 == parts.size();
        if (stored.isEmpty() && !last) return {};
        folder = (folder == u"/" ? folder : folder + u'/') + (stored.isEmpty() ? parts[i] : stored);
    }
    return folder;
}
