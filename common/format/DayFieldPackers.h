#pragma once
// Small values packed into the signed 32-bit extension words of a day record.
// Bit(i), i = 1..31, is the bit of value 2^(i-1); ByteValue(i), i = 1..4, is the
// byte of bits 8(i-1)..8i-1 (byte 4 holds the sign bit). Bad indexes raise the
// plain error 1 "Invalid index: <i>".
#include <cstdint>

// value integer-divided by 2^n (truncating toward zero).
int32_t ShiftRight(int32_t value, int n);
// value × 2^n; a result outside the 32-bit range raises error 6.
int32_t ShiftLeft(int32_t value, int n);

// The signed 32-bit word both transformers address.
class PackedLongWord {
public:
    int32_t LongValue() const { return word_; }
    void setLongValue(int32_t value) { word_ = value; }

protected:
    int32_t word_ = 0;
};

class LongToBitTransformer : public PackedLongWord {
public:
    bool Bit(int16_t intIndex) const;
    void setBit(int16_t intIndex, bool value);
};

class LongToByteArrayTransformer : public PackedLongWord {
public:
    uint8_t ByteValue(int16_t intIndex) const;
    void setByteValue(int16_t intIndex, uint8_t value);
};

// Extension word 2: NVG hours in tenths in byte 4, mission flags in bits 2..13.
class VkFieldExtension {
public:
    int32_t LongValue() const { return bits_.LongValue(); }
    void setLongValue(int32_t value) { bits_.setLongValue(value); }

    float NightVisionGogglesHours() const;
    // Above 24 raises error 1 "Night Vision Goggles cannot exceed 24 hours"; a
    // negative value raises error 6; the word is unchanged on either failure.
    void setNightVisionGogglesHours(float hours);
    // The byte of the word holding the NVG tenths, as the window sums address it.
    int16_t NightVisionGogglesHoursByte() const { return kHoursByte; }

    bool NightVisionGogglesNightWinch() const { return bits_.Bit(2); }
    void setNightVisionGogglesNightWinch(bool v) { bits_.setBit(2, v); }
    bool NightVisionGogglesCapabilityCheckFlight() const { return bits_.Bit(3); }
    void setNightVisionGogglesCapabilityCheckFlight(bool v) { bits_.setBit(3, v); }
    bool LLZ() const { return bits_.Bit(4); }
    void setLLZ(bool v) { bits_.setBit(4, v); }
    bool EPIC() const { return bits_.Bit(5); }
    void setEPIC(bool v) { bits_.setBit(5, v); }
    bool TNL() const { return bits_.Bit(6); }
    void setTNL(bool v) { bits_.setBit(6, v); }
    bool UNS() const { return bits_.Bit(7); }
    void setUNS(bool v) { bits_.setBit(7, v); }
    bool SPIFR() const { return bits_.Bit(8); }
    void setSPIFR(bool v) { bits_.setBit(8, v); }
    bool AutoHover() const { return bits_.Bit(9); }
    void setAutoHover(bool v) { bits_.setBit(9, v); }
    bool NightApproach() const { return bits_.Bit(10); }
    void setNightApproach(bool v) { bits_.setBit(10, v); }
    bool LandWinch() const { return bits_.Bit(11); }
    void setLandWinch(bool v) { bits_.setBit(11, v); }
    bool WaterWinch() const { return bits_.Bit(12); }
    void setWaterWinch(bool v) { bits_.setBit(12, v); }
    bool Bambi() const { return bits_.Bit(13); }
    void setBambi(bool v) { bits_.setBit(13, v); }

    static constexpr int16_t kHoursByte = 4;

private:
    LongToBitTransformer bits_;
};

// Extension word 4: NVG take-offs in byte 1, NVG landings in byte 2.
class VkFieldExtension2 {
public:
    int32_t LongValue() const { return bytes_.LongValue(); }
    void setLongValue(int32_t value) { bytes_.setLongValue(value); }

    int16_t NightVisionGogglesTakeoffs() const { return bytes_.ByteValue(1); }
    // A count outside 0..255 raises error 6 and changes nothing.
    void setNightVisionGogglesTakeoffs(int16_t count);
    int16_t NightVisionGogglesLandings() const { return bytes_.ByteValue(2); }
    void setNightVisionGogglesLandings(int16_t count);

    // Byte eType of the word: 1 take-offs, 2 landings.
    int16_t Value(int16_t eType) const { return bytes_.ByteValue(eType); }

private:
    LongToByteArrayTransformer bytes_;
};
