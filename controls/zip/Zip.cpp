/*
 * Drives the zip engine with one object's options and file patterns. The options are kept as
 * 32-bit words in a byte record that the getters and setters work on in place. run() gives the
 * engine the callbacks, then the options and base folder, then the patterns. While the engine
 * works, its callbacks find the object through CurrentZip and raise that object's events, so the
 * pointer must stay set for the whole engine call.
 */
#include "Zip.h"

#include "ByteCodec.h"
#include "OrvError.h"
#include "ZipRunSupport.h"

#include <QFile>

namespace {

// The object whose events the engine's callbacks raise, and whether the run
// has had a password refused.
Zip* CurrentZip = nullptr;
bool ZipPasswordRefused = false;

constexpr uint32_t kLongestZipMessage = 1023;

int32_t zipMessage(const char* text, uint32_t length) {
    if (CurrentZip) {
        // A text LibraryText rejects, such as one of a single byte, is dropped without an event.
        if (const auto message = LibraryText(text, length, kLongestZipMessage))
            RaiseEventSafely(CurrentZip->Progress, *message);
    }
    return 0;
}

int32_t zipPassword(char* buffer, int32_t size, const char*, const char*) {
    // With no current object an empty handler is passed, which AnswerPassword treats as a blank
    // answer and so as a refusal.
    return AnswerPassword(CurrentZip ? CurrentZip->PasswordRequest : PasswordHandler(), ZipPasswordRefused, buffer,
                          size);
}

int32_t zipService(const char* text, uint32_t length) {
    return CurrentZip ? AnswerService(CurrentZip->Cancel, text, length, kLongestZipMessage) : 0;
}

}  // namespace

// The record starts as zeros, and the setters then turn off what zeros would leave on: a zero
// NoDirEntries or JunkDirs word reads as true in StoreDirectories and StoreFolderNames.
Zip::Zip() : options_(kZipOptionRecordSize, '\0') {
    setStoreDirectories(false);
    setStoreFolderNames(false);
    setRecurseSubDirs(false);
}

Zip::~Zip() {
    // Only this object's own registration is dropped; another object's run keeps its pointer.
    if (CurrentZip == this) CurrentZip = nullptr;
}

bool Zip::word(int offset) const { return getInt32At(options_, offset) != 0; }
void Zip::setWord(int offset, int32_t value) { putInt32At(options_, offset, value); }

bool Zip::IsInstalled() const { return IsZipEngineInstalled(ZipEngineLibrary::Zip); }

bool Zip::Encrpyt() const { return word(ZipOption::Encrypt); }
void Zip::setEncrypt(bool value) { setWord(ZipOption::Encrypt, value ? 1 : 0); }
bool Zip::IncludeSystemAndHiddenFiles() const { return word(ZipOption::SystemFiles); }
void Zip::setIncludeSystemAndHiddenFiles(bool value) { setWord(ZipOption::SystemFiles, value ? 1 : 0); }
bool Zip::StoreVolumeLabel() const { return word(ZipOption::VolumeLabel); }
void Zip::setStoreVolumeLabel(bool value) { setWord(ZipOption::VolumeLabel, value ? 1 : 0); }
bool Zip::StoreDirectories() const { return !word(ZipOption::NoDirEntries); }
// The word has the opposite sense of the property, so false writes 1; setStoreFolderNames does the
// same.
void Zip::setStoreDirectories(bool value) { setWord(ZipOption::NoDirEntries, value ? 0 : 1); }
bool Zip::StoreFolderNames() const { return !word(ZipOption::JunkDirs); }
void Zip::setStoreFolderNames(bool value) { setWord(ZipOption::JunkDirs, value ? 0 : 1); }
bool Zip::RecurseSubDirs() const { return word(ZipOption::Recurse); }
// True is written as 2 here, not 1; the getter accepts any nonzero word.
void Zip::setRecurseSubDirs(bool value) { setWord(ZipOption::Recurse, value ? 2 : 0); }
bool Zip::UpdateOnlyIfNewer() const { return word(ZipOption::Update); }
void Zip::setUpdateOnlyIfNewer(bool value) { setWord(ZipOption::Update, value ? 1 : 0); }
bool Zip::FreshenFiles() const { return word(ZipOption::Freshen); }
void Zip::setFreshenFiles(bool value) { setWord(ZipOption::Freshen, value ? 1 : 0); }
bool Zip::ConvertCRLFToLF() const { return word(ZipOption::CrLfToLf); }
void Zip::setConvertCRLFToLF(bool value) { setWord(ZipOption::CrLfToLf, value ? 1 : 0); }
bool Zip::ConvertLFToCRLF() const { return word(ZipOption::LfToCrLf); }
void Zip::setConvertLFToCRLF(bool value) { setWord(ZipOption::LfToCrLf, value ? 1 : 0); }
// Only the exact value 1 counts as true, unlike the other flags.
bool Zip::AllowAppend() const { return getInt32At(options_, ZipOption::Grow) == 1; }
void Zip::setAllowAppend(bool value) { setWord(ZipOption::Grow, value ? 1 : 0); }

