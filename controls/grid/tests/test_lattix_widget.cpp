/*
 * Tests the widget around the grid by sending it Qt events and reading the geometry, the recorded
 * events or the prompts that follow. The widget hooks its top-level window to learn of moves,
 * places the header window over the grid and turns mouse and key events into grid events. The grid
 * is held by shared pointer, so row handles can outlive the widget.
 */
#include "GridFixture.h"
#include "KeyCodes.h"
#include "LattixWidget.h"
#include "ScriptedPrompts.h"

#include <QApplication>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QResizeEvent>

namespace {

// Records how the window was asked to end its editors.
class RecordingLattixWidget : public LattixWidget {
public:
    using LattixWidget::LattixWidget;
    QStringList edits;
    // The base version is not called, so the calls are only noted down. A bool is written as 1 or
    // 0, which gives "EndAllEdits 1 1" for cancel and repaint both true.
    void EndAllEdits(bool cancel, bool repaint) override {
        edits << QStringLiteral("EndAllEdits %1 %2").arg(cancel).arg(repaint);
    }
};

// sendEvent delivers before it returns, so results can be checked on the next line. The buttons
// argument is the state after the event, which is why a release passes NoButton.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void Click(QWidget* widget, QPoint at) {
    SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

}  // namespace

TEST(LattixWidget, MovingItsTopLevelWindowCancelsTheEditorOnce) {
    QWidget form;
    // Created on the heap because the test deletes it while the form lives on. Deleting a child
    // takes it off its parent, so the form does not delete it again.
    auto* grid = new RecordingLattixWidget(&form);
    form.show();
    EXPECT_EQ(MessageClientCount(&form, WindowMessage::WindowPosChanging), 1);
    grid->hide();
    grid->show();  // shown again: not hooked twice
    EXPECT_EQ(MessageClientCount(&form, WindowMessage::WindowPosChanging), 1);

    // Hiding and showing may have recorded calls of their own, so the list is emptied to count
    // only those from the move.
    grid->edits.clear();
    // The move event is made by hand, so the test does not depend on a window manager moving the
    // form.
    QMoveEvent moved(QPoint(40, 40), form.pos());
    QCoreApplication::sendEvent(&form, &moved);
    EXPECT_EQ(grid->edits, QStringList{"EndAllEdits 1 1"});

    delete grid;
    EXPECT_EQ(MessageClientCount(&form, WindowMessage::WindowPosChanging), 0);
}

TEST(LattixWidget, TheHeaderFollowsTheGridsLayoutAndScrolling) {
    // The form is declared before its child so that the child is destroyed first; in the other
    // order the form would delete an object on the stack.
    QWidget form;
    form.show();
    LattixWidget widget(&form);
    widget.show();
    widget.resize(400, 224);
    const std::shared_ptr<Lattix>& grid = widget.grid();
    Headers headers = grid->Headers();
    Header group = headers.Add(0, "G", "Group");
    group.Children().Add(0, "A", "A", 300);
    group.Children().Add(0, "B", "B", 300);
    grid->Rows().Add();
    EXPECT_EQ(grid->ClientWidth(), 400);
    // The horizontal bar on the bottom edge is not part of the client area.
    ASSERT_TRUE(grid->HorizontalBar().Visible());
    // The group above its two children makes two header levels of 24 pixels, so 48. The columns
    // total 600, wider than the 400 available, which brings up the horizontal bar.
    EXPECT_EQ(grid->ClientHeight(), 224 - 48 - widget.horizontalScrollBar().Bar()->height());
    EXPECT_EQ(widget.headerWidget()->geometry(), QRect(0, 0, 600, 48));

    grid->HorizontalBar().setValue(150);
    // The header keeps its full width and slides left by the offset, staying in line with the
    // columns below.
    EXPECT_EQ(widget.headerWidget()->geometry(), QRect(-150, 0, 600, 48));
}

TEST(LattixWidget, HeaderWindowTurnsClicksIntoGridEvents) {
    LattixWidget widget;
    RecordingEvents events;
    widget.grid()->setEventSink(&events);
    widget.resize(400, 200);
    widget.grid()->Headers().Add(0, "K1", "One");
    widget.grid()->Headers().Add(0, "K2", "Two");
    Click(widget.headerWidget(), QPoint(150, 10));
    EXPECT_EQ(events.events, QStringList{"HeaderClick K2"});
}

TEST(LattixWidget, AFailingEventHandlerIsShownAndTheGridCarriesOn) {
    struct Failing : LattixEvents {
        void HeaderClick(const Header&) override { throw OrvError(5, "handler failed"); }
    } failing;
    // Takes the place of real message boxes, which would otherwise wait for someone to answer.
    ScriptedPrompts prompts;
    LattixWidget widget;
    widget.grid()->setEventSink(&failing);
    widget.resize(400, 200);
    widget.grid()->Headers().Add(0, "K1", "One");
    Click(widget.headerWidget(), QPoint(50, 10));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "handler failed");
    // The press is over even though the handler threw during the release, so the next click starts
    // afresh.
    EXPECT_EQ(widget.grid()->HeaderControl().PressedHeader(), 0);
    widget.grid()->Rows().Add();
    EXPECT_EQ(widget.grid()->Rows().Count(), 1);
}

TEST(LattixWidget, HandlesKeepTheGridAfterItsWindowIsGone) {
    // Optional because a row can only come from a grid, and this one is created inside the block
    // while the handle has to outlive it.
    std::optional<Row> row;
    {
        LattixWidget widget;
        widget.grid()->Headers().Add(0, "K1", "One");
        row = widget.grid()->Rows().Add();
        row->Cell(1).setText("kept");
    }
    EXPECT_EQ(row->Cell(1).Text(), "kept");
    row->Cell(1).setText("changed without a window");
    EXPECT_EQ(row->Cell(1).Text(), "changed without a window");
}

TEST(LattixWidget, DeleteTypesNoCharacterThoughTheXServerGivesItText) {
    LattixWidget window;
    const std::shared_ptr<Lattix> grid = window.grid();
    RecordingEvents events;
    grid->setEventSink(&events);
    FillGrid(*grid, 2, 2);
    grid->setSelectedCell(grid->Rows().Item(int16_t(1)).Cell(1));
    // Selecting the cell raised events too, and only those of the key are wanted.
    events.events.clear();

    // The key event carries the character 0x7f as its text. It must count as no character, so no
    // typing event appears between KeyDown and KeyUp.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    EXPECT_EQ(KeyAsciiOf(down), 0);
    QCoreApplication::sendEvent(&window, &down);
    QCoreApplication::sendEvent(&window, &up);
    EXPECT_EQ(events.events, (QStringList{"KeyDown 46 0", "KeyUp 46 0"}));
}
