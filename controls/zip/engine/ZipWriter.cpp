// The zip writer of the engine: matches the file patterns on disk and
// adds, updates or deletes entries through libzip. libzip writes the new
// archive to a temporary file and renames it, so a failed or cancelled run
// leaves the archive as it was.
#include "DeflateAhead.h"
#include "EngineSupport.h"
#include "ZipEngine.h"

#include <QHash>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Info-ZIP's own default level: libzip would deflate at its slowest best level.
constexpr int kDeflateLevel = 6;

// State set through ZpInit and ZpSetOptions and read by ZpArchive. It stays in force between runs,
// so a second ZpArchive call without new settings repeats the earlier callbacks, options and root
// folder.
ZipCallbackRecord gCallbacks;
// The record already has its full length before ZpSetOptions is called, so a run started without
// options still decodes a whole record.
QByteArray gOptions(kZipOptionRecordSize, '\0');
QByteArray gRootDir;

// The function-local static is built on first use, so it can be set or asked for during the
// start-up of another translation unit. An empty function means that ZpArchive runs the real
// writer.
std::function<int32_t(const ZipEngineCall&)>& zipScript() {
    static std::function<int32_t(const ZipEngineCall&)> script;
    return script;
}

// The option record decoded once, at the start of a run. NoDirEntries and JunkDirs are turned
// round here, so folderEntries and keepFolders are true when nothing is to be left out; the rest
// of the writer tests the positive form.
struct WriterOptions {
    bool encrypt, hidden, folderEntries, keepFolders, crLfToLf, lfToCrLf, deleteEntries, update, freshen, recurse;
    EngineMessages::Level level;
    bool verbose;

    explicit WriterOptions(const QByteArray& record)
        : encrypt(OptionWord(record, ZipOption::Encrypt)),
          hidden(OptionWord(record, ZipOption::SystemFiles)),
          folderEntries(!OptionWord(record, ZipOption::NoDirEntries)),
          keepFolders(!OptionWord(record, ZipOption::JunkDirs)),
          crLfToLf(OptionWord(record, ZipOption::CrLfToLf)),
          lfToCrLf(OptionWord(record, ZipOption::LfToCrLf)),
          deleteEntries(OptionWord(record, ZipOption::DeleteEntries)),
          update(OptionWord(record, ZipOption::Update)),
          freshen(OptionWord(record, ZipOption::Freshen)),
          recurse(OptionWord(record, ZipOption::Recurse)),
          level(OptionWord(record, ZipOption::Quiet) ? EngineMessages::Partial : EngineMessages::All),
          verbose(OptionWord(record, ZipOption::Verbose)) {}
    // Conversion changes an entry's size, so this test also decides that a file is read whole into
    // memory and is kept away from the deflate workers.
    bool converts() const { return crLfToLf || lfToCrLf; }
};

// A file (or folder) found on disk and the name it gets in the archive.
struct FoundItem {
    // Already resolved against the root folder; this is the path that gets opened, while entryName
    // is only what the archive shows.
    QByteArray diskPath;
    QByteArray entryName;  // folders end in "/"
    // Taken while matching and not refreshed later. Its st_mtime, st_mode and st_size supply the
    // entry's time, attributes and, for a streamed file, the size told to libzip.
    struct stat status {};
    bool folder = false;
};

// Line ends of a text file turned for the archive; a file holding a NUL is left alone.
QByteArray convertLineEnds(const QByteArray& data, bool crLfToLf, bool lfToCrLf) {
    // One NUL anywhere marks the whole file as binary, and its bytes go through unchanged.
    if (data.contains('\0')) return data;
    QByteArray out;
    // The extra sixteenth is room for added '\r' bytes: 1600 bytes reserve 1700. It is only a
    // first guess, as append grows the buffer when a file has many short lines.
    out.reserve(data.size() + data.size() / 16);
    for (qsizetype i = 0; i < data.size(); ++i) {
        const char c = data[i];
        // Only a '\r' directly before '\n' is dropped: "a\r\nb" becomes "a\nb", while a lone '\r'
        // or one at the very end of the data is kept.
        if (crLfToLf && c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') continue;
        // The check looks at the output, not the input, so an existing "\r\n" is not doubled:
        // "a\nb\r\n" becomes "a\r\nb\r\n". With both options on, the '\r' dropped above is put
        // back here.
        if (lfToCrLf && c == '\n' && (out.isEmpty() || out.back() != '\r')) out.append('\r');
        out.append(c);
    }
    return out;
}

// EntrySource and WriterRun refer to each other, so the run is only declared here. The callback is
// declared early as well, because addFiles hands it to libzip while its body needs the complete
// WriterRun.
class WriterRun;

// One entry's data, read from disk when libzip opens it during the close.
struct EntrySource {
    // Not owned. The run holds its sources in sources_, so it outlives them.
    WriterRun* run = nullptr;
    FoundItem item;
    // Set when the archive already has an entry of this name; it only picks the wording of the
    // progress message.
    bool replacing = false;
    // Keeps the service callback and the progress message to one per entry, even if the source is
    // opened again.
    bool announced = false;
    // Used only for files streamed straight from disk; -1 means that nothing is open, which the
    // close and free commands test before closing.
    int fd = -1;
    bool loaded = false;
    QByteArray data;  // the converted text of a file whose line ends change, or its deflated bytes
    // Read offset into data for entries served from memory. A streamed file keeps its offset in
    // the descriptor instead.
    qsizetype position = 0;
    // The file's place among those deflated ahead by the workers, -1 when libzip deflates it.
    qsizetype deflateIndex = -1;
    // Taken from the workers: data holds the deflate stream until libzip closes the
    // entry; its figures stay for the status libzip asks for after the copy.
    bool deflated = false;
    // The checksum and size describe the file before deflating, deflatedSize the stream itself.
    // All three outlive data, which is emptied when the entry is closed.
    uint32_t crc = 0;
    uint64_t size = 0;
    uint64_t deflatedSize = 0;
    zip_error_t error{};
};

zip_int64_t entrySourceCallback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command);

