#pragma once
// The zip and unzip engine the wrappers drive: our own small library over libzip
// with the entry points, option records and callbacks of the Info-ZIP DLLs.
// Texts cross this boundary as NUL-terminated bytes in the system's 8-bit
// encoding. The option records keep their layout; their text slots stay 0 in
// the record (a pointer does not fit a 32-bit word here) and the texts travel
// as separate arguments.
#include <QByteArray>
#include <QList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// ---- Common to both libraries ----------------------------------------------

// Which of the two libraries.
enum class ZipEngineLibrary { Zip, Unzip };

// File names the wrappers report when a library is missing.
inline constexpr const char* kZipLibraryFile = "vbzip11.dll";
inline constexpr const char* kUnzipLibraryFile = "vbuzip10.dll";

// True unless a test has made the library "not installed".
bool IsZipEngineInstalled(ZipEngineLibrary library);
void SetZipEngineInstalled(ZipEngineLibrary library, bool installed);

// 1,024 pointers: entries 0 .. n-1 the names, entry n an empty text, the rest null.
constexpr int kZipNameListSize = 1024;
using ZipNameList = std::array<const char*, kZipNameListSize>;

// Size of the password buffer the engines hand to the password callback.
constexpr int32_t kZipPasswordBufferSize = 256;

// ---- Zip writer ------------------------------------------------------------

constexpr int kZipOptionRecordSize = 128;
// Offsets of the words of the zip option record.
namespace ZipOption {
constexpr int Date = 0;     // text, unused
constexpr int RootDir = 4;  // text: the base folder
constexpr int TempDir = 8;  // text, unused
constexpr int Encrypt = 20;
constexpr int SystemFiles = 24;
constexpr int VolumeLabel = 28;
constexpr int NoDirEntries = 36;  // 1 leaves folder entries out
constexpr int Verbose = 48;
constexpr int Quiet = 52;
constexpr int CrLfToLf = 56;
constexpr int LfToCrLf = 60;
constexpr int JunkDirs = 64;  // 1 stores bare file names
constexpr int Grow = 68;
constexpr int DeleteEntries = 80;
constexpr int Update = 84;
constexpr int Freshen = 88;
constexpr int Recurse = 116;                                             // 0 none, non-zero: every folder below
static_assert(Recurse % 4 == 0 && Recurse + 4 <= kZipOptionRecordSize);  // the last word fits the record
}  // namespace ZipOption

// The callbacks, in the order the library expects them.
struct ZipCallbackRecord {
    // One message; answers 0.
    int32_t (*message)(const char* text, uint32_t length) = nullptr;
    // Fills the zeroed buffer (size bytes) with a NUL-terminated password;
    // answers 0 when given, 1 when refused.
    int32_t (*password)(char* buffer, int32_t size, const char* prompt, const char* name) = nullptr;
    // Before each file is read: answers 1 to stop the run.
    int32_t (*service)(const char* text, uint32_t length) = nullptr;
};

// Result codes of ZpArchive.
namespace ZipResult {
constexpr int32_t Ok = 0;
constexpr int32_t Format = 3;   // the archive is not a valid zip file
constexpr int32_t Aborted = 9;  // cancelled
constexpr int32_t Temp = 10;
constexpr int32_t Read = 11;
constexpr int32_t NothingToDo = 12;
constexpr int32_t MissingArchive = 13;
constexpr int32_t Write = 14;
constexpr int32_t Create = 15;
constexpr int32_t Parameters = 16;
constexpr int32_t Open = 18;
}  // namespace ZipResult

void ZpInit(const ZipCallbackRecord& callbacks);
// options: the 128-byte record; rootDir: the text of its slot at offset 4.
void ZpSetOptions(const QByteArray& options, const QByteArray& rootDir);
// Adds the files that the first count names match (relative names are taken
// in the base folder, else in the current directory) to the archive, or with
// the delete word set removes the entries they name.
int32_t ZpArchive(int32_t count, const char* archive, const ZipNameList& names);

// What a run hands the library, for tests that stand in for its inner work.
struct ZipEngineCall {
    ZipCallbackRecord callbacks;
    QByteArray options;
    QByteArray rootDir;
    QByteArray archive;
    QList<QByteArray> names;      // the first count entries of the name list
    bool listTerminated = false;  // entry count holds the empty text
};
// While set, ZpArchive hands its call to the script instead of working.
void SetZipEngineScript(std::function<int32_t(const ZipEngineCall&)> script);

