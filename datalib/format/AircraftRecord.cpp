/*
 * Moves one aircraft between its 46 stored bytes and a record; decodeAt and encode use the same
 * offsets and must change together. decode first brings its input to record size, while decodeAt
 * reads in place from a larger buffer.
 */
#include "AircraftRecord.h"

#include "ByteCodec.h"
#include "RecordHelpers.h"

namespace L = AircraftRecordLayout;

AircraftRecord AircraftRecord::decode(const QByteArray& input) {
    return decodeAt(RecordBytes(input, kAircraftRecordSize), 0);
}

AircraftRecord AircraftRecord::decodeAt(const QByteArray& bytes, int at) {
    AircraftRecord record;
    record.AircraftID = getInt16At(bytes, at + L::AircraftID);
    record.Registration = getRawTextAt(bytes, at + L::Registration, L::RegistrationLength);
    record.TheType = getRawTextAt(bytes, at + L::TheType, L::TheTypeLength);
    record.Engines = getInt16At(bytes, at + L::Engines);
    record.EngineType = getInt16At(bytes, at + L::EngineType);
    return record;
}

QByteArray AircraftRecord::encode() const {
    QByteArray bytes(kAircraftRecordSize, '\0');
    putInt16At(bytes, L::AircraftID, AircraftID);
    putTextAt(bytes, L::Registration, L::RegistrationLength, Registration);
    putTextAt(bytes, L::TheType, L::TheTypeLength, TheType);
    putInt16At(bytes, L::Engines, Engines);
    putInt16At(bytes, L::EngineType, EngineType);
    return bytes;
}

// Works from the stored text and leaves Registration as it is, because encode needs the padding to
// give back the same bytes.
QString AircraftRecord::trimmedRegistration() const { return TrimStoredText(Registration); }
QString AircraftRecord::trimmedType() const { return TrimStoredText(TheType); }
