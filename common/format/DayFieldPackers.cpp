/*
 * Gets and sets bits and bytes inside signed 32-bit words. The masking is done on the unsigned
 * form of the word, so the sign bit is handled like the others, and the result is turned back into
 * a signed word for storage. The extension classes route their values through these transformers,
 * and each setter validates before it writes.
 */
#include "DayFieldPackers.h"

#include "CheckedInt.h"
#include "OrvError.h"

#include <cmath>

int32_t ShiftRight(int32_t value, int n) {
    if (n < 0) RaiseRuntimeError(RuntimeError::InvalidCall);
    if (n >= 32) return 0;
    // Division truncates toward zero where a plain shift would round down: -3 by one place gives
    // -1, not -2. The divisor is 64-bit because 2^31 does not fit a signed 32-bit number.
    return static_cast<int32_t>(static_cast<int64_t>(value) / (int64_t(1) << n));
}

int32_t ShiftLeft(int32_t value, int n) {
    if (n < 0) RaiseRuntimeError(RuntimeError::InvalidCall);
    // Zero is answered before the size of n is tested, so shifting 0 by 40 gives 0 while shifting
    // 1 by 40 overflows.
    if (value == 0) return 0;
    if (n >= 32) RaiseRuntimeError(RuntimeError::Overflow);
    return ToInt32(static_cast<long long>(value) * (1LL << n));
}

namespace {
[[noreturn]] void raiseInvalidIndex(int16_t index) {
    RaiseClassError(QStringLiteral("Invalid index: ") + QString::number(index));
}
uint32_t bitsOf(int32_t word) { return static_cast<uint32_t>(word); }
int32_t wordOf(uint32_t bits) { return static_cast<int32_t>(bits); }
}  // namespace

bool LongToBitTransformer::Bit(int16_t intIndex) const {
    if (intIndex < 1 || intIndex >= 32) raiseInvalidIndex(intIndex);
    return ((bitsOf(word_) >> (intIndex - 1)) & 1u) != 0;
}

void LongToBitTransformer::setBit(int16_t intIndex, bool value) {
    if (intIndex < 1 || intIndex >= 32) raiseInvalidIndex(intIndex);
    // Index 31 gives 2^30, the largest power of two that ShiftLeft can return, which is why index
    // 32, the sign bit, is refused above.
    const uint32_t mask = bitsOf(ShiftLeft(1, intIndex - 1));
    word_ = wordOf(value ? (bitsOf(word_) | mask) : (bitsOf(word_) & ~mask));
}

uint8_t LongToByteArrayTransformer::ByteValue(int16_t intIndex) const {
    if (intIndex < 1 || intIndex > 4) raiseInvalidIndex(intIndex);
    return static_cast<uint8_t>((bitsOf(word_) >> (8 * (intIndex - 1))) & 0xFFu);
}

void LongToByteArrayTransformer::setByteValue(int16_t intIndex, uint8_t value) {
    if (intIndex < 1 || intIndex > 4) raiseInvalidIndex(intIndex);
    const int shift = 8 * (intIndex - 1);
    // The old byte is cleared before the new one is put in, otherwise their bits would mix. A byte
    // 4 of 128 or more makes the word negative.
    word_ = wordOf((bitsOf(word_) & ~(0xFFu << shift)) | (uint32_t(value) << shift));
}

float VkFieldExtension::NightVisionGogglesHours() const {
    LongToByteArrayTransformer bytes;
    bytes.setLongValue(LongValue());
    return static_cast<float>(bytes.ByteValue(kHoursByte)) / 10.0f;
}

void VkFieldExtension::setNightVisionGogglesHours(float hours) {
    if (hours > 24.0f) RaiseClassError(QStringLiteral("Night Vision Goggles cannot exceed 24 hours"));
    if (hours < 0.0f) RaiseRuntimeError(RuntimeError::Overflow);
    // Hours are 32-bit floats: the tenths are taken from the float product.
    const uint8_t stored = RealToField<uint8_t>(hours * 10.0f);
    LongToByteArrayTransformer bytes;
    bytes.setLongValue(LongValue());
    // The limit of 24 hours gives 240 tenths, which fits the byte. The word is loaded first so
    // that bytes 1 to 3, with the mission flags, are kept.
    bytes.setByteValue(kHoursByte, stored);
    setLongValue(bytes.LongValue());
}

void VkFieldExtension2::setNightVisionGogglesTakeoffs(int16_t count) { bytes_.setByteValue(1, ToByte(count)); }

void VkFieldExtension2::setNightVisionGogglesLandings(int16_t count) { bytes_.setByteValue(2, ToByte(count)); }
