/*
 * Measures, cuts, wraps and paints report text, and paints lines, boxes, fills and pictures, all
 * in twips. ReportQFont supplies the font for both measuring and painting, so the widths that wrap
 * and align a text belong to the font it is drawn in. Measurements come from a cache kept per
 * thread, while shared fonts are one list for all threads behind a lock. Painting scales the
 * painter to twips once per page and replays the items in stored order, so later items cover
 * earlier ones.
 */
#include "ReportPage.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPen>
#include <deque>
#include <memory>
#include <mutex>

namespace {
// Courier matches by prefix, so "Courier New" is mapped too; the other names must match whole. An
// unlisted family passes through unchanged.
QString MappedFamily(const QString& name) {
    if (name.startsWith(QStringLiteral("Courier"), Qt::CaseInsensitive)) return QStringLiteral("Liberation Mono");
    if (name.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0 ||
        name.compare(QStringLiteral("Tahoma"), Qt::CaseInsensitive) == 0 ||
        name.compare(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    return name;
}
}  // namespace

QStringList LaidOutReport::PageTexts(int page) const {
    QStringList texts;
    if (page < 0 || page >= PageCount()) return texts;
    for (const DisplayItem& item : pages[static_cast<size_t>(page)].items)
        if (item.kind == DisplayItem::Kind::Text) texts << item.text;
    return texts;
}

const ReportFont* SharedReportFont(const ReportFont& font) {
    static std::mutex guard;
    static std::deque<ReportFont> fonts;  // a deque: a font once kept never moves
    // Held over both the search and the append, so two threads asking for the same new font get
    // one entry and equal fonts share one pointer.
    const std::lock_guard lock(guard);
    for (const ReportFont& kept : fonts)
        if (kept == font) return &kept;
    return &fonts.emplace_back(font);
}

QFont ReportQFont(const ReportFont& font) {
    QFont qfont(MappedFamily(font.name));
    // A point is 20 twips, so 8.25 points become 165 pixels of one twip each. The painter's scale
    // later brings that down to device size.
    qfont.setPixelSize(qRound(font.size * 20.0));
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    // Hinting would fit glyphs to a pixel grid, so widths measured at this large size might not
    // hold once scaled down.
    qfont.setHintingPreference(QFont::PreferNoHinting);
    qfont.setKerning(false);
    return qfont;
}

namespace {
// A report font's metrics and the widths measured in it, built once: building a
// font and its metrics costs far more than measuring a text, and measuring a text
// far more than looking it up; a printed sheet measures the same few texts thousands of times.
struct MeasuredFont {
    explicit MeasuredFont(const ReportFont& font) : metrics(ReportQFont(font)) {}
    QFontMetricsF metrics;
    QHash<QString, double> widths;
};
// Texts kept per font; past it the widths start again, so free texts cannot grow it without end.
constexpr qsizetype kWidthsPerFont = 4096;

MeasuredFont& MeasuredFontOf(const ReportFont& font) {
    static thread_local QHash<QString, std::shared_ptr<MeasuredFont>> cache;
    // Text after text is mostly measured in the font of the one before.
    static thread_local ReportFont lastFont;
    // Shared pointers keep each MeasuredFont at a fixed address, so references handed out survive
    // the hash growing.
    static thread_local std::shared_ptr<MeasuredFont> lastMeasured;
    // The null test matters on a thread's first call: lastFont then equals a default ReportFont,
    // which would match with nothing measured yet.
    if (lastMeasured && font == lastFont) return *lastMeasured;
    // The key holds every member that ReportFont compares. Arial 8.25 bold gives "Arial|8.25|100".
    const QString key = font.name + u'|' + QString::number(font.size) + u'|' + QChar(u'0' + font.bold) +
                        QChar(u'0' + font.italic) + QChar(u'0' + font.underline);
    auto found = cache.constFind(key);
    if (found == cache.constEnd()) found = cache.insert(key, std::make_shared<MeasuredFont>(font));
    lastFont = font;
    lastMeasured = *found;
    return **found;
}

const QFontMetricsF& MetricsOf(const ReportFont& font) { return MeasuredFontOf(font).metrics; }
}  // namespace

double TextWidthTwips(const ReportFont& font, const QString& text) {
    MeasuredFont& measured = MeasuredFontOf(font);
    const auto found = measured.widths.constFind(text);
    if (found != measured.widths.constEnd()) return *found;
    // The whole table is dropped at the limit, before the new width goes in. Widths are returned
    // by value, so no caller is left holding a cleared entry.
    if (measured.widths.size() >= kWidthsPerFont) measured.widths.clear();
    const double width = measured.metrics.horizontalAdvance(text);
    measured.widths.insert(text, width);
    return width;
}

double LineHeightTwips(const ReportFont& font) { return MetricsOf(font).lineSpacing(); }

double TextHeightTwips(const ReportFont& font) { return MetricsOf(font).height(); }

QStringList WrapText(const ReportFont& font, const QString& text, double widthTwips) {
    QStringList lines;
    // An empty paragraph still gives one empty line, so blank lines in the text keep their height.
    for (const QString& paragraph : QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n')) {
        QString line;
        for (const QString& word : paragraph.split(u' ')) {
            // While the line is empty the word replaces it, so spaces at the start of a paragraph
            // are dropped; double spaces between words on one line stay.
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (TextWidthTwips(font, candidate) <= widthTwips) {
                line = candidate;
                continue;
            }
            // The full line is closed before the word starts the next. With a width of 1000, words
            // of 600 and 500 end up on two lines.
            if (!line.isEmpty()) lines << line;
            // A word broken at the edge reads as two words ("trainin" / "g"); cut, it reads as cut.
            line = FitTextToWidthTwips(font, word, widthTwips);
        }
        lines << line;
    }
    return lines;
}

QString FitTextToWidthTwips(const ReportFont& font, const QString& text, double widthTwips) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    QString shown = nul >= 0 ? text.left(nul) : text;
    if (TextWidthTwips(font, shown) <= widthTwips) return shown;
    const QFontMetricsF& metrics = MetricsOf(font);
    const QString ellipsis = QStringLiteral("...");
    // The longest start of the text that still fits with the ellipsis behind it.
    qsizetype low = 0;
    // The whole text is already known not to fit, so the search starts one character short of it.
    qsizetype high = shown.size() - 1;
    while (low < high) {
        // Rounded up so that the search ends: with low 3 and high 4 it tries 4, where rounding
        // down would try 3 and could leave low unchanged for ever.
        const qsizetype middle = (low + high + 1) / 2;
        // Measured directly rather than through TextWidthTwips, so trial cuts do not fill the
        // width cache.
        if (metrics.horizontalAdvance(shown.left(middle) + ellipsis) <= widthTwips)
            low = middle;
        else
            high = middle - 1;
    }
    // With low at 0 even the bare dots may be too wide; they are then dropped one by one, down to
    // an empty text if need be.
    QString cut = shown.left(low) + ellipsis;
    while (!cut.isEmpty() && metrics.horizontalAdvance(cut) > widthTwips) cut.remove(0, 1);
    return cut;
}

// A 400-wide text in a box from 200 to 1200 starts at 200, 800 or 500 for left, right or centre. A
// text wider than its box is not clipped: right-aligned, it starts left of the box.
QRectF DrawnTextRect(const DisplayItem& item) {
    const double width = TextWidthTwips(*item.font, item.text);
    double x = item.rect.left();
    if (item.align == TextAlign::Right)
        x = item.rect.right() - width;
    else if (item.align == TextAlign::Center)
        x = item.rect.left() + (item.rect.width() - width) / 2.0;
    return QRectF(x, item.rect.top(), width, TextHeightTwips(*item.font));
}

void PaintLaidOutPage(QPainter& painter, const LaidOutReport& report, int page, double unitsPerTwip) {
    if (page < 0 || page >= report.PageCount()) return;
    PaintLaidOutPage(painter, report.pages[static_cast<size_t>(page)], unitsPerTwip);
}

void PaintLaidOutPage(QPainter& painter, const LaidOutPage& page, double unitsPerTwip) {
    // Paired with the restore at the end, so the caller gets its painter back without this page's
    // scale, pens and hints.
    painter.save();
    painter.scale(unitsPerTwip, unitsPerTwip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const DisplayItem& item : page.items) {
        switch (item.kind) {
        case DisplayItem::Kind::Fill: painter.fillRect(item.rect, QColor::fromRgba(item.colour)); break;
        case DisplayItem::Kind::Line:
            // The pen is scaled with everything else, so its width is 15 twips: 1.5 device units
            // at a unitsPerTwip of 0.1.
            painter.setPen(QPen(QColor::fromRgba(item.colour), 15.0));
            painter.drawLine(item.Line());
            break;
        case DisplayItem::Kind::Box:
            painter.setPen(QPen(QColor::fromRgba(item.colour), 15.0));
            // Without this, a brush already set on the painter would fill the box and cover the
            // items beneath it.
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(item.rect);
            break;
        case DisplayItem::Kind::Picture:
            if (item.picture) {
                const QRectF source = item.picture->boundingRect();
                // An empty picture is skipped, as its size is the divisor below.
                if (source.width() > 0 && source.height() > 0) {
                    painter.save();
                    // The transforms act on the picture in reverse order: its own corner goes to
                    // the origin, it is stretched to the item's size, then moved to the item's
                    // place. A picture 200 wide in a 3000-wide box is scaled by 15. Width and
                    // height scale separately, so proportions are not kept.
                    painter.translate(item.rect.topLeft());
                    painter.scale(item.rect.width() / source.width(), item.rect.height() / source.height());
                    painter.translate(-source.topLeft());
                    // A picture plays back scaled by the device's resolution over its own: undo that.
                    if (const QPaintDevice* device = painter.device(); device && device->logicalDpiX() > 0)
                        painter.scale(double(item.picture->logicalDpiX()) / device->logicalDpiX(),
                                      double(item.picture->logicalDpiY()) / device->logicalDpiY());
                    painter.drawPicture(0, 0, *item.picture);
                    painter.restore();
                }
            }
            break;
        case DisplayItem::Kind::Text: {
            const QFont font = ReportQFont(*item.font);
            painter.setFont(font);
            painter.setPen(QColor::fromRgba(item.colour));
            const QRectF drawn = DrawnTextRect(item);
            // drawText takes the baseline, while the item's box gives the top of the line, so the
            // ascent is added.
            painter.drawText(QPointF(drawn.left(), drawn.top() + MetricsOf(*item.font).ascent()), item.text);
            break;
        }
        }
    }
    painter.restore();
}

// With 8-byte pointers and a 24-byte QString the members add up to exactly 64 bytes, so one more
// member stops the build.
static_assert(sizeof(DisplayItem) <= 64, "a drawing item outgrew its cache line");
