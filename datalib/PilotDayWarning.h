#pragma once
// One warning of a pilot's day; its type and text are set by the library only.
#include <QString>
#include <cstdint>

enum PilotDayWarningTypeEnum : int32_t {
    dbWarningCAOStandard_1_12 = 0,
    dbWarningCAODispensation_5_1_3 = 1,
    dbWarningCAODispensation_5_6_5 = 2,
    dbWarningCorrowanDutyMinimumRest = 3,
    dbWarningCorrowanFortnightMinimumRest = 4,
    dbWarningCAODispensation_3_7_4 = 5,
};

class PilotDayWarning {
public:
    PilotDayWarningTypeEnum TheType() const { return type_; }
    const QString& Description() const { return description_; }

    // Library only.
    void setTheType(PilotDayWarningTypeEnum type) { type_ = type; }
    void setDescription(const QString& text) { description_ = text; }

private:
    PilotDayWarningTypeEnum type_ = dbWarningCAOStandard_1_12;
    QString description_;
};
