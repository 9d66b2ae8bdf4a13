/*
 * Keeps a tree of column headers in one flat vector, linked by index, and turns mouse input into
 * presses, clicks and divider drags. Leaf widths are the base data: after one changes,
 * SumGroupWidths must run before LayoutHeaders, which reads the group totals, and FitControlWidth
 * then sizes the control. Hit tests read the Bounds left by the last layout. MouseDown starts
 * either a press or a drag, MouseMove carries it on, and ButtonReleased ends both, whether the
 * cause is a release, a move off the pressed header or disabling.
 */
#include "MultiHeader.h"

#include "CheckedInt.h"
#include "OrvError.h"

#include <algorithm>

MultiHeader::MultiHeader() { ResetHeaders(); }

void MultiHeader::CheckIndex(int16_t intHeader) const {
    // Index 0 passes because the root can be named as a parent. HeaderCount itself also passes, as
    // nodes_ holds one entry more than there are headers: with 3 headers, 0 to 3 are valid and 4
    // raises.
    if (intHeader < 0 || intHeader > HeaderCount()) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
}

const HeaderNode& MultiHeader::Node(int16_t intHeader) const {
    CheckIndex(intHeader);
    return nodes_[intHeader];
}

HeaderNode& MultiHeader::node(int16_t intHeader) {
    CheckIndex(intHeader);
    return nodes_[intHeader];
}

void MultiHeader::ResetHeaders() {
    // The root must stay present, since HeaderCount is the vector's size less one. Its band lies
    // above y 0, so no point of the control falls inside it.
    nodes_.assign(1, HeaderNode{});
    nodes_[0].Bounds = IntRect{0, -LevelHeight, -1, -1};
}

void MultiHeader::setSize(int32_t width, int32_t height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    if (view_) view_->geometryChanged();
}

void MultiHeader::setLeft(int32_t left) {
    if (left == left_) return;
    left_ = left;
    if (view_) view_->geometryChanged();
}

void MultiHeader::InvalidateAll() {
    if (view_) view_->invalidate();
}

void MultiHeader::Refresh() {
    if (view_) view_->paintNow();
}

void MultiHeader::setMinimumWidth(int32_t lngMinWidth) {
    if (lngMinWidth <= 0) return;
    minimumWidth_ = lngMinWidth;
    FitControlWidth();
}

void MultiHeader::setFont(const QFont& objFont) {
    font_ = objFont;
    // Tells the painter to use font_; until this is set, headers are drawn in whatever font the
    // painter came with.
    hasFont_ = true;
}

void MultiHeader::setEnabled(bool bEnabled) {
    if (bEnabled == enabled_) return;
    // This runs before enabled_ changes, so event handlers called from ButtonReleased still see an
    // enabled header. Passing false means a press ended this way raises no click.
    if (!bEnabled) {
        // A drag cut short still reports the width it reached, like a release.
        if (mouseIsDown_ || resizing_ || pressedHeader_ != 0) ButtonReleased(false);
        ShowResizeCursor(false);
        Capture(false);
    }
    enabled_ = bEnabled;
    InvalidateAll();
}

void MultiHeader::setHeaderWidth(int16_t intHeader, int32_t lngNewWidth) {
    CheckIndex(intHeader);
    if (lngNewWidth < -1) return;
    const int32_t old = nodes_[intHeader].Width;
    HeaderNode& last = nodes_[LastLeaf(intHeader)];
    // The last leaf takes the whole difference, and its siblings keep their widths. For a group of
    // 50 and 70 set to 150, the leaf becomes 70 + (150 - 120) = 100. The floor of -1 can leave a
    // group wider than asked: 30 and 70 set to 20 gives 30 and -1.
    last.Width = std::max(AddInt32(last.Width, SubInt32(lngNewWidth, old)), -1);
    SumGroupWidths(0);
    LayoutHeaders();
    FitControlWidth();
    InvalidateAll();
}

int32_t MultiHeader::HeaderWidth(int16_t intHeader) const { return Node(intHeader).Width; }

void MultiHeader::setHeaderText(int16_t intHeader, const QString& strText) {
    node(intHeader).Text = strText;
    InvalidateAll();
}

QString MultiHeader::HeaderText(int16_t intHeader) const { return Node(intHeader).Text; }

void MultiHeader::setHeaderTextAlignment(int16_t intHeader, int32_t lngAlignment) {
    node(intHeader).Alignment = lngAlignment;
    InvalidateAll();
}

int32_t MultiHeader::HeaderTextAlignment(int16_t intHeader) const { return Node(intHeader).Alignment; }