// One add or delete run. ZpArchive builds a fresh object each time, so the items found, the first
// failure texts and the cancel flag never carry over. Problems are gathered in members while
// searching or while libzip calls back, and are turned into a result code at the end.
class WriterRun {
public:
    WriterRun(const ZipCallbackRecord& callbacks, const QByteArray& options, const QByteArray& rootDir,
              const QByteArray& archive)
        : callbacks_(callbacks),
          options_(options),
          rootDir_(rootDir),
          archive_(ResolvePath(rootDir, archive)),
          messages_(callbacks.message, options_.level) {}

    int32_t run(const QList<QByteArray>& specs) {
        if (archive_.isEmpty()) return fail(ZipResult::Parameters, "Invalid command arguments (no zip file name)");
        return options_.deleteEntries ? deleteEntries(specs) : addFiles(specs);
    }

    // Called from the entry source when libzip starts reading an entry.
    bool announce(EntrySource& source) {
        if (source.announced) return true;
        source.announced = true;
        const QByteArray& name = source.item.entryName;
        // The service callback stops the run by returning 1; any other answer lets it go on. The
        // flag is needed because libzip reports only a failed close, and addFiles must tell a
        // cancel from a write error.
        if (callbacks_.service && callbacks_.service(name.constData(), static_cast<uint32_t>(name.size())) == 1) {
            cancelled_ = true;
            return false;
        }
        messages_.info((source.replacing ? QByteArrayLiteral("updating: ") : QByteArrayLiteral("  adding: ")) + name);
        return true;
    }
    void readFailed(const EntrySource& source, int err) {
        // The first failure is kept, since later ones may only follow from it. The text is
        // reported after the close, once libzip has given up.
        if (readFailure_.isEmpty()) readFailure_ = source.item.diskPath + ": " + SystemErrorText(err);
    }
    bool converts() const { return options_.converts(); }
    bool deflatesAhead() const { return deflateAhead_ != nullptr; }
    // Valid only while archive.close runs in addFiles, the time during which deflateAhead_ exists;
    // ask deflatesAhead first. The index is the file's place in the list given to the workers.
    const DeflatedFile& deflatedFile(qsizetype index) { return deflateAhead_->take(static_cast<size_t>(index)); }
    void releaseDeflated(qsizetype index) { deflateAhead_->release(static_cast<size_t>(index)); }
    bool crLfToLf() const { return options_.crLfToLf; }
    bool lfToCrLf() const { return options_.lfToCrLf; }

private:
    // Reports the text and hands the code back, so that a caller can report and leave in one
    // return statement.
    int32_t fail(int32_t code, const QByteArray& text) {
        messages_.error("zip error: " + text + '\n');
        return code;
    }

    // ---- finding the files ----

