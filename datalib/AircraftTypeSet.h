#pragma once
// The distinct aircraft types of the aircraft table, as the store last built them
// (after a load, a save or a delete of an aircraft).
#include "OrvVariant.h"

#include <QString>
#include <cstdint>

class AircraftType {
public:
    AircraftType() = default;

    QString TheType() const { return theType_; }
    int32_t Engines() const { return engines_; }
    int32_t EngineType() const { return engineType_; }

    // Library only.
    void setTheType(const QString& value) { theType_ = value; }
    void setEngines(int32_t value) { engines_ = value; }
    void setEngineType(int32_t value) { engineType_ = value; }

private:
    QString theType_;
    int32_t engines_ = 0;
    int32_t engineType_ = 0;
};

class AircraftTypeSet {
public:
    // A 16-bit integer: the type at that position (application error 2 outside
    // 1..Count); a text: the first type equal to it ignoring letter case, or an
    // empty type with zero engine values; any other kind: application error 4.
    AircraftType Item(const OrvVariant& vIndex) const;
    int16_t Count() const;
};

// The first type equal to the text ignoring letter case; an empty type when none.
AircraftType GetAircraftType(const QString& text);
// Application error 2 "Index: <n> out of bounds" outside 1..Count.
QString AircraftTypeNameAt(int32_t n);
int16_t AircraftTypeCount();
