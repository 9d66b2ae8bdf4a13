#pragma once
// Turns one call per finished record into whole-percentage progress events, and
// lets the window that shows them repaint during a long export.
#include <QElapsedTimer>
#include <cstdint>
#include <functional>

class RecordCounter {
public:
    RecordCounter();

    std::function<void(int16_t intPercent)> DonePercent;

    // Starts again, expecting lngValue records.
    void setRecordCount(int32_t lngValue);
    int32_t CurrentIndex() const { return currentIndex_; }
    // One more record: raises DonePercent when the whole percentage changed. Past
    // 100 % the counter starts again from 0 of 500 records, silently.
    void DoneRecord();

private:
    void reset();

    int32_t total_ = 500;
    int32_t currentIndex_ = 0;
    int16_t lastPercentage_ = 0;
    // Window messages are let through every few milliseconds, not on every record,
    // so an export of a million records is not spent in the event loop.
    QElapsedTimer sinceEvents_;
};