    bool collect(const QByteArray& rawSpec) {
        QByteArray spec = rawSpec;
        while (spec.size() > 1 && spec.endsWith('/')) spec.chop(1);
        if (spec.isEmpty()) return false;
        const qsizetype slash = spec.lastIndexOf('/');
        const QByteArray folderPart = slash < 0 ? QByteArray() : (slash == 0 ? QByteArray("/") : spec.left(slash));
        const QByteArray pattern = spec.mid(slash + 1);
        const QByteArray folder = ResolvePath(rootDir_, folderPart.isEmpty() ? QByteArray(".") : folderPart);
        const QByteArray prefix =
            folderPart.isEmpty() ? QByteArray() : (folderPart == "/" ? folderPart : folderPart + '/');

        // When recursing, even a plain name is a pattern to look for at every depth, so the test
        // for an exact path below is passed over.
        if (options_.recurse) return walk(folder, prefix, pattern);
        // A name that exists as written is taken as it is, wildcard characters and all.
        const QByteArray exactPath = ResolvePath(rootDir_, spec);
        // Without this step a file really called "a[1].txt" could not be named, as the pattern
        // "a[1].txt" matches "a1.txt" instead.
        struct stat exact {};
        if (::stat(exactPath.constData(), &exact) == 0) return take(exactPath, spec, exact);
        bool matched = false;
        for (const QByteArray& name : folderEntries(folder)) {
            if (!matches(pattern, name)) continue;
            matched = true;
            const QByteArray path = folder + '/' + name;
            struct stat status {};
            if (::stat(path.constData(), &status) != 0) {
                // The name did match, so the spec counts as matched, but the recorded failure
                // makes addFiles give up before it opens the archive.
                openFailure(path, errno);
                continue;
            }
            take(path, prefix + name, status);
        }
        return matched;
    }

    // Every file below folder whose own name matches the pattern.
    bool walk(const QByteArray& folder, const QByteArray& prefix, const QByteArray& pattern) {
        bool matched = false;
        for (const QByteArray& name : folderEntries(folder)) {
            const QByteArray path = folder + '/' + name;
            // lstat sees a symbolic link as a link and not as its target, so the walk does not
            // descend through links to folders and cannot go round in a loop. A name that has
            // vanished since the folder was read is skipped.
            struct stat link {};
            if (::lstat(path.constData(), &link) != 0) continue;
            const bool isMatch = matches(pattern, name);
            if (S_ISDIR(link.st_mode)) {
                // The |= operator evaluates its right side even when matched is already true, so
                // each take and walk still runs. Rewriting these with || would skip files after
                // the first match.
                if (isMatch) matched |= take(path, prefix + name, link);
                // Hidden folders are entered only when hidden files are included. The folder's own
                // name need not match the pattern, because files deeper down may.
                if (options_.hidden || !name.startsWith('.')) matched |= walk(path, prefix + name + '/', pattern);
                continue;
            }
            if (!isMatch) continue;
            matched = true;
            struct stat status {};
            if (::stat(path.constData(), &status) != 0) {
                openFailure(path, errno);
                continue;
            }
            // A link to a file is stored as the file it points to; a link to a folder is left out.
            if (!S_ISDIR(status.st_mode)) take(path, prefix + name, status);
        }
        return matched;
    }

