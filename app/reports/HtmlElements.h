#pragma once
// The HTML builder's elements: sizes, tables of cells and runs of text holding
// further elements, each writing itself through toString. Elements are shared:
// an element or cell handed over stays the caller's too, so later changes show.
// Misuse raises error 1 with the builder's text and leaves the object as it was.
#include "HtmlStyle.h"

#include <QString>
#include <memory>
#include <variant>
#include <vector>

class HTMLElement {
public:
    virtual ~HTMLElement() = default;
    virtual QString toString() = 0;
};

class HTMLSize {
public:
    bool IsPercentage = false;
    bool IsSet = false;
    int16_t Value() const { return value_.toShort(); }
    // Below 0 raises "Invalid size: <n>".
    void setValue(int16_t intValue);
    QString toString(bool bSuppressQuotes = false) const;

private:
    QString value_ = QStringLiteral("1");
};

class HTMLText;

class HTMLTableCell {
public:
    HTMLTableCell();
    std::shared_ptr<HTMLText> Body;
    HTMLSize Width;
    HTMLSize Height;
    int16_t ColumnSpan = 0;  // 0 writes no span
    int16_t RowSpan = 0;
};

class HTMLTable : public HTMLElement {
public:
    QString Name;
    int16_t BorderWidth = 1;
    int16_t CellSpacing = 2;
    int16_t CellPadding = 1;
    HTMLSize Width;
    HTMLSize Height;
    std::shared_ptr<HTMLStyle> Style = std::make_shared<HTMLStyle>();

    // The cells are made on first use, 1 by 1, with the table's style as it is then.
    int16_t Columns();
    void setColumns(int16_t intColumns);
    int16_t Rows();
    void setRows(int16_t intRows);
    // 1-based; outside the table raises "Invalid row: .." or "Invalid column: ..".
    std::shared_ptr<HTMLTableCell> Cell(int16_t intRow, int16_t intColumn);
    // Gives the cell the table's style and puts it in place of the old one.
    void setCell(int16_t intRow, int16_t intColumn, std::shared_ptr<HTMLTableCell> objTableCell);
    QString toString() override;

private:
    void EnsureCells();
    void CheckCellIndex(int16_t row, int16_t column) const;
    void ResizeCells(int16_t rows, int16_t columns);
    std::shared_ptr<HTMLTableCell> NewTableCell() const;
    void ApplyTableStyle(HTMLTableCell& cell) const;

    int16_t rows_ = 0;
    int16_t columns_ = 0;
    std::vector<std::vector<std::shared_ptr<HTMLTableCell>>> cells_;
    bool cellsMade_ = false;
};

class HTMLText : public HTMLElement {
public:
    QString Text;
    bool TextIsHTML = false;  // False: the text is escaped when written
    QString HyperLink;
    QString FrameTarget;
    bool IsParagraph = false;
    HTMLListTypeEnum ListType = 0;
    QString JavaScript;  // written as it is into the span tag
    QString Name;
    std::shared_ptr<HTMLStyle> Style = std::make_shared<HTMLStyle>();

    bool HyperLinkInNewWindow() const;
    void setHyperLinkInNewWindow(bool bValue);
    // A child text with this text's font name, size, fore and back colour.
    std::shared_ptr<HTMLText> AppendText(const QString& strText, bool bIsParagraph = false,
                                         HTMLListTypeEnum eListType = 0);
    std::shared_ptr<HTMLTable> AppendTable();
    void AppendHeading(const QString& strText, HTMLHeadingEnum eHeading, HTMLAlignmentEnum eAlignment);
    void AppendHTMLElement(std::shared_ptr<HTMLElement> objHTMLElement);
    void AppendLineBreak();
    void AppendHorizontalLine();
    QString toString() override;

private:
    QString ContentHTML() const;
    std::vector<std::variant<std::shared_ptr<HTMLElement>, QString>> children_;
};
