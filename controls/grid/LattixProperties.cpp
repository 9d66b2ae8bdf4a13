// The grid's design-time properties: the defaults of a new control, saving into
// and loading from a form's property bag, and the about window.
#include "Lattix.h"
#include "LattixAbout.h"
#include "PropertyBag.h"

#include "CheckedInt.h"
#include "OrvError.h"

#include <QFont>

namespace {
const QString kShortDate = QStringLiteral("Short Date");
// A new control starts with this format, while a property bag without DateFormat loads as Short
// Date. The two differ, so this one counts as a changed value when the control is saved.
const QString kNewControlDateFormat = QStringLiteral("dd/MM/yy");
constexpr int16_t kDefaultRowHeight = 20;
// The colour defaults serve new controls, loading and saving alike. Changing one also changes how
// a form that lacks the value looks when it is loaded.
const int32_t kDefaultGridLinesColor = static_cast<int32_t>(OleSystemColor(SystemColor::ButtonFace));
const int32_t kDefaultForeColor = static_cast<int32_t>(OleSystemColor(SystemColor::WindowText));
const int32_t kDefaultBackColor = static_cast<int32_t>(OleSystemColor(SystemColor::Window));

// A stored value that is no number of the property's kind raises the type mismatch.
long long ReadNumber(const PropertyBag& bag, const QString& name, long long defaultValue) {
    const QVariant value = bag.ReadProperty(name, QVariant::fromValue(defaultValue));
    bool ok = false;
    // A stored True counts as -1, the Basic value; toLongLong would turn it into 1. Text that
    // holds a whole number is accepted too.
    const long long number = value.typeId() == QMetaType::Bool ? (value.toBool() ? -1 : 0) : value.toLongLong(&ok);
    if (value.typeId() != QMetaType::Bool && !ok) RaiseRuntimeError(RuntimeError::TypeMismatch);
    return number;
}

// OLE colours are 32-bit patterns: &H8000000F may arrive as an unsigned number.
int32_t ReadColor(const PropertyBag& bag, const QString& name, int32_t defaultValue) {
    const long long number = ReadNumber(bag, name, defaultValue);
    // Accepts the signed and the unsigned spelling of a 32-bit pattern, from -2147483648 to
    // 4294967295.
    if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<uint32_t>::max())
        RaiseRuntimeError(RuntimeError::Overflow);
    // &H8000000F read as 2147483663 becomes -2147483633, the same bits as the signed spelling.
    return static_cast<int32_t>(static_cast<uint32_t>(number));
}

// Takes a Boolean, the words True and False in either case with blanks round them, or a number,
// where anything but 0 is true. Other text ends in ReadNumber's type mismatch.
bool ReadBoolean(const PropertyBag& bag, const QString& name, bool defaultValue) {
    const QVariant value = bag.ReadProperty(name, defaultValue);
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
        if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return false;
    }
    return ReadNumber(bag, name, defaultValue ? -1 : 0) != 0;
}

// Takes a font value or the text form QFont::fromString understands; anything else raises the type
// mismatch instead of falling back to the default.
QFont ReadFont(const PropertyBag& bag, const QString& name, const QFont& defaultValue) {
    const QVariant value = bag.ReadProperty(name, defaultValue);
    if (value.typeId() == QMetaType::QFont) return value.value<QFont>();
    QFont font;
    if (value.typeId() == QMetaType::QString && font.fromString(value.toString())) return font;
    RaiseRuntimeError(RuntimeError::TypeMismatch);
    return font;
}
}  // namespace

QFont Lattix::DefaultFont() {
    // "MS Sans Serif" 8 has no face here; its metric twin stands in.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8);
    return font;
}

// Gives a newly placed control its start values; a saved one goes through ReadProperties instead.
// The highlight style and mode are not set here and keep their initial values.
void Lattix::InitProperties(const QFont& ambientFont) {
    setFont(ambientFont);
    setRowsHeight(kDefaultRowHeight);
    setGridLines(true);
    setGridLinesColor(kDefaultGridLinesColor);
    setForeColor(kDefaultForeColor);
    setBackColor(kDefaultBackColor);
    setDateFormat(kNewControlDateFormat);
    setEnabled(true);
    // Switched on last, after the other properties have their values.
    setReDraw(true);
}

// Sets the properties one by one through the checked readers. A value of the wrong kind ends the
// load there, with the earlier properties already set and ReDraw not yet turned on.
void Lattix::ReadProperties(const PropertyBag& bag) {
    // ReDraw stays False until the end, so the setters draw nothing while loading.
    setGridLines(ReadBoolean(bag, QStringLiteral("GridLines"), true));
    setGridLinesColor(ReadColor(bag, QStringLiteral("GridLinesColor"), kDefaultGridLinesColor));
    setForeColor(ReadColor(bag, QStringLiteral("ForeColor"), kDefaultForeColor));
    setBackColor(ReadColor(bag, QStringLiteral("BackColor"), kDefaultBackColor));
    setRowsHeight(ToInt16(ReadNumber(bag, QStringLiteral("RowHeight"), kDefaultRowHeight)));
    // A missing font loads as DefaultFont and not as the ambient font that a new control takes.
    setFont(ReadFont(bag, QStringLiteral("Font"), DefaultFont()));
    setDateFormat(bag.ReadProperty(QStringLiteral("DateFormat"), kShortDate).toString());
    setEnabled(ReadBoolean(bag, QStringLiteral("Enabled"), true));
    setHighlightStyle(ToInt32(ReadNumber(bag, QStringLiteral("HighlightStyle"), lxHighlightFill)));
    setHighlightMode(ToInt32(ReadNumber(bag, QStringLiteral("HighlightMode"), lxHighlightCell)));
    setReDraw(true);
}

// Names and defaults must match those in ReadProperties: a value that equals its default may be
// absent from the bag, and then the default given on loading has to restore it.
void Lattix::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("Enabled"), enabled_, true);
    bag.WriteProperty(QStringLiteral("GridLines"), gridLines_, true);
    bag.WriteProperty(QStringLiteral("GridLinesColor"), gridLinesColor_, kDefaultGridLinesColor);
    bag.WriteProperty(QStringLiteral("ForeColor"), foreColor_, kDefaultForeColor);
    bag.WriteProperty(QStringLiteral("BackColor"), backColor_, kDefaultBackColor);
    // The row height is saved under "RowHeight", though the property is RowsHeight.
    bag.WriteProperty(QStringLiteral("RowHeight"), rowsHeight_, kDefaultRowHeight);
    bag.WriteProperty(QStringLiteral("Font"), font_, DefaultFont());
    bag.WriteProperty(QStringLiteral("DateFormat"), dateFormat_, kShortDate);
    bag.WriteProperty(QStringLiteral("HighlightStyle"), highlightStyle_, static_cast<int32_t>(lxHighlightFill));
    bag.WriteProperty(QStringLiteral("HighlightMode"), highlightMode_, static_cast<int32_t>(lxHighlightCell));
}

void Lattix::ShowAboutBox() {
    frmLattixAbout about;
    // Modal: the call returns when the window is closed.
    about.exec();
}
