/*
 * Exercises 32-bit words that pack day values: single flags, byte counts and an hours figure.
 * Typed setters are compared with the raw LongValue, so the tests pin down the stored bit layout
 * as well as the round trip. Rejected values and indexes are caught through RaisedBy, which hands
 * back the OrvError for inspection, and the word is then compared with its earlier value to show
 * that a failed set changed nothing. The top byte reaches the sign bit, so negative words are
 * ordinary values here.
 */
#include "DayFieldPackers.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {
struct Flag {
    const char* name;
    bool (VkFieldExtension::*get)() const;
    void (VkFieldExtension::*set)(bool);
    // Counted from 1 at the lowest bit, so the mask is 1 << (bit - 1): LLZ, with bit 4, has the
    // value 8.
    int bit;  // Bit() index
};

// Returns a reference to one static table, because the flag test tells entries apart by their
// address.
const std::vector<Flag>& flags() {
    static const std::vector<Flag> table = {
        {"NightWinch", &VkFieldExtension::NightVisionGogglesNightWinch,
         &VkFieldExtension::setNightVisionGogglesNightWinch, 2},
        {"CapabilityCheckFlight", &VkFieldExtension::NightVisionGogglesCapabilityCheckFlight,
         &VkFieldExtension::setNightVisionGogglesCapabilityCheckFlight, 3},
        {"LLZ", &VkFieldExtension::LLZ, &VkFieldExtension::setLLZ, 4},
        {"EPIC", &VkFieldExtension::EPIC, &VkFieldExtension::setEPIC, 5},
        {"TNL", &VkFieldExtension::TNL, &VkFieldExtension::setTNL, 6},
        {"UNS", &VkFieldExtension::UNS, &VkFieldExtension::setUNS, 7},
        {"SPIFR", &VkFieldExtension::SPIFR, &VkFieldExtension::setSPIFR, 8},
        {"AutoHover", &VkFieldExtension::AutoHover, &VkFieldExtension::setAutoHover, 9},
        {"NightApproach", &VkFieldExtension::NightApproach, &VkFieldExtension::setNightApproach, 10},
        {"LandWinch", &VkFieldExtension::LandWinch, &VkFieldExtension::setLandWinch, 11},
        {"WaterWinch", &VkFieldExtension::WaterWinch, &VkFieldExtension::setWaterWinch, 12},
        {"Bambi", &VkFieldExtension::Bambi, &VkFieldExtension::setBambi, 13},
    };
    return table;
}
}  // namespace

TEST(VkFieldExtension, EachFlagOwnsItsOwnBit) {
    for (const Flag& flag : flags()) {
        VkFieldExtension ext;
        (ext.*flag.set)(true);
        EXPECT_EQ(ext.LongValue(), int32_t(1) << (flag.bit - 1)) << flag.name;
        // Reading back the other flags as well catches a getter that looks at its neighbour's bit.
        for (const Flag& other : flags())
            EXPECT_EQ((ext.*other.get)(), &other == &flag) << flag.name << "/" << other.name;
    }
}

TEST(VkFieldExtension, NegativeWordWithHoursAndTwoFlagsReadsBackExactly) {
    VkFieldExtension ext;
    ext.setNightVisionGogglesHours(13.0f);
    ext.setNightVisionGogglesNightWinch(true);
    ext.setLLZ(true);
    // 13 hours are 130 tenths, 0x82 in the top byte; bits 2 and 4 add 2 + 8 = 0xA. Any tenths
    // above 127 make the word negative.
    EXPECT_EQ(ext.LongValue(), static_cast<int32_t>(0x8200000Au));

    VkFieldExtension loaded;
    loaded.setLongValue(ext.LongValue());
    EXPECT_FLOAT_EQ(loaded.NightVisionGogglesHours(), 13.0f);
    for (const Flag& flag : flags()) EXPECT_EQ((loaded.*flag.get)(), flag.bit == 2 || flag.bit == 4) << flag.name;
    // This is the position of the hours byte, counted from 1 at the low end, not the hours.
    EXPECT_EQ(loaded.NightVisionGogglesHoursByte(), 4);
}

