// Constants: the fixed counts and text widths of the data model.
#include "AircraftRecord.h"
#include "Constants.h"
#include "LogbookEntryRecord.h"
#include "PilotAircraftTypeRecord.h"

#include <gtest/gtest.h>

TEST(ConstantsTest, TheSummaryItemCountFollowsTheKind) {
    const Constants c;
    // Kinds -1, -2 and -15 give 2, and -3, -4 and -14 give 4. The other values tried, among them
    // 0, 7 and -30, fall back to 1.
    const std::pair<int32_t, int16_t> cases[] = {{-1, 2}, {-2, 2},  {-15, 2}, {-3, 4},  {-4, 4}, {-14, 4},
                                                 {-5, 1}, {-18, 1}, {0, 1},   {-30, 1}, {7, 1}};
    for (const auto& [kind, count] : cases) EXPECT_EQ(c.MaxSummaryItemIndex(kind), count) << kind;
}

// Compares the published widths with the record layouts, so a width changed in just one of the two
// places fails here.
TEST(ConstantsTest, TextWidthsAgreeWithTheRecordFieldsThatStoreThem) {
    const Constants c;
    EXPECT_EQ(c.AircraftRegistrationLength(), AircraftRecordLayout::RegistrationLength);
    EXPECT_EQ(c.AircraftTypeLength(), AircraftRecordLayout::TheTypeLength);
    // The type text is stored in two kinds of record, so one width has to fit both layouts.
    EXPECT_EQ(c.AircraftTypeLength(), PilotAircraftTypeLayout::TheTypeLength);
    EXPECT_EQ(c.AircraftTypeRemarkLength(), PilotAircraftTypeLayout::RemarksLength);
    EXPECT_EQ(c.PilotInCommandLength(), LogbookEntryLayout::PilotInCommandLength);
    EXPECT_EQ(c.OtherPilotOrCrewLength(), LogbookEntryLayout::OtherPilotOrCrewLength);
    EXPECT_EQ(c.DetailsLength(), LogbookEntryLayout::DetailsLength);
    // One less than the 20 characters of the configuration's cell, whose first character is the
    // required mark.
    EXPECT_EQ(c.PilotCurrencyCompletedDateLength(), 19);
    EXPECT_EQ(c.MaxInstructor(), 3);
}