    // The names in a folder, bytewise sorted so archives come out the same each time.
    static std::vector<QByteArray> folderEntries(const QByteArray& folder) {
        std::vector<QByteArray> names;
        DIR* dir = ::opendir(folder.constData());
        // A folder that cannot be opened yields an empty list, so its spec ends up reported as not
        // matched rather than as a read failure.
        if (!dir) return names;
        while (const dirent* entry = ::readdir(dir)) {
            // The name is copied at once, because the next readdir call may overwrite the entry.
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Names match ignoring case, as on the system the archives come from; a
    // hidden file only matches a wildcard when hidden files are included.
    bool matches(const QByteArray& pattern, const QByteArray& name) const {
        // FNM_NOESCAPE makes a backslash an ordinary character. FNM_PERIOD demands that a leading
        // dot be written out: "*" passes over ".profile", while ".*" finds it.
        const int flags = FNM_NOESCAPE | FNM_CASEFOLD | (options_.hidden ? 0 : FNM_PERIOD);
        return ::fnmatch(pattern.constData(), name.constData(), flags) == 0;
    }

    // The archive name of a path: a bare name, or the path without its root and
    // with ".." taken back (never above the top).
    QByteArray storedName(const QByteArray& relativePath) const {
        // Without folders, files from different places can get the same name, such as "a/x.txt"
        // and "b/x.txt" both becoming "x.txt"; take detects that clash.
        if (!options_.keepFolders) return LastComponent(relativePath);
        QList<QByteArray> parts;
        for (const QByteArray& part : relativePath.split('/')) {
            if (part == "..") {
                // For example "docs/../img/./a.png" becomes "img/a.png", and "../../a.txt" becomes
                // "a.txt" because there is nothing left to remove. Empty parts are dropped too, so
                // "/etc/hosts" is stored as "etc/hosts".
                if (!parts.isEmpty()) parts.removeLast();
            } else if (!part.isEmpty() && part != ".") {
                parts.append(part);
            }
        }
        return parts.join('/');
    }

    // Puts one matched path on the list of items. It returns true in every case, because the
    // result means that the spec matched something; a path that is skipped, is a duplicate or
    // cannot be read still counts as matched.
    bool take(const QByteArray& path, const QByteArray& relativePath, const struct stat& status) {
        if (S_ISDIR(status.st_mode)) {
            if (options_.folderEntries && options_.keepFolders) addFolder(path, storedName(relativePath), status);
            return true;
        }
        // Devices, sockets and pipes are passed over without a message. The archive itself is
        // recognised by device and inode, whatever path or link leads to it, so it is not added to
        // itself.
        if (!S_ISREG(status.st_mode)) return true;
        if (haveArchive_ && status.st_dev == archiveStatus_.st_dev && status.st_ino == archiveStatus_.st_ino)
            return true;
        // Opened only to learn whether it can be read, so that an unreadable file stops the run
        // before the archive is touched. O_NONBLOCK keeps the open from hanging should the path
        // have become a pipe since the stat.
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            openFailure(path, errno);
            return true;
        }
        ::close(fd);
        const QByteArray name = storedName(relativePath);
        if (name.isEmpty()) return true;
        if (options_.folderEntries && options_.keepFolders) {
            // Adds the parent folders from the top down: "a/b/c.txt" first gives "a/" and "a/b/",
            // so they stand before the file in the archive. A parent path may not exist on disk
            // after ".." or a leading slash was removed, hence the file's status as a fallback.
            for (qsizetype slash = name.indexOf('/'); slash >= 0; slash = name.indexOf('/', slash + 1)) {
                const QByteArray parent = name.left(slash);
                addFolder(ResolvePath(rootDir_, parent), parent, status);
            }
        }
        const auto known = itemByName_.constFind(name);
        if (known != itemByName_.cend()) {
            // The same file reached through two specs is simply kept once. Two different files
            // under one name would overwrite each other, so the name is noted and addFiles refuses
            // the whole run.
            const FoundItem& other = items_[known.value()];
            if (other.status.st_dev != status.st_dev || other.status.st_ino != status.st_ino) repeatedName_ = name;
            return true;
        }
        itemByName_.insert(name, static_cast<qsizetype>(items_.size()));
        items_.push_back(FoundItem{path, name, status, false});
        return true;
    }

    // Folder names carry their final slash in itemByName_, so a folder "a/" and a file "a" are
    // different keys. A folder already listed is ignored, as several files usually share their
    // parents.
    void addFolder(const QByteArray& path, const QByteArray& name, const struct stat& fallback) {
        if (name.isEmpty()) return;
        const QByteArray entryName = name + '/';
        if (itemByName_.contains(entryName)) return;
        struct stat status {};
        if (::stat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode)) {
            // The times come from the fallback, normally the file below the folder, while the mode
            // is replaced by a plain folder with 0755.
            status = fallback;
            status.st_mode = S_IFDIR | 0755;
        }
        itemByName_.insert(entryName, static_cast<qsizetype>(items_.size()));
        items_.push_back(FoundItem{path, entryName, status, true});
    }

    void openFailure(const QByteArray& path, int err) {
        if (openFailure_.isEmpty()) openFailure_ = path + ": " + SystemErrorText(err);
    }

    // ---- the runs ----

