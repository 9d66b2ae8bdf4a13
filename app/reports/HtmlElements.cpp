/*
 * Builds HTML from a tree of shared elements and writes it out as text. An HTMLText holds its own
 * text and a list of children, which are further elements or ready pieces of HTML; an HTMLTable
 * holds a grid of cells, each with an HTMLText as its body. Calling toString on the outermost
 * element walks down the tree and joins what the inner ones return. Styles are copied when a child
 * or cell is made or put in place, so a later change to the parent's style does not reach those
 * already there.
 */
#include "HtmlElements.h"

#include "OrvError.h"

#include <cmath>

namespace {
const QString kLineEnd = QStringLiteral("\r\n");
}  // namespace

void HTMLSize::setValue(int16_t intValue) {
    // The check comes before the changes, so a refused value leaves the size as it was.
    if (intValue < 0) RaiseClassError(QStringLiteral("Invalid size: %1").arg(intValue));
    // HTMLTable writes a width or height only when this flag is set; the initial "1" is not
    // written by itself.
    IsSet = true;
    value_ = QString::number(intValue);
}

QString HTMLSize::toString(bool bSuppressQuotes) const {
    // A value of 50 with IsPercentage gives "50%", in quotes unless they are suppressed.
    const QString text = value_ + (IsPercentage ? QStringLiteral("%") : QString());
    return bSuppressQuotes ? text : QuoteValue(text);
}

// HTMLText is only declared ahead of HTMLTableCell in the header, so its body has to be made here.
// The table code uses Body without checking it, so it must not be set to null.
HTMLTableCell::HTMLTableCell() : Body(std::make_shared<HTMLText>()) {}

// ---- Table

void HTMLTable::EnsureCells() {
    // Each public method comes through here first, so the sizes and cells exist before they are
    // read or changed. A table that was never sized is written with one cell.
    if (cellsMade_) return;
    cellsMade_ = true;
    ResizeCells(1, 1);
}

std::shared_ptr<HTMLTableCell> HTMLTable::NewTableCell() const {
    auto cell = std::make_shared<HTMLTableCell>();
    ApplyTableStyle(*cell);
    return cell;
}

void HTMLTable::ApplyTableStyle(HTMLTableCell& cell) const {
    // Passes on the font name, size and fore colour where the table has set them, and the back
    // colour in every case. Bold, italic, alignment and wrapping stay as the cell has them.
    CopyHTMLStyle(*cell.Body->Style, *Style);
    cell.Body->Style->BackColor = Style->BackColor;
}

void HTMLTable::ResizeCells(int16_t rows, int16_t columns) {
    // Both counts are checked before anything is resized, so a refused size leaves the grid whole.
    if (rows <= 0) RaiseClassError(QStringLiteral("Invalid new row size: %1").arg(rows));
    if (columns <= 0) RaiseClassError(QStringLiteral("Invalid new column size: %1").arg(columns));
    cells_.resize(static_cast<size_t>(rows));
    for (auto& row : cells_) {
        const size_t had = row.size();
        row.resize(static_cast<size_t>(columns));
        // Cells already there are kept and only new places are filled. Going from 2 by 2 to 3 by 3
        // makes one cell in each of the first two rows and three in the new row, five in all. When
        // the table shrinks it drops the cells outside, though a caller still holding one keeps
        // it.
        for (size_t c = had; c < row.size(); ++c) row[c] = NewTableCell();
    }
    rows_ = rows;
    columns_ = columns;
}

void HTMLTable::CheckCellIndex(int16_t row, int16_t column) const {
    // Cell and setCell index the grid straight after this check, so they depend on RaiseClassError
    // not returning.
    if (row < 1 || row > rows_) RaiseClassError(QStringLiteral("Invalid row: %1, totals rows: %2").arg(row).arg(rows_));
    if (column < 1 || column > columns_)
        RaiseClassError(QStringLiteral("Invalid column: %1, totals columns: %2").arg(column).arg(columns_));
}

int16_t HTMLTable::Columns() {
    EnsureCells();
    return columns_;
}

void HTMLTable::setColumns(int16_t intColumns) {
    EnsureCells();
    ResizeCells(rows_, intColumns);
}

int16_t HTMLTable::Rows() {
    EnsureCells();
    return rows_;
}

void HTMLTable::setRows(int16_t intRows) {
    EnsureCells();
    ResizeCells(intRows, columns_);
}

std::shared_ptr<HTMLTableCell> HTMLTable::Cell(int16_t intRow, int16_t intColumn) {
    EnsureCells();
    CheckCellIndex(intRow, intColumn);
    return cells_[static_cast<size_t>(intRow - 1)][static_cast<size_t>(intColumn - 1)];
}

void HTMLTable::setCell(int16_t intRow, int16_t intColumn, std::shared_ptr<HTMLTableCell> objTableCell) {
    EnsureCells();
    CheckCellIndex(intRow, intColumn);
    // This writes to the caller's own cell and replaces the back colour it had. The pointer must
    // not be null.
    ApplyTableStyle(*objTableCell);
    cells_[static_cast<size_t>(intRow - 1)][static_cast<size_t>(intColumn - 1)] = std::move(objTableCell);
}

