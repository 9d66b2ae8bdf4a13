#pragma once
// Writes standard ZIP archives through the zip engine: one object per task,
// set up with options and file patterns, then ZipFiles (or Delete).
// The engine's callbacks arrive as the events Progress, PasswordRequest and
// Cancel, on the caller's thread while the run is inside the engine; one run
// at a time per process.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

enum EZPMsgLevel : int32_t {
    ezpAllMessages = 0,
    ezpPartialMessages = 1,
    ezpNoMessages = 2,
};

class Zip {
public:
    Zip();
    ~Zip();
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;

    // Events. Cancel: set bCancel to stop the run. PasswordRequest: put the
    // password into sPassword, or set bCancel. Progress: one engine message.
    std::function<void(const QString& sMsg, bool& bCancel)> Cancel;
    std::function<void(QString& sPassword, bool& bCancel)> PasswordRequest;
    std::function<void(const QString& sMsg)> Progress;

    bool IsInstalled() const;

    QString ZipFile() const { return zipFile_; }
    void setZipFile(const QString& path) { zipFile_ = path; }
    // The folder relative file patterns and a relative ZipFile are taken in.
    QString BasePath() const { return basePath_; }
    void setBasePath(const QString& path) { basePath_ = path; }

    // The getter keeps the published spelling; the setter is Encrypt.
    bool Encrpyt() const;
    void setEncrypt(bool value);
    bool IncludeSystemAndHiddenFiles() const;
    void setIncludeSystemAndHiddenFiles(bool value);
    // No volume labels exist here: kept in the options only.
    bool StoreVolumeLabel() const;
    void setStoreVolumeLabel(bool value);
    bool StoreDirectories() const;
    void setStoreDirectories(bool value);
    bool StoreFolderNames() const;
    void setStoreFolderNames(bool value);
    bool RecurseSubDirs() const;
    void setRecurseSubDirs(bool value);
    bool UpdateOnlyIfNewer() const;
    void setUpdateOnlyIfNewer(bool value);
    bool FreshenFiles() const;
    void setFreshenFiles(bool value);
    EZPMsgLevel MessageLevel() const;
    // A value outside the enumeration changes nothing.
    void setMessageLevel(EZPMsgLevel level);
    bool ConvertCRLFToLF() const;
    void setConvertCRLFToLF(bool value);
    bool ConvertLFToCRLF() const;
    void setConvertLFToCRLF(bool value);
    bool AllowAppend() const;
    void setAllowAppend(bool value);

    void ClearFileSpecs() { fileSpecs_.clear(); }
    // Appends a file name or wildcard pattern; returns 0.
    int32_t AddFileSpec(const QString& sSpec);
    int32_t FileSpecCount() const { return static_cast<int32_t>(fileSpecs_.size()); }
    // nIndex from 1 to FileSpecCount, else the subscript-out-of-range error.
    QString FileSpec(int32_t nIndex) const;
    void setFileSpec(int32_t nIndex, const QString& sSpec);

    // Archives the files the patterns match. A failure inside the engine
    // raises nothing: it arrives as a Progress message holding "zip error:".
    // The engine missing (error 53) and 1,024 or more patterns (error 9)
    // raise before the archive is touched.
    void ZipFiles();
    // Removes the entries the patterns name, otherwise as ZipFiles.
    void Delete();

    // The 128-byte option record as the engine receives it.
    const QByteArray& ZipOptionRecord() const { return options_; }

private:
    bool word(int offset) const;
    void setWord(int offset, int32_t value);
    void run();

    QByteArray options_;
    QString zipFile_;
    QString basePath_;
    QStringList fileSpecs_;
};