    int32_t addFiles(const QList<QByteArray>& specs) {
        struct stat archiveStatus {};
        // The status must be known before collecting, because take compares each file with it. For
        // a new archive haveArchive_ stays false and the comparison is skipped.
        haveArchive_ = ::stat(archive_.constData(), &archiveStatus) == 0;
        archiveStatus_ = archiveStatus;
        const QByteArray archiveFolder = FolderOfPath(archive_);
        struct stat folderStatus {};
        if (::stat(archiveFolder.constData(), &folderStatus) != 0 || !S_ISDIR(folderStatus.st_mode))
            return fail(ZipResult::Create, "Could not create output file (" + archive_ + ")");

        bool anyMatched = false;
        for (const QByteArray& spec : specs) {
            if (collect(spec))
                anyMatched = true;
            else
                messages_.warning("zip warning: name not matched: " + spec + '\n');
        }
        // Every spec has been searched by now, so all unmatched names were warned about.
        // Unreadable files and clashing names end the run before the archive is opened.
        if (!openFailure_.isEmpty()) return fail(ZipResult::Open, "Could not open for reading (" + openFailure_ + ")");
        if (!repeatedName_.isEmpty())
            return fail(ZipResult::Parameters,
                        "Invalid command arguments (cannot repeat names in zip file: " + repeatedName_ + ")");
        if (!anyMatched || items_.empty()) return fail(ZipResult::NothingToDo, "Nothing to do!");

        int openError = 0;
        ZipHandle archive(OpenZipArchive(archive_, ZIP_CREATE, openError));
        if (!archive.get()) return openFailed(openError);

        // Points into items_, which must not grow from here on. The second value is the index of
        // the entry to be replaced, or negative for a new one.
        std::vector<std::pair<const FoundItem*, zip_int64_t>> work;
        for (const FoundItem& item : items_) {
            const zip_int64_t existing = zip_name_locate(archive.get(), item.entryName.constData(), 0);
            // Freshen touches only entries that already exist, whereas update also lets new files
            // through. With neither option, each item found is written, replacing any entry of the
            // same name.
            if (existing < 0 && options_.freshen) continue;
            if (existing >= 0 && (options_.update || options_.freshen) && !isNewer(archive.get(), existing, item)) {
                if (options_.verbose) messages_.info("zip diagnostic: " + item.entryName + " up to date\n");
                continue;
            }
            work.emplace_back(&item, existing);
        }
        // Everything being up to date counts as success; the "Nothing to do!" result above is kept
        // for specs that found no item.
        if (work.empty()) return ZipResult::Ok;

        QByteArray password;
        // The password is asked for once, and only after it is certain that something will be
        // written.
        if (options_.encrypt && !askPassword(password))
            return fail(ZipResult::Aborted, "Interrupted (no password given)");

        // Files are deflated on every core ahead of the writer; converted or
        // enciphered entries are libzip's to deflate, as is everything on one thread.
        const unsigned threads = ZipDeflateThreads();
        std::vector<QByteArray> deflatedAhead;
        std::vector<uint64_t> deflatedAheadSizes;
        const bool deflateAhead = threads > 1 && !options_.encrypt && !options_.converts();
        sources_.reserve(work.size());
        for (const auto& [item, existing] : work) {
            auto source = std::make_unique<EntrySource>();
            source->run = this;
            source->item = *item;
            source->replacing = existing >= 0;
            // A file too large to hold whole is streamed by libzip from its descriptor.
            const auto size = static_cast<uint64_t>(item->status.st_size);
            if (deflateAhead && !item->folder && size <= kDeflatedAheadLargest) {
                // The path is pushed right after its index is taken, so deflateIndex,
                // deflatedAhead and deflatedAheadSizes stay in step. Folders and larger files keep
                // -1.
                source->deflateIndex = static_cast<qsizetype>(deflatedAhead.size());
                deflatedAhead.push_back(item->diskPath);
                deflatedAheadSizes.push_back(size);
            }
            zip_error_init(&source->error);
            zip_error_t error;
            zip_error_init(&error);
            zip_source_t* zipSource = zip_source_function_create(entrySourceCallback, source.get(), &error);
            // Moving the unique_ptr leaves the EntrySource where it is, so the pointer given to
            // libzip stays valid. It must live until the archive handle is gone, as libzip still
            // calls back when it closes or frees the source.
            sources_.push_back(std::move(source));
            const zip_int64_t index = zipSource ? zip_file_add(archive.get(), item->entryName.constData(), zipSource,
                                                               ZIP_FL_ENC_GUESS | ZIP_FL_OVERWRITE)
                                                : -1;
            if (index < 0) {
                // libzip owns the source once zip_file_add succeeds; after a failure it still
                // belongs to the caller and has to be freed here.
                if (zipSource) zip_source_free(zipSource);
                return fail(ZipResult::Write,
                            "Output file write failure (" + archive_ + ": " + zip_strerror(archive.get()) + ")");
            }
            const mode_t mode = item->status.st_mode & 07777;
            // The Unix mode goes in the upper 16 bits: a file with 0644 gives 0100644 << 16, or
            // 0x81A40000. Folders also get 0x10, the DOS directory attribute. The mask 0777 leaves
            // out the set-id and sticky bits.
            const zip_uint32_t attributes =
                item->folder ? ((S_IFDIR | (mode & 0777)) << 16) | 0x10 : (S_IFREG | (mode & 0777)) << 16;
            zip_file_set_external_attributes(archive.get(), index, 0, ZIP_OPSYS_UNIX, attributes);
            if (item->folder)
                zip_set_file_compression(archive.get(), index, ZIP_CM_STORE, 0);
            else
                zip_set_file_compression(archive.get(), index, ZIP_CM_DEFLATE, kDeflateLevel);
            if (!item->folder && options_.encrypt &&
                zip_file_set_encryption(archive.get(), index, ZIP_EM_TRAD_PKWARE, password.constData()) != 0)
                return fail(ZipResult::Parameters, "Invalid command arguments (encryption not available)");
        }

        if (!deflatedAhead.empty())
            deflateAhead_ = std::make_unique<DeflateAhead>(std::move(deflatedAhead), std::move(deflatedAheadSizes),
                                                           kDeflateLevel, threads, 4 * size_t{threads});
        zip_error_t closeError;
        zip_error_init(&closeError);
        const int closed = archive.close(archive_, &closeError);
        // The callbacks take and release streams during the close, so the workers' object must
        // exist until it returns.
        deflateAhead_.reset();
        const int zipError = zip_error_code_zip(&closeError);
        const int systemError = zip_error_code_system(&closeError);
        zip_error_fini(&closeError);
        if (closed == 0) return ZipResult::Ok;
        // A cancel or a read failure also makes the close fail, so these causes are tested before
        // the general write errors.
        if (cancelled_) return fail(ZipResult::Aborted, "Interrupted (aborting)");
        if (!readFailure_.isEmpty()) return fail(ZipResult::Read, "Input file read failure (" + readFailure_ + ")");
        if (zipError == ZIP_ER_TMPOPEN)
            return fail(ZipResult::Temp,
                        "Temporary file failure (" + archive_ + ": " + ZipErrorText(zipError, systemError) + ")");
        return fail(ZipResult::Write,
                    "Output file write failure (" + archive_ + ": " + ZipErrorText(zipError, systemError) + ")");
    }

