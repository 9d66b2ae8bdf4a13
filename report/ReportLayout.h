#pragma once
// A banded report's design as plain data, measured in twips (1,440 to the inch):
// sections in layout order, each holding labels, text boxes bound to record-set
// fields, lines and boxes. A report builds its layout in code and may change any
// member before it is laid out.
#include <QColor>
#include <QString>
#include <cstdint>
#include <deque>
#include <vector>

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };
enum class ControlKind { Label, TextBox, Line, Box };
enum class TextAlign : std::uint8_t { Left, Right, Center };
enum class PageOrientation { Portrait = 1, Landscape = 2 };
// A text box shows its field's value, or the total of that field over the records
// its section covers (a group's, or the whole report's in a report header or footer).
enum class ControlFunction { Value, Sum };

struct ReportFont {
    QString name = QStringLiteral("Arial");
    double size = 8.25;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const ReportFont&) const = default;
};

struct ReportControl {
    ControlKind kind = ControlKind::Label;
    QString name;
    int left = 0;
    int top = 0;
    int width = 0;      // a line's horizontal extent
    int height = 0;     // a line's vertical extent (0 for a horizontal rule)
    QString caption;    // a label's text ("%p" page, "%P" pages)
    QString dataField;  // a text box's field
    QString numberFormat;
    ControlFunction function = ControlFunction::Value;
    ReportFont font;
    TextAlign align = TextAlign::Left;
    bool canGrow = false;  // wraps onto more lines and stretches its section
    bool visible = true;
    QColor foreColor = Qt::black;
    QColor backColor = Qt::white;
    bool opaque = false;  // back colour painted
};

struct ReportSection {
    SectionKind kind = SectionKind::Detail;
    QString name;
    int height = 0;
    bool visible = true;
    // The relation a detail or group section reads ("Details", "AC", "AD"); empty
    // for the flat record set or the outermost groups.
    QString dataMember;
    std::vector<ReportControl> controls;

    // The control of that name (letter case ignored); none raises error 3265.
    ReportControl& Control(const QString& controlName);
    const ReportControl& Control(const QString& controlName) const;
    ReportControl& Add(ReportControl control);
};

struct ReportLayout {
    QString caption;  // the preview window's caption
    int reportWidth = 0;
    PageOrientation orientation = PageOrientation::Portrait;
    bool paperA4 = false;  // the printer's paper set to A4 before preview
    int topMargin = 1440;
    int bottomMargin = 1440;
    int leftMargin = 1440;
    int rightMargin = 1440;
    std::deque<ReportSection> sections;  // a section added stays where it is

    // By 1-based position in layout order, or by name (letter case ignored);
    // none raises error 9 or 3265.
    ReportSection& Section(int position);
    ReportSection& Section(const QString& sectionName);
    const ReportSection* FindSection(SectionKind kind) const;
    ReportSection& Add(SectionKind kind, const QString& sectionName, int height);
};

// Small builders for layouts written as code.
// Arial bold of that size.
ReportFont BoldReportFont(double size = 8.25);
ReportControl MakeLabel(const QString& name, int left, int top, int width, int height, const QString& caption,
                        TextAlign align = TextAlign::Left, const ReportFont& font = {});
ReportControl MakeTextBox(const QString& name, int left, int top, int width, int height, const QString& dataField,
                          TextAlign align = TextAlign::Left, const ReportFont& font = {});
ReportControl MakeLine(const QString& name, int left, int top, int width, int height, QColor colour = Qt::black);
ReportControl MakeBox(const QString& name, int left, int top, int width, int height, QColor colour = Qt::black);
