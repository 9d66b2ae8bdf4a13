// The unzip reader of the engine: lists an archive's entries, or tests or
// extracts them through libzip. Every file is written under a temporary name
// beside its target and renamed over it once its CRC has checked out and its
// batch is synced, and no entry name can reach outside the extraction folder.
#include "EngineSupport.h"
#include "ExtractBatch.h"
#include "FileSystem.h"
#include "ZipEngine.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <climits>
#include <ctime>
#include <vector>

namespace {

// Handing out a reference to a local static lets SetUnzipEngineScript and Wiz_SingleEntryUnzip
// share one object, built on first use. An empty function means that the real engine runs.
std::function<int32_t(const UnzipEngineCall&)>& unzipScript() {
    static std::function<int32_t(const UnzipEngineCall&)> script;
    return script;
}

// Zero and negative values give every message, 1 gives the middle level and all values from 2 up
// leave only errors, so an odd word in the record still selects a level.
EngineMessages::Level levelOf(int32_t value) {
    if (value <= 0) return EngineMessages::All;
    return value == 1 ? EngineMessages::Partial : EngineMessages::ErrorsOnly;
}

// A method without a name here is shown by its number, so 98 gives "Unk:98".
QByteArray methodName(zip_uint16_t method) {
    switch (method) {
    case ZIP_CM_STORE: return "Stored";
    case ZIP_CM_DEFLATE: return "Deflated";
    case ZIP_CM_DEFLATE64: return "Deflate64";
    case ZIP_CM_BZIP2: return "BZip2";
    case ZIP_CM_LZMA: return "LZMA";
    case ZIP_CM_XZ: return "XZ";
    default: return "Unk:" + QByteArray::number(method);
    }
}

std::function<std::optional<uint64_t>(const QByteArray&)>& freeSpaceProbe() {
    static std::function<std::optional<uint64_t>(const QByteArray&)> probe;
    return probe;
}

// The test subtracts instead of adding, so it cannot overflow itself. The sums start from sizes an
// archive declares; one that wrapped round would look small and pass the free-space check.
uint64_t saturatingAdd(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

// With blocks of 4096 a size of 5000 becomes 5000 - 904 + 4096 = 8192, while 0 and 8192 stay as
// they are. The block must not be 0, which hasRoomFor sees to.
uint64_t roundUpToBlocks(uint64_t size, uint64_t block) {
    return size % block == 0 ? size : saturatingAdd(size - size % block, block);
}

// The folder itself or, when it does not exist yet, the nearest one above it.
QByteArray nearestExistingFolder(QByteArray folder) {
    // The tests for "/" and "." end the climb even when stat fails there too.
    struct stat status {};
    while (::stat(folder.constData(), &status) != 0 && folder != "/" && folder != ".") folder = FolderOfPath(folder);
    return folder;
}

// A temporary name beside the target for mkstemp ("XXXXXX" at its end). The
// target's own name is cut so the temporary one stays within the file-name limit.
QByteArray temporaryNameBeside(const QByteArray& target) {
    const QByteArray folder = FolderOfPath(target);
    long limit = ::pathconf(folder.constData(), _PC_NAME_MAX);
    // pathconf answers -1 both for an error and for "no limit", so either case falls back to the
    // usual constant.
    if (limit <= 0) limit = NAME_MAX;
    // The 8 bytes are the leading dot and ".XXXXXX". With a limit of 255 the name keeps at most
    // 247 bytes, and 1 + 247 + 7 is 255 again.
    const QByteArray name = LastComponent(target).left(std::max<long>(limit - 8, 1));
    return folder + "/." + name + ".XXXXXX";
}

QByteArray foldCase(const QByteArray& name) { return QString::fromUtf8(name).toCaseFolded().toUtf8(); }

// Entry names and the caller's lists both go through this, so "docs\a.txt" and "docs/a.txt"
// compare equal. The argument is a copy, so the caller's text is left alone.
QByteArray withForwardSlashes(QByteArray name) { return name.replace('\\', '/'); }

// The extraction folder; empty stands for the current directory.
QByteArray withoutTrailingSlash(QByteArray folder) {
    while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
    return folder.isEmpty() ? QByteArray(".") : folder;
}

// Writes the entry's line ends as CR LF, whatever they were.
class CrLfWriter {
public:
    // Works chunk by chunk: a CR at once yields CR LF, and an LF right after it is dropped, even
    // when the two fall into different chunks. "a\r" then "\nb" gives "a\r\n" and "b". One object
    // must therefore serve exactly one entry, from its first chunk to its last.
    QByteArray convert(const char* data, qsizetype length) {
        QByteArray out;
        // Room for one added byte in sixteen is only an estimate; the array grows when a text has
        // more line ends.
        out.reserve(length + length / 16 + 1);
        for (qsizetype i = 0; i < length; ++i) {
            const char c = data[i];
            if (c == '\n') {
                if (!afterCr_) out.append("\r\n");
            } else if (c == '\r') {
                out.append("\r\n");
            } else {
                out.append(c);
            }
            // Set anew for each byte, so only the LF directly after a CR is swallowed: "\r\n\n"
            // still gives two line ends.
            afterCr_ = c == '\r';
        }
        return out;
    }

private:
    bool afterCr_ = false;
};

// Holds the state of one run. The overwrite answers and the password carry over from entry to
// entry, the result code only rises, and finished files collect in the batch until it is
// committed, so an object is meant for a single call of run().
class UnzipRun {
public:
    UnzipRun(const UnzipCallbackRecord& callbacks, const QByteArray& options, const QByteArray& archive,
             const QByteArray& folder)
        : callbacks_(callbacks),
          archivePath_(archive),
          folder_(withoutTrailingSlash(folder)),
          listOnly_(OptionWord(options, UnzipOption::ListOnly)),
          test_(OptionWord(options, UnzipOption::Test)),
          onlyNewer_(OptionWord(options, UnzipOption::ExtractOnlyNewer)),
          spaceToUnderscore_(OptionWord(options, UnzipOption::SpaceToUnderscore)),
          useFolderNames_(OptionWord(options, UnzipOption::UseFolderNames)),
          overwriteAll_(OptionWord(options, UnzipOption::OverwriteAll)),
          crToCrLf_(OptionWord(options, UnzipOption::CrToCrLf)),
          caseSensitive_(OptionWord(options, UnzipOption::CaseSensitive)),
          messages_(callbacks.message, levelOf(OptionValue(options, UnzipOption::MessageLevel))) {}

    // Failures before extraction return their code directly. Once entries are being processed,
    // codes gather in result_ and the run goes on with the next entry where it can.
    int32_t run(const QList<QByteArray>& include, const QList<QByteArray>& exclude) {
        if (archivePath_.isEmpty()) return fail(UnzipResult::Parameters, "no archive named");
        // libzip takes an empty file for an empty archive; it is a file cut short.
        struct stat archiveStatus {};
        if (::stat(archivePath_.constData(), &archiveStatus) == 0 && S_ISREG(archiveStatus.st_mode) &&
            archiveStatus.st_size == 0)
            return fail(UnzipResult::NotFound, archivePath_ + " is empty, not a zip archive");
        int openError = 0;
        // The consistency check makes libzip compare the directory with the entries' own headers
        // while opening, so a damaged archive is refused here before any entry is touched.
        ZipHandle archive(OpenZipArchive(archivePath_, ZIP_RDONLY | ZIP_CHECKCONS, openError));
        if (!archive.get()) {
            if (openError == ZIP_ER_NOENT || openError == ZIP_ER_OPEN)
                return fail(UnzipResult::NotFound, "cannot find or open " + archivePath_);
            if (openError == ZIP_ER_NOZIP)
                return fail(UnzipResult::NotFound, archivePath_ + " is not a zip archive (or it is cut short)");
            return fail(UnzipResult::Format,
                        archivePath_ + ": the archive is damaged (" + ZipErrorText(openError) + ")");
        }
        // Only borrowed: the local handle above remains the owner, so archive_ must not be used
        // after run() returns.
        archive_ = archive.get();
        if (listOnly_) {
            list();
            return UnzipResult::Ok;
        }
        const int32_t code = extract(include, exclude);
        // Runs after a cancelled or failed extraction too, so files already written whole still
        // get their final names.
        commitBatch();
        // The commit may note a failure after extract() has returned. If extract() gave 0 and a
        // rename then ran out of space, result_ is 50 and that is what the caller must see.
        return std::max(code, result_);
    }

private:
    // Reports the text and hands the code back without recording it. Callers that carry on with
    // other entries wrap the call in note().
    int32_t fail(int32_t code, const QByteArray& text) {
        messages_.error("unzip error: " + text + '\n');
        return code;
    }
    // The highest code wins, whatever the order: a bad password (82) stays the result even if a
    // disk-full error (50) follows.
    void note(int32_t code) { result_ = std::max(result_, code); }

    void list() {
        const zip_int64_t count = zip_get_num_entries(archive_, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t status;
            // An entry whose figures cannot be read is left out of the listing, and the run still
            // answers Ok.
            if (zip_stat_index(archive_, i, ZIP_FL_ENC_GUESS, &status) != 0) continue;
            struct tm local {};
            const time_t mtime = status.mtime;
            localtime_r(&mtime, &local);
            // Kept in a local variable because info.method points into its bytes until the
            // callback has returned.
            const QByteArray method = methodName(status.comp_method);
            UnzipFileInfo info;
            info.size = status.size;
            info.packedSize = status.comp_size;
            // The sizes become doubles before the subtraction because they are unsigned and would
            // wrap when packing made the entry larger. 1000 bytes packed to 250 give 75; 100
            // packed to 110 give -10. An empty entry gives 0 instead of a division by zero.
            info.ratio =
                status.size == 0
                    ? 0
                    : static_cast<int32_t>((static_cast<double>(status.size) - static_cast<double>(status.comp_size)) *
                                           100.0 / static_cast<double>(status.size));
            // The C library counts months from 0 and years from 1900.
            info.month = local.tm_mon + 1;
            info.day = local.tm_mday;
            info.year = local.tm_year + 1900;
            info.hour = local.tm_hour;
            info.minute = local.tm_min;
            info.path = status.name;
            info.method = method.constData();
            info.crc = status.crc;
            info.flags = status.encryption_method != ZIP_EM_NONE ? kUnzipEncryptedFlag : 0;
            if (callbacks_.fileInformation) callbacks_.fileInformation(info);
        }
    }

    // Works in three passes: it collects the names, chooses the entries, then tests or writes
    // them. The free-space check sits before the last pass because it needs the whole choice.
    int32_t extract(const QList<QByteArray>& include, const QList<QByteArray>& exclude) {
        const zip_int64_t count = zip_get_num_entries(archive_, 0);
        std::vector<QByteArray> names;
        // libzip answers -1 when it has no count; without the lower bound that would turn into a
        // huge size_t.
        names.reserve(static_cast<size_t>(std::max<zip_int64_t>(count, 0)));
        QSet<QByteArray> present;
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* name = zip_get_name(archive_, i, ZIP_FL_ENC_GUESS);
            // A missing name is kept as an empty one, because names must stay in step with the
            // entry indexes used everywhere below.
            names.push_back(withForwardSlashes(name ? QByteArray(name) : QByteArray()));
            present.insert(names.back());
        }
        // A name matches exactly; without case sensitivity, one no entry has
        // exactly matches the entries that differ from it only in letter case.
        QSet<QByteArray> wanted, wantedFolded, excluded;
        for (const QByteArray& raw : include) {
            const QByteArray name = withForwardSlashes(raw);
            // If the archive holds "README.TXT" only, asking for "readme.txt" finds it by folded
            // case. If it holds both spellings, the exact one alone is taken.
            if (present.contains(name) || caseSensitive_)
                wanted.insert(name);
            else
                wantedFolded.insert(foldCase(name));
        }
        // Exclusions compare exactly, whatever the case option says.
        for (const QByteArray& raw : exclude) excluded.insert(withForwardSlashes(raw));
        QSet<QByteArray> matched;
        std::vector<zip_int64_t> chosen;
        for (zip_int64_t i = 0; i < count; ++i) {
            const QByteArray& name = names[static_cast<size_t>(i)];
            // An empty include list chooses every entry. A match is recorded before the exclusions
            // are looked at, so a name that is both included and excluded brings no "not matched"
            // warning.
            if (!include.isEmpty()) {
                if (wanted.contains(name))
                    matched.insert(name);
                else if (!wantedFolded.isEmpty() && wantedFolded.contains(foldCase(name)))
                    matched.insert(foldCase(name));
                else
                    continue;
            }
            if (!excluded.contains(name)) chosen.push_back(i);
        }
        // A test writes nothing, so it needs neither free space nor the folder.
        if (!test_) {
            // hasRoomFor has already reported the shortage and noted its code in result_.
            if (!hasRoomFor(chosen, names)) return result_;
            if (!MakeFolderPath(QFile::decodeName(folder_)))
                return fail(UnzipResult::Severe, "cannot create the folder " + folder_);
        }

        for (const zip_int64_t i : chosen) {
            const QByteArray& name = names[static_cast<size_t>(i)];
            if (callbacks_.service && callbacks_.service(name.constData(), static_cast<uint32_t>(name.size())) == 1) {
                note(fail(UnzipResult::Aborted, "cancelled at " + name));
                return result_;
            }
            if (test_)
                testEntry(i, name);
            else
                extractEntry(i, name);
        }
        if (!include.isEmpty()) {
            int unmatched = 0;
            for (const QByteArray& raw : include) {
                const QByteArray name = withForwardSlashes(raw);
                // The choice above recorded either the exact name or its folded form, so both must
                // be looked up here.
                if (matched.contains(name) || matched.contains(foldCase(name))) continue;
                ++unmatched;
                messages_.warning("unzip warning: filename not matched: " + raw + '\n');
            }
            // Repeated names count once per mention on both sides, so the comparison also holds
            // for a list with duplicates.
            if (unmatched == include.size())
                note(UnzipResult::NoMatch);
            else if (unmatched > 0)
                note(UnzipResult::Warning);
        }
        return result_;
    }

    // Refuses the run, before anything is written, when the target cannot hold at
    // once what it needs at its fullest: each file whole beside the file it
    // replaces, whose room is freed only when the new one takes its place. The
    // declared sizes bound what is written: no entry is written past its own.
    bool hasRoomFor(const std::vector<zip_int64_t>& chosen, const std::vector<QByteArray>& names) {
        const QByteArray existing = nearestExistingFolder(folder_);
        struct statvfs fs {};
        if (::statvfs(existing.constData(), &fs) != 0)
            return true;  // unknown: a full disk is still reported by the writes
        // A file system that reports no block size gets 4096, which also keeps the rounding from
        // dividing by zero.
        const uint64_t block = fs.f_frsize ? fs.f_frsize : 4096;
        const auto& probe = freeSpaceProbe();
        const std::optional<uint64_t> probed = probe ? probe(folder_) : std::nullopt;
        // f_bavail counts the blocks an ordinary user may take, in units of f_frsize, so space
        // reserved for the administrator is not promised.
        const uint64_t available = probed ? *probed : static_cast<uint64_t>(fs.f_bavail) * block;
        // A replaced file's room comes back when its batch is committed.
        uint64_t inUse = 0, peak = 0, freedAtCommit = 0, batchBytes = 0;
        // Plays the extraction through in archive order. Replacing two 40 MiB files: the first
        // brings the use to 40, the second to 80, which is the peak; the batch then passes 64 MiB,
        // its commit frees both old files and the use drops to 0. So 80 MiB must be free.
        for (const zip_int64_t i : chosen) {
            const QByteArray& name = names[static_cast<size_t>(i)];
            // Asked without warnings, since extractEntry calls it again for the same name and
            // reports then.
            const QList<QByteArray> parts = targetParts(name, false);
            zip_stat_t status;
            if (parts.isEmpty() || name.endsWith('/') || zip_stat_index(archive_, i, 0, &status) != 0 ||
                (status.valid & ZIP_STAT_SIZE) == 0)
                continue;
            // Line ends made CR LF can at most double a text.
            const uint64_t size = crToCrLf_ ? saturatingAdd(status.size, status.size) : status.size;
            struct stat old {};
            // lstat looks at the name itself: replacing a symbolic link frees nothing of the file
            // it points to, so only a regular file counts.
            const bool replaces =
                ::lstat((folder_ + '/' + parts.join('/')).constData(), &old) == 0 && S_ISREG(old.st_mode);
            // The same comparison as in extractEntry, so files that will be skipped as not newer
            // take no space here. Files the user may still refuse to overwrite are counted, as
            // that question comes later.
            if (replaces && onlyNewer_ && old.st_mtime >= static_cast<time_t>(status.mtime)) continue;
            inUse = saturatingAdd(inUse, roundUpToBlocks(size, block));
            peak = std::max(peak, inUse);
            // st_blocks counts units of 512 bytes, whatever the block size of the file system.
            if (replaces) freedAtCommit = saturatingAdd(freedAtCommit, static_cast<uint64_t>(old.st_blocks) * 512);
            // Adds the declared size, not the doubled or rounded one, because writeEntry gives the
            // batch that same figure. The two must agree, or the commits assumed here would fall
            // elsewhere than the real ones.
            batchBytes = saturatingAdd(batchBytes, status.size);
            if (batchBytes >= ExtractBatch::kMaxBytes) {
                // The old files can be larger than the new ones, so the subtraction is capped to
                // keep the unsigned total from wrapping.
                inUse -= std::min(inUse, freedAtCommit);
                freedAtCommit = batchBytes = 0;
            }
        }
        if (peak <= available) return true;
        note(fail(UnzipResult::DiskFull, "not enough free space in " + folder_ + ": the files need " +
                                             QByteArray::number(static_cast<qulonglong>(peak)) + " bytes, " +
                                             QByteArray::number(static_cast<qulonglong>(available)) +
                                             " are free; nothing was extracted"));
        return false;
    }

    // The folders and name an entry is written under, or nothing when none is left.
    // warn: report a part that would leave the folder.
    QList<QByteArray> targetParts(const QByteArray& name, bool warn = true) {
        // Builds the path part by part, so nothing that climbs survives. "../a/../b c.txt" drops
        // the first "..", adds "a", takes it back and ends as "b c.txt", or "b_c.txt" when spaces
        // are replaced, with a warning for the dropped part.
        QList<QByteArray> parts;
        bool stripped = name.startsWith('/');
        for (QByteArray part : name.split('/')) {
            // A drive counts only while no folder precedes it: "C:/x" becomes "x", but "a/C:/x"
            // keeps its "C:". The cast matters because isalpha is undefined for negative values.
            const bool drive =
                parts.isEmpty() && part.size() == 2 && std::isalpha(static_cast<uchar>(part[0])) && part[1] == ':';
            if (drive) {
                stripped = true;
                continue;
            }
            // ".." takes back the folder before it; one with none before it is dropped.
            if (part == "..") {
                if (parts.isEmpty())
                    stripped = true;
                else
                    parts.removeLast();
                continue;
            }
            // Empty parts come from a leading, doubled or trailing slash.
            if (part.isEmpty() || part == ".") continue;
            if (spaceToUnderscore_) part.replace(' ', '_');
            parts.append(part);
        }
        // Without folder names only the last part is kept and folder entries yield nothing. This
        // returns before the warning, since the dropped folders were not wanted anyway.
        if (!useFolderNames_) {
            if (name.endsWith('/') || parts.isEmpty()) return {};
            return {parts.back()};
        }
        if (stripped && warn)
            messages_.warning("unzip warning: stripped the part that leaves the folder from " + name + '\n');
        return parts;
    }

    // Creates the folders of a target below the extraction folder, refusing a
    // folder that is a symbolic link or a file.
    bool makeFolders(const QList<QByteArray>& folders, const QByteArray& entryName) {
        QByteArray path = folder_;
        for (const QByteArray& part : folders) {
            path += '/' + part;
            struct stat status {};
            // stat would follow a link and see the folder behind it, and files could then land
            // outside the extraction folder. lstat shows the link itself, which is refused below.
            if (::lstat(path.constData(), &status) == 0) {
                if (S_ISDIR(status.st_mode)) continue;
                note(fail(UnzipResult::Severe, entryName + ": " + path + " is not a folder"));
                return false;
            }
            if (!Files().MakeFolder(path, 0755) && errno != EEXIST) {
                note(fail(UnzipResult::Severe, "cannot create " + path + ": " + SystemErrorText(errno)));
                return false;
            }
        }
        return true;
    }

    // The order of the steps matters: waiting files that are in the way are committed first, then
    // folders are made, then the existing target is examined, and only then is the entry opened,
    // so no password is asked for a file that will not be written.
    void extractEntry(zip_int64_t index, const QByteArray& name) {
        const QList<QByteArray> parts = targetParts(name);
        if (parts.isEmpty()) {
            // A folder entry such as "./" needs no folder and passes silently, but a file such as
            // "a/.." has lost its name and is reported.
            if (!name.endsWith('/')) {
                messages_.warning("unzip warning: skipped " + name + ": no file name left\n");
                note(UnzipResult::Warning);
            }
            return;
        }
        // Two entries may share a name. Until the first has been renamed the lstat below would not
        // find it, and the newer and overwrite checks would miss it.
        if (reachesWaitingFile(parts)) commitBatch();
        const bool folderEntry = name.endsWith('/');
        // A folder entry has all its parts created and is then finished; for a file the last part
        // is the file name and is left out.
        if (!makeFolders(folderEntry ? parts : parts.mid(0, parts.size() - 1), name) || folderEntry) return;

        const QByteArray target = folder_ + '/' + parts.join('/');
        zip_stat_t status;
        if (zip_stat_index(archive_, index, 0, &status) != 0) {
            note(fail(UnzipResult::Format, name + ": " + zip_strerror(archive_)));
            return;
        }
        struct stat existing {};
        if (::lstat(target.constData(), &existing) == 0) {
            if (S_ISDIR(existing.st_mode)) {
                note(fail(UnzipResult::Severe, "cannot replace the folder " + target));
                return;
            }
            // Equal times count as not newer. Skipping comes before the overwrite question, so the
            // user is not asked about a file that would be left alone.
            if (onlyNewer_ && existing.st_mtime >= static_cast<time_t>(status.mtime)) return;
            if (!mayOverwrite(target)) return;
        }
        zip_file_t* file = openEntry(index, name, status);
        // openEntry has already reported the reason. From here on writeEntry owns the handle and
        // closes it on every path.
        if (!file) return;
        messages_.info((status.comp_method == ZIP_CM_STORE ? " extracting: " : "  inflating: ") + target);
        writeEntry(index, file, name, target, status);
    }

    // True when the entry's file or one of its folders has the name of a file still
    // waiting in the batch: that file takes its name first, as if written alone.
    bool reachesWaitingFile(const QList<QByteArray>& parts) const {
        // Checks each step of the path: with "out/a" waiting, an entry "a/b" is caught at "out/a",
        // before makeFolders would create a folder under that name.
        QByteArray path = folder_;
        for (const QByteArray& part : parts) {
            path += '/' + part;
            if (batch_.waits(path)) return true;
        }
        return false;
    }

    void commitBatch() {
        for (const ExtractBatch::Failure& failure : batch_.commit()) noteWriteFailure(failure.target, failure.error);
    }

    // Serves both failed writes and failed commits, so a full disk gives the same code whenever it
    // shows.
    void noteWriteFailure(const QByteArray& target, int error) {
        if (error == ENOSPC)
            note(fail(UnzipResult::DiskFull, target + ": disk full"));
        else
            note(fail(UnzipResult::Severe, "cannot write " + target + ": " + SystemErrorText(error)));
    }

    // Options and earlier "all" or "none" answers settle the matter without asking. With no
    // callback the answer is No and the existing file is kept.
    bool mayOverwrite(const QByteArray& target) {
        if (overwriteAll_ || answeredAll_) return true;
        if (answeredNone_) return false;
        const int32_t answer = callbacks_.replace ? callbacks_.replace(target.constData()) : UnzipReplace::No;
        answeredAll_ = answer == UnzipReplace::All;
        answeredNone_ = answer == UnzipReplace::None;
        return answer == UnzipReplace::Yes || answer == UnzipReplace::All;
    }

    // Opens an entry for reading; an encrypted one with the run's password,
    // asking for another when that one does not fit.
    zip_file_t* openEntry(zip_int64_t index, const QByteArray& name, const zip_stat_t& status) {
        if ((status.valid & ZIP_STAT_ENCRYPTION_METHOD) == 0 || status.encryption_method == ZIP_EM_NONE) {
            zip_file_t* file = zip_fopen_index(archive_, index, 0);
            if (!file) note(fail(openFailureCode(), name + ": " + zip_strerror(archive_)));
            return file;
        }
        // A kind of encryption libzip cannot undo is refused before any password is
        // asked for (libzip also leaks the entry's reader when it refuses it itself).
        if (!zip_encryption_method_supported(status.encryption_method, 0)) {
            note(fail(UnzipResult::Unsupported, name + ": its kind of encryption is not supported"));
            return nullptr;
        }
        // A password that fails is not reported here; the code below simply asks again, as entries
        // of one archive may have different passwords.
        if (havePassword_) {
            if (zip_file_t* file = zip_fopen_index_encrypted(archive_, index, 0, password_.constData())) return file;
        }
        char buffer[kZipPasswordBufferSize] = {};
        // Without a callback the answer counts as a refusal.
        const int32_t answer = callbacks_.password ? callbacks_.password(buffer, kZipPasswordBufferSize,
                                                                         "Enter password: ", name.constData())
                                                   : 1;
        // A callback that fills all 256 bytes would leave no terminator, and QByteArray would read
        // past the buffer.
        buffer[kZipPasswordBufferSize - 1] = '\0';
        if (answer != 0) {
            messages_.warning("unzip warning: skipped " + name + ": no password given\n");
            note(UnzipResult::BadPassword);
            return nullptr;
        }
        // Kept before it is known to fit, so the next encrypted entry tries it first. If it is
        // wrong, this entry fails without a second question.
        password_ = QByteArray(buffer);
        havePassword_ = true;
        zip_file_t* file = zip_fopen_index_encrypted(archive_, index, 0, password_.constData());
        if (!file) note(fail(openFailureCode(), name + ": " + zip_strerror(archive_)));
        return file;
    }

    int32_t openFailureCode() const {
        switch (zip_error_code_zip(zip_get_error(archive_))) {
        case ZIP_ER_WRONGPASSWD:
        case ZIP_ER_NOPASSWD: return UnzipResult::BadPassword;
        case ZIP_ER_COMPNOTSUPP:
        case ZIP_ER_ENCRNOTSUPP: return UnzipResult::Unsupported;
        default: return UnzipResult::Format;
        }
    }

    // Reads an entry to its end; false (with the reason in error) when the data is
    // bad. The sink never sees more than the size the directory declares: data that
    // inflates past it is damaged, and a small entry must not fill the disk first.
    template <typename Sink>
    bool readEntry(zip_file_t* file, const zip_stat_t& status, QByteArray& error, Sink sink) {
        // With no declared size the limit is the largest possible value, so the check below never
        // stops the reading.
        const uint64_t declared = (status.valid & ZIP_STAT_SIZE) != 0 ? status.size : UINT64_MAX;
        uint64_t inflated = 0;
        char buffer[65536];
        for (;;) {
            // libzip compares the CRC when it reaches the end of the data, so an entry counts as
            // good only once a read has answered 0.
            const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
            if (n == 0) return true;
            if (n < 0) {
                const int code = zip_error_code_zip(zip_file_get_error(file));
                error = code == ZIP_ER_CRC ? QByteArray("bad CRC") : QByteArray(zip_file_strerror(file));
                return false;
            }
            inflated += static_cast<uint64_t>(n);
            // Checked before the sink is called: if 100 bytes are declared and the first read
            // brings 120, none of them is passed on.
            if (inflated > declared) {
                error = "the data inflates past its declared size of " +
                        QByteArray::number(static_cast<qulonglong>(declared)) + " bytes";
                return false;
            }
            // A sink that refuses has to set the error text itself; writeAll does so.
            if (!sink(buffer, static_cast<qsizetype>(n))) return false;
        }
    }

    void testEntry(zip_int64_t index, const QByteArray& name) {
        zip_stat_t status;
        if (zip_stat_index(archive_, index, 0, &status) != 0) {
            note(fail(UnzipResult::Format, name + ": " + zip_strerror(archive_)));
            return;
        }
        zip_file_t* file = openEntry(index, name, status);
        if (!file) return;
        QByteArray error;
        // The sink throws the bytes away, as reading to the end is what checks the entry.
        const bool good = readEntry(file, status, error, [](const char*, qsizetype) { return true; });
        zip_fclose(file);
        if (good)
            messages_.info("    testing: " + name + "   OK");
        else
            note(fail(UnzipResult::Format, name + ": " + error));
    }

    void writeEntry(zip_int64_t index, zip_file_t* file, const QByteArray& name, const QByteArray& target,
                    const zip_stat_t& status) {
        QByteArray temporary = temporaryNameBeside(target);
        const int fd = Files().CreateUnique(temporary);
        if (fd < 0) {
            zip_fclose(file);
            note(fail(UnzipResult::Severe, "cannot write " + target + ": " + SystemErrorText(errno)));
            return;
        }
        batch_.opened(fd, temporary);
        QByteArray error;
        int writeErrno = 0;
        CrLfWriter lineEnds;
        bool textChecked = false, convert = crToCrLf_;
        auto writeAll = [&](const char* data, qsizetype length) {
            // Declared outside the branch because data may point into it until the write is done.
            QByteArray converted;
            // Only the first chunk, at most 64 KiB, decides: a zero byte in it marks the entry as
            // binary and all of it is written unchanged. Deciding again later could convert half a
            // file.
            if (convert && !textChecked) convert = !QByteArray::fromRawData(data, length).contains('\0');
            textChecked = true;
            if (convert) {
                converted = lineEnds.convert(data, length);
                data = converted.constData();
                length = converted.size();
            }
            if (Files().Write(fd, temporary, data, length)) return true;
            // Saved at once, before another call can change errno. A value other than 0 also tells
            // the end of this method that writing failed and not the archive's data.
            writeErrno = errno;
            error = SystemErrorText(writeErrno);
            return false;
        };
        bool good = readEntry(file, status, error, writeAll);
        zip_fclose(file);
        if (good) {
            const timespec times[2] = {{static_cast<time_t>(status.mtime), 0}, {static_cast<time_t>(status.mtime), 0}};
            Files().SetMode(fd, temporary, fileMode(index));
            // Set after the last write, since writing would move the modification time again. Mode
            // and times stay with the file when it is renamed.
            Files().SetTimes(fd, temporary, times);
        }
        // The file is closed in every case, and closing may report a write that failed late. Such
        // an error counts only if all went well before, so the first reason is kept.
        if (::close(fd) != 0 && good) {
            writeErrno = errno;
            good = false;
        }
        if (good) {
            // Synced and renamed with its batch.
            batch_.add(temporary, target, status.size);
            // Asked after adding, so a single file of 64 MiB or more is committed at once.
            if (batch_.full()) commitBatch();
            return;
        }
        // Only the temporary file goes; a file already standing under the target name is
        // untouched.
        Files().Unlink(temporary);
        if (writeErrno != 0)
            noteWriteFailure(target, writeErrno);
        else
            note(fail(UnzipResult::Format, name + ": " + error + " (the file was not written)"));
    }

    // The permissions stored by a Unix archiver for an ordinary file, always
    // readable and writable by the owner. Every entry is written as an ordinary
    // file, so a link (or any other kind) gets the usual permissions.
    mode_t fileMode(zip_int64_t index) const {
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive_, index, 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX) {
            // Unix archivers keep the file's mode in the upper 16 bits. A regular file with 0444
            // comes out as 0644, one with 0755 stays so, and a link with 0777 counts as mode 0 and
            // gets 0644. The mask 0777 drops the set-user-ID bit and its like.
            const mode_t kind = (attributes >> 16) & S_IFMT;
            const mode_t mode = kind == 0 || kind == S_IFREG ? (attributes >> 16) & 0777 : 0;
            if (mode != 0) return mode | 0600;
        }
        return 0644;
    }

