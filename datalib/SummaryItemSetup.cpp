/*
 * Describes, guards and saves one summary item, leaving the descriptions and the saving to free
 * functions. The guarded members raise an error when the item's kind does not suit them. Storing
 * an hour limit needs an order of calls: first the kind, then the fixed usage method, then the
 * limit.
 */
#include "SummaryItemSetup.h"

#include "AppErrors.h"
#include "SummaryItemTable.h"

int16_t SummaryItemSetup::DataType() const { return SummaryItemDataType(theType_); }

QString SummaryItemSetup::TypeDescription() const { return SummaryItemTypeDescriptionOf(theType_); }

QString SummaryItemSetup::Description() const { return SummaryItemDescription(*this); }

void SummaryItemSetup::requireHourLimitKind() const {
    if (theType_ != dbSummaryItemDutyRemainingTime && theType_ != dbSummaryItemFlightRemainingTime)
        RaiseAppError(AppError::Locked);
}

int16_t SummaryItemSetup::HourLimit() const {
    requireHourLimitKind();
    if (hourLimitUsageMethod_ != dbSummaryItemSetupHourLimitFixed) RaiseAppError(AppError::Locked);
    return hourLimit_;
}

void SummaryItemSetup::setHourLimit(int16_t value) {
    requireHourLimitKind();
    if (hourLimitUsageMethod_ != dbSummaryItemSetupHourLimitFixed) RaiseAppError(AppError::Locked);
    hourLimit_ = value;
}

double SummaryItemSetup::HourLimitCalculated(double) const {
    requireHourLimitKind();
    // No item is ever given a calculated limit, so there is nothing to calculate.
    RaiseAppError(AppError::Locked);
    return 0.0;
}

// A fixed limit of 0 or less counts as none, while the calculated method counts as specified
// without looking at a value.
bool SummaryItemSetup::HourLimitSpecified() const {
    requireHourLimitKind();
    switch (hourLimitUsageMethod_) {
    case dbSummaryItemSetupHourLimitFixed: return hourLimit_ > 0;
    case dbSummaryItemSetupHourLimitCalculated: return true;
    default: return false;
    }
}

// Leaves hourLimit_ as it was, so switching away from fixed and back brings the earlier limit into
// force again.
void SummaryItemSetup::setHourLimitUsageMethod(int32_t value) {
    requireHourLimitKind();
    hourLimitUsageMethod_ = value;
}

void SummaryItemSetup::Save() { SaveSummaryItemDisplay(*this); }

QString SummaryItemSetup::DaysString() const { return daysString_.isEmpty() ? QString::number(days_) : daysString_; }

int16_t SummaryItemSetup::InstrumentApproachesRequiredInDays() const {
    if (theType_ != dbSummaryItemInstrumentApproach) RaiseAppError(AppError::Locked);
    return instrumentApproachesRequiredInDays_;
}
