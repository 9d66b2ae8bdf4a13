#pragma once
// The check captain's figures as typed, and the check each box must pass.
#include <QString>
#include <cstdint>
#include <optional>

enum CheckCaptainBox : int { checkTakeOffs = 1, checkLandings = 2, checkFlightTime = 3 };

// The leading number of a count's text rounded to a whole number (halves to even);
// 0 when there is none.
double CheckCaptainCount(const QString& text);
// A count as its 16-bit property reads it, held within the 16-bit range.
int16_t CheckCaptainCountProperty(const QString& text);
// The refusal of a box's text, or nothing when it passes.
std::optional<QString> CheckCaptainRefusal(CheckCaptainBox box, const QString& text);
