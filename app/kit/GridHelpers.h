#pragma once
// What windows share about their grids: the properties a window stores for its
// grid, the column widths kept in the settings store, selecting a cell safely, the
// engine-hours header tree, Esc in a dialog's grid, and a plain value search in a collection.
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class Cell;
class CollectionEx;
class QDialog;
class Header;
class Headers;
class Lattix;
class LattixWidget;
class VariantValue;

// What a window stores for one of its grids: always the font, and the properties
// it sets away from a loaded grid's defaults (whole-cell highlight, the "Short
// Date" format, grid lines on).
struct GridDesign {
    QFont font;
    int32_t highlightMode = 1;  // lxHighlightCell
    QString dateFormat = QStringLiteral("Short Date");
    bool gridLines = true;
};
// Loads the grid the way its window does, through ReadProperties: the grid then
// fills with the highlight colour and paints, as ReDraw ends on.
void LoadGridDesign(LattixWidget& grid, const GridDesign& design);

// The width a column needs to show each of the texts whole in the grid's font, the
// painter's margins included; never less than its designed width.
int16_t ColumnWidthForTexts(const QFont& font, const QStringList& texts, int16_t designed);

// Keeps a grid's column widths under "HeaderWidths\<grid name>[\<id>]", one key
// per column number. The grid has one event sink, so its owner hands each
// HeaderResizeFinished on to HeaderResizeFinished here.
class HeadersRestore {
public:
    // Binds to the grid, keeps the names and applies the stored widths.
    void Initialize(LattixWidget* objLattix, const QString& strRegAppName, const QString& strUniqueID = {});
    // Kept without any "." and trimmed.
    void setUniqueID(const QString& strUniqueID);
    QString UniqueID() const { return uniqueId_; }
    // Applies the stored widths to the grid's present columns; a column without a
    // stored width keeps its own.
    void Restore();
    // Writes the resized column's width at once.
    void HeaderResizeFinished(const Header& header);
    QString Section() const;

private:
    QPointer<LattixWidget> grid_;
    QString appName_;
    QString uniqueId_;
};

// The grid's columns: the leaves of its header tree.
int16_t GridColumnCount(Lattix& grid);

// Selects the cell at row (clamped to the rows) and column; a column outside the
// columns or an empty grid clears the selection. Returns the selection as read back.
std::optional<Cell> SelectGridCell(Lattix& grid, int16_t row, int16_t column);

// Appends the single- and multi-engine groups, each with ICUS, Dual, Command and
// Co-Pilot over Day and Night: 16 columns after the existing ones.
void AddEngineHoursHeaders(Headers headers);

// The grid keeps every key it is sent, so Esc would never reach the dialog's Cancel:
// Esc pressed in the grid calls the dialog's reject instead.
void RejectOnEscape(LattixWidget& grid, QDialog& dialog);

// True when an item equals the value as it stands (texts with letter case).
bool CollectionContains(const CollectionEx& collection, const VariantValue& value);
