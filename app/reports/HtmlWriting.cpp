/*
 * Turns the numbers of the enumerations into HTML keywords and builds the attributes and links
 * that the elements put into their tags. Keyword does the table lookup, Attribute adds the name
 * and quotes, and the public functions choose the table. A number outside its table gives an empty
 * string rather than an error, so callers can join the results without checking them.
 * CopyHTMLStyle is how elements hand their look down to new children and cells.
 */
#include "HtmlWriting.h"

#include "HtmlStyle.h"

#include <array>

namespace {

// The keyword tables, kept packed as written rather than one name a line.
// clang-format off
const std::array<const char*, 139> kColourNames = {
    "AntiqueWhite", "Aqua", "AquaMarine", "Azure", "Beige", "Bisque", "Black", "BlanchedAlmond", "Blue", "BlueViolet",
    "Brown", "BurlyWood", "CadetBlue", "Chartreuse", "Chocolate", "Coral", "CornFlowerBlue", "CornSilk", "Crimson", "Cyan",
    "DarkBlue", "DarkCyan", "DarkGoldenRod", "DarkGray", "DarkGreen", "DarkKhaki", "DarkMagenta", "DarkOliveGreen",
    "DarkOrange", "DarkOrchid", "DarkRed", "DarkSalmon", "DarkSeaGreen", "DarkSlateBlue", "DarkSlateGray", "DarkTurquoise",
    "DarkViolet", "DeepPink", "DeepSkyBlue", "DimGray", "DodgerBlue", "FireBrick", "FloralWhite", "ForestGreen", "Fuchsia",
    "Gainsboro", "GhostWhite", "Gold", "GoldenRod", "Gray", "Green", "GreenYellow", "HoneyDew", "HotPink", "IndianRed",
    "Indigo", "Ivory", "Khaki", "Lavender", "LavenderBlush", "LawnGreen", "LemonChiffon", "LightBlue", "LightCoral",
    "LightCyan", "LightGoldenRodYellow", "LightGreen", "LightGrey", "LightPink", "LightSalmon", "LightSeaGreen",
    "LightSkyBlue", "LightSlateGray", "LightSteelBlue", "LightYellow", "Lime", "LimeGreen", "Linen", "Magenta", "Maroon",
    "MediumAquamarine", "MediumBlue", "MediumOrchid", "MediumPurple", "MediumSeaGreen", "MediumSlateBlue",
    "MediumSpringGreen", "MediumTurquoise", "MediumVioletRed", "MidNightBlue", "MintCream", "MistyRose", "Moccasin",
    "NavajoWhite", "Navy", "OldLace", "Olive", "OliveDrab", "Orange", "OrangeRed", "Orchid", "PaleGoldenRod", "PaleGreen",
    "PaleTurquoise", "PaleVioletRed", "PapayaWhip", "PeachPuff", "Peru", "Pink", "Plum", "PowderBlue", "Purple", "Red",
    "RosyBrown", "RoyalBlue", "SaddleBrown", "Salmon", "SandyBrown", "SeaGreen", "SeaShell", "Sienna", "Silver", "SkyBlue",
    "SlateBlue", "SlateGray", "Snow", "SpringGreen", "SteelBlue", "Tan", "Teal", "Thistle", "Tomato", "Turquoise", "Violet",
    "Wheat", "White", "WhiteSmoke", "Yellow", "YellowGreen"};

// The place in the table is the number callers use, counted from 1, so 3 is "hand". Inserting or
// reordering names would change the meaning of existing values.
const std::array<const char*, 15> kCursors = {"crosshair", "default", "hand",      "move",      "e-resize",
                                              "ne-resize", "nw-resize", "n-resize", "se-resize", "sw-resize",
                                              "s-resize",  "w-resize",  "text",     "wait",      "help"};
// clang-format on

// The keyword of a 1-based value, "" outside the table.
template <size_t N>
QString Keyword(const std::array<const char*, N>& table, int32_t value) {
    // With the 15 cursors, 1 to 15 are found, while 0, 16 and negative numbers give an empty
    // string.
    return value >= 1 && value <= static_cast<int32_t>(N) ? QString::fromLatin1(table[static_cast<size_t>(value - 1)])
                                                          : QString();
}

QString Attribute(const char* name, const QString& keyword) {
    // An empty keyword drops the name as well, so no bare "align=" is left. There is no leading
    // space; the caller puts one in.
    return keyword.isEmpty() ? QString() : QString::fromLatin1(name) + u'=' + QuoteValue(keyword);
}

}  // namespace

