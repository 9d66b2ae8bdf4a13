#pragma once
// The main window's logbook grid: one calendar month of the open pilot's logbook
// as an editing copy. Each row carries the tag "<day serial>_<entry index>" (index
// 0 while its entry is unsaved); rows stand in date order, then entry order, with
// rows added since the last rebuild at the end. Edits reach the data library when
// the shown day is stored (LogbookSave); a deleted saved entry leaves it at once.
#include "HoursText.h"
#include "LattixHandles.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class Aircraft;
class CollectionEx;
class HeadersRestore;
class LattixWidget;
class Pilot;
class PilotLogbookEntry;
struct LogbookDayTenths;
class frmMain;

// Column numbers of the grid.
namespace LogbookColumn {
constexpr int16_t Date = 1;
constexpr int16_t Type = 2;
constexpr int16_t Registration = 3;
constexpr int16_t PilotInCommand = 4;
constexpr int16_t OtherPilotOrCrew = 5;
constexpr int16_t Details = 6;
constexpr int16_t FirstInstructor = 7;
constexpr int16_t LastInstructor = 9;
constexpr int16_t InstrumentFlight = 26;
constexpr int16_t InstrumentGround = 27;
constexpr int16_t Count = 27;
}  // namespace LogbookColumn

// Back colours of the grid's cells (blue-green-red); -1 is the grid's default.
constexpr int32_t kLogbookNewRowColour = 0xFFF8DF;
constexpr int32_t kLogbookLockedColour = 0xF2F2F2;
constexpr int32_t kLogbookDefaultColour = -1;

// The eight hours columns of each engine group: ICUS, Dual, Command and Co-Pilot,
// each day then night.
const std::array<int16_t, 8>& LogbookSingleEngineCells();
const std::array<int16_t, 8>& LogbookMultiEngineCells();

QString LogbookRowTag(double date, int16_t index);
// Splits a row tag; False (date and index 0) for a text that is no tag.
bool LogbookRowTagData(const QString& strTag, double& dtDate, int16_t& intIndex);

// The window's logbook state and the grid's event handlers.
class LogbookGrid : public QObject, private LattixEvents {
public:
    // gridWidget: the window's grid, whose events this object handles.
    LogbookGrid(frmMain& form, LattixWidget* gridWidget);
    ~LogbookGrid() override;

    // ---- Display
    // Column widths per pilot, then the working date's month.
    void LoadPilot(const QString& pilotName);
    // Rebuilds the working date's month, highlights the working date, keeps the selection.
    void LogbookRefresh();
    // Rebuilds only for another month or year; True when it rebuilt.
    bool LogbookDisplayMonthIfDifferent(double dtDate);
    void LogbookHighlightDayRows(double dtDate);
    void LogbookDisplayMonth(const Pilot& objPilot, double dtWorkDate);
    // Selects the Reg. cell of the date's first saved entry, or clears the selection.
    void LogbookSelectDateCell(double dtDate);
    int16_t LogbookShownMonth() const { return shownMonth_; }
    int16_t LogbookShownYear() const { return shownYear_; }

    // ---- Editing
    // The Add button: a new row for the working date (asking first on a day whose
    // Day Hours figures have no logbook rows yet).
    void AddEntry();
    // Delete button, pop-up and Delete key: the selected row, after confirmation.
    void LogbookDeleteEntry();
    // Edit > Undo on the logbook page: the last deleted row back as a new row.
    void LogbookUndoDelete();
    // Empty, or the message naming the first day total over 24 hours (whole tenths).
    QString LogbookCheckHoursValid(double dtDate) const;
    // The date's day, night and instrument hours over the grid's rows, in whole tenths.
    LogbookDayTenths LogbookDayHoursTenths(double dtDate) const;
    // The working date's logbook totals into the Day Hours boxes.
    void LogbookShowDayTotals(double date);
    // The aircraft a new row starts with: the pilot's last chosen one while it exists, else the first.
    ::Aircraft LogbookAircraftLastUsed() const;
    void LogbookSaveAircraftLastUsed(const ::Aircraft& aircraft) const;
    // The right-button menu at a point of the grid's client area.
    void ShowPopupMenu(int32_t x, int32_t y);

    // ---- Save
    // Under the pilot's lock, before anything of the day is stored: why the save would
    // be refused (a row the user added or edited whose entry another program changed
    // or removed since, a row naming no aircraft, or the logbook failing to be read or
    // a save cut short to be finished); nothing when it would go through.
    std::optional<QString> LogbookSaveRefusal();
    // Writes every row to the pilot's logbook in one batch, except a row the user left
    // as shown whose entry another program changed or removed since; True when the
    // grid was edited or held a new row.
    bool LogbookSave();
    // After a refused or failed save: the reason shown with what the user typed in
    // each added or edited row (unless the logbook kept it: nameTyped false), then
    // the month read again from disk, nothing marked edited.
    void LogbookShowRefusedSave(const QString& reason, bool nameTyped = true);

