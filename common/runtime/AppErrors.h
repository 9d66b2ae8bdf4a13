#pragma once
// The numbered application errors (0x80040000 + n) and the five kinds of pilot file.
#include "OrvError.h"

#include <QString>
#include <cstdint>

constexpr int32_t kAppErrorBase = static_cast<int32_t>(0x80040000u);

namespace AppError {
constexpr int32_t General = kAppErrorBase + 1;
constexpr int32_t IndexOutOfBounds = kAppErrorBase + 2;
constexpr int32_t InvalidName = kAppErrorBase + 3;
constexpr int32_t InvalidDataType = kAppErrorBase + 4;
constexpr int32_t PilotNotFound = kAppErrorBase + 5;
constexpr int32_t ObjectNotSaved = kAppErrorBase + 6;
constexpr int32_t InvalidIndex = kAppErrorBase + 7;
constexpr int32_t Locked = kAppErrorBase + 8;
constexpr int32_t ObjectIsNothing = kAppErrorBase + 9;
constexpr int32_t AircraftExists = kAppErrorBase + 10;
constexpr int32_t PilotExists = kAppErrorBase + 11;
constexpr int32_t AircraftTypeExists = kAppErrorBase + 12;
constexpr int32_t InvalidArgument = kAppErrorBase + 14;
constexpr int32_t ObjectDoesNotExist = kAppErrorBase + 15;
constexpr int32_t Undeletable = kAppErrorBase + 16;
constexpr int32_t ObjectExists = kAppErrorBase + 17;
constexpr int32_t NotSupported = kAppErrorBase + 18;
}  // namespace AppError

// The description of an application error, or a null text for a number outside the table.
QString AppErrorDescription(int32_t number, const QString& text);

// Raises the application error with its description; a number outside the table
// returns without raising anything.
void RaiseAppError(int32_t number, const QString& text = {});

enum PilotFileKind : int16_t {
    pfkDays = 1,
    pfkDayRemarks = 2,
    pfkConfig = 3,
    pfkLogbook = 4,
    pfkAircraftTypes = 5,
};

// ".60D" … ".60A", or "*.60D" … with bWildcard; a kind outside 1..5 raises error 9.
QString GetPilotFileExtension(int16_t kind, bool bWildcard = false);