    UnzipCallbackRecord callbacks_;
    QByteArray archivePath_;
    // Never empty, and without a trailing slash unless it is the root, so paths are built by
    // adding "/" and the parts. The names the batch is asked about must be built the same way as
    // the targets given to it.
    QByteArray folder_;
    bool listOnly_, test_, onlyNewer_, spaceToUnderscore_, useFolderNames_, overwriteAll_, crToCrLf_, caseSensitive_;
    EngineMessages messages_;
    zip_t* archive_ = nullptr;
    int32_t result_ = UnzipResult::Ok;
    bool answeredAll_ = false;
    bool answeredNone_ = false;
    bool havePassword_ = false;
    QByteArray password_;
    // If the run ends without a commit, its destructor removes the temporary files still waiting.
    ExtractBatch batch_;
};

}  // namespace

int32_t Wiz_SingleEntryUnzip(int32_t includeCount, const ZipNameList& include, int32_t excludeCount,
                             const ZipNameList& exclude, const QByteArray& options, const QByteArray& archive,
                             const QByteArray& extractFolder, const UnzipCallbackRecord& callbacks) {
    const QList<QByteArray> includeNames = NamesOfList(includeCount, include);
    const QList<QByteArray> excludeNames = NamesOfList(excludeCount, exclude);
    // Pads a short record with zero bytes and cuts a long one, so every word offset lies inside
    // the 68 bytes and a missing word reads as 0.
    const QByteArray record = options.leftJustified(kUnzipOptionRecordSize, '\0', true);
    // The script receives the padded record and the unpacked name lists, just as the real run
    // would.
    if (const auto& script = unzipScript())
        return script(UnzipEngineCall{callbacks, record, archive, extractFolder, includeNames, excludeNames});
    UnzipRun run(callbacks, record, archive, extractFolder);
    return run.run(includeNames, excludeNames);
}

// An empty function switches back to the real engine.
void SetUnzipEngineScript(std::function<int32_t(const UnzipEngineCall&)> script) { unzipScript() = std::move(script); }

void SetUnzipFreeSpaceProbe(std::function<std::optional<uint64_t>(const QByteArray& folder)> probe) {
    freeSpaceProbe() = std::move(probe);
}
