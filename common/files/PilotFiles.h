#pragma once
// Paths, folders, files and pilot names. The path helpers only look at texts and
// split on ":", "\" and "/"; the file-system helpers trap every error and answer
// True or False (ReadTextItems excepted). A pilot's files are data folder + name +
// extension, each resolved once to its real name in the folder ignoring letter
// case; a pilot exists when its ".60D" file exists.
#include <QString>
#include <QStringList>
#include <cstdint>

// ---- The data folder of this program (the folder every pilot file lies in)

// Stored with a trailing separator; an empty text leaves no data folder set.
void SetDataFolder(const QString& folder);
QString DataFolder();

// ---- Paths (texts only)

// The path with the separator "/" appended unless it already ends in one ("/" or "\").
QString AddTrailingBackslash(const QString& path);
// folder without trailing separators + "/" + file without leading and trailing ones.
QString JoinPath(const QString& folder, const QString& file);
// The text after the last ":", "\" or "/"; the whole text when it has none.
QString GetFileNameFromPath(const QString& path);
// The text up to and including the last ":", "\" or "/"; empty when it has none.
QString GetFolderFromPath(const QString& path);
// The path without the last extension of its file-name part.
QString RemoveExtension(const QString& path);
// The text after the last "." anywhere in the path; empty without one.
QString GetFileExtension(const QString& path);
// The root a disk-space query takes: "X:\" style paths give their first three
// characters; a path starting with "/" or "\\" is a folder on its volume and is
// returned trimmed as it is.
QString GetDriveRoot(const QString& path);

// ---- File system (errors trapped)

// Attribute bits of a directory listing.
enum FileAttribute : int {
    faNormal = 0,
    faReadOnly = 1,
    faHidden = 2,
    faSystem = 4,
    faVolume = 8,
    faDirectory = 16,
    faArchive = 32,
};

// True when the listing of path (a name, or a pattern with * and ? in its file
// part, matched ignoring case) finds an entry: normal files always, hidden ones
// (a name starting with ".") with faHidden, folders with faDirectory.
bool FileExists(const QString& path, int attributes = faNormal);
// True only when path names a folder.
bool DirectoryExists(const QString& path);
// Creates one folder; its parent must exist.
bool MakeDirectory(const QString& path);
// Creates the file empty (an existing file is emptied).
bool CanCreateFile(const QString& path);
// False when no such normal file exists; else deletes it.
bool DeleteFileIfExists(const QString& path);
// Deletes the file, or every normal file matching the pattern; False when
// nothing matched or any delete failed.
bool DeleteFiles(const QString& pathOrPattern);
// The n-th (1-based) file name the pattern matches, in pilot-table order; empty
// when there are fewer.
QString GetNthFileMatch(int n, const QString& pattern);
// Up to n comma- or line-separated fields of a text file (quoted fields lose
// their quotes). Not trapped: a missing file raises error 53.
QStringList ReadTextItems(const QString& path, int n);

// ---- Files written at the user's choice (exports, PDF files, print to file)

// True when the path, every link and ".." resolved, is a file of the data folder
// that the program keeps, in any letter case as the folder's look-up finds it: a
// pilot file of any kind (whether or not that pilot exists), the aircraft table,
// the options, or a hidden file; or one of those under another name (a hard link).
bool IsDataFolderFile(const QString& path, const QString& dataFolder);
// Why such a file may not be written at the path: it is a file of the data folder
// (IsDataFolderFile with DataFolder()). Empty when it may be written.
QString UserFileRefusal(const QString& path);
// Raises error 75 with UserFileRefusal's words (the path as source) when it refuses the path.
void RefuseDataFolderFile(const QString& path);

// ---- Pilot files and names

// The order of the pilot table: ignoring case, then by the characters themselves.
bool PilotNameLess(const QString& a, const QString& b);

// A name a pilot file may carry: IsValidFileName(name, False).
bool IsValidPilotName(const QString& name);

// The real path of one of a pilot's files (folder + name + extension, matched
// ignoring case), or folder + name + the capital extension when there is none
// yet. A name that cannot be a pilot's raises application error 3.
QString ResolvePilotFilePath(const QString& folder, const QString& pilotName, int16_t kind);
// The same for "folder/name" given as one path without extension.
QString ResolvePilotFilePath(const QString& pathWithoutExtension, int16_t kind);
// While one lives, the look-ups above of files of the folder read one listing of it,
// taken as the scope begins, for every name not there as spelled, instead of listing
// the folder again for each: an open of a folder of n files stays linear in n. A
// file the listing names is still checked to be there; a file made meanwhile under
// the name a look-up gave is found as spelled. Look-ups from any thread use it.
class FolderListingScope {
public:
    explicit FolderListingScope(const QString& folder);
    ~FolderListingScope();
    FolderListingScope(const FolderListingScope&) = delete;
    FolderListingScope& operator=(const FolderListingScope&) = delete;

private:
    QString folder_;
};

// True when the pilot's ".60D" file exists in the folder, in any letter case.
bool PilotDayFileExists(const QString& folder, const QString& pilotName);

// The names of the folder's ".60D" files (extension in any case), without their
// extension, in pilot-table order. Files whose names cannot be pilot names are
// left out and their file names added to skipped. A folder that cannot be listed
// gives an empty list.
QStringList ListPilotNames(const QString& folder, QStringList* skipped = nullptr);
// Of the folder's pilots whose names equal the name ignoring letter case, the first
// in pilot-table order: the one a look-up by name finds, the others being its twins.
// Empty when there is none.
QString FirstPilotSpelling(const QString& folder, const QString& name);
// Data folder + name for every pilot of the data folder.
QStringList GetPilotFilePaths();

// Renames the pilot's files of kinds 1 to 5 that exist to newName + extension,
// under both names' locks, as one journalled step (FolderChanges.h): never replaces
// a file; when one rename fails, or the run is killed, every rename is undone and
// the result is False. A lock another program keeps raises error 70.
bool RenamePilotFiles(const QString& folder, const QString& oldName, const QString& newName);
// Deletes the files at paths (one pilot's, of the same folder; those that do not
// exist are passed over) under the pilot's lock, as one journalled step: every
// file goes or none does, after a failure, a kill or a power cut. Answers the
// empty text, or why nothing was deleted. A lock another program keeps raises
// error 70.
QString DeletePilotFiles(const QStringList& paths);

// False for a name holding \ / : * ? < > | " or a control character, a blank
// name, "." or ".."; else True when it has a "." or extensions are not required.
bool IsValidFileName(const QString& name, bool bRequireExtension);

// The message of the first rule the name breaks as the name of a new pilot or a
// rename: at most 20 characters, then IncomingPilotNameProblem. Empty when it
// breaks none.
QString PilotNameProblem(const QString& name);
// The same for the name of a pilot brought in (copied from another folder,
// converted, received or restored), which keeps the longer name it came with:
// not blank, no forbidden character, no leading ".", Windows-1252 text only.
QString IncomingPilotNameProblem(const QString& name);
// The empty text when the name may be given to a new pilot, else the message of
// the first rule it breaks: PilotNameProblem, then an existing pilot, then "Admin".
QString ValidateNewPilotName(const QString& folder, const QString& name);
