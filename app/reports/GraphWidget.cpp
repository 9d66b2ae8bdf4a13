/*
 * Keeps sets of labelled points and draws them as a line graph. The counts are set first, then a
 * current set and point are chosen, and setLabelText and setGraphData write to that point. Paint
 * does the drawing for both paintEvent and Picture, so the screen and the recorded picture share
 * one layout, scaled from the height of the area. The setters do not ask for a repaint; DrawGraph
 * does that once the data is in.
 */
#include "GraphWidget.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// A round step that gives about five divisions up to the top value.
double ScaleStep(double top) {
    // With no positive value the step is 1, which also keeps log10 away from zero.
    if (top <= 0) return 1;
    const double rough = top / 5;
    // The power of ten at or below the rough step. For a top of 120 the rough step is 24 and the
    // magnitude 10, so the loop passes over 10 and 20 and returns 50.
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (rough <= factor * magnitude) return factor * magnitude;
    // A fallback for rounding in log10 and pow; otherwise rough stays below ten times the
    // magnitude.
    return 10 * magnitude;
}

QFont GraphFont(double pixelHeight, bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    // Qt wants a pixel size above zero, so a very small area still gets a font of 1 pixel.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelHeight))));
    font.setBold(bold);
    return font;
}

}  // namespace

GraphWidget::GraphWidget(QWidget* parent) : QWidget(parent) {
    // Paint and point() count on at least one set, so one is made before anything else can be
    // called.
    setNumSets(1);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GraphWidget::setNumSets(int count) {
    sets_.resize(static_cast<size_t>(std::max(1, count)));
    // New sets start empty and must get the current number of points, because Paint reads
    // numPoints_ entries from each set.
    for (auto& set : sets_) set.resize(static_cast<size_t>(numPoints_));
    thisSet_ = std::clamp(thisSet_, 1, NumSets());
}

void GraphWidget::setThisSet(int set) { thisSet_ = std::clamp(set, 1, NumSets()); }

void GraphWidget::setNumPoints(int count) {
    numPoints_ = std::max(0, count);
    for (auto& set : sets_) set.resize(static_cast<size_t>(numPoints_));
    // With no points the choice stays at 1, and the label and value setters check numPoints_
    // before they use it.
    thisPoint_ = std::clamp(thisPoint_, 1, std::max(1, numPoints_));
}

void GraphWidget::setThisPoint(int point) { thisPoint_ = std::clamp(point, 1, std::max(1, numPoints_)); }

// Returns the whole current set, not a single point; the callers index it with thisPoint_ - 1.
std::vector<GraphPoint>& GraphWidget::point() { return sets_[static_cast<size_t>(thisSet_ - 1)]; }

void GraphWidget::setLabelText(const QString& text) {
    if (numPoints_ > 0) point()[static_cast<size_t>(thisPoint_ - 1)].label = text;
}

void GraphWidget::setGraphData(double value) {
    if (numPoints_ > 0) point()[static_cast<size_t>(thisPoint_ - 1)].value = value;
}

void GraphWidget::Paint(QPainter& painter, const QRectF& area) const {
    const bool printed = drawStyle_ == 1;
    const double unit = area.height() / 40;  // one text line is about a fortieth of the height
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, !printed);
    painter.fillRect(area, Qt::white);
    painter.setPen(QPen(Qt::black, unit / 8));
    painter.drawRect(area);

    painter.setFont(GraphFont(unit * 1.4, true));
    const QRectF titleBox(area.left(), area.top() + unit * 0.5, area.width(), unit * 2);
    painter.drawText(titleBox, Qt::AlignCenter, title_);
    painter.setFont(GraphFont(unit));
    const QRectF bottomBox(area.left(), area.bottom() - unit * 2, area.width(), unit * 1.5);
    painter.drawText(bottomBox, Qt::AlignCenter, bottomTitle_);
    painter.save();
    painter.translate(area.left() + unit * 1.2, area.center().y());
    // After the turn the x axis runs up the page, so the box for the side title is as wide as half
    // the area's height. The inner save and restore keep the turn away from the rest of the
    // drawing.
    painter.rotate(-90);
    painter.drawText(QRectF(-area.height() / 4, -unit, area.height() / 2, unit * 1.5), Qt::AlignCenter,
                     QStringLiteral("Hours"));
    painter.restore();

    // Leaves 5 units at the left for the side title and the scale numbers, and 2.5 units between
    // the plot and the bottom title for the point labels.
    const QRectF plot(area.left() + unit * 5, titleBox.bottom() + unit, area.width() - unit * 6.5,
                      bottomBox.top() - titleBox.bottom() - unit * 3.5);
    double top = 0;
    for (const auto& set : sets_)
        for (const GraphPoint& p : set) top = std::max(top, p.value);
    const double step = ScaleStep(top);
    // Rounds the top up to a whole step: 120 with step 50 gives 150. It is at least one step, so
    // yOf never divides by zero when the values are all 0.
    top = std::max(step, std::ceil(top / step) * step);
    // Values below zero are drawn on the base line.
    auto yOf = [&](double value) { return plot.bottom() - std::max(0.0, value) / top * plot.height(); };
    const int points = std::max(1, numPoints_);
    // Puts a point in the middle of its slot: with 4 points the first lies an eighth of the way
    // across.
    auto xOf = [&](int i) { return plot.left() + (i + 0.5) * plot.width() / points; };

    // Scale and grid.
    painter.setFont(GraphFont(unit * 0.9));
    // The extra half step keeps the top grid line when repeated adding leaves v slightly above
    // top.
    for (double v = 0; v <= top + step / 2; v += step) {
        painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), unit / 12));
        painter.drawLine(QPointF(plot.left(), yOf(v)), QPointF(plot.right(), yOf(v)));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left() + unit * 2, yOf(v) - unit / 2, unit * 2.7, unit),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(v, 'g', 6));
    }
    painter.setPen(QPen(Qt::black, unit / 8));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    // The labels under the axis come from the first set; those of further sets are not drawn.
    if (!sets_.empty())
        for (int i = 0; i < numPoints_; ++i)
            painter.drawText(QRectF(xOf(i) - unit * 1.5, plot.bottom() + unit * 0.2, unit * 3, unit), Qt::AlignCenter,
                             sets_[0][static_cast<size_t>(i)].label);

    // The lines: the first set solid with its points marked, further sets dashed.
    const QColor colours[] = {QColor(0x00, 0x00, 0xC0), QColor(0xC0, 0x00, 0x00), QColor(0x00, 0x80, 0x00)};
    for (size_t s = 0; s < sets_.size(); ++s) {
        // In print every line is black and the dashes set the first line apart; on screen the
        // colours repeat after three sets.
        QPen pen(printed ? QColor(Qt::black) : colours[s % 3], unit / (s == 0 ? 5 : 6));
        if (s > 0) pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        QPainterPath path;
        for (int i = 0; i < numPoints_; ++i) {
            const QPointF at(xOf(i), yOf(sets_[s][static_cast<size_t>(i)].value));
            if (i == 0)
                path.moveTo(at);
            else
                path.lineTo(at);
            if (s == 0) painter.drawEllipse(at, unit / 5, unit / 5);
        }
        // No brush is set here. Both callers in this class pass a new painter, which has none, so
        // the path is not filled.
        painter.drawPath(path);
    }
    painter.restore();
}

QPicture GraphWidget::Picture(const QSize& size) const {
    QPicture picture;
    {
        // The inner block ends the painter, and with it the recording, before the bounding box is
        // set and the picture returned.
        QPainter painter(&picture);
        Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    picture.setBoundingRect(QRect(QPoint(0, 0), size));
    return picture;
}

void GraphWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // One pixel less at the right and bottom keeps those sides of the frame inside the widget.
    Paint(painter, QRectF(rect()).adjusted(0, 0, -1, -1));
}
