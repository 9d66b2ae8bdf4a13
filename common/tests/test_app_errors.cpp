/*
 * Checks that each application error number yields its fixed description, with the caller's text
 * joined in where the entry uses it, and that unlisted numbers raise nothing. A second group
 * checks the file extensions by kind.
 */
#include "AppErrors.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {
// If nothing is raised, RaisedBy returns an error numbered 0, so a missing raise shows up as a
// failed number comparison.
OrvError raised(int32_t number, const QString& text) {
    return RaisedBy([&] { RaiseAppError(number, text); });
}
}  // namespace

TEST(AppErrors, DescriptionsJoinTheFixedTextAndTheCallersText) {
    const struct {
        int n;
        QString x;
        QString description;
    } cases[] = {
        {1, "Must call the Aircraft.Integrate() function before integrating pilot data",
         "Must call the Aircraft.Integrate() function before integrating pilot data"},
        {2, "7", "Index: 7 out of bounds"},
        {3, "a/b", "Invalid Name: a/b"},
        {4, "ignored", "Invalid data type, expected Integer or String"},
        {5, "Smith", "Pilot not found: Smith"},
        {6, "anything", "Object not saved"},
        {7, "0", "Invalid index: 0"},
        {8, "", "The Method/Property is locked"},
        {9, "", "Object is Nothing"},
        {10, "VH-ABC", "Aircraft already exists: VH-ABC"},
        {11, "Jones", "Pilot already exists: Jones"},
        {12, "B412", "Aircraft Type already exists: B412"},
        {14, "x", "Invalid argument x"},
        {15, "y", "Object does not exist y"},
        {16, "", "Object is undeletable"},
        {17, "z", "Object already exists: z"},
        {18, "Foo", "Method or property is not supported or deprecated: Foo"},
    };
    // The base is negative, so adding the entry number moves towards zero: entry 1 is -2147221503.
    for (const auto& c : cases) {
        const OrvError e = raised(kAppErrorBase + c.n, c.x);
        EXPECT_EQ(e.number(), kAppErrorBase + c.n);
        EXPECT_EQ(e.description(), c.description) << c.n;
    }
    EXPECT_EQ(raised(AppError::IndexOutOfBounds, "7").description().size(), 22);
    EXPECT_EQ(kAppErrorBase, -2147221504);
}

TEST(AppErrors, NumberOutsideTheTableRaisesNothing) {
    EXPECT_NO_THROW(RaiseAppError(kAppErrorBase + 19, "x"));
    // 13 is a gap inside the table, not a number past its end, so a plain range check would not
    // pass this.
    EXPECT_NO_THROW(RaiseAppError(kAppErrorBase + 13, "x"));
    EXPECT_NO_THROW(RaiseAppError(5, "x"));
}

TEST(PilotFileKinds, ExtensionsAndWildcards) {
    EXPECT_EQ(GetPilotFileExtension(pfkConfig, false), ".60C");
    EXPECT_EQ(GetPilotFileExtension(pfkDays, true), "*.60D");
    EXPECT_EQ(GetPilotFileExtension(pfkAircraftTypes), ".60A");
    for (int16_t bad : {int16_t(0), int16_t(6), int16_t(-1)}) {
        try {
            GetPilotFileExtension(bad);
            // Reached only when the call returns normally; the bad kind is printed to tell the
            // three passes apart.
            ADD_FAILURE() << bad;
        } catch (const OrvError& e) {
            EXPECT_EQ(e.number(), RuntimeError::SubscriptOutOfRange);
        }
    }
}