    Lattix& grid() const;
    // The hours an hours cell holds: the value the grid filled it with while its text
    // is unchanged, else its text read as hours. Text too large for a number raises error 6.
    float CellHours(const ::Cell& cell) const;

private:
    void LogbookAddRow(PilotLogbookEntry& entry, bool bNewRow, bool repaint = true);
    void LogbookBuildHeaders(const Pilot& pilot);
    void LogbookSetEngineCells(const ::Row& row, int32_t engines);
    // Shows the hours in a cell and keeps them as the value it was filled from.
    void FillHoursCell(::Cell cell, float hours, const QString& pattern = QStringLiteral("0.0"));
    void LogbookRestoreSelection(int16_t row, int16_t column, double date);
    void LogbookRememberMonth(double date);
    // Scrolls the date's rows into view; a date without rows leaves the view alone.
    void LogbookScrollToDate(double dtDate);
    void LogbookSelectCell(int16_t row, int16_t column);
    void LogbookCellPosition(const std::optional<Cell>& cell, int16_t& row, int16_t& column) const;
    // The date and entry index of a row's tag (0, 0 when the row has no tag).
    struct RowKey {
        double date = 0;
        int16_t index = 0;
    };
    RowKey RowKeyAt(int16_t rowIndex) const;
    // The row at a 1-based position (lxErrorInvalidIndex outside the rows).
    ::Row RowAt(int16_t rowIndex) const;
    // The position of the row with that tag; 0 when none.
    int16_t FindRowByTag(const QString& tag) const;
    // The lists the combo cells of rows built from now on offer.
    void FillChoiceLists();

    bool LogbookConfirmDelete();
    QStringList LogbookRowSnapshot(int16_t rowIndex) const;
    void LogbookRenumberRowTags(double date, int16_t index);
    bool LogbookGoToRowDate(double date);
    void LogbookMoveEngineHours(int16_t rowIndex, int32_t engines);
    // The edit checks of AfterEdit; False cancels the edit.
    bool CheckEditedCell(int16_t row, int16_t column, QString& newString);
    bool CheckRegistration(int16_t row, QString& newString);
    // The engine configuration the row's Reg. cell names; nothing when it names no aircraft.
    std::optional<int32_t> RowEngines(int16_t rowIndex) const;

    // LattixEvents
    void BeforeEdit(const Cell& cell, bool& Cancel) override;
    void AfterEdit(const Cell& cell, QString& NewString, bool& Cancel) override;
    void CellGotFocus(const Cell& cell) override;
    void CellLostFocus(const Cell& cell) override;
    void KeyPress(int16_t& KeyAscii) override;
    void KeyUp(int16_t& KeyCode, int16_t& Shift) override;
    void MouseUp(int16_t& Button, int16_t& Shift, float& x, float& y) override;
    void HeaderResizeFinished(const Header& header) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    frmMain& form_;
    QPointer<LattixWidget> gridWidget_;
    int16_t shownMonth_ = 0;
    int16_t shownYear_ = 0;
    // The date whose rows come into view once the grid shows.
    std::optional<double> scrollOnShow_;
    std::unique_ptr<HeadersRestore> headersRestore_;
    // Filled hours cells by row id and column (row ids are never reused).
    std::map<std::pair<int32_t, int16_t>, FilledHours> filledHours_;
    // The stored bytes each saved row was filled from, by row id: a save or delete
    // names its entry by them, so an entry another program changed since the row
    // was shown is refused rather than overwritten by what the row shows.
    std::map<int32_t, QByteArray> shownFrom_;
    // The entry of a saved row's tag, as the row was filled from it.
    PilotLogbookEntry ShownEntry(int32_t rowId, double date, int16_t index) const;
    // The columns whose text the user changed, by row id: a row not here is as shown.
    std::map<int32_t, std::set<int16_t>> editedCells_;
    // Each row as the logbook entry it is saved as, in grid order.
    struct RowEntry;
    std::vector<RowEntry> RowEntries() const;
    // The date, entry and typed values of each row the user added or edited, a line each.
    QString TypedRows() const;
    // The 27 cell texts of the last deleted row, its filled hours by column and its date.
    std::optional<QStringList> undoRow_;
    std::map<int16_t, FilledHours> undoFilledHours_;
    double undoDate_ = 0;
    // The cell the selection last left: its row (which follows moves) and where the row stood then.
    std::optional<::Row> lastCellRow_;
    int16_t lastCellRowIndex_ = 0;
    int16_t lastCellColumn_ = 0;
    bool cellFocusBusy_ = false;
    std::shared_ptr<CollectionEx> registrations_;
    std::shared_ptr<CollectionEx> pilotsInCommand_;
    std::shared_ptr<CollectionEx> otherCrew_;
    std::shared_ptr<CollectionEx> details_;
};

// ---- The window's logbook members, as the day entry calls them
void LogbookLoadPilot(frmMain& form, const QString& pilotName);
void LogbookRefresh(frmMain& form);
bool LogbookDisplayMonthIfDifferent(frmMain& form, double date);
void LogbookHighlightDayRows(frmMain& form, double date);
void LogbookSelectDateCell(frmMain& form, double date);
// Saves every row to the window's own pilot (the argument is not read).
bool LogbookSave(frmMain& form, const ::Pilot& pilot);
void LogbookAddEntry(frmMain& form);
void LogbookDeleteEntry(frmMain& form);
void LogbookUndoDelete(frmMain& form);
