#pragma once
// A line graph of data sets of labelled points with a title, a bottom title and
// "Hours" up the side, painted with QPainter on screen and recorded as a vector
// picture for printing. Sets and points are 1-based and chosen before they are
// given labels and values, point by point.
#include <QPicture>
#include <QString>
#include <QWidget>
#include <vector>

struct GraphPoint {
    QString label;
    double value = 0;
};

class GraphWidget : public QWidget {
public:
    explicit GraphWidget(QWidget* parent = nullptr);

    int NumSets() const { return static_cast<int>(sets_.size()); }
    void setNumSets(int count);
    void setThisSet(int set);
    int NumPoints() const { return numPoints_; }
    // Every set gets that many points; points kept keep their values.
    void setNumPoints(int count);
    void setThisPoint(int point);
    void setLabelText(const QString& text);
    void setGraphData(double value);
    QString GraphTitle() const { return title_; }
    void setGraphTitle(const QString& title) { title_ = title; }
    QString BottomTitle() const { return bottomTitle_; }
    void setBottomTitle(const QString& title) { bottomTitle_ = title; }
    // 1: the printed look, black on white.
    int DrawStyle() const { return drawStyle_; }
    void setDrawStyle(int style) { drawStyle_ = style; }
    // Paints the data as it now stands.
    void DrawGraph() { update(); }

    const std::vector<std::vector<GraphPoint>>& Sets() const { return sets_; }
    // The whole graph in the area, framed.
    void Paint(QPainter& painter, const QRectF& area) const;
    // The graph as vectors, its bounding box 0,0 to the size.
    QPicture Picture(const QSize& size) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<GraphPoint>& point();
    std::vector<std::vector<GraphPoint>> sets_;
    int numPoints_ = 0;
    int thisSet_ = 1;
    int thisPoint_ = 1;
    QString title_ = QStringLiteral("Title");
    QString bottomTitle_;
    int drawStyle_ = 0;
};
