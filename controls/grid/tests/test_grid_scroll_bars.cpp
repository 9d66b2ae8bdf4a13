// The grid's scroll bars on a window: ranges, steps and thumb, what resizing and
// changing the rows do to them, and scrolling that draws only the uncovered strip
// yet always shows what a full repaint would.
#include "GridWindowFixture.h"

#include <random>

namespace {
// The request travels as a window message rather than as a call on the bar, so these tests also
// cover the window's dispatch to the right bar.
void Request(GridWindow& w, ScrollBarControl& bar, int32_t request) {
    SendWindowMessage(w.window, bar.Message(), request, 0);
}

// The body a full repaint at the current offsets draws, against the one on screen.
bool BodyMatchesAFullRepaint(GridWindow& w) {
    // The shown image is the sum of all partial repaints so far, while the second image is painted
    // from nothing at the same size, offsets and focus state. Focus is passed on so that a
    // difference can only come from stale pixels. The header strip is cut off before comparing,
    // because only the cells are painted here.
    const QImage& shown = w.window->BackingImage();
    QImage full = LattixPainter::NewBackingImage(shown.size());
    LattixPainter painter(*w.grid);
    painter.PaintCells(full, w.grid->VerticalOffset(), w.grid->HorizontalOffset(), true, w.window->hasFocus());
    const int top = w.grid->HeaderControl().Height();
    const QRect body(0, top, shown.width(), shown.height() - top);
    return shown.copy(body) == full.copy(body);
}
}  // namespace

// Thirty rows of 20 pixels make 600, and 200 of them fit, so Max is 600 - 200 = 400. The Qt bar's
// own maximum is 401, one more, which arrows and requests do not reach but a dragged thumb does.
TEST(GridScrollBars, ArrowsStopAtMaxAndTheThumbGoesOnePixelFurther) {
    GridWindow w(3, 30);
    ScrollBarControl& bar = w.window->verticalScrollBar();
    ASSERT_TRUE(bar.Visible());
    EXPECT_EQ(w.grid->ClientHeight(), 200);
    EXPECT_EQ(bar.PageSize(), 200);
    EXPECT_EQ(bar.LargeChange(), 200);
    EXPECT_EQ(bar.SmallChange(), 20);
    EXPECT_EQ(bar.Max(), 400);
    EXPECT_EQ(bar.Bar()->maximum(), 401);

    int reports = 0;
    // Assigning onChange replaces the grid's handler, so it is copied first and called from the
    // counting one. Without that call the grid's offset would stop following the bar.
    const std::function<void()> gridHandler = bar.onChange;
    bar.onChange = [&] {
        ++reports;
        gridHandler();
    };
    Request(w, bar, ScrollRequest::Bottom);
    EXPECT_EQ(w.grid->VerticalOffset(), 400);
    // Already at 400, so the request changes nothing and gives no report: the count stays at the 1
    // from Bottom.
    Request(w, bar, ScrollRequest::LineDown);
    EXPECT_EQ(w.grid->VerticalOffset(), 400);
    EXPECT_EQ(reports, 1);
    bar.Bar()->setSliderPosition(401);  // a thumb drag
    EXPECT_EQ(w.grid->VerticalOffset(), 401);
    EXPECT_EQ(w.grid->LastVerticalOffset(), 401);
    bar.setValue(401);  // the same position again: nothing
    EXPECT_EQ(reports, 2);
    // From 5, a step up of 20 would give -15 and stops at 0. With the page down and the jump to
    // the top these four changes bring the count from 2 to 6.
    bar.setValue(5);
    Request(w, bar, ScrollRequest::LineUp);
    EXPECT_EQ(w.grid->VerticalOffset(), 0);
    Request(w, bar, ScrollRequest::PageDown);
    EXPECT_EQ(w.grid->VerticalOffset(), 200);
    Request(w, bar, ScrollRequest::Top);
    EXPECT_EQ(w.grid->VerticalOffset(), 0);
    EXPECT_EQ(reports, 6);
    // The bar's own arrow goes the same way.
    bar.Bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(w.grid->VerticalOffset(), 20);
    EXPECT_EQ(bar.Bar()->value(), 20);
}

TEST(GridScrollBars, ResizingRefreshesThePageAndKeepsThePosition) {
    GridWindow w(3, 30);
    ScrollBarControl& bar = w.window->verticalScrollBar();
    bar.setValue(100);
    // The header takes 24 of the 324 pixels, leaving a page of 300. The range then ends at 600 -
    // 300 = 300, so position 100 still fits and has no reason to move.
    w.window->resize(400, 324);
    EXPECT_EQ(bar.PageSize(), 300);
    EXPECT_EQ(bar.LargeChange(), 300);
    EXPECT_EQ(w.grid->VerticalOffset(), 100);
    EXPECT_EQ(w.grid->LastVerticalOffset(), 100);

    // A divider drag changes only the horizontal range.
    w.grid->Headers().Item("C1").setWidth(350);
    w.grid->HeaderControl().MouseDown(349, 10);
    w.grid->HeaderControl().MouseMove(360, 10, true);
    w.grid->HeaderControl().MouseUp(360, 10);
    EXPECT_TRUE(w.window->horizontalScrollBar().Visible());
    // The horizontal bar takes its height from the page as well as the header does. The height is
    // read from the bar because it depends on the Qt style.
    EXPECT_EQ(bar.PageSize(), 324 - 24 - w.window->horizontalScrollBar().Bar()->height());
    EXPECT_EQ(w.grid->VerticalOffset(), 100);
}

