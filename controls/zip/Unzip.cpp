/*
 * Lists and extracts archives by passing an option record, name lists and a set of callbacks to
 * the unzip engine. Directory and UnzipFiles both end in VBUnzip and differ in the list-only
 * option and the names they pass. During a run the static callbacks find their object through
 * CurrentUnzip, raise its events and add listed entries through addEntry. UnzipFiles later turns
 * the selected entries back into engine names, so a listing has to come first if only some files
 * are wanted.
 */
#include "Unzip.h"

#include "ByteCodec.h"
#include "CheckedInt.h"
#include "DateSerial.h"
#include "OrvError.h"
#include "ZipRunSupport.h"

#include <QDate>
#include <QFile>

namespace {

// The object whose events the engine's callbacks raise and whose list they fill.
Unzip* CurrentUnzip = nullptr;
// Handed to AnswerPassword on every password request and to the run scope in VBUnzip. It sits
// beside CurrentUnzip because the callbacks receive no object of their own.
bool UnzipPasswordRefused = false;

constexpr uint32_t kLongestUnzipMessage = 31999;
const QString kVBUnzipSource = QStringLiteral("Tessary.VBUnzip");

// A date from parts the way the runtime builds one: months and days past
// their ends roll over into the next month or year.
double rolledDateSerial(int year, int month, int day, int hour, int minute) {
    // Starting from 1 January keeps addMonths from shortening a day to fit the month. Month 13,
    // day 32 of 2005 becomes 1 January 2006 and then 1 February 2006; month 0, day 0 of 1980
    // becomes 30 November 1979.
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    // QDate has no year 0, so such an entry gets the date 0.
    if (!date.isValid()) return 0;
    return SerialFromDate(date) + SerialFromTime(hour, minute, 0);
}

}  // namespace

// The engine's callbacks for the run in progress.
struct UnzipCallbacks {
    static int32_t message(const char* text, uint32_t length) {
        // Text that LibraryText does not accept raises no event, and the engine gets 0 in either
        // case.
        if (CurrentUnzip) {
            if (const auto message = LibraryText(text, length, kLongestUnzipMessage))
                RaiseEventSafely(CurrentUnzip->Progress, 1, *message);
        }
        return 0;
    }

    static int32_t replace(const char* fileName) {
        EUZOverWriteResponse response = euzDoNotOverwrite;
        if (CurrentUnzip) {
            try {
                if (CurrentUnzip->OverwritePrompt) CurrentUnzip->OverwritePrompt(LibraryName(fileName), response);
            } catch (...) {
                // The handler may have changed the response before it threw, so the answer is set
                // back to leaving the file alone. The exception itself does not travel into the
                // engine.
                response = euzDoNotOverwrite;
            }
        }
        return response;
    }

    static int32_t password(char* buffer, int32_t size, const char*, const char*) {
        // Outside a run an empty handler is passed. The two text arguments from the engine are not
        // used.
        return AnswerPassword(CurrentUnzip ? CurrentUnzip->PasswordRequest : PasswordHandler(), UnzipPasswordRefused,
                              buffer, size);
    }

    static void fileInformation(const UnzipFileInfo& info) {
        if (CurrentUnzip) CurrentUnzip->addEntry(info);
    }

    static int32_t service(const char* text, uint32_t length) {
        return CurrentUnzip ? AnswerService(CurrentUnzip->Cancel, text, length, kLongestUnzipMessage) : 0;
    }
};

// A record full of zeros means every option is off and the message level is euzAllMessages.
Unzip::Unzip() : options_(kUnzipOptionRecordSize, '\0') {}

Unzip::~Unzip() {
    // Keeps later callbacks from reaching a destroyed object. The pointer is left alone when it
    // belongs to another Unzip.
    if (CurrentUnzip == this) CurrentUnzip = nullptr;
}

