/*
 * Converts a pilot's aircraft-type records between their 736-byte stored form and structs, and
 * loads, searches and rewrites the file that holds them. Decoding and encoding are mirror images
 * over one table of offsets, so a layout change has to be made in both or a record no longer
 * survives a read and write. Loading fills a cache whose positions run from 1 to Count; the search
 * returns such a position, and the rewrite turns the whole cache back into bytes in the same
 * order.
 */
#include "PilotAircraftTypeRecord.h"

#include "ByteCodec.h"
#include "PilotConfig.h"
#include "PilotWriteLock.h"
#include "RecordHelpers.h"

namespace L = PilotAircraftTypeLayout;

// The configuration's brought-forward hours are decoded as one of these records.
static_assert(PilotConfigLayout::BroughtForwardSize == kPilotAircraftTypeRecordSize);

// Brings the input to record size first, because decodeAt does no length handling of its own.
PilotAircraftTypeRecord PilotAircraftTypeRecord::decode(const QByteArray& input) {
    return decodeAt(RecordBytes(input, kPilotAircraftTypeRecordSize), 0);
}

// Adds the record's start to each layout offset, so one buffer can hold many records: for the
// second record at is 736, and its Remarks are read from 736 + 20 = 756.
PilotAircraftTypeRecord PilotAircraftTypeRecord::decodeAt(const QByteArray& bytes, int at) {
    // This constructor leaves the texts and reserved bytes empty rather than at full width, so a
    // new field of that sort needs its own read below.
    PilotAircraftTypeRecord r{Undecoded{}};
    r.TheType = getRawTextAt(bytes, at + L::TheType, L::TheTypeLength);
    r.Remarks = getRawTextAt(bytes, at + L::Remarks, L::RemarksLength);
    r.SingleEngineICUSDay = getFloatAt(bytes, at + L::SingleEngineICUSDay);
    r.SingleEngineICUSNight = getFloatAt(bytes, at + L::SingleEngineICUSNight);
    r.SingleEngineDualDay = getFloatAt(bytes, at + L::SingleEngineDualDay);
    r.SingleEngineDualNight = getFloatAt(bytes, at + L::SingleEngineDualNight);
    r.SingleEngineCommandDay = getFloatAt(bytes, at + L::SingleEngineCommandDay);
    r.SingleEngineCommandNight = getFloatAt(bytes, at + L::SingleEngineCommandNight);
    r.MultiEngineICUSDay = getFloatAt(bytes, at + L::MultiEngineICUSDay);
    r.MultiEngineICUSNight = getFloatAt(bytes, at + L::MultiEngineICUSNight);
    r.MultiEngineDualDay = getFloatAt(bytes, at + L::MultiEngineDualDay);
    r.MultiEngineDualNight = getFloatAt(bytes, at + L::MultiEngineDualNight);
    r.MultiEngineCommandDay = getFloatAt(bytes, at + L::MultiEngineCommandDay);
    r.MultiEngineCommandNight = getFloatAt(bytes, at + L::MultiEngineCommandNight);
    r.MultiEngineCoPilotDay = getFloatAt(bytes, at + L::MultiEngineCoPilotDay);
    r.MultiEngineCoPilotNight = getFloatAt(bytes, at + L::MultiEngineCoPilotNight);
    r.InstrumentFlight = getFloatAt(bytes, at + L::InstrumentFlight);
    r.InstrumentGround = getFloatAt(bytes, at + L::InstrumentGround);
    // The instructor kinds lie in two places: indexes 0 to 2 at offsets 184, 188 and 192 here,
    // indexes 3 and 4 at 704 and 708 further down, where k - 3 restarts the count.
    for (int k = 0; k < 3; ++k) r.Instructor[k] = getFloatAt(bytes, at + L::Instructor1 + 4 * k);
    r.ReservedTexts = getBytesAt(bytes, at + L::ReservedTexts, L::ReservedTextsLength);
    // The single-engine co-pilot hours are stored after the reserved texts, away from the other
    // single-engine hours.
    r.SingleEngineCoPilotDay = getFloatAt(bytes, at + L::SingleEngineCoPilotDay);
    r.SingleEngineCoPilotNight = getFloatAt(bytes, at + L::SingleEngineCoPilotNight);
    for (int k = 3; k < 5; ++k) r.Instructor[k] = getFloatAt(bytes, at + L::Instructor4 + 4 * (k - 3));
    r.Reserved = getBytesAt(bytes, at + L::Reserved, L::ReservedLength);
    return r;
}

