/*
 * Lets a test run the grid without a real window and then compare what happened as lists of short
 * strings. The grid calls into two recorders: one receives its events, the other plays its drawing
 * surface and reads rows back from the grid when asked to paint. The fixture connects both before
 * it sizes and fills the grid, then empties the surface's record, so a test sees paint passes and
 * edit requests of its own making. Handlers given to the event recorder run inside the grid's call
 * and can change its in-out arguments. Rows and columns count from 1 throughout.
 */
#pragma once
// A grid of a few columns for the tests, with a listener that records the grid's
// events as text and a window stand-in that records what the grid asks of it.
#include "LattixHandles.h"
#include "OrvError.h"
#include "TestSupport.h"
#include "internal/LattixRowTable.h"

#include <gtest/gtest.h>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Gives "2,3" for row 2, column 3. The row number is read at the moment of the call, so the same
// cell gets another name once its row has moved.
inline QString CellName(const Cell& cell) {
    return QStringLiteral("%1,%2").arg(cell.ParentRow().Index()).arg(cell.ColumnOf());
}

// Records the grid's events (all but MouseMove) as text; the hooks let a test act
// as the form's handlers.
class RecordingEvents : public LattixEvents {
public:
    QStringList events;
    // The hooks start empty and are skipped until a test assigns them. Their reference arguments
    // are the grid's own, so setting cancel or the text in a hook answers the grid.
    std::function<void(const Cell&, bool&)> onBeforeEdit;
    std::function<void(const Cell&, QString&, bool&)> onAfterEdit;
    std::function<void(const Cell&, double&, bool&)> onAfterDateEdit;
    std::function<void(int16_t&)> onMouseDown;

    void HeaderClick(const Header& header) override { events << QStringLiteral("HeaderClick ") + header.Key(); }
    void HeaderResizeFinished(const Header& header) override {
        events << QStringLiteral("HeaderResizeFinished ") + header.Key();
    }
    void CellGotFocus(const Cell& cell) override { events << QStringLiteral("CellGotFocus ") + CellName(cell); }
    void CellLostFocus(const Cell& cell) override { events << QStringLiteral("CellLostFocus ") + CellName(cell); }
    void Click() override { events << QStringLiteral("Click"); }
    void DblClick() override { events << QStringLiteral("DblClick"); }
    // The event is recorded before the hook runs, so the list shows the button as the grid sent
    // it, even when the hook changes it.
    void MouseDown(int16_t& button, int16_t& shift, float&, float&) override {
        events << QStringLiteral("MouseDown %1 %2").arg(button).arg(shift);
        if (onMouseDown) onMouseDown(button);
    }
    void MouseUp(int16_t& button, int16_t& shift, float&, float&) override {
        events << QStringLiteral("MouseUp %1 %2").arg(button).arg(shift);
    }
    void KeyDown(int16_t& keyCode, int16_t& shift) override {
        events << QStringLiteral("KeyDown %1 %2").arg(keyCode).arg(shift);
    }
    void KeyPress(int16_t& keyAscii) override { events << QStringLiteral("KeyPress %1").arg(keyAscii); }
    void KeyUp(int16_t& keyCode, int16_t& shift) override {
        events << QStringLiteral("KeyUp %1 %2").arg(keyCode).arg(shift);
    }
    void ItemCheck(const Cell& cell) override { events << QStringLiteral("ItemCheck ") + CellName(cell); }
    void ItemClick(const Cell& cell) override { events << QStringLiteral("ItemClick ") + CellName(cell); }
    void BeforeEdit(const Cell& cell, bool& cancel) override {
        events << QStringLiteral("BeforeEdit ") + CellName(cell);
        if (onBeforeEdit) onBeforeEdit(cell, cancel);
    }
    // The recorded text is the one the editor handed over; a rewrite by the hook shows in the
    // cell, not in this list.
    void AfterEdit(const Cell& cell, QString& text, bool& cancel) override {
        events << QStringLiteral("AfterEdit %1 %2").arg(CellName(cell), text);
        if (onAfterEdit) onAfterEdit(cell, text, cancel);
    }
    void AfterDateEdit(const Cell& cell, double& date, bool& cancel) override {
        // The date is formatted by QString's default for doubles, so an expected text has to be
        // built with the same arg call to match.
        events << QStringLiteral("AfterDateEdit %1 %2").arg(CellName(cell)).arg(date);
        if (onAfterDateEdit) onAfterDateEdit(cell, date, cancel);
    }
};

// Stands in for the grid's window: a paint pass draws (and clears) the dirty cells
// of the rows in view, or all of them.
class RecordingSurface : public LattixSurface {
public:
    // Keeps a reference, so the grid must exist before the surface and stay alive while the
    // surface is used.
    explicit RecordingSurface(Lattix& grid) : grid_(grid) {}