int16_t MultiHeader::HeaderParent(int16_t intHeader) const { return Node(intHeader).Parent; }

QString MultiHeader::HeaderKey(int16_t intHeader) const { return Node(intHeader).Key; }

int16_t MultiHeader::HeaderColumnIndex(int16_t intHeader) const {
    CheckIndex(intHeader);
    // Depth-first from the root, counting leaves: a header's column is where its subtree starts.
    int16_t counted = 0;
    int16_t found = 0;
    const auto walk = [&](const auto& self, int16_t h) -> void {
        if (found) return;
        if (h == intHeader) {
            // The column number is 1-based. A group gets the number of its first leaf, because the
            // walk meets the group before counting any leaf below it. Under a first group with two
            // leaves, the next top-level header is column 3.
            found = static_cast<int16_t>(counted + 1);
            return;
        }
        if (h != 0 && nodes_[h].Children.empty()) ++counted;
        for (const int16_t child : nodes_[h].Children) self(self, child);
    };
    walk(walk, 0);
    return found;
}

int16_t MultiHeader::getHeaderFromKey(const QString& strKey) const {
    for (int16_t h = 1; h <= HeaderCount(); ++h)
        if (nodes_[h].Key == strKey) return h;
    return 0;
}

void MultiHeader::ClearHeaders() {
    ResetHeaders();
    setSize(minimumWidth_, LevelHeight);
    InvalidateAll();
}

bool MultiHeader::HeaderKeyIsFree(const QString& key) const {
    if (key.isEmpty()) return true;
    // Letter case is ignored here although getHeaderFromKey respects it, so "Name" and "name"
    // cannot both exist, yet only the exact spelling finds the header. Headers without a key may
    // be added freely.
    for (int16_t h = 1; h <= HeaderCount(); ++h)
        if (nodes_[h].Key.compare(key, Qt::CaseInsensitive) == 0) return false;
    return true;
}

int16_t MultiHeader::AddHeader(int16_t intParentIndex, int16_t intInsertChildIndex, const QString& strKey,
                               const QString& strText, int32_t lngWidth, int32_t lngAlignment) {
    if (!HeaderKeyIsFree(strKey)) return 0;
    CheckIndex(intParentIndex);
    // The index is converted before anything is stored, so a count beyond 16 bits leaves the tree
    // unchanged.
    const int16_t index = ToInt16(HeaderCount() + 1);

    HeaderNode added;
    added.Text = strText;
    added.Key = strKey;
    added.Alignment = lngAlignment;
    added.Width = lngWidth;
    added.Parent = intParentIndex;
    nodes_.push_back(std::move(added));

    // Take this reference only after push_back, which may move the nodes and would leave an
    // earlier reference dangling.
    std::vector<int16_t>& siblings = nodes_[intParentIndex].Children;
    const int n = static_cast<int>(siblings.size());
    // The insert position is 1-based, and anything out of range appends. With 3 siblings, 1 to 4
    // are used as given, while 0 or 9 becomes 4.
    const int position = (intInsertChildIndex >= 1 && intInsertChildIndex <= n + 1) ? intInsertChildIndex : n + 1;
    siblings.insert(siblings.begin() + (position - 1), index);

    SumGroupWidths(0);
    LayoutHeaders();
    const int32_t needed = LevelCount() * LevelHeight;
    // Height only grows here; ClearHeaders is what brings it back to one band. It is set before
    // FitControlWidth, which passes the current height on unchanged.
    if (height_ < needed) setSize(width_, needed);
    FitControlWidth();
    InvalidateAll();
    return index;
}

std::vector<int16_t> MultiHeader::ChildHeaders(int16_t intParent) const { return Node(intParent).Children; }

std::vector<int16_t> MultiHeader::ColumnWidths() const {
    std::vector<int16_t> widths;
    for (const int16_t leaf : Columns(0)) widths.push_back(ToInt16(nodes_[leaf].Width));
    return widths;
}

std::vector<int16_t> MultiHeader::Columns(int16_t intParent) const {
    CheckIndex(intParent);
    std::vector<int16_t> leaves;
    LeafHeaders(intParent, leaves);
    return leaves;
}

int16_t MultiHeader::WidthPixels() const { return ToInt16(width_); }