QByteArray PilotAircraftTypeRecord::encode() const {
    // The buffer has its full size from the start because each value is put at a fixed offset, not
    // appended.
    QByteArray bytes(kPilotAircraftTypeRecordSize, '\0');
    putTextAt(bytes, L::TheType, L::TheTypeLength, TheType);
    putTextAt(bytes, L::Remarks, L::RemarksLength, Remarks);
    putFloatAt(bytes, L::SingleEngineICUSDay, SingleEngineICUSDay);
    putFloatAt(bytes, L::SingleEngineICUSNight, SingleEngineICUSNight);
    putFloatAt(bytes, L::SingleEngineDualDay, SingleEngineDualDay);
    putFloatAt(bytes, L::SingleEngineDualNight, SingleEngineDualNight);
    putFloatAt(bytes, L::SingleEngineCommandDay, SingleEngineCommandDay);
    putFloatAt(bytes, L::SingleEngineCommandNight, SingleEngineCommandNight);
    putFloatAt(bytes, L::MultiEngineICUSDay, MultiEngineICUSDay);
    putFloatAt(bytes, L::MultiEngineICUSNight, MultiEngineICUSNight);
    putFloatAt(bytes, L::MultiEngineDualDay, MultiEngineDualDay);
    putFloatAt(bytes, L::MultiEngineDualNight, MultiEngineDualNight);
    putFloatAt(bytes, L::MultiEngineCommandDay, MultiEngineCommandDay);
    putFloatAt(bytes, L::MultiEngineCommandNight, MultiEngineCommandNight);
    putFloatAt(bytes, L::MultiEngineCoPilotDay, MultiEngineCoPilotDay);
    putFloatAt(bytes, L::MultiEngineCoPilotNight, MultiEngineCoPilotNight);
    putFloatAt(bytes, L::InstrumentFlight, InstrumentFlight);
    putFloatAt(bytes, L::InstrumentGround, InstrumentGround);
    for (int k = 0; k < 3; ++k) putFloatAt(bytes, L::Instructor1 + 4 * k, Instructor[k]);
    putBytesAt(bytes, L::ReservedTexts, L::ReservedTextsLength, ReservedTexts);
    putFloatAt(bytes, L::SingleEngineCoPilotDay, SingleEngineCoPilotDay);
    putFloatAt(bytes, L::SingleEngineCoPilotNight, SingleEngineCoPilotNight);
    for (int k = 3; k < 5; ++k) putFloatAt(bytes, L::Instructor4 + 4 * (k - 3), Instructor[k]);
    putBytesAt(bytes, L::Reserved, L::ReservedLength, Reserved);
    return bytes;
}

void PilotAircraftTypeRecord::copyHoursFrom(const PilotAircraftTypeRecord& o) {
    SingleEngineICUSDay = o.SingleEngineICUSDay;
    SingleEngineICUSNight = o.SingleEngineICUSNight;
    SingleEngineDualDay = o.SingleEngineDualDay;
    SingleEngineDualNight = o.SingleEngineDualNight;
    SingleEngineCommandDay = o.SingleEngineCommandDay;
    SingleEngineCommandNight = o.SingleEngineCommandNight;
    SingleEngineCoPilotDay = o.SingleEngineCoPilotDay;
    SingleEngineCoPilotNight = o.SingleEngineCoPilotNight;
    MultiEngineICUSDay = o.MultiEngineICUSDay;
    MultiEngineICUSNight = o.MultiEngineICUSNight;
    MultiEngineDualDay = o.MultiEngineDualDay;
    MultiEngineDualNight = o.MultiEngineDualNight;
    MultiEngineCommandDay = o.MultiEngineCommandDay;
    MultiEngineCommandNight = o.MultiEngineCommandNight;
    MultiEngineCoPilotDay = o.MultiEngineCoPilotDay;
    MultiEngineCoPilotNight = o.MultiEngineCoPilotNight;
    InstrumentFlight = o.InstrumentFlight;
    InstrumentGround = o.InstrumentGround;
    // Stops at kind 3, so kinds 4 and 5 keep this record's own values, as do the type, remarks and
    // reserved bytes.
    for (int k = 0; k < 3; ++k) Instructor[k] = o.Instructor[k];
}

// The record size sets where the file is divided: 1,500 bytes give two records, and the last 28
// bytes are ignored.
void LoadPilotAircraftTypesFile(const QString& filePath, PilotFileCache<PilotAircraftTypeRecord>& cache,
                                RecordFile::Mode mode) {
    LoadWholeRecordFile(filePath, kPilotAircraftTypeRecordSize, cache, mode);
}

// The file is not read again here: what the cache holds becomes the whole file, and a Count of 0
// gives empty contents.
void WritePilotAircraftTypesFile(const PilotFileCache<PilotAircraftTypeRecord>& cache) {
    QByteArray contents;
    contents.reserve(qsizetype{cache.Count} * kPilotAircraftTypeRecordSize);
    // Appending in position order puts record n at byte (n - 1) x 736, so positions stay the same
    // on the next load.
    for (int n = 1; n <= cache.Count; ++n) contents.append(cache.at(n).encode());
    // Taken only once the bytes are ready, which keeps the encoding outside the lock; the named
    // variable holds it until the replacement is done.
    const PilotWriteLock lock(cache.FilePath);
    ReplaceFileContents(cache.FilePath, contents);
}

// Stored types are padded to 20 characters, hence the trimming before the comparison. Where a type
// occurs twice, the lower position wins.
int16_t FindPilotAircraftType(const PilotFileCache<PilotAircraftTypeRecord>& cache, const QString& text) {
    for (int n = 1; n <= cache.Count; ++n)
        if (TrimStoredText(cache.at(n).TheType).compare(text, Qt::CaseInsensitive) == 0) return static_cast<int16_t>(n);
    // Positions start at 1, so 0 cannot be mistaken for a match.
    return 0;
}