// ---- Unzip reader ----------------------------------------------------------

constexpr int kUnzipOptionRecordSize = 68;
// Offsets of the words of the unzip option record.
namespace UnzipOption {
constexpr int ExtractOnlyNewer = 0;
constexpr int SpaceToUnderscore = 4;
constexpr int PromptToOverwrite = 8;
constexpr int MessageLevel = 12;  // 0 all, 1 warnings and errors, 2 errors only
constexpr int Test = 20;
constexpr int ListOnly = 24;
constexpr int UseFolderNames = 36;
constexpr int OverwriteAll = 40;
constexpr int CrToCrLf = 44;
constexpr int CaseSensitive = 52;
constexpr int ArchivePath = 60;                              // text
constexpr int ExtractFolder = 64;                            // text
static_assert(ExtractFolder + 4 == kUnzipOptionRecordSize);  // the last word ends the record
}  // namespace UnzipOption

// The figures of one entry, as the listing reports them.
struct UnzipFileInfo {
    uint64_t size = 0;        // uncompressed
    uint64_t packedSize = 0;  // compressed
    int32_t ratio = 0;        // percent saved
    int32_t month = 0, day = 0, year = 0, hour = 0, minute = 0;
    const char* path = "";  // the archive path, "/" between folders
    const char* method = "";
    uint32_t crc = 0;
    uint8_t flags = 0;  // kUnzipEncryptedFlag when encrypted
};
constexpr uint8_t kUnzipEncryptedFlag = 0x40;

// The overwrite answers of the replace callback.
namespace UnzipReplace {
constexpr int32_t No = 100;
constexpr int32_t Yes = 102;
constexpr int32_t All = 103;
constexpr int32_t None = 104;
}  // namespace UnzipReplace

struct UnzipCallbackRecord {
    int32_t (*message)(const char* text, uint32_t length) = nullptr;
    // The file exists: answers one of UnzipReplace.
    int32_t (*replace)(const char* fileName) = nullptr;
    int32_t (*password)(char* buffer, int32_t size, const char* prompt, const char* name) = nullptr;
    // One listed entry.
    void (*fileInformation)(const UnzipFileInfo& info) = nullptr;
    // Before each entry is extracted or tested: answers 1 to stop the run.
    int32_t (*service)(const char* text, uint32_t length) = nullptr;
};

// Result codes of Wiz_SingleEntryUnzip.
namespace UnzipResult {
constexpr int32_t Ok = 0;
constexpr int32_t Warning = 1;   // some entries were not extracted
constexpr int32_t Format = 2;    // a corrupt entry or archive
constexpr int32_t Severe = 3;    // a file could not be written
constexpr int32_t NotFound = 9;  // no archive, or not a zip file
constexpr int32_t Parameters = 10;
constexpr int32_t NoMatch = 11;  // no entry matched the include list
constexpr int32_t DiskFull = 50;
constexpr int32_t Aborted = 80;
constexpr int32_t Unsupported = 81;  // method or encryption not supported
constexpr int32_t BadPassword = 82;
}  // namespace UnzipResult

// options: the 68-byte record; archive and extractFolder: the texts of its
// slots at offsets 60 and 64.
int32_t Wiz_SingleEntryUnzip(int32_t includeCount, const ZipNameList& include, int32_t excludeCount,
                             const ZipNameList& exclude, const QByteArray& options, const QByteArray& archive,
                             const QByteArray& extractFolder, const UnzipCallbackRecord& callbacks);

struct UnzipEngineCall {
    UnzipCallbackRecord callbacks;
    QByteArray options;
    QByteArray archive;
    QByteArray extractFolder;
    QList<QByteArray> include;
    QList<QByteArray> exclude;
};
// While set, Wiz_SingleEntryUnzip hands its call to the script instead of working.
void SetUnzipEngineScript(std::function<int32_t(const UnzipEngineCall&)> script);

// Test seam: the free bytes an extraction may use in a folder (nothing: the file
// system's own figure). An empty function restores the file system's figure.
void SetUnzipFreeSpaceProbe(std::function<std::optional<uint64_t>(const QByteArray& folder)> probe);
