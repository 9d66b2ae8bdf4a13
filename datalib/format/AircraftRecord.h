#pragma once
// "Aircraft.dat": 46-byte records, no header, record n at byte (n - 1) x 46.
// Numbers are little-endian; texts one byte per character, blank-padded. Text
// fields keep every stored byte, so a record read and written unchanged gives
// back the same bytes.
#include <QByteArray>
#include <QString>
#include <cstdint>

constexpr int kAircraftRecordSize = 46;
namespace AircraftRecordLayout {
constexpr int AircraftID = 0;
constexpr int Registration = 2;
constexpr int RegistrationLength = 20;
constexpr int TheType = 22;
constexpr int TheTypeLength = 20;
constexpr int Engines = 42;
constexpr int EngineType = 44;

static_assert(AircraftID + 2 == Registration);
static_assert(Registration + RegistrationLength == TheType);
static_assert(TheType + TheTypeLength == Engines);
static_assert(Engines + 2 == EngineType);
static_assert(EngineType + 2 == kAircraftRecordSize);
}  // namespace AircraftRecordLayout

enum EngineConfigurationEnum : int32_t {
    orvSingleEngine = 0,
    orvMultiEngine = 1,
};

enum EngineTypeEnum : int32_t {
    orvPistonEngine = 0,
    orvTurboPropEngine = 1,
    orvTurboJetEngine = 2,
    orvTurbineEngine = 1,
};

struct AircraftRecord {
    int16_t AircraftID = 0;
    QString Registration = QString(AircraftRecordLayout::RegistrationLength, QChar(0));  // as stored
    QString TheType = QString(AircraftRecordLayout::TheTypeLength, QChar(0));            // as stored
    int16_t Engines = orvSingleEngine;
    int16_t EngineType = orvPistonEngine;

    // requires: 46 bytes (a shorter input reads as zeros for the missing bytes).
    static AircraftRecord decode(const QByteArray& bytes);
    // requires: bytes holds a whole record at offset at.
    static AircraftRecord decodeAt(const QByteArray& bytes, int at);
    QByteArray encode() const;

    // The texts without blanks at either end.
    QString trimmedRegistration() const;
    QString trimmedType() const;
};
