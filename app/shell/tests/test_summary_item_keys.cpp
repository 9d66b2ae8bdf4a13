// The keys the summary columns window gives its rows, read back without a window.
#include "SummaryItemKeys.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(SummaryItemKeys, AKeyReadsBackAsItsTypeAndIndex) {
    struct Case {
        const char* key;
        int16_t type;
        int16_t index;
    };
    // The last case takes both ends of the int16_t range; a minus sign belongs to its number.
    const Case cases[] = {{"-3.2", -3, 2}, {"1.1", 1, 1}, {"0.0", 0, 0}, {"-32768.32767", -32768, 32767}};
    for (const Case& c : cases) {
        const auto [type, index] = SummaryItemKeyParts(QString::fromLatin1(c.key));
        EXPECT_EQ(type, c.type) << c.key;
        EXPECT_EQ(index, c.index) << c.key;
    }
}

TEST(SummaryItemKeys, AKeyThatIsNotTwoWholeNumbersInRangeIsATypeMismatch) {
    // Three kinds of bad key: not exactly two parts around a dot ("3", "1.2.3", "1,2"), a part
    // that is no whole number ("a.1", "1."), and a part one step outside int16_t (32768, -32769).
    for (const char* key : {"", "3", "1.2.3", "a.1", "1.", "1.5x", "32768.1", "1.-32769", "1,2"})
        EXPECT_ORV_ERROR(SummaryItemKeyParts(QString::fromLatin1(key)), 13, "Type mismatch");
}

}  // namespace
