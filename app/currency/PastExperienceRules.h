#pragma once
// The rules of the past experience editor, apart from its window: the hours a
// typed cell holds, the check of the aircraft-type names before a save, and the
// totals row's sums.
#include "ExperienceColumns.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The hours a typed cell holds, read with the one hours text (no number counts as
// 0); nothing for a value a 32-bit float cannot hold or a negative one.
std::optional<float> TypedHours(const QString& text);

struct AircraftTypeNameFault {
    int row = 0;  // 0-based
    QString message;
};
// The type rows are every row but the last (the totals row in aircraft-type mode);
// each must name a type, and no other row (the last included) may name it again,
// blanks around and letter case ignored. The first fault, if any.
std::optional<AircraftTypeNameFault> CheckAircraftTypeNames(const QStringList& firstCells);

// Each column's sum over the rows, one 32-bit addition at a time in row order.
HoursInColumns SumHoursColumns(const std::vector<HoursInColumns>& rows);
