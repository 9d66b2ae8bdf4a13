#pragma once
// A pilot's aircraft-type file ".60A": 736-byte records, one per type, no header.
// The same layout holds the brought-forward hours of the pilot's configuration.
// Numbers are little-endian 32-bit floats (hours); texts one byte per character,
// blank-padded. Every stored byte is kept, the reserved parts included.
#include "PilotFileCache.h"
#include "RecordFile.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

constexpr int kPilotAircraftTypeRecordSize = 736;
namespace PilotAircraftTypeLayout {
constexpr int TheType = 0;
constexpr int TheTypeLength = 20;
constexpr int Remarks = 20;
constexpr int RemarksLength = 100;
constexpr int SingleEngineICUSDay = 120;
constexpr int SingleEngineICUSNight = 124;
constexpr int SingleEngineDualDay = 128;
constexpr int SingleEngineDualNight = 132;
constexpr int SingleEngineCommandDay = 136;
constexpr int SingleEngineCommandNight = 140;
constexpr int MultiEngineICUSDay = 144;
constexpr int MultiEngineICUSNight = 148;
constexpr int MultiEngineDualDay = 152;
constexpr int MultiEngineDualNight = 156;
constexpr int MultiEngineCommandDay = 160;
constexpr int MultiEngineCommandNight = 164;
constexpr int MultiEngineCoPilotDay = 168;
constexpr int MultiEngineCoPilotNight = 172;
constexpr int InstrumentFlight = 176;
constexpr int InstrumentGround = 180;
constexpr int Instructor1 = 184;  // kinds 1 .. 3, 4 bytes apart
constexpr int ReservedTexts = 196;
constexpr int ReservedTextsLength = 500;
constexpr int SingleEngineCoPilotDay = 696;
constexpr int SingleEngineCoPilotNight = 700;
constexpr int Instructor4 = 704;  // kinds 4 and 5, never written by the system
constexpr int Reserved = 712;
constexpr int ReservedLength = 24;

static_assert(TheType + TheTypeLength == Remarks);
static_assert(Remarks + RemarksLength == SingleEngineICUSDay);
// Fourteen hour values, 4 bytes apart, from the single-engine ICUS day to the multi-engine co-pilot night.
static_assert(SingleEngineICUSDay + 4 == SingleEngineICUSNight && SingleEngineICUSNight + 4 == SingleEngineDualDay);
static_assert(SingleEngineDualDay + 4 == SingleEngineDualNight && SingleEngineDualNight + 4 == SingleEngineCommandDay);
static_assert(SingleEngineCommandDay + 4 == SingleEngineCommandNight);
static_assert(SingleEngineCommandNight + 4 == MultiEngineICUSDay);
static_assert(MultiEngineICUSDay + 4 == MultiEngineICUSNight && MultiEngineICUSNight + 4 == MultiEngineDualDay);
static_assert(MultiEngineDualDay + 4 == MultiEngineDualNight && MultiEngineDualNight + 4 == MultiEngineCommandDay);
static_assert(MultiEngineCommandDay + 4 == MultiEngineCommandNight);
static_assert(MultiEngineCommandNight + 4 == MultiEngineCoPilotDay);
static_assert(MultiEngineCoPilotDay + 4 == MultiEngineCoPilotNight);
static_assert(MultiEngineCoPilotNight + 4 == InstrumentFlight && InstrumentFlight + 4 == InstrumentGround);
static_assert(InstrumentGround + 4 == Instructor1);
static_assert(Instructor1 + 3 * 4 == ReservedTexts);
static_assert(ReservedTexts + ReservedTextsLength == SingleEngineCoPilotDay);
static_assert(SingleEngineCoPilotDay + 4 == SingleEngineCoPilotNight && SingleEngineCoPilotNight + 4 == Instructor4);
static_assert(Instructor4 + 2 * 4 == Reserved);
static_assert(Reserved + ReservedLength == kPilotAircraftTypeRecordSize);
}  // namespace PilotAircraftTypeLayout

struct PilotAircraftTypeRecord {
    PilotAircraftTypeRecord() = default;

    QString TheType = QString(PilotAircraftTypeLayout::TheTypeLength, QChar(0));  // as stored
    QString Remarks = QString(PilotAircraftTypeLayout::RemarksLength, QChar(0));  // as stored
    float SingleEngineICUSDay = 0, SingleEngineICUSNight = 0;
    float SingleEngineDualDay = 0, SingleEngineDualNight = 0;
    float SingleEngineCommandDay = 0, SingleEngineCommandNight = 0;
    float SingleEngineCoPilotDay = 0, SingleEngineCoPilotNight = 0;
    float MultiEngineICUSDay = 0, MultiEngineICUSNight = 0;
    float MultiEngineDualDay = 0, MultiEngineDualNight = 0;
    float MultiEngineCommandDay = 0, MultiEngineCommandNight = 0;
    float MultiEngineCoPilotDay = 0, MultiEngineCoPilotNight = 0;
    float InstrumentFlight = 0;
    float InstrumentGround = 0;
    std::array<float, 5> Instructor{};  // Instructor[k - 1] is kind k
    QByteArray ReservedTexts = QByteArray(PilotAircraftTypeLayout::ReservedTextsLength, '\0');
    QByteArray Reserved = QByteArray(PilotAircraftTypeLayout::ReservedLength, '\0');

    // requires: 736 bytes (a shorter input reads as zeros for the missing bytes).
    static PilotAircraftTypeRecord decode(const QByteArray& bytes);
    // requires: bytes holds a whole record at offset at.
    static PilotAircraftTypeRecord decodeAt(const QByteArray& bytes, int at);
    QByteArray encode() const;

    // Copies the 21 hour values (eight day/night pairs, instrument flight and
    // ground, instructor kinds 1 .. 3) from another record; nothing else changes.
    void copyHoursFrom(const PilotAircraftTypeRecord& other);

private:
    // Decoding sets every field, so the texts are not filled first.
    struct Undecoded {};
    explicit PilotAircraftTypeRecord(Undecoded) : TheType(), Remarks(), ReservedTexts(), Reserved() {}
};

// Reads the whole records of the pilot's ".60A" file, given by its resolved path (a
// missing file is created empty unless read-only; a partial record at the end is
// ignored; more than 32,767 records raises error 6).
void LoadPilotAircraftTypesFile(const QString& filePath, PilotFileCache<PilotAircraftTypeRecord>& cache,
                                RecordFile::Mode mode = RecordFile::Mode::ReadWrite);
// Rewrites the cache's file whole (through a temporary file).
void WritePilotAircraftTypesFile(const PilotFileCache<PilotAircraftTypeRecord>& cache);
// Position of the first record whose type, without blanks at either end, equals
// the text with letter case ignored (the text is not trimmed); 0 when none.
int16_t FindPilotAircraftType(const PilotFileCache<PilotAircraftTypeRecord>& cache, const QString& text);
