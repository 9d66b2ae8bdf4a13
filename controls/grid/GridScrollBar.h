#pragma once
// The grid's view of one of its two scroll bars: the range runs from Min to the
// content size (setMax), a page is PageSize, and Max reads the largest position the
// line and page steps reach (content size - page). Positions are pixels.
#include <cstdint>
#include <functional>

class GridScrollBar {
public:
    virtual ~GridScrollBar() = default;

    virtual bool Visible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool Enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual int32_t SmallChange() const = 0;
    virtual void setSmallChange(int32_t step) = 0;
    virtual int32_t LargeChange() const = 0;
    virtual void setLargeChange(int32_t step) = 0;
    virtual int32_t Min() const = 0;
    virtual int32_t Max() const = 0;
    virtual void setMax(int32_t contentSize) = 0;
    virtual int32_t PageSize() const = 0;
    virtual void setPageSize(int32_t page) = 0;
    virtual int32_t Value() const = 0;
    // A new position is kept within the range and reported once through onChange.
    virtual void setValue(int32_t value) = 0;

    // Called whenever the position changes (the bar's Change and Scroll alike).
    std::function<void()> onChange;
};

// A scroll bar kept in memory: the range, page and position a window system would
// keep, clamped the way it clamps them. The grid uses it until a window gives it
// real bars, and tests read it.
class ScrollBarModel : public GridScrollBar {
public:
    bool Visible() const override { return visible_; }
    void setVisible(bool visible) override { visible_ = visible; }
    bool Enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    int32_t SmallChange() const override { return smallChange_; }
    void setSmallChange(int32_t step) override { smallChange_ = step; }
    int32_t LargeChange() const override { return largeChange_; }
    void setLargeChange(int32_t step) override { largeChange_ = step; }
    int32_t Min() const override { return min_; }
    int32_t Max() const override { return max_ - page_; }
    void setMax(int32_t contentSize) override;
    int32_t PageSize() const override { return page_; }
    void setPageSize(int32_t page) override;
    int32_t Value() const override { return position_; }
    void setValue(int32_t value) override;

protected:
    // The thumb travels to content size - page + 1.
    int32_t clamped(int32_t value) const;
    // Moves the position (kept within the range) without reporting it.
    void setPosition(int32_t value) { position_ = clamped(value); }
    // Reports a position not yet reported, once.
    void reportChange();

private:
    bool visible_ = false;
    bool enabled_ = true;
    int32_t smallChange_ = 1;
    int32_t largeChange_ = 0;
    int32_t min_ = 0;
    int32_t max_ = 0;
    int32_t page_ = 0;
    int32_t position_ = 0;
    int32_t lastValue_ = 0;
};
