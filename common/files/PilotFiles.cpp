/*
 * Finds, lists, checks, renames and deletes the files of a folder whose names count as equal in
 * any letter case, though the file system may tell them apart. Pilot file lookups go through
 * findNameIgnoringCase, which tries the exact spelling, then a listing shared by the live
 * FolderListingScopes, or else the folder itself. Renames and deletes take the PilotWriteLock
 * first and gather their steps in a FolderChanges, so that they count together at its commit. The
 * name checks build on one another from IsValidFileName up to ValidateNewPilotName. State shared
 * by the whole process is the data folder's path and the listings.
 */
#include "PilotFiles.h"

#include "AnsiText.h"
#include "AppErrors.h"
#include "FileSystem.h"
#include "FolderChanges.h"
#include "FolderFileShape.h"
#include "LeftPilotFiles.h"
#include "OrvError.h"
#include "PilotWriteLock.h"
#include "TextHelpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMultiHash>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace {

// Holds either an empty text or a path ending in a separator, as SetDataFolder stores it;
// GetPilotFilePaths relies on this when it appends names directly.
QString& dataFolderStore() {
    static QString folder;
    return folder;
}

bool isPathSeparator(QChar c) { return c == u':' || c == u'\\' || c == u'/'; }

// The -1 for "none" suits the callers, which add 1: without a separator the name is the whole path
// and the folder is empty.
qsizetype lastSeparator(const QString& path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isPathSeparator(path[i])) return i;
    return -1;
}

bool hasWildcard(const QString& text) { return text.contains(u'*') || text.contains(u'?'); }

// The real file system separates folders with "/" alone.
void splitFolderAndName(const QString& path, QString& folder, QString& name) {
    // "/d/Bob.60D" gives "/d" and "Bob.60D", "/Bob.60D" gives "/", and a bare "Bob.60D" gives ".";
    // a path ending in a slash leaves the name empty.
    const qsizetype slash = path.lastIndexOf(u'/');
    folder = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : path.left(slash));
    name = path.mid(slash + 1);
}

bool isHiddenName(const QString& name) { return name.startsWith(u'.'); }

// Entries of the folder matching the pattern (ignoring case), by the listing rules
// of FileExists; names only, in pilot-table order.
QStringList listMatches(const QString& pattern, int attributes) {
    QString folder, namePattern;
    splitFolderAndName(pattern, folder, namePattern);
    QDir dir(folder);
    if (!dir.exists()) return {};
    // QDir matches name patterns without regard to case unless CaseSensitive is set. System brings
    // in dangling links and special files, which Files alone leaves out.
    QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    if (attributes & faDirectory) filters |= QDir::Dirs;
    QStringList names = dir.entryList(QStringList{namePattern}, filters, QDir::NoSort);
    // Names with a leading dot are always listed and dropped here, so either of the two attribute
    // bits is enough to keep them.
    if (!(attributes & (faHidden | faSystem)))
        names.erase(std::remove_if(names.begin(), names.end(), isHiddenName), names.end());
    std::sort(names.begin(), names.end(), PilotNameLess);
    return names;
}

bool entryMatchesAttributes(const QFileInfo& info, int attributes) {
    // exists() follows a link and is false for a dangling one; the link test keeps such an entry
    // visible, as it is in listMatches.
    if (!info.exists() && !info.isSymLink()) return false;
    if (info.isDir() && !(attributes & faDirectory)) return false;
    if (isHiddenName(info.fileName()) && !(attributes & (faHidden | faSystem))) return false;
    return true;
}

bool hasControlCharacter(const QString& text) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control) return true;
    return false;
}

// The order is whatever the file system gives, so callers must sort or hash the names.
QStringList listFileNames(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
}

// "/d//x" and "/d/x/" both become "/d/x/", so a scope and a later lookup meet under one key. The
// cleaning is textual: links are not resolved, and a relative path stays relative.
QString listingKey(const QString& folder) { return AddTrailingBackslash(QDir::cleanPath(folder)); }

