#pragma once
// Lists and extracts standard ZIP archives through the unzip engine.
// Directory lists the archive named by ZipFile; the caller selects entries
// with setFileSelected; UnzipFiles extracts the selected ones into
// UnzipFolder. The engine's callbacks arrive as the events Cancel,
// OverwritePrompt, PasswordRequest and Progress while a run is inside the
// engine; one run at a time per process.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

enum EUZMsgLevel : int32_t {
    euzAllMessages = 0,
    euzPartialMessages = 1,
    euzNoMessages = 2,
};

enum EUZOverWriteResponse : int32_t {
    euzDoNotOverwrite = 100,
    euzOverwriteThisFile = 102,
    euzOverwriteAllFiles = 103,
    euzOverwriteNone = 104,
};

struct UnzipFileInfo;

// One listed entry.
struct UnzipEntry {
    QString EntryName;             // the file name without its folder
    QString EntryFolder;           // "\" between folder names, no trailing separator
    uint64_t EntrySize = 0;        // uncompressed
    uint64_t EntryPackedSize = 0;  // compressed
    int32_t EntryRatio = 0;        // percent saved
    QString EntryMethod;
    double EntryDate = 0;  // day serial with the time of day (whole minutes)
    uint32_t EntryCRC = 0;
    bool EntryEncrypted = false;
    bool EntrySelected = true;
};

class Unzip {
public:
    Unzip();
    ~Unzip();
    Unzip(const Unzip&) = delete;
    Unzip& operator=(const Unzip&) = delete;

    // Events. Cancel: set bCancel to stop the run. OverwritePrompt: eResponse
    // comes preset to euzDoNotOverwrite; the handler's value is the answer.
    // PasswordRequest: the password into sPassword, or set bCancel.
    // Progress: one engine message; lCount is always 1.
    std::function<void(const QString& sMsg, bool& bCancel)> Cancel;
    std::function<void(const QString& sFile, EUZOverWriteResponse& eResponse)> OverwritePrompt;
    std::function<void(QString& sPassword, bool& bCancel)> PasswordRequest;
    std::function<void(int32_t lCount, const QString& sMsg)> Progress;

    bool IsInstalled() const;

    bool ExtractOnlyNewer() const;
    void setExtractOnlyNewer(bool value);
    bool SpaceToUnderScore() const;
    void setSpaceToUnderScore(bool value);
    // The engine asks through OverwritePrompt whenever OverwriteExisting is off.
    bool PromptToOverwrite() const;
    void setPromptToOverwrite(bool value);
    // Stored as given, without a range check.
    EUZMsgLevel MessageLevel() const;
    void setMessageLevel(EUZMsgLevel level);
    // Test the archive's entries instead of extracting them.
    bool TestZip() const;
    void setTestZip(bool value);
    bool UseFolderNames() const;
    void setUseFolderNames(bool value);
    bool OverwriteExisting() const;
    void setOverwriteExisting(bool value);
    bool ConvertCRToCRLF() const;
    void setConvertCRToCRLF(bool value);
    // When set, the names sent to the engine match entries only in their own
    // letter case; otherwise a name no entry has exactly matches ignoring case.
    bool CaseSensitiveFileNames() const;
    void setCaseSensitiveFileNames(bool value);

    // The entry list. lIndex from 1 to FileCount, else the subscript-out-of-range error.
    int32_t FileCount() const { return static_cast<int32_t>(entries_.size()); }
    QString FileName(int32_t lIndex) const { return entry(lIndex).EntryName; }
    QString FileDirectory(int32_t lIndex) const { return entry(lIndex).EntryFolder; }
    // Sizes beyond the 32-bit range raise the overflow error.
    int32_t FileSize(int32_t lIndex) const;
    int32_t FilePackedSize(int32_t lIndex) const;
    int32_t FileCompressionRatio(int32_t lIndex) const { return entry(lIndex).EntryRatio; }
    double FileDate(int32_t lIndex) const { return entry(lIndex).EntryDate; }
    int32_t FileCRC(int32_t lIndex) const { return static_cast<int32_t>(entry(lIndex).EntryCRC); }
    QString FileCompressionMethod(int32_t lIndex) const { return entry(lIndex).EntryMethod; }
    bool FileEncrypted(int32_t lIndex) const { return entry(lIndex).EntryEncrypted; }
    bool FileSelected(int32_t lIndex) const { return entry(lIndex).EntrySelected; }
    void setFileSelected(int32_t lIndex, bool value) { entry(lIndex).EntrySelected = value; }

    // Appends the archive's entries (folder entries left out) to the list and
    // returns the engine's result code (0 when the archive could be read).
    // The engine missing raises error 53 with the source "Tessary.VBUnzip".
    int32_t Directory();
    // Extracts the selected entries (the whole archive when every entry is
    // selected or nothing was listed; nothing when entries were listed and
    // none is selected). True only when the engine extracted everything asked.
    // False without calling the engine when ZipFile is empty.
    bool UnzipFiles();

    QString UnzipFolder() const { return unzipFolder_; }
    void setUnzipFolder(const QString& folder) { unzipFolder_ = folder; }
    QString ZipFile() const { return zipFile_; }
    // Also empties the entry list.
    void setZipFile(const QString& path);

    // The 68-byte option record as the engine receives it.
    const QByteArray& UnzipOptionRecord() const { return options_; }

private:
    friend struct UnzipCallbacks;
    const UnzipEntry& entry(int32_t lIndex) const;
    UnzipEntry& entry(int32_t lIndex);
    bool word(int offset) const;
    void setWord(int offset, bool value);
    void addEntry(const UnzipFileInfo& info);
    int32_t VBUnzip(const QStringList& include, const QStringList& exclude);

    QByteArray options_;
    QString zipFile_;
    QString unzipFolder_;
    std::vector<UnzipEntry> entries_;
};
