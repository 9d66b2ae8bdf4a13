#pragma once
// A pilot's logbook file ".60L": 314-byte records in the order of their first save,
// no header. Numbers are little-endian (the date a 64-bit day serial), texts one
// byte per character, blank-padded. Every stored byte is kept, the reserved ones
// and the unused instructor kinds included.
#include "PilotFileCache.h"
#include "RecordFile.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

constexpr int kLogbookEntryRecordSize = 314;
namespace LogbookEntryLayout {
constexpr int TheDate = 0;
constexpr int EntryIndex = 8;
constexpr int AircraftID = 10;
constexpr int PilotInCommand = 12;
constexpr int PilotInCommandLength = 30;
constexpr int OtherPilotOrCrew = 42;
constexpr int OtherPilotOrCrewLength = 40;
constexpr int Details = 82;
constexpr int DetailsLength = 100;
constexpr int Instructor1 = 182;  // kinds 1 .. 3, 4 bytes apart
constexpr int ICUSDay = 194;
constexpr int ICUSNight = 198;
constexpr int DualDay = 202;
constexpr int DualNight = 206;
constexpr int CommandDay = 210;
constexpr int CommandNight = 214;
constexpr int CoPilotDay = 218;
constexpr int CoPilotNight = 222;
constexpr int InstrumentFlight = 226;
constexpr int InstrumentGround = 230;
constexpr int Instructor4 = 234;  // kinds 4 and 5, never written by the system
constexpr int Reserved = 242;
constexpr int ReservedLength = 72;

static_assert(TheDate + 8 == EntryIndex);
static_assert(EntryIndex + 2 == AircraftID);
static_assert(AircraftID + 2 == PilotInCommand);
static_assert(PilotInCommand + PilotInCommandLength == OtherPilotOrCrew);
static_assert(OtherPilotOrCrew + OtherPilotOrCrewLength == Details);
static_assert(Details + DetailsLength == Instructor1);
static_assert(Instructor1 + 3 * 4 == ICUSDay);
static_assert(ICUSDay + 4 == ICUSNight && ICUSNight + 4 == DualDay && DualDay + 4 == DualNight);
static_assert(DualNight + 4 == CommandDay && CommandDay + 4 == CommandNight && CommandNight + 4 == CoPilotDay);
static_assert(CoPilotDay + 4 == CoPilotNight && CoPilotNight + 4 == InstrumentFlight);
static_assert(InstrumentFlight + 4 == InstrumentGround && InstrumentGround + 4 == Instructor4);
static_assert(Instructor4 + 2 * 4 == Reserved);
static_assert(Reserved + ReservedLength == kLogbookEntryRecordSize);
}  // namespace LogbookEntryLayout

struct LogbookEntryRecord {
    LogbookEntryRecord() = default;

    double TheDate = 0.0;
    int16_t EntryIndex = 0;
    int16_t AircraftID = 0;
    QString PilotInCommand = QString(LogbookEntryLayout::PilotInCommandLength, QChar(0));      // as stored
    QString OtherPilotOrCrew = QString(LogbookEntryLayout::OtherPilotOrCrewLength, QChar(0));  // as stored
    QString Details = QString(LogbookEntryLayout::DetailsLength, QChar(0));                    // as stored
    std::array<float, 5> Instructor{};  // Instructor[k - 1] is kind k
    float ICUSDay = 0, ICUSNight = 0;
    float DualDay = 0, DualNight = 0;
    float CommandDay = 0, CommandNight = 0;
    float CoPilotDay = 0, CoPilotNight = 0;
    float InstrumentFlight = 0;
    float InstrumentGround = 0;
    QByteArray Reserved = QByteArray(LogbookEntryLayout::ReservedLength, '\0');

    // requires: 314 bytes (a shorter input reads as zeros for the missing bytes).
    static LogbookEntryRecord decode(const QByteArray& bytes);
    // requires: bytes holds a whole record at offset at.
    static LogbookEntryRecord decodeAt(const QByteArray& bytes, int at);
    QByteArray encode() const;

private:
    // Decoding sets every field, so the texts are not filled first.
    struct Undecoded {};
    explicit LogbookEntryRecord(Undecoded) : PilotInCommand(), OtherPilotOrCrew(), Details(), Reserved() {}
};

// Reads the whole records of the pilot's ".60L" file, given by its resolved path (a
// missing file is created empty unless read-only; a partial record at the end is
// ignored; more than 32,767 records raises error 6).
void LoadLogbookFile(const QString& filePath, PilotFileCache<LogbookEntryRecord>& cache,
                     RecordFile::Mode mode = RecordFile::Mode::ReadWrite);

// Position 1 .. Count of the first record of exactly that date and entry index; 0 when none.
int16_t FindLogbookEntry(const PilotFileCache<LogbookEntryRecord>& cache, double date, int16_t index);
