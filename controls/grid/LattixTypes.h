#pragma once
// The grid's enumerations, its numbered errors and the records of its row table.
#include "AppErrors.h"
#include "CollectionEx.h"

#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

enum HighlightModeEnum : int32_t {
    lxHighlightNone = 0,
    lxHighlightCell = 1,
    lxHighlightRow = 2,
    lxHighlightMultiRow = 3,
};
enum HighlightStyleEnum : int32_t { lxHighlightOutline = 0, lxHighlightFill = 1 };
enum TextAlignmentEnum : int32_t { lxAlignLeft = 0, lxAlignCenter = 1, lxAlignRight = 2 };
enum SortTypeEnum : int32_t { lxSortNone = 0, lxSortText = 1, lxSortNumeric = 2, lxSortDate = 3 };
enum SortOrderEnum : int32_t { lxAscending = 0, lxDescending = 1 };
enum EditTypeEnum : int32_t {
    lxLabel = 0,
    lxEdit = 1,
    lxEditMultiLine = 2,
    lxComboBox = 3,
    lxListBox = 4,
    lxCheckBox = 5,
    lxCommandButton = 6,
    lxDate = 7,
};

// The grid's errors: 0x80040000 + offset, each with its own description.
enum LattixErrorEnum : int32_t {
    lxErrorInvalidIndex = kAppErrorBase + 1,
    lxErrorColumnsRequired = kAppErrorBase + 2,
    lxErrorDuplicateKey = kAppErrorBase + 3,
    lxErrorStringOrIntegerRequired = kAppErrorBase + 4,
    lxErrorListTypeRequired = kAppErrorBase + 5,
    lxErrorObjectIsNothing = kAppErrorBase + 6,
    lxErrorIndexOutOfBounds = kAppErrorBase + 7,
    lxErrorInvalidRowHeight = kAppErrorBase + 8,
    lxErrorEditComboTypeRequired = kAppErrorBase + 9,
    lxErrorCheckBoxTypeRequired = kAppErrorBase + 10,
    lxErrorRootHeaderRequired = kAppErrorBase + 11,
    lxErrorImageListRequired = kAppErrorBase + 12,
};

// Raises the grid error of that offset (1..12) with detail appended where its
// description takes one; any other offset does nothing.
void RaiseGridError(int32_t offset, const QString& detail = {});

// Shift masks of key and mouse events.
constexpr int16_t kShiftMask = 1;
constexpr int16_t kCtrlMask = 2;
constexpr int16_t kAltMask = 4;

// The desktop's virtual key codes the grid's key events carry.
namespace VirtualKey {
constexpr int16_t Backspace = 8;
constexpr int16_t Tab = 9;
constexpr int16_t Enter = 13;
constexpr int16_t Shift = 16;
constexpr int16_t Control = 17;
constexpr int16_t Alt = 18;
constexpr int16_t CapsLock = 20;
constexpr int16_t Escape = 27;
constexpr int16_t Space = 32;
constexpr int16_t PageUp = 33;
constexpr int16_t PageDown = 34;
constexpr int16_t End = 35;
constexpr int16_t Home = 36;
constexpr int16_t Left = 37;
constexpr int16_t Up = 38;
constexpr int16_t Right = 39;
constexpr int16_t Down = 40;
constexpr int16_t Insert = 45;
constexpr int16_t Delete = 46;
// The Windows key, Meta to Qt.
constexpr int16_t Meta = 91;
constexpr int16_t F1 = 112;
constexpr int16_t F16 = 127;
constexpr int16_t NumLock = 144;
// A typed character whose key has no code of its own ("ö", "é"), as Windows passes
// characters it has no key for.
constexpr int16_t Packet = 231;
}  // namespace VirtualKey

// Window messages of a key going down and coming up.
constexpr int32_t kKeyDownMessage = 256;
constexpr int32_t kKeyUpMessage = 257;

// A cell position: the row's stable id (0 = no cell), the 1-based column and the
// row's position at the moment the position was made.
struct CellPos {
    int32_t RowId = 0;
    int16_t Column = 0;
    int16_t RowIndex = 0;
};

struct GridCell {
    QString Text;
    int32_t BackColor = 0;  // OLE colour; -1 = the grid's BackColor
    int32_t ForeColor = 0;  // OLE colour; -1 = the grid's ForeColor
    int32_t Alignment = lxAlignLeft;
    int32_t EditType = lxLabel;
    std::shared_ptr<CollectionEx> List;  // item texts of a combo or list cell, made on first use
    bool Dirty = false;                  // to be drawn by the next repaint of dirty cells
    bool Checked = false;
    bool Bold = false;
    bool Enabled = false;
    int16_t MaxLength = 0;  // 0 = no limit
    bool Locked = false;
    int32_t ListSortType = lxSortNone;
    int32_t ListSortOrder = lxAscending;
    bool Highlighted = false;
    int32_t Icon = 0;  // 1-based image of the grid's image list; 0 = none
};

struct GridRow {
    int32_t RowId = 0;
    QString Key;
    QString Tag;
    std::vector<GridCell> Cells;  // one per column, column 1 first
};

// The images cells show by their 1-based Icon number.
class ImageList : public VariantObject {
public:
    ImageList(QSize iconSize, QList<QPixmap> images) : iconSize_(iconSize), images_(std::move(images)) {}
    QString typeName() const override { return QStringLiteral("ImageList"); }
    QSize IconSize() const { return iconSize_; }
    const QList<QPixmap>& Images() const { return images_; }

private:
    QSize iconSize_;
    QList<QPixmap> images_;
};