    int32_t deleteEntries(const QList<QByteArray>& specs) {
        struct stat status {};
        if (::stat(archive_.constData(), &status) != 0)
            return fail(ZipResult::MissingArchive, "Missing or empty zip file (" + archive_ + ")");
        int openError = 0;
        ZipHandle archive(OpenZipArchive(archive_, 0, openError));
        if (!archive.get()) return openFailed(openError);

        const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
        // Entries are marked first and deleted afterwards. libzip gives no name for a deleted
        // entry, so deleting at once would make a second, overlapping pattern look unmatched.
        std::vector<bool> doomed(static_cast<size_t>(std::max<zip_int64_t>(count, 0)), false);
        bool anyMatched = false;
        for (const QByteArray& spec : specs) {
            bool matched = false;
            for (zip_int64_t i = 0; i < count; ++i) {
                const char* name = zip_get_name(archive.get(), i, ZIP_FL_ENC_GUESS);
                // There is no FNM_PATHNAME here, so "*" also crosses slashes: "*.txt" matches
                // "docs/a.txt". The pattern is compared with the whole stored name, and hidden
                // names need no special option.
                if (name && ::fnmatch(spec.constData(), name, FNM_NOESCAPE | FNM_CASEFOLD) == 0) {
                    doomed[static_cast<size_t>(i)] = matched = true;
                }
            }
            if (matched)
                anyMatched = true;
            else
                messages_.warning("zip warning: name not matched: " + spec + '\n');
        }
        if (!anyMatched) return fail(ZipResult::NothingToDo, "Nothing to do!");
        for (zip_int64_t i = 0; i < count; ++i) {
            if (!doomed[static_cast<size_t>(i)]) continue;
            messages_.info(QByteArrayLiteral("deleting: ") + zip_get_name(archive.get(), i, ZIP_FL_ENC_GUESS));
            zip_delete(archive.get(), i);
        }
        zip_error_t closeError;
        zip_error_init(&closeError);
        const int closed = archive.close(archive_, &closeError);
        const QByteArray reason = zip_error_strerror(&closeError);
        zip_error_fini(&closeError);
        if (closed == 0) return ZipResult::Ok;
        return fail(ZipResult::Write, "Output file write failure (" + archive_ + ": " + reason + ")");
    }

    int32_t openFailed(int openError) {
        // These three codes mean that the file was read but is not a usable single-part zip; other
        // errors count as a failure to open.
        if (openError == ZIP_ER_NOZIP || openError == ZIP_ER_INCONS || openError == ZIP_ER_MULTIDISK)
            return fail(ZipResult::Format, "Zip file structure invalid (" + archive_ + ")");
        return fail(ZipResult::Open, "Could not open zip file (" + archive_ + ": " + ZipErrorText(openError) + ")");
    }

    // DOS times keep even seconds: a file is newer only past its entry's stamp.
    static bool isNewer(zip_t* archive, zip_int64_t index, const FoundItem& item) {
        zip_stat_t entry;
        if (zip_stat_index(archive, index, 0, &entry) != 0 || !(entry.valid & ZIP_STAT_MTIME)) return true;
        // Clearing the lowest bit rounds the disk time down to an even second. A file from second
        // 1001 compares as 1000 and is not newer than an entry stamped 1000, while one from 1002
        // is. An entry without a known time counts as older, so the file is written.
        return (item.status.st_mtime & ~time_t(1)) > entry.mtime;
    }

    bool askPassword(QByteArray& password) const {
        if (!callbacks_.password) return false;
        char buffer[kZipPasswordBufferSize] = {};
        const int32_t answer =
            callbacks_.password(buffer, kZipPasswordBufferSize, "Enter password: ", archive_.constData());
        // The last byte is forced to NUL so that the text ends inside the buffer even if the
        // callback filled it completely. An empty password is treated like a refusal.
        buffer[kZipPasswordBufferSize - 1] = '\0';
        password = QByteArray(buffer);
        return answer == 0 && !password.isEmpty();
    }

