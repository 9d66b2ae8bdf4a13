/*
 * Rounds the finished share of the expected records to a whole percentage, reports it when it
 * changes, and runs the Qt event loop once 15 ms or more have passed since the last time.
 */
#include "RecordCounter.h"

#include <QCoreApplication>
#include <cmath>

namespace {
constexpr qint64 kEventIntervalMs = 15;
}

RecordCounter::RecordCounter() { sinceEvents_.start(); }

void RecordCounter::reset() {
    total_ = 500;
    currentIndex_ = 0;
    lastPercentage_ = 0;
}

void RecordCounter::setRecordCount(int32_t lngValue) {
    reset();
    total_ = lngValue;
}

void RecordCounter::DoneRecord() {
    if (total_ == 0) return;
    ++currentIndex_;
    // Of 200 records the first gives 0.5, rounded to the even 0 and not reported; the second gives
    // 1.
    const double percentage = std::nearbyint(static_cast<double>(currentIndex_) / total_ * 100.0);
    if (percentage > 100) {
        reset();
    } else if (static_cast<int16_t>(percentage) != lastPercentage_) {
        lastPercentage_ = static_cast<int16_t>(percentage);
        if (DonePercent) DonePercent(lastPercentage_);
    }
    if (sinceEvents_.elapsed() >= kEventIntervalMs) {
        QCoreApplication::processEvents();
        sinceEvents_.restart();
    }
}