QString HTMLTable::toString() {
    EnsureCells();
    QString html = QStringLiteral("<table border=") + QuoteValue(BorderWidth) + QStringLiteral(" cellpadding=") +
                   QuoteValue(CellPadding) + QStringLiteral(" cellspacing=") + QuoteValue(CellSpacing) +
                   HTMLStyleAttribute(*Style);
    if (Height.IsSet) html += QStringLiteral(" height=") + Height.toString();
    if (Width.IsSet) html += QStringLiteral(" width=") + Width.toString();
    if (!Name.isEmpty()) html += QStringLiteral(" ID=") + QuoteValue(Name);
    html += u'>' + kLineEnd;
    // Rows still to skip in each column under a cell that spans rows.
    std::vector<int> rowsToSkip(static_cast<size_t>(columns_), 0);
    for (const auto& row : cells_) {
        html += QStringLiteral("  <tr>") + kLineEnd;
        // Places covered by a span still have a cell in the grid, but it is not written. A
        // ColumnSpan of 3 sets this to 2 and passes over the next two cells; a RowSpan of 2 sets
        // rowsToSkip to 1 for its column and passes over the cell below.
        int cellsToSkip = 0;  // to the right of a cell that spans columns
        for (size_t c = 0; c < row.size(); ++c) {
            if (cellsToSkip > 0) {
                --cellsToSkip;
                continue;
            }
            if (rowsToSkip[c] > 0) {
                --rowsToSkip[c];
                continue;
            }
            const HTMLTableCell& cell = *row[c];
            html += QStringLiteral("    <td");
            if (cell.Width.IsSet) html += QStringLiteral(" width=") + cell.Width.toString();
            if (cell.Height.IsSet) html += QStringLiteral(" height=") + cell.Height.toString();
            if (cell.ColumnSpan > 0) html += QStringLiteral(" colspan=") + QuoteValue(cell.ColumnSpan);
            if (cell.RowSpan > 0) html += QStringLiteral(" rowspan=") + QuoteValue(cell.RowSpan);
            // The look of the cell is taken from its body's style, so alignment and back colour
            // are set through Body.
            const HTMLStyle& style = *cell.Body->Style;
            html += QStringLiteral(" bgcolor=") + HTMLColorName(style.BackColor) + u' ' +
                    HTMLAlignAttribute(style.Alignment) + u' ' + HTMLVAlignAttribute(style.VerticalAlignment);
            if (style.NoWrap) html += QStringLiteral(" nowrap");
            html += u'>' + cell.Body->toString() + QStringLiteral("</td>") + kLineEnd;
            if (cell.ColumnSpan > 0) cellsToSkip = cell.ColumnSpan - 1;
            if (cell.RowSpan > 0) rowsToSkip[c] = cell.RowSpan - 1;
        }
        html += QStringLiteral("  </tr>") + kLineEnd;
    }
    return html + QStringLiteral("</table>") + kLineEnd;
}

// ---- Text

bool HTMLText::HyperLinkInNewWindow() const {
    // The state is kept in FrameTarget itself, so assigning "_blank" there directly counts too, in
    // upper or lower case.
    return FrameTarget.compare(QStringLiteral("_blank"), Qt::CaseInsensitive) == 0;
}

// False clears whatever target was set, not just "_blank".
void HTMLText::setHyperLinkInNewWindow(bool bValue) { FrameTarget = bValue ? QStringLiteral("_blank") : QString(); }

std::shared_ptr<HTMLText> HTMLText::AppendText(const QString& strText, bool bIsParagraph, HTMLListTypeEnum eListType) {
    auto child = std::make_shared<HTMLText>();
    child->Text = strText;
    child->IsParagraph = bIsParagraph;
    child->ListType = eListType;
    // Copies the style as it is now. Bold, italic, underline and alignment do not pass to the
    // child, which is returned so that the caller can set them.
    CopyHTMLStyle(*child->Style, *Style);
    children_.emplace_back(child);
    return child;
}

std::shared_ptr<HTMLTable> HTMLText::AppendTable() {
    auto table = std::make_shared<HTMLTable>();
    // The table in turn passes this style to its cells when they are made.
    CopyHTMLStyle(*table->Style, *Style);
    children_.emplace_back(table);
    return table;
}

void HTMLText::AppendHeading(const QString& strText, HTMLHeadingEnum eHeading, HTMLAlignmentEnum eAlignment) {
    // The enumeration starts at 0, so 0 gives H1. The heading is stored as finished HTML, and
    // strText goes in as it stands.
    const QString tag = QStringLiteral("H%1").arg(eHeading + 1);
    children_.emplace_back(u'<' + tag + u' ' + HTMLAlignAttribute(eAlignment) + u'>' + strText + QStringLiteral("</") +
                           tag + u'>');
}

