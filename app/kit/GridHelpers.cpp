/*
 * Gives windows the shared handling of their grids: loading the stored design, fitting and
 * remembering column widths, selecting cells, building the engine-hours headers and handling Esc.
 * HeadersRestore is bound to a grid by Initialize, which applies the stored widths; later resizes
 * are written under the same section and column numbers that Restore reads. The free functions
 * keep nothing between calls, apart from the event filter that RejectOnEscape leaves on the grid.
 */
#include "GridHelpers.h"

#include "CollectionEx.h"
#include "LattixHandles.h"
#include "LattixWidget.h"
#include "OrvError.h"
#include "PropertyBag.h"
#include "SettingsStore.h"
#include "VbFormat.h"

#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>
#include <limits>

void LoadGridDesign(LattixWidget& grid, const GridDesign& design) {
    // Form data keeps the keys in lower case and only what differs from the defaults.
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("font"), design.font);
    // The default is a literal here, not taken from GridDesign() as below, so it must change
    // together with GridDesign::gridLines.
    bag.WriteProperty(QStringLiteral("gridlines"), design.gridLines, true);
    bag.WriteProperty(QStringLiteral("dateformat"), design.dateFormat, GridDesign().dateFormat);
    bag.WriteProperty(QStringLiteral("highlightmode"), design.highlightMode, GridDesign().highlightMode);
    grid.ReadProperties(bag);
}

int16_t ColumnWidthForTexts(const QFont& font, const QStringList& texts, int16_t designed) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
    // With a designed width of 40, a widest text of 50 pixels gives 56 and one of 20 gives 40. The
    // cap of 4000 keeps the cast within int16_t; designed must not exceed it, since std::clamp
    // needs ordered bounds.
    return static_cast<int16_t>(std::clamp(widest + 6, static_cast<int>(designed), 4000));
}

void HeadersRestore::Initialize(LattixWidget* objLattix, const QString& strRegAppName, const QString& strUniqueID) {
    grid_ = objLattix;
    appName_ = strRegAppName;
    // The id must be set before Restore, because it is part of the section the widths are read
    // from.
    setUniqueID(strUniqueID);
    Restore();
}

void HeadersRestore::setUniqueID(const QString& strUniqueID) {
    QString cleaned = strUniqueID;
    cleaned.remove(u'.');
    // Trimming comes after the dots are gone, so blanks that stood inside them go too: ". A1 ."
    // becomes "A1".
    uniqueId_ = cleaned.trimmed();
}

QString HeadersRestore::Section() const {
    // The grid's object name is part of the key, so renaming the grid leaves its stored widths
    // behind.
    QString section = QStringLiteral("HeaderWidths\\") + (grid_ ? grid_->objectName() : QString());
    if (!uniqueId_.isEmpty()) section += u'\\' + uniqueId_;
    return section;
}

void HeadersRestore::Restore() {
    if (!grid_) RaiseRuntimeError(RuntimeError::ObjectNotSet);
    const std::optional<Headers> columns = grid_->grid()->Headers().Columns();
    if (!columns) return;
    const QString section = Section();
    const int16_t count = columns->Count();
    for (int16_t i = 1; i <= count; ++i) {
        double width = 0;
        try {
            width = Val(GetSetting(section, QString::number(i), QStringLiteral("-1")));
        } catch (const OrvError&) {
            width = 0;
        }
        // A column without a stored width reads as -1 and is skipped here; the negated test also
        // skips a NaN.
        if (!(width > -1)) continue;
        // A hand-edited width beyond a column's range is left alone rather than stopping the window.
        const double rounded = std::nearbyint(width);
        // Tested after rounding and before the cast: 32767.4 becomes 32767 and is applied, 32767.5
        // becomes 32768 and is skipped.
        if (rounded > std::numeric_limits<int16_t>::max()) continue;
        columns->Item(VariantValue(i)).setWidth(static_cast<int16_t>(rounded));
    }
}

void HeadersRestore::HeaderResizeFinished(const Header& header) {
    if (!grid_) return;
    SaveSetting(Section(), QString::number(header.Column()), QString::number(header.Width()));
}

int16_t GridColumnCount(Lattix& grid) { return grid.Headers().Columns()->Count(); }

std::optional<Cell> SelectGridCell(Lattix& grid, int16_t row, int16_t column) {
    const int16_t rows = grid.Rows().Count();
    // An empty grid has to be caught here, because the clamping below would turn any row into row
    // 0. With 10 rows, row 12 becomes 10 and row -3 becomes 1.
    if (column < 1 || column > GridColumnCount(grid) || rows == 0) {
        grid.setSelectedCell(std::nullopt);
        return grid.SelectedCell();
    }
    if (row < 1) row = 1;
    if (row > rows) row = rows;
    grid.setSelectedCell(grid.Rows().Item(VariantValue(row)).Cell(column));
    return grid.SelectedCell();
}

void AddEngineHoursHeaders(Headers headers) {
    static const char* const kGroups[] = {"Single-Engined Aircraft", "Multi-Engined Aircraft"};
    static const char* const kRoles[] = {"ICUS", "Dual", "Command", "Co-Pilot"};
    // The order of the two arrays fixes the column numbers: after n existing columns,
    // single-engined ICUS Day is n + 1 and multi-engined ICUS Day is n + 9.
    for (const char* group : kGroups) {
        Header groupHeader = headers.Add(0, QString(), QString::fromLatin1(group), 100, lxAlignCenter);
        for (const char* role : kRoles) {
            Header roleHeader = groupHeader.Children().Add(0, QString(), QString::fromLatin1(role), 100, lxAlignCenter);
            roleHeader.Children().Add(0, QString(), QStringLiteral("Day"), 50, lxAlignCenter);
            roleHeader.Children().Add(0, QString(), QStringLiteral("Night"), 50, lxAlignCenter);
        }
    }
}

bool CollectionContains(const CollectionEx& collection, const VariantValue& value) {
    const int16_t count = collection.Count();
    for (int16_t i = 1; i <= count; ++i) {
        if (VariantEquals(collection.valueAt(i), value)) return true;
    }
    return false;
}

namespace {

class EscapeRejects final : public QObject {
public:
    // The grid owns the filter as its parent, and the QPointer turns null if the dialog goes
    // first.
    EscapeRejects(QDialog& dialog, QObject* parent) : QObject(parent), dialog_(&dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The dialog is looked at only for the Escape key: the grid also sees events
        // while the dialog is being taken apart, when it is no longer a dialog.
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape || !dialog_)
            return QObject::eventFilter(watched, event);
        dialog_->reject();
        // True ends the delivery, so the grid does not act on the Esc as well.
        return true;
    }

private:
    QPointer<QDialog> dialog_;
};

}  // namespace

void RejectOnEscape(LattixWidget& grid, QDialog& dialog) { grid.installEventFilter(new EscapeRejects(dialog, &grid)); }
