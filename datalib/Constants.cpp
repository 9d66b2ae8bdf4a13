/*
 * Passes the one count that depends on a summary type to the summary item table.
 */
#include "Constants.h"

#include "SummaryItemTable.h"

int16_t Constants::MaxSummaryItemIndex(int32_t eType) const { return SummaryItemsPerType(eType); }