// The listings of the live FolderListingScopes: the file names of each folder by their folded spelling.
struct FolderListings {
    // Lookups share the lock; only the start and end of a scope take it exclusively.
    std::shared_mutex mutex;
    // The listings are never changed once stored. A lookup copies the pointer under the lock and
    // can go on reading its listing after a scope has replaced or removed it.
    QHash<QString, std::shared_ptr<const QMultiHash<QString, QString>>> byFolder;
    // The number of live scopes for each key; the listing goes when it falls to zero.
    QHash<QString, int> scopes;
};

FolderListings& folderListings() {
    static FolderListings listings;
    return listings;
}

// Null means that no scope covers the folder and it must be read; an empty listing, in contrast,
// means that the folder had no files when it was listed.
std::shared_ptr<const QMultiHash<QString, QString>> listingOf(const QString& folder) {
    FolderListings& listings = folderListings();
    const std::shared_lock lock(listings.mutex);
    // Spares the path cleaning when no scope is live.
    if (listings.byFolder.isEmpty()) return nullptr;
    return listings.byFolder.value(listingKey(folder));
}

// The existing entry of the folder named name ignoring case; empty when none.
QString findNameIgnoringCase(const QString& folder, const QString& name) {
    const QString exact = AddTrailingBackslash(folder) + name;
    // The exact spelling comes first: it needs no listing, and it wins when the folder holds
    // several spellings of the name.
    if (QFileInfo::exists(exact)) return name;
    QStringList matches;
    if (const auto listing = listingOf(folder)) {
        // The listing is a snapshot, so a candidate counts only if it is still on the disk. The
        // comparison is the same as in the other branch, so both accept the same names.
        for (const QString& candidate : listing->values(name.toCaseFolded()))
            if (candidate.compare(name, Qt::CaseInsensitive) == 0 &&
                NameExists(AddTrailingBackslash(folder) + candidate))
                matches.append(candidate);
    } else {
        for (const QString& candidate : listFileNames(folder))
            if (candidate.compare(name, Qt::CaseInsensitive) == 0) matches.append(candidate);
    }
    if (matches.isEmpty()) return {};
    // Makes the choice among several spellings repeatable: with "Bob.60D" and "bob.60D" present,
    // asking for "BOB.60D" gives "Bob.60D".
    std::sort(matches.begin(), matches.end(), PilotNameLess);
    return matches.first();
}

// Covers every character that isPathSeparator and hasWildcard react to, so a valid name can
// neither lead to another folder nor be taken for a pattern.
const QString kForbiddenFileNameCharacters = QStringLiteral("\\/:*?<>|\"");

}  // namespace

// ---- The data folder

void SetDataFolder(const QString& folder) {
    // Empty must stay empty: AddTrailingBackslash would turn it into "/", the root folder.
    dataFolderStore() = folder.isEmpty() ? QString() : AddTrailingBackslash(folder);
}

QString DataFolder() { return dataFolderStore(); }

// ---- Paths

QString AddTrailingBackslash(const QString& path) {
    // A missing separator is added as "/", despite the function's name; an existing "\" at the end
    // is left as it is.
    if (path.endsWith(u'/') || path.endsWith(u'\\')) return path;
    return path + u'/';
}

QString JoinPath(const QString& folder, const QString& file) {
    QString head = TrimTrailingChar(folder, QStringLiteral("\\"), Qt::CaseInsensitive);
    head = TrimTrailingChar(head, QStringLiteral("/"), Qt::CaseInsensitive);
    QString tail = TrimChar(file, QStringLiteral("\\"), Qt::CaseInsensitive);
    tail = TrimChar(tail, QStringLiteral("/"), Qt::CaseInsensitive);
    // With an empty folder the result starts at the root: "/" followed by the file.
    return head + u'/' + tail;
}

// Together with GetFolderFromPath this splits a path without loss: "/d/Bob.60D" gives "Bob.60D"
// here and "/d/" there.
QString GetFileNameFromPath(const QString& path) { return path.mid(lastSeparator(path) + 1); }