// Options are 32-bit integers at byte offsets in the record. Any nonzero value reads as true, but
// setWord stores only 0 or 1.
bool Unzip::word(int offset) const { return getInt32At(options_, offset) != 0; }
void Unzip::setWord(int offset, bool value) { putInt32At(options_, offset, value ? 1 : 0); }

bool Unzip::IsInstalled() const { return IsZipEngineInstalled(ZipEngineLibrary::Unzip); }

// These properties have no members of their own: they read and write the record that VBUnzip
// passes on, so a change takes effect with the next run.
bool Unzip::ExtractOnlyNewer() const { return word(UnzipOption::ExtractOnlyNewer); }
void Unzip::setExtractOnlyNewer(bool value) { setWord(UnzipOption::ExtractOnlyNewer, value); }
bool Unzip::SpaceToUnderScore() const { return word(UnzipOption::SpaceToUnderscore); }
void Unzip::setSpaceToUnderScore(bool value) { setWord(UnzipOption::SpaceToUnderscore, value); }
bool Unzip::PromptToOverwrite() const { return word(UnzipOption::PromptToOverwrite); }
void Unzip::setPromptToOverwrite(bool value) { setWord(UnzipOption::PromptToOverwrite, value); }
EUZMsgLevel Unzip::MessageLevel() const {
    return static_cast<EUZMsgLevel>(getInt32At(options_, UnzipOption::MessageLevel));
}
void Unzip::setMessageLevel(EUZMsgLevel level) { putInt32At(options_, UnzipOption::MessageLevel, level); }
bool Unzip::TestZip() const { return word(UnzipOption::Test); }
void Unzip::setTestZip(bool value) { setWord(UnzipOption::Test, value); }
bool Unzip::UseFolderNames() const { return word(UnzipOption::UseFolderNames); }
void Unzip::setUseFolderNames(bool value) { setWord(UnzipOption::UseFolderNames, value); }
bool Unzip::OverwriteExisting() const { return word(UnzipOption::OverwriteAll); }
void Unzip::setOverwriteExisting(bool value) { setWord(UnzipOption::OverwriteAll, value); }
bool Unzip::ConvertCRToCRLF() const { return word(UnzipOption::CrToCrLf); }
void Unzip::setConvertCRToCRLF(bool value) { setWord(UnzipOption::CrToCrLf, value); }
bool Unzip::CaseSensitiveFileNames() const { return word(UnzipOption::CaseSensitive); }
void Unzip::setCaseSensitiveFileNames(bool value) { setWord(UnzipOption::CaseSensitive, value); }

const UnzipEntry& Unzip::entry(int32_t lIndex) const {
    // Indexes start at 1, so 1 is entries_[0]. With an empty list every index fails.
    if (lIndex < 1 || lIndex > FileCount()) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    return entries_[static_cast<size_t>(lIndex - 1)];
}
UnzipEntry& Unzip::entry(int32_t lIndex) {
    // Reuses the range check of the const overload. Casting const away is allowed because this
    // object is not const here.
    return const_cast<UnzipEntry&>(static_cast<const Unzip*>(this)->entry(lIndex));
}

// Sizes are stored in 64 bits but returned in 32: 3000000000 exceeds 2147483647 and raises the
// overflow error.
int32_t Unzip::FileSize(int32_t lIndex) const { return ToInt32(static_cast<long long>(entry(lIndex).EntrySize)); }
int32_t Unzip::FilePackedSize(int32_t lIndex) const {
    return ToInt32(static_cast<long long>(entry(lIndex).EntryPackedSize));
}

void Unzip::setZipFile(const QString& path) {
    zipFile_ = path;
    // The old entries name files of the previous archive, and UnzipFiles would ask the new one for
    // them. Setting the same path again also clears the list before a fresh listing.
    entries_.clear();
}