    ZipCallbackRecord callbacks_;
    WriterOptions options_;
    QByteArray rootDir_;
    QByteArray archive_;
    EngineMessages messages_;
    struct stat archiveStatus_ {};
    bool haveArchive_ = false;
    std::vector<FoundItem> items_;
    QHash<QByteArray, qsizetype> itemByName_;
    QByteArray openFailure_;
    QByteArray repeatedName_;
    QByteArray readFailure_;
    bool cancelled_ = false;
    // Owns what the libzip callbacks point to. As a member it outlives the archive handle, which
    // is local to addFiles.
    std::vector<std::unique_ptr<EntrySource>> sources_;
    std::unique_ptr<DeflateAhead> deflateAhead_;
};

// Reads and converts the whole file into memory. It is called for the status, since the converted
// size is known only after converting, and again at the open; the loaded flag saves the second
// read until the close clears it.
bool loadConverted(EntrySource& source) {
    if (source.loaded) return true;
    QByteArray data;
    const int fd = ::open(source.item.diskPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        source.run->readFailed(source, errno);
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A read broken off by a signal is tried again. For a real error, errno is passed on
            // before close can change it.
            if (errno == EINTR) continue;
            source.run->readFailed(source, errno);
            ::close(fd);
            return false;
        }
        data.append(buffer, n);
    }
    ::close(fd);
    source.data = convertLineEnds(data, source.run->crLfToLf(), source.run->lfToCrLf());
    source.loaded = true;
    return true;
}

// Takes the file's deflate stream from the workers; false leaves the file to libzip
// (a file the worker could not read whole is read and reported in the usual way).
bool takeDeflated(EntrySource& source) {
    if (source.deflated) return true;
    // The workers are started only after all sources are added to the archive. A call before that
    // gets false here and keeps its index, so the stream can still be taken later.
    if (source.deflateIndex < 0 || !source.run->deflatesAhead()) return false;
    const DeflatedFile& file = source.run->deflatedFile(source.deflateIndex);
    if (!file.ok) {
        // Forgetting the index makes the fallback final: later calls do not ask the workers again,
        // and the file is streamed from its descriptor.
        source.deflateIndex = -1;
        return false;
    }
    source.data = file.compressed;
    source.deflated = true;
    source.crc = file.crc;
    source.size = file.size;
    source.deflatedSize = static_cast<uint64_t>(file.compressed.size());
    return true;
}