// Works from the leaves up and overwrites each group's Width with its children's total. A header
// that gains its first child therefore loses the width it was given. A childless header returns
// its width untouched.
int32_t MultiHeader::SumGroupWidths(int16_t h) {
    HeaderNode& n = nodes_[h];
    if (n.Children.empty()) return n.Width;
    int32_t sum = 0;
    for (const int16_t child : n.Children) sum = AddInt32(sum, SumGroupWidths(child));
    n.Width = sum;
    return sum;
}

// A leaf has depth 1. LevelCount takes one off the root's depth, so a tree with no headers has 0
// levels.
int32_t MultiHeader::SubtreeDepth(int16_t h) const {
    int32_t deepest = 0;
    for (const int16_t child : nodes_[h].Children) deepest = std::max(deepest, SubtreeDepth(child));
    return 1 + deepest;
}

void MultiHeader::LeafHeaders(int16_t h, std::vector<int16_t>& leaves) const {
    const HeaderNode& n = nodes_[h];
    if (n.Children.empty()) {
        // The root is skipped so that an empty tree yields no columns instead of column 0.
        if (h != 0) leaves.push_back(h);
        return;
    }
    for (const int16_t child : n.Children) LeafHeaders(child, leaves);
}

int16_t MultiHeader::LastLeaf(int16_t h) const {
    while (!nodes_[h].Children.empty()) h = nodes_[h].Children.back();
    return h;
}

void MultiHeader::LayoutHeaders() { LayoutHeader(0, -LevelHeight, 0, 0, LevelCount()); }

void MultiHeader::LayoutHeader(int16_t h, int32_t top, int32_t left, int32_t depth, int32_t levels) {
    HeaderNode& n = nodes_[h];
    n.Bounds.left = left;
    // The right edge is inclusive: width 80 at left 100 ends at 179 and the next header starts at
    // 180. Width 0 ends at 99, left of its own start, which marks the box as empty.
    n.Bounds.right = left + n.Width - 1;
    n.Bounds.top = top;
    int32_t occupied = 1;
    // Spare bands go to the top-level header, or to a leaf further down; other groups take one
    // band. In a tree of 3 levels, a top-level leaf takes 3 bands. A top-level group with only
    // leaves below takes 3 - 2 + 1 = 2, covering y 0 to 47, and its leaves start at depth 3 with
    // one band, 48 to 71.
    if (depth == 1)
        occupied = levels - SubtreeDepth(h) + 1;
    else if (n.Children.empty())
        occupied = levels - depth + 1;
    n.Bounds.bottom = occupied * LevelHeight + top - 1;
    int32_t x = left;
    const int32_t childTop = n.Bounds.bottom + 1;
    for (const int16_t child : n.Children) {
        LayoutHeader(child, childTop, x, depth + occupied, levels);
        x += nodes_[child].Width;
    }
}

void MultiHeader::FitControlWidth() {
    int32_t sum = 0;
    for (const int16_t w : ColumnWidths()) sum += w;
    // The control never gets narrower than the minimum: columns of 100 and 120 with a minimum of
    // 300 give 300.
    setSize(minimumWidth_ < sum ? sum : minimumWidth_, height_);
}

int16_t MultiHeader::HeaderAtPoint(int32_t x, int32_t y) const {
    for (int16_t h = 1; h <= HeaderCount(); ++h)
        if (PointInRect(nodes_[h].Bounds, x, y)) return h;
    return 0;
}

int16_t MultiHeader::DividerAtPoint(int32_t x, int32_t y) const {
    std::vector<bool> candidate(nodes_.size(), false);
    int16_t single = 0;
    int count = 0;
    for (int16_t h = 1; h <= HeaderCount(); ++h) {
        const IntRect& b = nodes_[h].Bounds;
        if (PointInRect(IntRect{b.right - 8, b.top, b.right + 8, b.bottom}, x, y)) {
            candidate[h] = true;
            single = h;
            ++count;
        }
    }
    if (count == 0) return 0;
    // Zones overlap when columns are narrow. A leaf ending at 99 has the zone 91 to 107, and a
    // zero-width leaf after it also ends at 99. The later one is picked, so a column dragged shut
    // can be pulled open again.
    const int16_t chosen = count == 1 ? single : PickDividerCandidate(0, candidate);
    return LastLeaf(chosen);
}

int16_t MultiHeader::PickDividerCandidate(int16_t h, const std::vector<bool>& candidate) const {
    // A group that is itself a candidate wins over the headers beneath it; among
    // siblings the last one found wins.
    if (h != 0 && candidate[h]) return h;
    int16_t found = 0;
    for (const int16_t child : nodes_[h].Children)
        if (const int16_t f = PickDividerCandidate(child, candidate)) found = f;
    return found;
}