QString GetFolderFromPath(const QString& path) { return path.left(lastSeparator(path) + 1); }

QString RemoveExtension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot before the last separator belongs to a folder, so "/d.x/Bob" stays whole. Only the
    // last extension goes: "Bob.J.60D" becomes "Bob.J".
    if (dot < 0 || dot < lastSeparator(path)) return path;
    return path.left(dot);
}

QString GetFileExtension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // The dot is left out, unlike in GetPilotFileExtension, whose result is appended straight to a
    // name.
    return dot < 0 ? QString() : path.mid(dot + 1);
}

QString GetDriveRoot(const QString& path) {
    QString trimmed = path.trimmed();
    if (path.startsWith(QStringLiteral("\\\\")) || trimmed.startsWith(u'/')) return trimmed;
    // "C:\Data" gives "C:\"; a path beginning with "/" or two backslashes has been returned whole
    // above.
    return trimmed.left(3);
}

// ---- File system

bool FileExists(const QString& path, int attributes) {
    if (path.isEmpty()) return false;
    QString folder, name;
    splitFolderAndName(path, folder, name);
    if (name.isEmpty()) return false;
    // With a wildcard letter case is ignored; without one the file system's own rule for the exact
    // spelling applies.
    if (hasWildcard(name)) return !listMatches(path, attributes).isEmpty();
    return entryMatchesAttributes(QFileInfo(path), attributes);
}