TEST(GridScrollBars, AHiddenBarReadsZeroAndStartsAtZeroWhenShownAgain) {
    // Twelve rows are 240 pixels against 200 visible, so 40 is the end of the range. Two removals
    // leave exactly 200, which fits without a bar, and one added row makes 220 and brings it back.
    GridWindow w(3, 12);
    ScrollBarControl& bar = w.window->verticalScrollBar();
    bar.setValue(40);
    w.grid->Rows().Remove(int16_t(1));
    w.grid->Rows().Remove(int16_t(1));
    EXPECT_FALSE(bar.Visible());
    EXPECT_EQ(w.grid->VerticalOffset(), 0);
    EXPECT_EQ(w.grid->LastVerticalOffset(), 0);
    // Going back to offset 0 moves every row on the screen, so the picture is checked too and not
    // just the numbers.
    EXPECT_TRUE(BodyMatchesAFullRepaint(w));
    w.grid->Rows().Add();
    ASSERT_TRUE(bar.Visible());
    EXPECT_EQ(bar.Value(), 0);
}

TEST(GridScrollBars, AfterRowsGoTheDrawnRowsAreTheOnesTheMouseFinds) {
    GridWindow w(3, 30);
    ScrollBarControl& bar = w.window->verticalScrollBar();
    bar.Bar()->setSliderPosition(401);
    // The range shrinks under the position, which the bar clamps without a word.
    for (int i = 0; i < 5; ++i) w.grid->Rows().Remove(int16_t(1));
    EXPECT_EQ(w.grid->LastVerticalOffset(), w.grid->VerticalOffset());
    Request(w, bar, ScrollRequest::LineUp);
    EXPECT_TRUE(BodyMatchesAFullRepaint(w));
    // The cell under a point is the one drawn there.
    const std::optional<Cell> hit = w.grid->HitTest(10, 24 + 5);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->ParentRow().Index(), w.grid->VerticalOffset() / 20 + 1);
}

TEST(GridScrollBars, ScrollingAndChangingRowsDrawWhatAFullRepaintDraws) {
    GridWindow w(6, 40);
    w.grid->setHighlightMode(lxHighlightRow);
    w.grid->setHighlightStyle(lxHighlightFill);
    w.cell(3, 2).setEditType(lxCheckBox);
    // A fixed seed makes each run take the same steps, and the trace below names the step, so a
    // failure can be repeated.
    std::mt19937 random(20240315);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    ScrollBarControl& vertical = w.window->verticalScrollBar();
    ScrollBarControl& horizontal = w.window->horizontalScrollBar();
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        switch (pick(0, 7)) {
        // Both ends of pick are included, so this relies on the request values from LineUp to
        // PageDown being consecutive.
        case 0: Request(w, vertical, pick(ScrollRequest::LineUp, ScrollRequest::PageDown)); break;
        case 1: vertical.Bar()->setSliderPosition(pick(0, vertical.Bar()->maximum())); break;
        case 2: horizontal.Bar()->setSliderPosition(pick(0, horizontal.Bar()->maximum())); break;
        case 3: Request(w, horizontal, pick(ScrollRequest::LineUp, ScrollRequest::PageDown)); break;
        case 4:
            // Position 0 appends, and 1 up to the row count inserts in front of that row.
            w.grid->Rows().Add(static_cast<int16_t>(pick(0, w.grid->Rows().Count()))).Cell(1).setText("added");
            break;
        case 5:
            // The last row is kept, because the cases below pick a row from 1 to the count and an
            // empty range is not allowed for the distribution.
            if (w.grid->Rows().Count() > 1)
                w.grid->Rows().Remove(static_cast<int16_t>(pick(1, w.grid->Rows().Count())));
            break;
        case 6: w.cell(pick(1, w.grid->Rows().Count()), pick(1, 6)).setText(QStringLiteral("step %1").arg(step)); break;
        default: w.grid->setSelectedCell(w.cell(pick(1, w.grid->Rows().Count()), pick(1, 6))); break;
        }
        // Checked after each step, so the first wrong picture stops the test at the step that
        // caused it rather than being painted over later.
        ASSERT_EQ(w.grid->LastVerticalOffset(), w.grid->VerticalOffset());
        ASSERT_EQ(w.grid->LastHorizontalOffset(), w.grid->HorizontalOffset());
        ASSERT_TRUE(BodyMatchesAFullRepaint(w));
    }
}
