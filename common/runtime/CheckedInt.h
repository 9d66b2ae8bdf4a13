#pragma once
// 16- and 32-bit fields never wrap silently: a value outside the field's range
// raises the runtime's overflow error (6), as the stored formats expect.
#include <cmath>
#include <cstdint>
#include <limits>
#include "OrvError.h"

template <typename Field>
inline Field CheckedNarrow(long long value) {
    if (value < std::numeric_limits<Field>::min() || value > std::numeric_limits<Field>::max())
        RaiseRuntimeError(RuntimeError::Overflow);
    return static_cast<Field>(value);
}

inline int16_t ToInt16(long long value) { return CheckedNarrow<int16_t>(value); }
inline int32_t ToInt32(long long value) { return CheckedNarrow<int32_t>(value); }
inline uint8_t ToByte(long long value) { return CheckedNarrow<uint8_t>(value); }

// Rounds half to even (the runtime's conversion of a real to an integer field).
inline double RoundHalfEven(double x) { return std::nearbyint(x); }

// Converts a real to a 16/32-bit field the way an assignment does: banker's
// rounding, overflow error outside the range (or for NaN).
template <typename Field>
inline Field RealToField(double x) {
    if (std::isnan(x)) RaiseRuntimeError(RuntimeError::Overflow);
    const double r = RoundHalfEven(x);
    if (r < double(std::numeric_limits<Field>::min()) || r > double(std::numeric_limits<Field>::max()))
        RaiseRuntimeError(RuntimeError::Overflow);
    return static_cast<Field>(r);
}
inline int16_t RealToInt16(double x) { return RealToField<int16_t>(x); }
inline int32_t RealToInt32(double x) { return RealToField<int32_t>(x); }

inline int16_t AddInt16(int16_t a, int16_t b) { return ToInt16(static_cast<long long>(a) + b); }
inline int16_t SubInt16(int16_t a, int16_t b) { return ToInt16(static_cast<long long>(a) - b); }
inline int16_t MulInt16(int16_t a, int16_t b) { return ToInt16(static_cast<long long>(a) * b); }
inline int32_t AddInt32(int32_t a, int32_t b) { return ToInt32(static_cast<long long>(a) + b); }
inline int32_t SubInt32(int32_t a, int32_t b) { return ToInt32(static_cast<long long>(a) - b); }
inline int32_t MulInt32(int32_t a, int32_t b) { return ToInt32(static_cast<long long>(a) * b); }
