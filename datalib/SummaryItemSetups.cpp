/*
 * Turns a kind, a display position or a description into a kind and index, then has
 * GetSummaryItemSetup build that item for the collection's pilot. Among whole numbers the sign
 * alone decides, so a negative value is never looked up as a position.
 */
#include "SummaryItemSetups.h"

#include "AppErrors.h"
#include "CheckedInt.h"
#include "DataStore.h"
#include "SummaryItemTable.h"

SummaryItemSetup SummaryItemSetups::ItemFromEnum(int32_t eType, int16_t intIndex) const {
    // An eType of 0 or above is therefore read as a display position, and intIndex is ignored.
    return Item(OrvVariant::fromLong(eType), intIndex);
}

SummaryItemSetup SummaryItemSetups::Item(const OrvVariant& vIndex, int16_t intEnumIndex) const {
    int32_t kind = 0;
    int16_t index = 0;
    const bool integer = vIndex.kind() == OrvVariant::Kind::Integer || vIndex.kind() == OrvVariant::Kind::Long;
    if (integer) {
        const long long value = vIndex.toWholeNumber();
        if (value <= -1) {
            kind = static_cast<int32_t>(value);
            index = intEnumIndex;
        } else {
            SummaryItemByDisplayIndex(CurrentStore().OptionsRecord.SummaryItems, ToInt16(value), kind, index);
        }
    } else if (vIndex.isString()) {
        DataStore& store = CurrentStore();
        FindSummaryItemByDescription(vIndex.toText(), store.OptionsRecord, store.DataDirectory, kind, index);
    } else {
        RaiseAppError(AppError::InvalidDataType);
    }
    return GetSummaryItemSetup(pilotName_, kind, index);
}

int16_t SummaryItemSetups::Count() const { return SummaryItemTotalCount(); }