EZPMsgLevel Zip::MessageLevel() const {
    // Verbose wins when both words are set; with neither set the level is ezpNoMessages.
    if (word(ZipOption::Verbose)) return ezpAllMessages;
    return word(ZipOption::Quiet) ? ezpPartialMessages : ezpNoMessages;
}

void Zip::setMessageLevel(EZPMsgLevel level) {
    if (level < ezpAllMessages || level > ezpNoMessages) return;
    // Both words are written each time so that no earlier level lingers: ezpPartialMessages gives
    // Verbose 0 and Quiet 1, ezpNoMessages gives 0 and 0.
    setWord(ZipOption::Verbose, level == ezpAllMessages ? 1 : 0);
    setWord(ZipOption::Quiet, level == ezpPartialMessages ? 1 : 0);
}

int32_t Zip::AddFileSpec(const QString& sSpec) {
    fileSpecs_.append(sSpec);
    return 0;
}

QString Zip::FileSpec(int32_t nIndex) const {
    // Positions count from 1, so 1 reads fileSpecs_[0]; with an empty list every index is refused.
    if (nIndex < 1 || nIndex > FileSpecCount()) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    return fileSpecs_[nIndex - 1];
}

void Zip::setFileSpec(int32_t nIndex, const QString& sSpec) {
    if (nIndex < 1 || nIndex > FileSpecCount()) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    fileSpecs_[nIndex - 1] = sSpec;
}

void Zip::ZipFiles() { run(); }

void Zip::Delete() {
    // The word must be back at 0 on both ways out, or the next ZipFiles on this object would
    // delete entries instead of adding them.
    setWord(ZipOption::DeleteEntries, 1);
    try {
        run();
    } catch (...) {
        setWord(ZipOption::DeleteEntries, 0);
        throw;
    }
    setWord(ZipOption::DeleteEntries, 0);
}

void Zip::run() {
    if (!IsZipEngineInstalled(ZipEngineLibrary::Zip)) RaiseLibraryMissing(kZipLibraryFile);
    // Declared before the engine calls so that it outlives them; its destructor restores the
    // previous object and password flag even when a later line throws.
    const CurrentRunScope<Zip> scope(CurrentZip, ZipPasswordRefused, this);
    // The base folder is handed to the engine rather than made the process's
    // current directory, which other code may rely on.
    const bool haveBase = !basePath_.trimmed().isEmpty();
    ZpInit(ZipCallbackRecord{zipMessage, zipPassword, zipService});
    ZpSetOptions(options_, haveBase ? QFile::encodeName(basePath_) : QByteArray());
    // Owns the encoded names the engine is pointed to, so it must live until ZpArchive returns;
    // too many patterns throw here, before that call.
    const LibraryNameList names(fileSpecs_);
    ZpArchive(names.count(), QFile::encodeName(zipFile_).constData(), names.list());
}
