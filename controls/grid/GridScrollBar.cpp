/*
 * Clamps the position whenever the range changes, but only setValue reports it through onChange.
 */
#include "GridScrollBar.h"

#include <algorithm>

int32_t ScrollBarModel::clamped(int32_t value) const {
    // Content 100 with page 20 gives 81; std::max keeps the top from falling below min_, as
    // std::clamp requires.
    const int32_t top = std::max(min_, page_ > 0 ? max_ - page_ + 1 : max_);
    return std::clamp(value, min_, top);
}

void ScrollBarModel::reportChange() {
    if (position_ == lastValue_) return;
    lastValue_ = position_;
    if (onChange) onChange();
}

void ScrollBarModel::setMax(int32_t contentSize) {
    max_ = contentSize;
    position_ = clamped(position_);
}

void ScrollBarModel::setPageSize(int32_t page) {
    page_ = std::max(0, page);
    position_ = clamped(position_);
}

void ScrollBarModel::setValue(int32_t value) {
    if (value == position_) return;
    setPosition(value);
    reportChange();
}