// 1.25 hours are 12.5 tenths and go down to 12, while 0.35 hours are 3.5 tenths and go up to 4.
// The step from 127 to 128 tenths crosses into the sign bit.
TEST(VkFieldExtension, HoursAreStoredInTenthsWithHalvesToEven) {
    const struct {
        float hours;
        int tenths;
    } cases[] = {
        {24.0f, 240}, {0.0f, 0}, {1.25f, 12}, {0.25f, 2}, {0.35f, 4}, {12.7f, 127}, {12.8f, 128},
    };
    for (const auto& c : cases) {
        VkFieldExtension ext;
        ext.setBambi(true);
        ext.setNightVisionGogglesHours(c.hours);
        // The unsigned cast keeps the shift from copying the sign bit down when the tenths exceed
        // 127.
        EXPECT_EQ(static_cast<uint32_t>(ext.LongValue()) >> 24, uint32_t(c.tenths)) << c.hours;
        EXPECT_TRUE(ext.Bambi());
    }
}

TEST(VkFieldExtension, HoursOutOfRangeFailAndLeaveTheWord) {
    VkFieldExtension ext;
    ext.setNightVisionGogglesHours(5.0f);
    ext.setEPIC(true);
    const int32_t before = ext.LongValue();

    const OrvError tooMany = RaisedBy([&] { ext.setNightVisionGogglesHours(24.1f); });
    EXPECT_EQ(tooMany.number(), 1);
    EXPECT_EQ(tooMany.description(), QStringLiteral("Night Vision Goggles cannot exceed 24 hours"));
    EXPECT_EQ(ext.LongValue(), before);

    // -0.01 hours would round to 0 tenths, so the sign has to be judged before rounding.
    EXPECT_EQ(RaisedBy([&] { ext.setNightVisionGogglesHours(-0.01f); }).number(), RuntimeError::Overflow);
    EXPECT_EQ(ext.LongValue(), before);
}

// UNS is bit 7, worth 0x40. Adding the mask on a second set would give 0x80 and switch on the next
// flag.
TEST(VkFieldExtension, SettingAFlagIsIdempotent) {
    VkFieldExtension ext;
    ext.setLongValue(static_cast<int32_t>(0xF0000000u));
    ext.setUNS(false);
    EXPECT_EQ(ext.LongValue(), static_cast<int32_t>(0xF0000000u));
    ext.setUNS(true);
    ext.setUNS(true);
    EXPECT_EQ(ext.LongValue(), static_cast<int32_t>(0xF0000040u));
    ext.setUNS(false);
    EXPECT_EQ(ext.LongValue(), static_cast<int32_t>(0xF0000000u));
}

TEST(LongToByteArrayTransformer, BytesReadAndWriteTheTwosComplementBits) {
    LongToByteArrayTransformer word;
    word.setLongValue(-1);
    word.setByteValue(2, 0);
    // Clearing byte 2 of 0xFFFFFFFF leaves 0xFFFF00FF, which is -1 - 65280 = -65281.
    EXPECT_EQ(word.LongValue(), -65281);
    EXPECT_EQ(word.ByteValue(2), 0);
    EXPECT_EQ(word.ByteValue(3), 255);
    EXPECT_EQ(word.ByteValue(4), 255);

    word.setLongValue(0);
    word.setByteValue(4, 130);
    EXPECT_EQ(word.LongValue(), static_cast<int32_t>(0x82000000u));
    // The old top byte had the sign bit set; the new value must replace it whole, sign included.
    word.setByteValue(4, 5);
    EXPECT_EQ(word.LongValue(), 0x05000000);
    word.setByteValue(1, 0xAB);
    EXPECT_EQ(word.ByteValue(1), 0xAB);
    EXPECT_EQ(word.ByteValue(4), 5);
}

