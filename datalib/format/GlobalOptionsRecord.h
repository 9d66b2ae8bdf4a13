#pragma once
// "GlobalOptions.dat": one 5,827-byte record at the start of the file, with the
// 50-row summary display table inside it. Numbers are little-endian, Booleans
// 16-bit (-1/0), texts one byte per character, blank-padded when assigned.
// Fields keep exactly what was read, so a record read and written unchanged
// gives back the same bytes.
#include "RecordFile.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

// SummaryItemRow: 108 bytes, row n of the table at options offset 259 + 108 x (n - 1).
constexpr int kSummaryItemRowSize = 108;
constexpr int kSummaryItemRowCount = 50;
namespace SummaryItemRowLayout {
constexpr int TheType = 0;
constexpr int TypeIndex = 2;
constexpr int Display = 4;
constexpr int DisplayIndex = 6;
constexpr int ReservedText100 = 8;
constexpr int ReservedText100Length = 100;

static_assert(TheType + 2 == TypeIndex);
static_assert(TypeIndex + 2 == Display);
static_assert(Display + 2 == DisplayIndex);
static_assert(DisplayIndex + 2 == ReservedText100);
static_assert(ReservedText100 + ReservedText100Length == kSummaryItemRowSize);
}  // namespace SummaryItemRowLayout

struct SummaryItemRow {
    int16_t TheType = 0;  // a SummaryItemTypeEnum value; 0 = empty row
    int16_t TypeIndex = 0;
    int16_t Display = 0;       // stored Boolean: non-zero shown
    int16_t DisplayIndex = 0;  // display position; 0 = row not in use
    QByteArray ReservedText100 = QByteArray(SummaryItemRowLayout::ReservedText100Length, '\0');

    // requires: bytes holds at least off + 108 bytes.
    static SummaryItemRow decodeAt(const QByteArray& bytes, int off);
    void encodeAt(QByteArray& bytes, int off) const;
};

constexpr int kGlobalOptionsRecordSize = 5827;
namespace GlobalOptionsLayout {
constexpr int RunAutomaticBackup = 0;
constexpr int AutomaticBackupFolder = 2;
constexpr int AutomaticBackupFolderLength = 255;
constexpr int OptionsInitialised = 257;
constexpr int SummaryItems = 259;
constexpr int SMTPServer = 5659;
constexpr int SMTPServerLength = 100;
constexpr int SMTPServerPort = 5759;
constexpr int SMTPAuthentication = 5763;
constexpr int SMTPAuthenticationUserName = 5765;
constexpr int SMTPAuthenticationUserNameLength = 30;
constexpr int SMTPAuthenticationPassword = 5795;
constexpr int SMTPAuthenticationPasswordLength = 30;
constexpr int DisallowCrewToModifySetupOptions = 5825;

static_assert(RunAutomaticBackup + 2 == AutomaticBackupFolder);
static_assert(AutomaticBackupFolder + AutomaticBackupFolderLength == OptionsInitialised);
static_assert(OptionsInitialised + 2 == SummaryItems);
static_assert(SummaryItems + kSummaryItemRowCount * kSummaryItemRowSize == SMTPServer);
static_assert(SMTPServer + SMTPServerLength == SMTPServerPort);
static_assert(SMTPServerPort + 4 == SMTPAuthentication);
static_assert(SMTPAuthentication + 2 == SMTPAuthenticationUserName);
static_assert(SMTPAuthenticationUserName + SMTPAuthenticationUserNameLength == SMTPAuthenticationPassword);
static_assert(SMTPAuthenticationPassword + SMTPAuthenticationPasswordLength == DisallowCrewToModifySetupOptions);
static_assert(DisallowCrewToModifySetupOptions + 2 == kGlobalOptionsRecordSize);
}  // namespace GlobalOptionsLayout

struct GlobalOptionsRecord {
    int16_t RunAutomaticBackup = 0;
    QString AutomaticBackupFolder = QString(GlobalOptionsLayout::AutomaticBackupFolderLength, QChar(0));
    int16_t OptionsInitialised = 0;
    std::array<SummaryItemRow, kSummaryItemRowCount> SummaryItems;  // row n is SummaryItems[n - 1]
    QString SMTPServer = QString(GlobalOptionsLayout::SMTPServerLength, QChar(0));
    int32_t SMTPServerPort = 0;
    int16_t SMTPAuthentication = 0;
    QString SMTPAuthenticationUserName = QString(GlobalOptionsLayout::SMTPAuthenticationUserNameLength, QChar(0));
    QString SMTPAuthenticationPassword =
        QString(GlobalOptionsLayout::SMTPAuthenticationPasswordLength, QChar(0));  // enciphered
    int16_t DisallowCrewToModifySetupOptions = 0;

    // A shorter input (a short or new file) reads as zeros for the missing bytes.
    static GlobalOptionsRecord decode(const QByteArray& bytes);
    // Exactly kGlobalOptionsRecordSize bytes; texts are cut or blank-padded to their widths.
    QByteArray encode() const;
};

// The data folder's "GlobalOptions.dat".
QString GlobalOptionsFilePath(const QString& dataDirectory);
// Reads the record from the start of the file; a missing file is created empty,
// or read as zeros without creating it when the mode is read-only.
// File errors raise OrvError with the runtime's file error numbers.
GlobalOptionsRecord ReadGlobalOptionsFile(const QString& dataDirectory,
                                          RecordFile::Mode mode = RecordFile::Mode::ReadWrite);
// Writes the record over the start of the file, keeping any bytes beyond it; the
// file is replaced whole through a temporary file, so a failure leaves it as it was.
void WriteGlobalOptionsFile(const QString& dataDirectory, const GlobalOptionsRecord& record);
// Under the folder's write lock: the record as the file holds it now with only the
// fields this program changed (mine against read, the copy it read) taken from
// mine, written and returned. Another program's changes since stay.
GlobalOptionsRecord WriteGlobalOptionsChanges(const QString& dataDirectory, const GlobalOptionsRecord& read,
                                              const GlobalOptionsRecord& mine);