void HTMLText::AppendHTMLElement(std::shared_ptr<HTMLElement> objHTMLElement) {
    // The pointer must not be null, and the element must not contain this text, since toString
    // would then call itself without end.
    children_.emplace_back(std::move(objHTMLElement));
}

void HTMLText::AppendLineBreak() { children_.emplace_back(QStringLiteral("<BR>")); }

void HTMLText::AppendHorizontalLine() { children_.emplace_back(QStringLiteral("<hr>")); }

QString HTMLText::ContentHTML() const {
    QString text = Text;
    if (!TextIsHTML) {
        // The ampersand must go first. Done later, it would turn the "&lt;" made from "<" into
        // "&amp;lt;".
        text.replace(u'&', QStringLiteral("&amp;"))
            .replace(u'"', QStringLiteral("&quot;"))
            .replace(u'<', QStringLiteral("&lt;"))
            .replace(u'>', QStringLiteral("&gt;"))
            .replace(u'\t', QStringLiteral("&nbsp;&nbsp;&nbsp; "));
        // Follows the escaping so that the tag itself is not escaped. In a list the line ends
        // stay, because they divide the items below.
        if (ListType == 0) text.replace(kLineEnd, QStringLiteral("<br>"));
    }
    // An element with neither text nor children still writes a space, so a cell is not left
    // without content.
    if (text.isEmpty() && children_.empty()) return QStringLiteral("&nbsp;");
    if (ListType == 0) return text;
    const QString tag = ListType == 1 ? QStringLiteral("ul") : QStringLiteral("ol");
    // Each line becomes an item: "a" and "b" on two lines with list type 1 give "<ul><li>a</li>",
    // a line end and "<li>b</li></ul>".
    return u'<' + tag + QStringLiteral("><li>") +
           text.replace(kLineEnd, QStringLiteral("</li>") + kLineEnd + QStringLiteral("<li>")) +
           QStringLiteral("</li></") + tag + u'>';
}

// Opens the tags from the outside in, writes the text and then the children, and closes the tags
// in reverse order. The conditions for opening and closing a tag must stay the same, or the tags
// no longer match.
QString HTMLText::toString() {
    QString html;
    const QString styleAttribute = HTMLStyleAttribute(*Style);
    // The ID is written on the span, so Name appears only when there is JavaScript or a style
    // attribute.
    const bool span = !JavaScript.isEmpty() || !styleAttribute.isEmpty();
    if (span) {
        html += QStringLiteral("<SPAN ") + JavaScript + u' ' + styleAttribute;
        if (!Name.isEmpty()) html += QStringLiteral(" ID=") + QuoteValue(Name);
        html += u'>';
    }
    // The alignment is an attribute of the paragraph tag, so an aligned text gets one even when
    // IsParagraph is false.
    const bool paragraph = Style->Alignment != 0 || IsParagraph;
    if (paragraph) html += kLineEnd + QStringLiteral("<p ") + HTMLAlignAttribute(Style->Alignment) + u'>';
    const StdFont& font = Style->Font();
    if (font.Bold()) html += QStringLiteral("<B>");
    if (font.Italic()) html += QStringLiteral("<I>");
    if (font.Underline()) html += QStringLiteral("<U>");
    if (font.Strikethrough()) html += QStringLiteral("<STRIKE>");
    QString attributes;
    // The name and size are written only once assigned; the default font of a new style leaves no
    // trace in the HTML.
    if (Style->FontNameSet()) attributes += QStringLiteral("face=") + QuoteValue(font.Name());
    // The points are rounded before the lookup: 13.5 becomes 14 and gives HTML size 4.
    if (Style->FontSizeSet())
        attributes +=
            QStringLiteral(" size=") + QuoteValue(HTMLFontSize(static_cast<int>(std::nearbyint(font.Size()))));
    const bool linked = !HyperLink.trimmed().isEmpty();
    if ((linked && Style->HyperLinkColor != 0) || (!linked && Style->ForeColorSet()))
        attributes += QStringLiteral(" color=") + HTMLColorName(Style->ForeColor());
    if (!attributes.isEmpty()) html += QStringLiteral("<font ") + attributes + u'>';
    html += ContentHTML();
    for (const auto& child : children_) {
        // A child is either an element, which writes itself now and so shows its latest state, or
        // a string that was finished when it was appended.
        if (const auto* element = std::get_if<std::shared_ptr<HTMLElement>>(&child))
            html += kLineEnd + (*element)->toString();
        else
            html += std::get<QString>(child);
        html += kLineEnd;
    }
    if (!attributes.isEmpty()) html += QStringLiteral("</font>");
    if (font.Strikethrough()) html += QStringLiteral("</STRIKE>");
    if (font.Underline()) html += QStringLiteral("</U>");
    if (font.Italic()) html += QStringLiteral("</I>");
    if (font.Bold()) html += QStringLiteral("</B>");
    if (paragraph) html += QStringLiteral("</p>") + kLineEnd;
    if (span) html += QStringLiteral("</SPAN>");
    // The link goes around everything else; without a link the text comes back unchanged.
    return HTMLHyperLink(HyperLink, FrameTarget, html);
}