TEST(LongToBitTransformer, BitsCoverTheWordBelowTheSign) {
    LongToBitTransformer word;
    word.setBit(31, true);
    // Bit 31 is the one just under the sign bit, which has no index of its own: 32 is refused
    // below.
    EXPECT_EQ(word.LongValue(), 0x40000000);
    word.setLongValue(-1);
    EXPECT_TRUE(word.Bit(31));
    EXPECT_TRUE(word.Bit(1));
    word.setBit(1, false);
    EXPECT_EQ(word.LongValue(), -2);
}

TEST(DayFieldPackers, IndexesOutsideTheWordRaiseInvalidIndex) {
    LongToBitTransformer bits;
    LongToByteArrayTransformer bytes;
    const struct {
        std::function<void()> call;
        const char* text;
    } cases[] = {
        {[&] { bits.Bit(32); }, "Invalid index: 32"},      {[&] { bits.setBit(32, true); }, "Invalid index: 32"},
        {[&] { bits.Bit(0); }, "Invalid index: 0"},        {[&] { bits.Bit(-1); }, "Invalid index: -1"},
        {[&] { bytes.ByteValue(5); }, "Invalid index: 5"}, {[&] { bytes.setByteValue(5, 1); }, "Invalid index: 5"},
        {[&] { bytes.ByteValue(0); }, "Invalid index: 0"},
    };
    for (const auto& c : cases) {
        const OrvError e = RaisedBy(c.call);
        EXPECT_EQ(e.number(), 1) << c.text;
        EXPECT_EQ(e.description(), QString::fromLatin1(c.text));
    }
    // The refused setters must not have touched either word.
    EXPECT_EQ(bits.LongValue(), 0);
    EXPECT_EQ(bytes.LongValue(), 0);
}

TEST(VkFieldExtension2, CountsSitInTheLowTwoBytes) {
    VkFieldExtension2 ext;
    ext.setNightVisionGogglesTakeoffs(3);
    ext.setNightVisionGogglesLandings(2);
    // Takeoffs fill byte 1 and landings byte 2: 3 + 2 * 256 = 515.
    EXPECT_EQ(ext.LongValue(), 515);
    EXPECT_EQ(ext.Value(1), 3);
    EXPECT_EQ(ext.Value(2), 2);
    ext.setNightVisionGogglesLandings(255);
    EXPECT_EQ(ext.NightVisionGogglesLandings(), 255);
    EXPECT_EQ(ext.NightVisionGogglesTakeoffs(), 3);

    // Both values fit the 16-bit parameter but not a byte, so they must be refused, not cut down
    // to 0 or 255.
    for (int16_t bad : {int16_t(256), int16_t(-1)}) {
        EXPECT_EQ(RaisedBy([&] { ext.setNightVisionGogglesTakeoffs(bad); }).number(), RuntimeError::Overflow);
        EXPECT_EQ(RaisedBy([&] { ext.setNightVisionGogglesLandings(bad); }).number(), RuntimeError::Overflow);
    }
    EXPECT_EQ(ext.LongValue(), 3 + 255 * 256);
}

TEST(Shifts, DivideTowardZeroAndOverflowOutsideThirtyTwoBits) {
    // An arithmetic shift would give -4; dividing -7 by 2 toward zero gives -3.
    EXPECT_EQ(ShiftRight(-7, 1), -3);
    EXPECT_EQ(ShiftRight(0x40000000, 30), 1);
    EXPECT_EQ(ShiftLeft(127, 24), 0x7F000000);
    // -1 times 2^31 is exactly the lowest 32-bit value, while 1 times 2^31 is one past the highest
    // and overflows.
    EXPECT_EQ(ShiftLeft(-1, 31), INT32_MIN);
    EXPECT_EQ(RaisedBy([] { ShiftLeft(255, 24); }).number(), RuntimeError::Overflow);
    EXPECT_EQ(RaisedBy([] { ShiftLeft(1, 31); }).number(), RuntimeError::Overflow);
}
