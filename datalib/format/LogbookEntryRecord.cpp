#include "LogbookEntryRecord.h"

#include "ByteCodec.h"
#include "RecordHelpers.h"

#include <QHash>
#include <array>
#include <cstring>

namespace L = LogbookEntryLayout;

namespace {

// Most records leave their reserved bytes untouched (all NULs): those share one
// copy instead of allocating for each of a million records. Each thread has its
// own copy: threads decoding pilots side by side would otherwise all count their
// references on one shared counter, and wait on each other for it.
QByteArray SharedBytesAt(const QByteArray& bytes, int at, int length) {
    [[gnu::tls_model("initial-exec")]] thread_local const QByteArray zeros(L::ReservedLength, '\0');
    if (length == zeros.size() &&
        std::memcmp(bytes.constData() + at, zeros.constData(), static_cast<size_t>(length)) == 0)
        return zeros;
    return getBytesAt(bytes, at, length);
}

// Names and details repeat from flight to flight: equal stored texts share one
// string. A pilot's names mostly repeat the previous record's, so each field first
// compares with its last text before looking in the table. The table is bounded so
// a file of unique texts cannot grow it for ever; each thread keeps its own, since
// pilots are decoded side by side.
enum TextField { PilotInCommandText, OtherPilotOrCrewText, DetailsText, TextFieldCount };

struct SharedTexts {
    struct Last {
        QByteArray key;
        QString text;
    };
    std::array<Last, TextFieldCount> last;
    QHash<QByteArray, QString> seen;
};

QString SharedTextAt(const QByteArray& bytes, int at, int length, TextField field) {
    // The library is linked when the program starts, so its thread's copy is found
    // without a call to the dynamic loader on every text.
    [[gnu::tls_model("initial-exec")]] thread_local SharedTexts shared;
    QHash<QByteArray, QString>& seen = shared.seen;
    const char* stored = bytes.constData() + at;
    SharedTexts::Last& previous = shared.last[field];
    if (previous.key.size() == length &&
        std::memcmp(previous.key.constData(), stored, static_cast<size_t>(length)) == 0)
        return previous.text;
    const QByteArray key = QByteArray::fromRawData(stored, length);
    const auto found = seen.constFind(key);
    if (found != seen.cend()) {
        previous.key = found.key();
        previous.text = *found;
        return previous.text;
    }
    if (seen.size() >= 16384) seen.clear();
    QString text = getRawTextAt(bytes, at, length);
    previous.key = QByteArray(stored, length);
    previous.text = text;
    seen.insert(previous.key, text);
    return text;
}

}  // namespace

LogbookEntryRecord LogbookEntryRecord::decode(const QByteArray& input) {
    return decodeAt(RecordBytes(input, kLogbookEntryRecordSize), 0);
}

LogbookEntryRecord LogbookEntryRecord::decodeAt(const QByteArray& bytes, int at) {
    LogbookEntryRecord r{Undecoded{}};
    r.TheDate = getDoubleAt(bytes, at + L::TheDate);
    r.EntryIndex = getInt16At(bytes, at + L::EntryIndex);
    r.AircraftID = getInt16At(bytes, at + L::AircraftID);
    r.PilotInCommand = SharedTextAt(bytes, at + L::PilotInCommand, L::PilotInCommandLength, PilotInCommandText);
    r.OtherPilotOrCrew = SharedTextAt(bytes, at + L::OtherPilotOrCrew, L::OtherPilotOrCrewLength, OtherPilotOrCrewText);
    r.Details = SharedTextAt(bytes, at + L::Details, L::DetailsLength, DetailsText);
    for (int k = 0; k < 3; ++k) r.Instructor[k] = getFloatAt(bytes, at + L::Instructor1 + 4 * k);
    r.ICUSDay = getFloatAt(bytes, at + L::ICUSDay);
    r.ICUSNight = getFloatAt(bytes, at + L::ICUSNight);
    r.DualDay = getFloatAt(bytes, at + L::DualDay);
    r.DualNight = getFloatAt(bytes, at + L::DualNight);
    r.CommandDay = getFloatAt(bytes, at + L::CommandDay);
    r.CommandNight = getFloatAt(bytes, at + L::CommandNight);
    r.CoPilotDay = getFloatAt(bytes, at + L::CoPilotDay);
    r.CoPilotNight = getFloatAt(bytes, at + L::CoPilotNight);
    r.InstrumentFlight = getFloatAt(bytes, at + L::InstrumentFlight);
    r.InstrumentGround = getFloatAt(bytes, at + L::InstrumentGround);
    for (int k = 3; k < 5; ++k) r.Instructor[k] = getFloatAt(bytes, at + L::Instructor4 + 4 * (k - 3));
    r.Reserved = SharedBytesAt(bytes, at + L::Reserved, L::ReservedLength);
    return r;
}

QByteArray LogbookEntryRecord::encode() const {
    QByteArray bytes(kLogbookEntryRecordSize, '\0');
    putDoubleAt(bytes, L::TheDate, TheDate);
    putInt16At(bytes, L::EntryIndex, EntryIndex);
    putInt16At(bytes, L::AircraftID, AircraftID);
    putTextAt(bytes, L::PilotInCommand, L::PilotInCommandLength, PilotInCommand);
    putTextAt(bytes, L::OtherPilotOrCrew, L::OtherPilotOrCrewLength, OtherPilotOrCrew);
    putTextAt(bytes, L::Details, L::DetailsLength, Details);
    for (int k = 0; k < 3; ++k) putFloatAt(bytes, L::Instructor1 + 4 * k, Instructor[k]);
    putFloatAt(bytes, L::ICUSDay, ICUSDay);
    putFloatAt(bytes, L::ICUSNight, ICUSNight);
    putFloatAt(bytes, L::DualDay, DualDay);
    putFloatAt(bytes, L::DualNight, DualNight);
    putFloatAt(bytes, L::CommandDay, CommandDay);
    putFloatAt(bytes, L::CommandNight, CommandNight);
    putFloatAt(bytes, L::CoPilotDay, CoPilotDay);
    putFloatAt(bytes, L::CoPilotNight, CoPilotNight);
    putFloatAt(bytes, L::InstrumentFlight, InstrumentFlight);
    putFloatAt(bytes, L::InstrumentGround, InstrumentGround);
    for (int k = 3; k < 5; ++k) putFloatAt(bytes, L::Instructor4 + 4 * (k - 3), Instructor[k]);
    putBytesAt(bytes, L::Reserved, L::ReservedLength, Reserved);
    return bytes;
}

void LoadLogbookFile(const QString& filePath, PilotFileCache<LogbookEntryRecord>& cache, RecordFile::Mode mode) {
    LoadWholeRecordFile(filePath, kLogbookEntryRecordSize, cache, mode);
}

int16_t FindLogbookEntry(const PilotFileCache<LogbookEntryRecord>& cache, double date, int16_t index) {
    for (int n = 1; n <= cache.Count; ++n) {
        const LogbookEntryRecord& record = cache.at(n);
        if (record.TheDate == date && record.EntryIndex == index) return static_cast<int16_t>(n);
    }
    return 0;
}