void MultiHeader::ShowResizeCursor(bool show) {
    if (show != resizeCursorShown_ && view_) view_->setResizeCursor(show);
    resizeCursorShown_ = show;
}

void MultiHeader::Capture(bool capture) {
    if (capture == mouseCaptured_) return;
    mouseCaptured_ = capture;
    if (view_) view_->setMouseCapture(capture);
}

void MultiHeader::MouseDown(int32_t x, int32_t y) {
    if (!enabled_) return;
    mouseIsDown_ = true;
    Capture(true);
    // Dividers are tested before headers because their zones reach 8 pixels into the headers
    // themselves. The early return keeps a drag from also marking a header as pressed.
    if (const int16_t h = DividerAtPoint(x, y)) {
        resizeHeader_ = h;
        resizing_ = true;
        return;
    }
    const int16_t pressed = HeaderAtPoint(x, y);
    if (pressed != 0) nodes_[pressed].State = 1;
    pressedHeader_ = pressed;
    InvalidateAll();
}

int32_t MultiHeader::ResizeByDrag(int16_t h, int32_t x) {
    HeaderNode& n = nodes_[h];
    // A closed leaf stays closed until the pointer is back at its left edge. Otherwise it would
    // start to grow while the pointer was still over the columns before it.
    if (x < n.Bounds.left && n.Width == 0) return 0;
    int32_t delta = x - lastMouseX_;
    // Stops the leaf at width 0: with width 30 and a move from 200 to 150, the step of -50 becomes
    // -30.
    if (delta < 0 && delta + n.Width < 0) delta = -n.Width;
    n.Width = AddInt32(n.Width, delta);
    SumGroupWidths(0);
    LayoutHeaders();
    return n.Width;
}

void MultiHeader::MouseMove(int32_t x, int32_t y, bool buttonDown) {
    if (!enabled_) return;
    if (buttonDown && resizing_) {
        const int32_t width = ResizeByDrag(resizeHeader_, x);
        FitControlWidth();
        if (view_) view_->paintNow();
        // The next step is measured from here, so x is stored before the event; a handler that
        // fails cannot make the same movement count twice.
        lastMouseX_ = x;
        if (events_) events_->HeaderResize(resizeHeader_, width);
        return;
    }
    if (buttonDown) {
        // Leaving the pressed header ends the press for good: coming back does not restore it, and
        // the later release raises no click. With nothing pressed the test uses the root's bounds,
        // which contain no point of the control, so the release runs at once.
        if (!PointInRect(nodes_[pressedHeader_].Bounds, x, y)) ButtonReleased(false);
    } else if (DividerAtPoint(x, y) != 0) {
        ShowResizeCursor(true);
        Capture(true);
    } else {
        ShowResizeCursor(false);
        Capture(false);
    }
    lastMouseX_ = x;
}

void MultiHeader::MouseLeave() {
    // While a button is down, leaving changes nothing, so a drag can go on outside the control.
    if (!enabled_ || mouseIsDown_) return;
    ShowResizeCursor(false);
    Capture(false);
}

void MultiHeader::MouseUp(int32_t x, int32_t y) {
    // Kept for DoubleClick, which receives no position and looks for a divider where the button
    // last came up.
    lastUpX_ = x;
    lastUpY_ = y;
    if (enabled_) ButtonReleased(true);
}

void MultiHeader::ButtonReleased(bool clickAllowed) {
    mouseIsDown_ = false;
    int16_t resized = 0;
    int16_t clicked = 0;
    if (resizing_) {
        resized = resizeHeader_;
        FitControlWidth();
        // From here resizeHeader_ is stale; resizing_ alone tells whether it counts.
        resizing_ = false;
        nodes_[resized].State = 0;
        ShowResizeCursor(false);
    } else if (pressedHeader_ != 0) {
        nodes_[pressedHeader_].State = 0;
        if (clickAllowed) clicked = pressedHeader_;
        pressedHeader_ = 0;
    }
    Capture(false);
    InvalidateAll();
    // Events go last, so a handler that fails leaves the header at rest.
    if (!events_) return;
    if (resized != 0) {
        events_->HeaderResize(resized, nodes_[resized].Width);
        events_->HeaderResizeFinished(resized);
    } else if (clicked != 0) {
        events_->HeaderClick(clicked);
    }
}

void MultiHeader::DoubleClick() {
    if (!enabled_) return;
    if (const int16_t h = DividerAtPoint(lastUpX_, lastUpY_)) {
        if (events_) events_->DividerDblClick(h);
    }
}
