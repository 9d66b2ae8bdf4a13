/*
 * Converts the options record to and from its fixed byte layout and writes changes to the options
 * file without losing those of other writers. WriteGlobalOptionsChanges takes the folder lock,
 * reads the file again, merges field by field and writes the result, all under that one lock. The
 * merge works on encoded bytes, so decode, encode and the field list must cover the same layout: a
 * field left out of one of them would not be carried through correctly.
 */
#include "GlobalOptionsRecord.h"

#include "ByteCodec.h"
#include "ChangedFields.h"
#include "FolderWriteLock.h"
#include "RecordFile.h"
#include "RecordHelpers.h"

#include <QFileInfo>

namespace L = GlobalOptionsLayout;
namespace R = SummaryItemRowLayout;

// The offset is that of the row's first byte within the whole record, so row n, counted from 0, is
// read at SummaryItems + n * kSummaryItemRowSize.
SummaryItemRow SummaryItemRow::decodeAt(const QByteArray& bytes, int off) {
    SummaryItemRow row;
    row.TheType = getInt16At(bytes, off + R::TheType);
    row.TypeIndex = getInt16At(bytes, off + R::TypeIndex);
    row.Display = getInt16At(bytes, off + R::Display);
    row.DisplayIndex = getInt16At(bytes, off + R::DisplayIndex);
    // Carried along as raw bytes so that writing a row back does not change what is stored there.
    row.ReservedText100 = getBytesAt(bytes, off + R::ReservedText100, R::ReservedText100Length);
    return row;
}

void SummaryItemRow::encodeAt(QByteArray& bytes, int off) const {
    putInt16At(bytes, off + R::TheType, TheType);
    putInt16At(bytes, off + R::TypeIndex, TypeIndex);
    putInt16At(bytes, off + R::Display, Display);
    putInt16At(bytes, off + R::DisplayIndex, DisplayIndex);
    putBytesAt(bytes, off + R::ReservedText100, R::ReservedText100Length, ReservedText100);
}

GlobalOptionsRecord GlobalOptionsRecord::decode(const QByteArray& input) {
    // Brings the input to the full record size first, since the reads below use fixed offsets
    // without looking at the length.
    const QByteArray bytes = RecordBytes(input, kGlobalOptionsRecordSize);
    GlobalOptionsRecord record;
    record.RunAutomaticBackup = getInt16At(bytes, L::RunAutomaticBackup);
    record.AutomaticBackupFolder = getRawTextAt(bytes, L::AutomaticBackupFolder, L::AutomaticBackupFolderLength);
    record.OptionsInitialised = getInt16At(bytes, L::OptionsInitialised);
    for (int n = 0; n < kSummaryItemRowCount; ++n)
        record.SummaryItems[n] = SummaryItemRow::decodeAt(bytes, L::SummaryItems + n * kSummaryItemRowSize);
    record.SMTPServer = getRawTextAt(bytes, L::SMTPServer, L::SMTPServerLength);
    record.SMTPServerPort = getInt32At(bytes, L::SMTPServerPort);
    record.SMTPAuthentication = getInt16At(bytes, L::SMTPAuthentication);
    record.SMTPAuthenticationUserName =
        getRawTextAt(bytes, L::SMTPAuthenticationUserName, L::SMTPAuthenticationUserNameLength);
    record.SMTPAuthenticationPassword =
        getRawTextAt(bytes, L::SMTPAuthenticationPassword, L::SMTPAuthenticationPasswordLength);
    record.DisallowCrewToModifySetupOptions = getInt16At(bytes, L::DisallowCrewToModifySetupOptions);
    return record;
}

QByteArray GlobalOptionsRecord::encode() const {
    // Starts as zeros, so a byte that no field covers is written as 0.
    QByteArray bytes(kGlobalOptionsRecordSize, '\0');
    putInt16At(bytes, L::RunAutomaticBackup, RunAutomaticBackup);
    putTextAt(bytes, L::AutomaticBackupFolder, L::AutomaticBackupFolderLength, AutomaticBackupFolder);
    putInt16At(bytes, L::OptionsInitialised, OptionsInitialised);
    for (int n = 0; n < kSummaryItemRowCount; ++n)
        SummaryItems[n].encodeAt(bytes, L::SummaryItems + n * kSummaryItemRowSize);
    putTextAt(bytes, L::SMTPServer, L::SMTPServerLength, SMTPServer);
    putInt32At(bytes, L::SMTPServerPort, SMTPServerPort);
    putInt16At(bytes, L::SMTPAuthentication, SMTPAuthentication);
    putTextAt(bytes, L::SMTPAuthenticationUserName, L::SMTPAuthenticationUserNameLength, SMTPAuthenticationUserName);
    putTextAt(bytes, L::SMTPAuthenticationPassword, L::SMTPAuthenticationPasswordLength, SMTPAuthenticationPassword);
    putInt16At(bytes, L::DisallowCrewToModifySetupOptions, DisallowCrewToModifySetupOptions);
    return bytes;
}