    int passes = 0;
    // Full passes are counted here as well as in passes.
    int fullPasses = 0;
    QStringList drawnCells;  // "row,column" of the cells the last pass drew
    QStringList notifications;
    QStringList edits;
    bool focus = false;
    bool editorOpen = false;
    std::function<void()> onEndAllEdits;

    // The two size arguments are ignored; the rows come from the grid's own visible range. Each
    // pass starts a new drawnCells list, so earlier passes have to be checked before the next one.
    void PaintCells(int32_t, int32_t, bool all) override {
        ++passes;
        if (all) ++fullPasses;
        drawnCells.clear();
        const auto [first, last] = grid_.VisibleRowRange();
        // The test for r >= 1 ends the loop at once when the range starts at 0, as row numbers
        // begin at 1.
        for (int16_t r = first; r >= 1 && r <= last; ++r) {
            GridRow& row = grid_.RowTable().RowAt(r);
            for (size_t c = 0; c < row.Cells.size(); ++c) {
                // A full pass takes clean cells too. Clearing the mark means that the next partial
                // pass lists just the cells marked since this one.
                if (!row.Cells[c].Dirty && !all) continue;
                row.Cells[c].Dirty = false;
                // Cells is indexed from 0 but columns are named from 1, so index 0 of row 2 is
                // recorded as "2,1".
                drawnCells << QStringLiteral("%1,%2").arg(r).arg(c + 1);
            }
        }
    }
    void EndAllEdits(bool cancel, bool repaint) override {
        edits << QStringLiteral("EndAllEdits %1 %2").arg(cancel).arg(repaint);
        // The flag drops before the hook runs, so a hook that calls back into the grid finds no
        // editor open.
        editorOpen = false;
        if (onEndAllEdits) onEndAllEdits();
    }
    // No editor is created; the flag alone makes EditorOpen answer true until EndAllEdits.
    void OpenEditor(const CellPos& pos) override {
        edits << QStringLiteral("OpenEditor %1,%2").arg(pos.RowIndex).arg(pos.Column);
        editorOpen = true;
    }
    bool EditorOpen() const override { return editorOpen; }
    void TypeIntoEditor(int16_t keyAscii) override { edits << QStringLiteral("Type %1").arg(keyAscii); }
    bool WindowHasFocus() const override { return focus; }
    void PropertyChanged(const QString& name) override { notifications << name; }

    // Clears the record but leaves focus, editorOpen and the hook as the test set them.
    void reset() {
        passes = fullPasses = 0;
        drawnCells.clear();
        notifications.clear();
        edits.clear();
    }

private:
    Lattix& grid_;
};

// Columns with keys "C1", "C2" … (100 pixels wide) and rows whose cell texts are
// "r<row>c<column>".
inline void FillGrid(Lattix& grid, int columns, int rows) {
    for (int c = 1; c <= columns; ++c)
        grid.Headers().Add(0, QStringLiteral("C%1").arg(c), QStringLiteral("Column %1").arg(c));
    for (int r = 1; r <= rows; ++r) {
        Row row = grid.Rows().Add();
        for (int c = 1; c <= columns; ++c)
            row.Cell(static_cast<int16_t>(c)).setText(QStringLiteral("r%1c%2").arg(r).arg(c));
    }
}

// A grid filled by FillGrid in a client area of 400 x 224 pixels.
struct GridFixture {
    // Members are initialised in the order of declaration, and surface dereferences grid, so grid
    // has to stay above it.
    std::shared_ptr<Lattix> grid = Lattix::Create();
    RecordingEvents events;
    RecordingSurface surface{*grid};

    explicit GridFixture(int columns = 3, int rows = 0) {
        grid->setEventSink(&events);
        grid->setSurface(&surface);
        grid->Resize(400, 224);
        FillGrid(*grid, columns, rows);
        // The event recorder is not cleared here; a test that compares the full event list has to
        // allow for anything raised while filling.
        surface.reset();
    }

    Row row(int index) { return grid->Rows().Item(static_cast<int32_t>(index)); }
    Cell cell(int rowIndex, int column) { return row(rowIndex).Cell(static_cast<int16_t>(column)); }
    // Takes the row's id as well as its index at this moment. The id stays with the row when rows
    // are sorted, while the stored index does not follow.
    CellPos pos(int rowIndex, int column) {
        return CellPos{grid->RowTable().RowIdAt(static_cast<int16_t>(rowIndex)), static_cast<int16_t>(column),
                       static_cast<int16_t>(rowIndex)};
    }
    // Texts of one column from the first row down.
    QStringList column(int c) {
        QStringList texts;
        for (int r = 1; r <= grid->Rows().Count(); ++r) texts << cell(r, c).Text();
        return texts;
    }
};