bool DirectoryExists(const QString& path) {
    if (path.isEmpty()) return false;
    if (hasWildcard(GetFileNameFromPath(path))) {
        QString folder, pattern;
        splitFolderAndName(path, folder, pattern);
        return !QDir(folder)
                    .entryList(QStringList{pattern}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty();
    }
    return QFileInfo(path).isDir();
}

bool MakeDirectory(const QString& path) {
    if (path.isEmpty()) return false;
    return Files().MakeFolder(QFile::encodeName(path), 0777);
}

bool CanCreateFile(const QString& path) {
    // The trial is a real one: a missing file is left behind empty, and an existing file loses its
    // contents. Call it only for a path that is about to be written anew.
    const int fd = Files().Open(QFile::encodeName(path), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return false;
    // Some file systems report a failed write only at the close, so its result counts too.
    return ::close(fd) == 0;
}

bool DeleteFileIfExists(const QString& path) {
    // A file that is not there gives false, just like one that could not be removed.
    if (!FileExists(path, faNormal)) return false;
    return RemoveFile(path);
}

bool DeleteFiles(const QString& pathOrPattern) {
    if (!hasWildcard(GetFileNameFromPath(pathOrPattern))) return DeleteFileIfExists(pathOrPattern);
    QString folder, pattern;
    splitFolderAndName(pathOrPattern, folder, pattern);
    const QStringList names = listMatches(pathOrPattern, faNormal);
    // A pattern that matches nothing counts as a failure, as a single missing file does.
    if (names.isEmpty()) return false;
    // One failure does not stop the others: the remaining matches are still removed, and those
    // already gone stay gone.
    bool allDeleted = true;
    for (const QString& name : names)
        if (!RemoveFile(AddTrailingBackslash(folder) + name)) allDeleted = false;
    return allDeleted;
}

QString GetNthFileMatch(int n, const QString& pattern) {
    if (n < 1) return {};
    // The folder is listed anew on each call, so deleting a match between calls moves the later
    // ones down by one number.
    const QStringList names = listMatches(pattern, faNormal);
    return n <= names.size() ? names[n - 1] : QString();
}

QStringList ReadTextItems(const QString& path, int n) {
    QFile file(path);
    if (!file.exists()) RaiseRuntimeError(RuntimeError::FileNotFound);
    if (!file.open(QIODevice::ReadOnly)) RaiseRuntimeError(RuntimeError::PermissionDenied);
    const QString text = AnsiToString(file.readAll());
    QStringList items;
    qsizetype i = 0;
    const qsizetype end = text.size();
    // The text "Smith, J" in quotes followed by , 5 gives the two items Smith, J and 5. Commas and
    // line ends both separate, so a comma right before a line end yields an empty item between
    // them, while a separator at the very end of the text adds none. A file with fewer than n
    // items gives a shorter list.
    while (items.size() < n && i < end) {
        while (i < end && (text[i] == u' ' || text[i] == u'\t')) ++i;
        QString field;
        if (i < end && text[i] == u'"') {
            const qsizetype close = text.indexOf(u'"', i + 1);
            // An unclosed quote takes the rest of the text. i then becomes end + 1, which is why
            // each later step tests i < end before reading.
            const qsizetype stop = close < 0 ? end : close;
            field = text.mid(i + 1, stop - i - 1);
            i = stop + 1;
            while (i < end && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n') ++i;
        } else {
            const qsizetype start = i;
            while (i < end && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n') ++i;
            // Blanks around an unquoted item are dropped; those within quotes are kept.
            field = text.mid(start, i - start);
            while (field.endsWith(u' ') || field.endsWith(u'\t')) field.chop(1);
        }
        items.append(field);
        // One separator ends the field; a CR LF pair counts as one.
        if (i < end && text[i] == u'\r') ++i;
        if (i < end && (text[i] == u'\n' || text[i] == u',')) ++i;
    }
    return items;
}

// ---- Files written at the user's choice

namespace {

// The path with every link and ".." resolved: the file a chain of links ends at (a
// link may name a file not there yet), as its folder's real path and its name.
QString resolvedPath(const QString& path) {
    QString target = QFileInfo(path).absoluteFilePath();
    // Links are followed by hand because canonicalFilePath is empty for a file not there yet,
    // while writing through a dangling link would create its target. The limit ends a circle of
    // links.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo link(target);
        if (!link.isSymLink()) break;
        target = link.symLinkTarget();
    }
    const QFileInfo file(target);
    // Also resolves links among the parent folders, which the loop above does not look at.
    if (file.exists()) return file.canonicalFilePath();
    // For a new file only the folder can be resolved. If that is missing too, the result is empty
    // and IsDataFolderFile answers false.
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : folder + u'/' + file.fileName();
}

bool isDataFolderFileName(const QString& name) {
    if (name.startsWith(u'.')) return true;
    for (const char* own : {"Aircraft.dat", "GlobalOptions.dat"})
        if (name.compare(QLatin1String(own), Qt::CaseInsensitive) == 0) return true;
    // The extension alone decides; what stands before it need not be a valid pilot name.
    for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind)
        if (name.endsWith(GetPilotFileExtension(kind), Qt::CaseInsensitive)) return true;
    return false;
}

// True when the existing file at path has other names (hard links) and one of them is a data folder file.
bool isHardLinkOfDataFolderFile(const QString& path, const QString& folder) {
    struct stat target {};
    // A link count below 2 means the file has no other name, which spares the scan of the folder.
    // Folders have several links by nature, hence the test for a regular file.
    if (::stat(QFile::encodeName(path).constData(), &target) != 0 || !S_ISREG(target.st_mode) || target.st_nlink < 2)
        return false;
    for (const QString& name : listFileNames(folder)) {
        struct stat own {};
        // The name test comes first to avoid a stat for unrelated files; equal device and inode
        // numbers then mean the same file.
        if (isDataFolderFileName(name) &&
            ::stat(QFile::encodeName(AddTrailingBackslash(folder) + name).constData(), &own) == 0 &&
            own.st_dev == target.st_dev && own.st_ino == target.st_ino)
            return true;
    }
    return false;
}

}  // namespace

bool IsDataFolderFile(const QString& path, const QString& dataFolder) {
    if (dataFolder.isEmpty() || path.isEmpty()) return false;
    const QString resolved = resolvedPath(path);
    const QString folder = QFileInfo(dataFolder).canonicalFilePath();
    if (resolved.isEmpty() || folder.isEmpty()) return false;
    const QFileInfo target(resolved);
    // Both sides are resolved paths, so comparing their texts is enough. With the data folder
    // "/d", "/d/bob.60d" is refused even before it exists, "/d/notes.txt" is not, and neither is a
    // file in a subfolder unless it is a hard link.
    if (target.absolutePath() == folder && isDataFolderFileName(target.fileName())) return true;
    return isHardLinkOfDataFolderFile(resolved, folder);
}

QString UserFileRefusal(const QString& path) {
    // An empty text means the path may be written; while no data folder is set, that is the answer
    // for every path.
    if (!IsDataFolderFile(path, DataFolder())) return {};
    return path + QStringLiteral(
                      " is one of the data folder's own files, which is never written over. Please choose another "
                      "file name or folder.");
}

// The throwing form of UserFileRefusal. It has to run before the file is opened for writing, since
// opening may already empty it.
void RefuseDataFolderFile(const QString& path) {
    if (const QString refusal = UserFileRefusal(path); !refusal.isEmpty())
        throw OrvError(RuntimeError::PathFileAccess, refusal, path);
}

// ---- Pilot files and names

bool PilotNameLess(const QString& a, const QString& b) {
    const int folded = a.compare(b, Qt::CaseInsensitive);
    if (folded != 0) return folded < 0;
    // The second comparison makes this a total order in which only identical texts are equal:
    // "Bob" comes before "bob", as "B" is 66 and "b" is 98. Sorting therefore gives one result,
    // whatever order the names arrive in.
    return a.compare(b, Qt::CaseSensitive) < 0;
}

bool IsValidPilotName(const QString& name) { return IsValidFileName(name, false); }

QString ResolvePilotFilePath(const QString& folder, const QString& pilotName, int16_t kind) {
    // Checked before a path is built, so the name cannot carry a separator out of the folder.
    if (!IsValidPilotName(pilotName)) RaiseAppError(AppError::InvalidName, pilotName);
    const QString extension = GetPilotFileExtension(kind);
    const QString folderPath = AddTrailingBackslash(folder);
    const QString realName = findNameIgnoringCase(folderPath, pilotName + extension);
    // With "BOB.60D" in the folder, asking for "Bob" gives the path of "BOB.60D"; with no such
    // file the requested spelling is used, ready for creating it.
    return folderPath + (realName.isEmpty() ? pilotName + extension : realName);
}

QString ResolvePilotFilePath(const QString& pathWithoutExtension, int16_t kind) {
    const qsizetype slash = pathWithoutExtension.lastIndexOf(u'/');
    // A bare name is looked up in the current folder; otherwise the slash stays with the folder
    // part.
    if (slash < 0) return ResolvePilotFilePath(QStringLiteral("./"), pathWithoutExtension, kind);
    return ResolvePilotFilePath(pathWithoutExtension.left(slash + 1), pathWithoutExtension.mid(slash + 1), kind);
}

FolderListingScope::FolderListingScope(const QString& folder) : folder_(listingKey(folder)) {
    auto listing = std::make_shared<QMultiHash<QString, QString>>();
    // Filled before the lock is taken, so reading a large folder does not hold up other threads'
    // lookups.
    for (const QString& name : listFileNames(folder_)) listing->insert(name.toCaseFolded(), name);
    FolderListings& listings = folderListings();
    const std::unique_lock lock(listings.mutex);
    // A scope within another of the same folder takes the newer listing.
    listings.byFolder.insert(folder_, std::move(listing));
    ++listings.scopes[folder_];
}

FolderListingScope::~FolderListingScope() {
    FolderListings& listings = folderListings();
    const std::unique_lock lock(listings.mutex);
    // While another scope of the folder lives, the current listing stays, even if the scope now
    // ending was the one that made it.
    if (--listings.scopes[folder_] > 0) return;
    listings.scopes.remove(folder_);
    listings.byFolder.remove(folder_);
}

bool PilotDayFileExists(const QString& folder, const QString& pilotName) {
    // An invalid name is simply not there; ResolvePilotFilePath raises an error for it instead.
    if (!IsValidPilotName(pilotName)) return false;
    return !findNameIgnoringCase(AddTrailingBackslash(folder), pilotName + GetPilotFileExtension(pfkDays)).isEmpty();
}

QStringList ListPilotNames(const QString& folder, QStringList* skipped) {
    QDir dir(folder);
    const QStringList files =
        dir.entryList(QStringList{GetPilotFileExtension(pfkDays, true)},
                      QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    QStringList names;
    names.reserve(files.size());
    for (const QString& file : files) {
        const QString name = RemoveExtension(file);
        // A day file whose name is no valid pilot name is left out; a caller that passes skipped
        // gets its full file name, and null is allowed.
        if (IsValidPilotName(name))
            names.append(name);
        else if (skipped)
            skipped->append(file);
    }
    std::sort(names.begin(), names.end(), PilotNameLess);
    return names;
}

QString FirstPilotSpelling(const QString& folder, const QString& name) {
    // The names come sorted, so of several spellings the first by PilotNameLess is returned: "Bob"
    // rather than "bob".
    for (const QString& candidate : ListPilotNames(folder))
        if (candidate.compare(name, Qt::CaseInsensitive) == 0) return candidate;
    return {};
}

QStringList GetPilotFilePaths() {
    const QString folder = DataFolder();
    QStringList paths;
    // The paths carry no extension, the form that the two-argument ResolvePilotFilePath takes.
    for (const QString& name : ListPilotNames(folder)) paths.append(folder + name);
    return paths;
}

bool RenamePilotFiles(const QString& folder, const QString& oldName, const QString& newName) {
    if (!IsValidPilotName(oldName) || !IsValidPilotName(newName)) return false;
    const QString folderPath = AddTrailingBackslash(folder);
    // Both names' locks, in the order of their bytes, so two renames never wait on each other.
    std::vector<std::unique_ptr<PilotWriteLock>> locks;
    QStringList names{oldName, newName};
    // After the swap the name with the lower offset is first. When both offsets are equal, the
    // loop below takes one lock for the two names.
    if (PilotLockOffset(newName) < PilotLockOffset(oldName)) names.swapItemsAt(0, 1);
    for (const QString& name : names)
        if (locks.empty() || PilotLockOffset(name) != PilotLockOffset(names.first()))
            locks.push_back(std::make_unique<PilotWriteLock>(folderPath + name + GetPilotFileExtension(pfkDays),
                                                             PilotWriteLock::Use::FileStep));
    // Every file under the new name, or none: the journal lets the next open or
    // writer undo a rename killed part-way.
    FolderChanges changes;
    // An early return leaves the changes uncommitted. Being declared after locks, they are
    // destroyed first, so they are undone while the locks are still held.
    for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind) {
        const QString extension = GetPilotFileExtension(kind);
        const QString sourceName = findNameIgnoringCase(folderPath, oldName + extension);
        // A pilot need not have every kind of file; a missing one is no failure.
        if (sourceName.isEmpty()) continue;
        const QString targetName = newName + extension;
        if (sourceName == targetName) continue;
        // A file of the new name in any letter case belongs to another pilot, unless it is this very file.
        const QString clash = findNameIgnoringCase(folderPath, targetName);
        // Renaming "Bob" to "BOB" finds "Bob.60D" as the clash, which is the source itself, and
        // goes on. An existing "bob.60D" of someone else stops the whole rename.
        if (!clash.isEmpty() && clash != sourceName) return false;
        if (!changes.rename(folderPath + sourceName, folderPath + targetName)) return false;
    }
    return changes.commit();
}

QString DeletePilotFiles(const QStringList& paths) {
    if (paths.isEmpty()) return {};
    // The lock comes from the first path alone, so all paths must belong to one pilot.
    const PilotWriteLock lock(paths.first(), PilotWriteLock::Use::FileStep);
    // Every file goes, or none: the journal lets the next open or writer finish or
    // undo a delete killed part-way.
    FolderChanges changes;
    for (const QString& path : paths) {
        struct stat status {};
        // lstat looks at the link itself, so a dangling link is still deleted. Files already gone
        // are passed over; any other error is left for the removal to report.
        if (path.isEmpty() || (::lstat(QFile::encodeName(path).constData(), &status) != 0 && errno == ENOENT)) continue;
        if (!changes.remove(path))
            return GetFileNameFromPath(path) + QStringLiteral(" could not be deleted (") +
                   QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral("); nothing was deleted");
    }
    if (!changes.commit())
        return QStringLiteral("the deletions could not be made to last (") +
               QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral("); nothing was deleted");
    // Empty means success, also when none of the files was there.
    return {};
}

bool IsValidFileName(const QString& name, bool bRequireExtension) {
    for (const QChar c : name)
        if (kForbiddenFileNameCharacters.contains(c)) return false;
    if (hasControlCharacter(name)) return false;
    if (IsBlankText(name)) return false;
    // These two name the folder itself and its parent, though no character in them is forbidden.
    if (name == QStringLiteral(".") || name == QStringLiteral("..")) return false;
    // Any dot meets the demand for an extension, wherever it stands in the name.
    if (name.contains(u'.')) return true;
    return !bRequireExtension;
}

QString PilotNameProblem(const QString& name) {
    constexpr int kMaxPilotNameLength = 20;
    // 20 characters pass and 21 do not. The limit applies only here: IncomingPilotNameProblem lets
    // longer names through, up to what a file name can hold.
    if (name.size() > kMaxPilotNameLength)
        return QStringLiteral("This pilot name is too long.\rThe maximum length for a pilot name is ") +
               QString::number(kMaxPilotNameLength) + QStringLiteral(" characters");
    return IncomingPilotNameProblem(name);
}

QString IncomingPilotNameProblem(const QString& name) {
    // Blank names are caught first to get their own message, since IsValidFileName would refuse
    // them with the one about special characters.
    if (TrimChar(name, QStringLiteral(" ")).isEmpty()) return QStringLiteral("This pilot name is invalid");
    if (!IsValidFileName(name, false))
        return QStringLiteral(
            "Please ensure the file does not contain any of the following special characters:\r"
            "\\ / : * ? \" | < > ");
    // Hidden from listings and backups, and the folder's own files start so.
    if (name.startsWith(u'.')) return QStringLiteral("A pilot name cannot start with \".\"");
    // The files store a name one Windows-1252 byte a character.
    if (!IsAnsiText(name))
        return QStringLiteral(
            "A pilot name can only hold characters of the Western European (Windows-1252) "
            "character set");
    // Each of the pilot's files is named by it and an extension, within the file system's limit.
    if (QFile::encodeName(name + GetPilotFileExtension(pfkDays)).size() > NAME_MAX)
        return QStringLiteral("This pilot name is too long for the name of a file");
    return {};
}

QString ValidateNewPilotName(const QString& folder, const QString& name) {
    // The name is checked before the folder is searched, so the lookups below work with a valid
    // name.
    if (QString problem = PilotNameProblem(name); !problem.isEmpty()) return problem;
    if (PilotDayFileExists(folder, name)) return QStringLiteral("The pilot already exists");
    // Reached only when there is no day file, so what is found here are files left without one;
    // creating the pilot would take them over.
    if (const QStringList left = LeftPilotFilesOf(folder, name); !left.isEmpty())
        return LeftPilotFilesMessage(name, left);
    // LeftPilotFilesOf passes over this name, so "Admin.60C" alone does not produce the message
    // about left files and the name is refused here, in any letter case.
    if (name.compare(QStringLiteral("Admin"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Admin is a reserved pilot name.");
    return {};
}