QString GlobalOptionsFilePath(const QString& dataDirectory) {
    return JoinDataPath(dataDirectory, QStringLiteral("GlobalOptions.dat"));
}

GlobalOptionsRecord ReadGlobalOptionsFile(const QString& dataDirectory, RecordFile::Mode mode) {
    const QString path = GlobalOptionsFilePath(dataDirectory);
    // A read-only caller must not depend on the file being there: when it is missing, the options
    // come back as if every byte were zero, and no file is opened. In any other mode the file is
    // opened in the mode given.
    if (mode == RecordFile::Mode::ReadOnly && !QFileInfo::exists(path))
        return GlobalOptionsRecord::decode(QByteArray(kGlobalOptionsRecordSize, '\0'));
    RecordFile file(path, kGlobalOptionsRecordSize, mode);
    return GlobalOptionsRecord::decode(file.read(1));
}

namespace {

// The record's fields one by one; of a summary-table row the kind and index change
// together, the tick and the position each on its own.
const std::vector<RecordField>& GlobalOptionsFields() {
    namespace L = GlobalOptionsLayout;
    // Built on the first call and kept, as the layout is fixed.
    static const std::vector<RecordField> fields = [] {
        std::vector<RecordField> f;
        AddFieldRun(f, L::RunAutomaticBackup, 2);
        AddTextFields(f, L::AutomaticBackupFolder, L::AutomaticBackupFolderLength);
        AddFieldRun(f, L::OptionsInitialised, 2);
        namespace R = SummaryItemRowLayout;
        for (int n = 0; n < kSummaryItemRowCount; ++n) {
            const int row = L::SummaryItems + n * kSummaryItemRowSize;
            // The length is taken from the offset of the next field, so this run spans both the
            // kind and the index. Merged as one field, a row cannot end up with the kind of one
            // writer and the index of another.
            AddFieldRun(f, row + R::TheType, R::Display - R::TheType);
            // Separate from the position, so that ticking an item in one place and moving it in
            // another can both survive a merge.
            AddFieldRun(f, row + R::Display, R::DisplayIndex - R::Display);
            AddFieldRun(f, row + R::DisplayIndex, R::ReservedText100 - R::DisplayIndex);
            AddFieldRun(f, row + R::ReservedText100, R::ReservedText100Length);
        }
        AddTextFields(f, L::SMTPServer, L::SMTPServerLength);
        AddFieldRun(f, L::SMTPServerPort, 4);
        AddFieldRun(f, L::SMTPAuthentication, 2);
        AddTextFields(f, L::SMTPAuthenticationUserName, L::SMTPAuthenticationUserNameLength);
        AddTextFields(f, L::SMTPAuthenticationPassword, L::SMTPAuthenticationPasswordLength);
        AddFieldRun(f, L::DisallowCrewToModifySetupOptions, 2);
        return f;
    }();
    return fields;
}

}  // namespace

// Compares mine with read to find what the caller changed and puts only those fields over the
// file's present content. If the caller moved an item while another writer changed the mail port,
// the result holds both changes. For this, read must be the record as it was before the caller's
// edits.
GlobalOptionsRecord WriteGlobalOptionsChanges(const QString& dataDirectory, const GlobalOptionsRecord& read,
                                              const GlobalOptionsRecord& mine) {
    // Taken before the file is read and held until the function returns, so no other holder of the
    // lock can write between the read and the write.
    const FolderWriteLock lock(dataDirectory);
    const GlobalOptionsRecord now = ReadGlobalOptionsFile(dataDirectory);
    GlobalOptionsRecord merged = GlobalOptionsRecord::decode(
        TakeChangedFields(read.encode(), mine.encode(), now.encode(), GlobalOptionsFields()));
    WriteGlobalOptionsFile(dataDirectory, merged);
    // Callers replace their own copy with this, so that their next change is compared with what
    // the file now holds.
    return merged;
}

void WriteGlobalOptionsFile(const QString& dataDirectory, const GlobalOptionsRecord& record) {
    // Bytes past the record stay as they are.
    ReplaceFileHeadContents(GlobalOptionsFilePath(dataDirectory), record.encode(), kGlobalOptionsRecordSize);
}