void Unzip::addEntry(const UnzipFileInfo& info) {
    const QString original = QFile::decodeName(info.path ? info.path : "");
    // Only a "/" after the first character separates: a leading one belongs to the name.
    const qsizetype separator = original.lastIndexOf(u'/');
    // "docs/a.txt" has its separator at 4 and splits into "docs" and "a.txt". "/a.txt" has it at 0
    // and stays whole as the name.
    const bool turned = separator > 0;
    // The position found in the original text is used to cut this one, so TurnSlashes must not
    // change the length.
    const QString path = TurnSlashes(original);
    UnzipEntry entry;
    entry.EntryFolder = turned ? path.left(separator) : QString();
    entry.EntryName = turned ? path.mid(separator + 1) : path;
    // A folder entry such as "docs/" has nothing after its separator and is dropped here, as is a
    // null or empty path.
    if (entry.EntryName.isEmpty()) return;
    entry.EntrySize = info.size;
    entry.EntryPackedSize = info.packedSize;
    entry.EntryRatio = info.ratio;
    entry.EntryMethod = QString::fromLocal8Bit(info.method ? info.method : "");
    entry.EntryDate = rolledDateSerial(info.year, info.month, info.day, info.hour, info.minute);
    entry.EntryCRC = info.crc;
    entry.EntryEncrypted = (info.flags & kUnzipEncryptedFlag) != 0;
    entry.EntrySelected = true;
    entries_.push_back(std::move(entry));
}

int32_t Unzip::Directory() {
    // The option stays set in the record after the run, so UnzipFiles has to clear it. A second
    // call for the same archive appends its entries again.
    putInt32At(options_, UnzipOption::ListOnly, 1);
    return VBUnzip({}, {});
}

bool Unzip::UnzipFiles() {
    if (zipFile_.isEmpty()) return false;
    QStringList include;
    for (const UnzipEntry& listed : entries_) {
        if (!listed.EntrySelected) continue;
        // Entries hold "\" between folders while the engine is given "/": folder "docs\img" with
        // name "a.png" is sent as "docs/img/a.png".
        include.append(listed.EntryFolder.isEmpty()
                           ? listed.EntryName
                           : QString(listed.EntryFolder + u'/' + listed.EntryName).replace(u'\\', u'/'));
    }
    // Listed entries none of which is selected: nothing is asked for.
    if (!entries_.empty() && include.isEmpty()) return false;
    // An empty list asks for the whole archive, which is why the case of nothing selected has to
    // return before this point. With 5 entries listed and all 5 selected, the names are dropped.
    if (include.size() == FileCount()) include.clear();
    putInt32At(options_, UnzipOption::ListOnly, 0);
    return VBUnzip(include, {}) == UnzipResult::Ok;
}

int32_t Unzip::VBUnzip(const QStringList& include, const QStringList& exclude) {
    // Makes this object the target of the callbacks. It is declared outside the try block so that
    // it covers the whole engine call and the error handling.
    const CurrentRunScope<Unzip> scope(CurrentUnzip, UnzipPasswordRefused, this);
    try {
        if (!IsZipEngineInstalled(ZipEngineLibrary::Unzip)) RaiseLibraryMissing(kUnzipLibraryFile);
        const UnzipCallbackRecord callbacks{UnzipCallbacks::message, UnzipCallbacks::replace, UnzipCallbacks::password,
                                            UnzipCallbacks::fileInformation, UnzipCallbacks::service};
        // The lists are named locals because the engine is handed their contents and they must
        // last until the call returns.
        const LibraryNameList includeList(include);
        const LibraryNameList excludeList(exclude);
        const bool listing = getInt32At(options_, UnzipOption::ListOnly) != 0;
        return Wiz_SingleEntryUnzip(includeList.count(), includeList.list(), excludeList.count(), excludeList.list(),
                                    options_, QFile::encodeName(zipFile_),
                                    listing ? QByteArray() : QFile::encodeName(unzipFolder_), callbacks);
    } catch (const OrvError& error) {
        // Keeps the number and description and replaces only the source. The missing-library error
        // raised above also passes through here; exceptions of other types leave unchanged.
        throw OrvError(error.number(), error.description(), kVBUnzipSource);
    }
}
