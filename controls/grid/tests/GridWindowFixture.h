#pragma once
// A grid window on an active form, for driving the grid with QTest: filled by
// FillGrid, a client area of 400 x 224 pixels with the header's 24 on top, and
// the grid holding the focus.
#include "GridFixture.h"
#include "LattixWidget.h"
#include "internal/LattixRowTable.h"

#include <QApplication>
#include <QTest>

struct GridWindow {
    QWidget form;
    LattixWidget* window = nullptr;
    std::shared_ptr<Lattix> grid;
    RecordingEvents events;

    explicit GridWindow(int columns = 3, int rows = 0, QSize size = QSize(400, 224)) {
        form.resize(size.width() + 40, size.height() + 40);
        window = new LattixWidget(&form);
        window->setGeometry(QRect(QPoint(0, 0), size));
        grid = window->grid();
        grid->setEventSink(&events);
        window->InitProperties();
        FillGrid(*grid, columns, rows);
        form.show();
        form.activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&form);
        window->setFocus();
        QApplication::processEvents();
        events.events.clear();
    }

    Cell cell(int row, int column) {
        return grid->Rows().Item(static_cast<int32_t>(row)).Cell(static_cast<int16_t>(column));
    }
    // The middle of a cell in the window, at the current scroll offsets.
    QPoint centre(int row, int column) {
        const IntRect r =
            grid->CellRect(static_cast<int16_t>(row), static_cast<int16_t>(column), grid->GetColumnWidths());
        return QPoint((r.left + r.right) / 2 - grid->HorizontalOffset(),
                      (r.top + r.bottom) / 2 + grid->HeaderControl().Height() - grid->VerticalOffset());
    }
    QString selected() {
        const CellPos& pos = grid->SelectedCellPos();
        return QStringLiteral("%1,%2").arg(grid->RowTable().RowIndexOfId(pos.RowId)).arg(pos.Column);
    }
    void select(int row, int column) {
        grid->setSelectedCell(cell(row, column));
        events.events.clear();
    }
    QWidget* focus() const { return QApplication::focusWidget(); }
};