QString QuoteValue(const QString& value) { return u'"' + value + u'"'; }

QString HTMLColorName(HTMLColorEnum eColor) {
    const QString name = Keyword(kColourNames, eColor);
    // Gives just the quoted name, such as "Black" for 7. The callers write the attribute's name
    // themselves.
    return name.isEmpty() ? QString() : QuoteValue(name);
}

QString HTMLAlignAttribute(HTMLAlignmentEnum eAlignment) {
    static const std::array<const char*, 3> kAlign = {"left", "right", "center"};
    // An alignment of 3 gives align="center", and 0 gives nothing.
    return Attribute("align", Keyword(kAlign, eAlignment));
}

QString HTMLVAlignAttribute(HTMLVerticalAlignmentEnum eAlignment) {
    static const std::array<const char*, 4> kVAlign = {"top", "middle", "baseline", "bottom"};
    return Attribute("valign", Keyword(kVAlign, eAlignment));
}

QString HTMLStyleAttribute(const HTMLStyle& style) {
    const QString display = style.Displayed ? QString() : QStringLiteral("display:none");
    const QString cursor = style.Cursor == 0 ? QString() : QStringLiteral("cursor: ") + Keyword(kCursors, style.Cursor);
    // HTMLText takes an empty result as a sign that no span is needed, so a plain style must
    // return nothing at all.
    if (display.isEmpty() && cursor.isEmpty()) return QString();
    // The leading space lets the result follow a tag name or another attribute directly. A shown
    // element with cursor 3 gives style=" cursor: hand".
    return QStringLiteral(" style=") + QuoteValue(display + u' ' + cursor);
}

int16_t HTMLFontSize(int points) {
    // The tests run from the largest down and the first that fits decides, so their order matters:
    // 13 points fails at 14, passes at 12 and gives 3. Below 10, zero and negative numbers
    // included, the size is 1.
    if (points >= 36) return 7;
    if (points >= 24) return 6;
    if (points >= 18) return 5;
    if (points >= 14) return 4;
    if (points >= 12) return 3;
    if (points >= 10) return 2;
    return 1;
}

QString HTMLURLPath(const QString& path) {
    // replace changes the string in place, so it works on a copy. "docs\my file.htm" becomes
    // "docs/my%20file.htm".
    return QString(path).replace(u' ', QStringLiteral("%20")).replace(u'\\', u'/');
}

QString HTMLHyperLink(const QString& link, const QString& target, const QString& content) {
    // Without a link the content comes back as it is, so HTMLText can call this for every text. A
    // link of nothing but spaces counts as none.
    if (link.trimmed().isEmpty()) return content;
    QString html = QStringLiteral("<a href=") + QuoteValue(HTMLURLPath(link));
    if (!target.trimmed().isEmpty()) html += QStringLiteral(" target=") + QuoteValue(target);
    return html + u'>' + content + QStringLiteral("</a>");
}

void CopyHTMLStyle(HTMLStyle& target, const HTMLStyle& source) {
    // Goes through the setters so that the target's own flags are set too; without that, a copied
    // font would not be written or passed on to the next level. What the source never set stays as
    // the target has it.
    if (source.FontNameSet()) target.Font().setName(source.Font().Name());
    if (source.FontSizeSet()) target.Font().setSize(source.Font().Size());
    if (source.ForeColorSet()) target.setForeColor(source.ForeColor());
    // The back colour has no flag, so it is copied every time, and a white source replaces a
    // colour in the target.
    target.BackColor = source.BackColor;
}