// Serves libzip's commands for one entry in one of two ways: from memory for folders, converted
// text and finished deflate streams, or from a descriptor for other files. An error is left in
// source.error, which libzip fetches with ZIP_SOURCE_ERROR.
zip_int64_t entrySourceCallback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto& source = *static_cast<EntrySource*>(state);
    // This must come before inMemory is worked out, because taking a stream sets deflated and so
    // switches the entry to memory.
    if (command == ZIP_SOURCE_STAT || command == ZIP_SOURCE_OPEN) takeDeflated(source);
    const bool inMemory = source.item.folder || source.run->converts() || source.deflated;
    switch (command) {
    case ZIP_SOURCE_SUPPORTS:
        // The list of commands has to end with -1. Offering both seek and tell is what lets libzip
        // treat the source as seekable.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, -1);
    case ZIP_SOURCE_STAT: {
        auto* status = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &source.error);
        if (!status) return -1;
        zip_stat_init(status);
        status->mtime = source.item.status.st_mtime;
        status->valid |= ZIP_STAT_MTIME;
        if (source.item.folder) {
            status->size = 0;
            status->valid |= ZIP_STAT_SIZE;
        } else if (source.deflated) {
            status->size = source.size;
            status->comp_size = source.deflatedSize;
            status->crc = source.crc;
            // Naming the method tells libzip that the data is already deflated, so it can copy the
            // stream instead of deflating again; it then relies on the checksum and both sizes
            // given here.
            status->comp_method = ZIP_CM_DEFLATE;
            status->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
        } else if (!source.run->converts()) {
            status->size = static_cast<zip_uint64_t>(source.item.status.st_size);
            status->valid |= ZIP_STAT_SIZE;
        } else if (loadConverted(source)) {
            // If the conversion fails, the size is just left out of the valid fields. The open
            // command tries again and returns the error.
            status->size = static_cast<zip_uint64_t>(source.data.size());
            status->valid |= ZIP_STAT_SIZE;
        }
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_OPEN: {
        if (!source.run->announce(source)) {
            zip_error_set(&source.error, ZIP_ER_CANCELLED, 0);
            return -1;
        }
        source.position = 0;
        if (source.item.folder) return 0;
        if (source.deflated) {
            // The stream is given up at the close: an entry is read once.
            if (static_cast<uint64_t>(source.data.size()) == source.deflatedSize) return 0;
            zip_error_set(&source.error, ZIP_ER_INTERNAL, 0);
            return -1;
        }
        if (inMemory) {
            if (loadConverted(source)) return 0;
            zip_error_set(&source.error, ZIP_ER_OPEN, 0);
            return -1;
        }
        source.fd = ::open(source.item.diskPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (source.fd >= 0) return 0;
        const int err = errno;
        source.run->readFailed(source, err);
        zip_error_set(&source.error, ZIP_ER_OPEN, err);
        return -1;
    }
    case ZIP_SOURCE_READ:
        if (inMemory) {
            // At the end of the data n is 0, which tells libzip that the entry is complete. A
            // folder has no data and ends at the first read.
            const qsizetype n =
                std::min<qsizetype>(static_cast<qsizetype>(length), source.data.size() - source.position);
            if (n > 0) std::memcpy(data, source.data.constData() + source.position, static_cast<size_t>(n));
            source.position += std::max<qsizetype>(n, 0);
            return std::max<qsizetype>(n, 0);
        }
        for (;;) {
            // Asks for at most 1 GiB at a time, so the count fits the result type of read; a
            // shorter answer is allowed and does not mean the end.
            const ssize_t n = ::read(source.fd, data, static_cast<size_t>(std::min<zip_uint64_t>(length, 1u << 30)));
            if (n >= 0) return n;
            const int err = errno;
            if (err == EINTR) continue;
            source.run->readFailed(source, err);
            zip_error_set(&source.error, ZIP_ER_READ, err);
            return -1;
        }
    case ZIP_SOURCE_SEEK: {
        if (inMemory) {
            // libzip works out the new position from start, current or end, and gives a negative
            // result when it falls outside the data.
            const zip_int64_t offset = zip_source_seek_compute_offset(static_cast<zip_uint64_t>(source.position),
                                                                      static_cast<zip_uint64_t>(source.data.size()),
                                                                      data, length, &source.error);
            if (offset < 0) return -1;
            source.position = static_cast<qsizetype>(offset);
            return 0;
        }
        auto* seek = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &source.error);
        if (!seek) return -1;
        if (::lseek(source.fd, seek->offset, seek->whence) < 0) {
            zip_error_set(&source.error, ZIP_ER_SEEK, errno);
            return -1;
        }
        return 0;
    }
    case ZIP_SOURCE_TELL:
        if (inMemory) return source.position;
        return ::lseek(source.fd, 0, SEEK_CUR);
    case ZIP_SOURCE_CLOSE:
        if (source.fd >= 0) ::close(source.fd);
        source.fd = -1;
        // Frees the memory entry by entry, so a long run does not hold on to all its data.
        // Clearing loaded makes a converted file be read afresh if it is opened again.
        source.data.clear();
        source.loaded = false;
        if (source.deflated) source.run->releaseDeflated(source.deflateIndex);
        return 0;
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&source.error, data, length);
    case ZIP_SOURCE_FREE:
        // Only the descriptor is given back here; the EntrySource itself belongs to the run's
        // sources_.
        if (source.fd >= 0) ::close(source.fd);
        source.fd = -1;
        return 0;
    default: zip_error_set(&source.error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

}  // namespace

// The record is copied, so the caller's own need not stay alive, but whatever its callbacks use
// must last until the runs are over.
void ZpInit(const ZipCallbackRecord& callbacks) { gCallbacks = callbacks; }

void ZpSetOptions(const QByteArray& options, const QByteArray& rootDir) {
    // Brings the record to exactly kZipOptionRecordSize bytes: a shorter one is padded with NUL
    // bytes and a longer one is cut off.
    gOptions = options.leftJustified(kZipOptionRecordSize, '\0', true);
    gRootDir = rootDir;
}

// Runs one job with the settings made before and returns its result code. A null archive pointer
// becomes an empty path, which the run rejects as a parameter error.
int32_t ZpArchive(int32_t count, const char* archive, const ZipNameList& names) {
    const QList<QByteArray> specs = NamesOfList(count, names);
    const QByteArray archivePath(archive ? archive : "");
    if (const auto& script = zipScript()) {
        ZipEngineCall call{gCallbacks, gOptions, gRootDir, archivePath, specs, false};
        const int32_t n = static_cast<int32_t>(specs.size());
        // Tells the script whether the name after the last one is an empty string. The bound is
        // tested first, so a completely filled list is not read past its end.
        call.listTerminated = n < kZipNameListSize && names[n] && names[n][0] == '\0';
        return script(call);
    }
    WriterRun run(gCallbacks, gOptions, gRootDir, archivePath);
    return run.run(specs);
}

// Replaces the real writer for later ZpArchive calls: the script gets the callbacks, options and
// names, and its answer is returned as the result. Passing an empty function brings the writer
// back.
void SetZipEngineScript(std::function<int32_t(const ZipEngineCall&)> script) { zipScript() = std::move(script); }
