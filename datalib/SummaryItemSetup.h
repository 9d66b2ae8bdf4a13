#pragma once
// One summary item: a kind (SummaryItemTypeEnum) and an index within the kind,
// its title, window of days, the day value it totals, its hour limit and its place
// in the program-wide display table. Only Display and DisplayIndex are persisted.
#include <QString>
#include <cstdint>

enum SummaryItemTypeEnum : int32_t {
    dbSummaryItemDutyCompletedTime = -1,
    dbSummaryItemDutyRemainingTime = -2,
    dbSummaryItemFlightCompletedTime = -3,
    dbSummaryItemFlightRemainingTime = -4,
    dbSummaryItemNightFlightTime = -5,
    dbSummaryItemNightTakeOffs = -6,
    dbSummaryItemNightTakeOffsDue = -7,
    dbSummaryItemNightTakeOffsRequired = -8,
    dbSummaryItemNightLandings = -9,
    dbSummaryItemNightLandingsDue = -10,
    dbSummaryItemNightLandingsRequired = -11,
    dbSummaryItemInstrumentFlightTime = -12,
    dbSummaryItemInstrumentFlightCheck = -13,
    dbSummaryItemInstrumentApproach = -14,
    dbSummaryItemGPSApproach = -15,
    dbSummaryItemDualGPSnpa = -16,
    dbSummaryItemEarliestSignOn = -17,
    dbSummaryItemLastEntry = -18,
    dbSummaryItemInstrumentTime = -19,
    dbSummaryItemSectors = -20,
    dbSummaryItemInstrumentGround = -21,
    dbSummaryItemNightVisionGogglesAbsoluteTotal = -22,
};

enum SummaryItemSetupHourLimitUsageMethodEnum : int32_t {
    dbSummaryItemSetupHourLimitNone = 0,
    dbSummaryItemSetupHourLimitFixed = 1,
    dbSummaryItemSetupHourLimitCalculated = 2,
};

// Variant type codes of DataType.
namespace SummaryItemDataTypeCode {
constexpr int16_t Empty = 0;
constexpr int16_t Integer = 2;
constexpr int16_t Single = 4;
constexpr int16_t Date = 7;
constexpr int16_t String = 8;
}  // namespace SummaryItemDataTypeCode

class SummaryItemSetup {
public:
    SummaryItemSetup() = default;

    QString Title() const { return title_; }
    void setTitle(const QString& value) { title_ = value; }
    bool Display() const { return display_; }
    void setDisplay(bool value) { display_ = value; }
    int16_t DisplayIndex() const { return displayIndex_; }
    void setDisplayIndex(int16_t value) { displayIndex_ = value; }

    int16_t DataType() const;
    // The kind's description; a kind without one raises error 1 "Invalid enum: <kind>".
    QString TypeDescription() const;
    // TypeDescription & " - " & Title, or TypeDescription alone for an empty title.
    QString Description() const;
    int32_t TheType() const { return theType_; }
    int16_t TypeIndex() const { return typeIndex_; }
    int16_t FieldIndex() const { return fieldIndex_; }
    int16_t Days() const { return days_; }
    // Stores the window only when it is greater than 0.
    void setDays(int16_t value) {
        if (value > 0) days_ = value;
    }
    int16_t DataField() const { return dataField_; }
    int32_t HourLimitUsageMethod() const { return hourLimitUsageMethod_; }

    // The hour-limit members work on remaining-time items (-2, -4) only; elsewhere,
    // or with the wrong usage, they raise application error 8.
    int16_t HourLimit() const;
    void setHourLimit(int16_t value);
    double HourLimitCalculated(double dtDate) const;
    bool HourLimitSpecified() const;

    // Stores Display and DisplayIndex in the display table and writes the options file.
    void Save();

    // DaysString when set ("28/30"), else Days in decimal.
    QString DaysString() const;
    // Instrument-approach items only; any other kind raises application error 8.
    int16_t InstrumentApproachesRequiredInDays() const;

    // Set by the library while it builds the item.
    QString PilotName() const { return pilotName_; }
    void setPilotName(const QString& value) { pilotName_ = value; }
    void setTheType(int32_t value) { theType_ = value; }
    void setTypeIndex(int16_t value) { typeIndex_ = value; }
    void setFieldIndex(int16_t value) { fieldIndex_ = value; }
    void setDaysString(const QString& value) { daysString_ = value; }
    void setDataField(int16_t value) { dataField_ = value; }
    // Subject to the hour-limit rule: application error 8 outside -2 and -4.
    void setHourLimitUsageMethod(int32_t value);

private:
    void requireHourLimitKind() const;

    QString title_;
    bool display_ = false;
    int16_t displayIndex_ = 0;
    QString pilotName_;
    int32_t theType_ = 0;
    int16_t typeIndex_ = 0;
    int16_t fieldIndex_ = 0;
    int16_t days_ = 0;
    QString daysString_;
    int16_t hourLimit_ = 0;
    int32_t hourLimitUsageMethod_ = dbSummaryItemSetupHourLimitNone;
    int16_t dataField_ = 0;
    int16_t instrumentApproachesRequiredInDays_ = 1;
};
