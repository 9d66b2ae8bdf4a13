#pragma once
// The monthly graph of one pilot ("Graph Options"): a value a day for a month of
// the day's duty or flight hours or of a duty or flight summary item, with the
// item's hour limit as a second line when the pilot's setup has one; printed with
// a short heading on A4. Each pilot has its own window placement.
#include "Pilot.h"
#include "WindowPlacement.h"

#include <QDialog>

class GraphWidget;
class LinePrinter;
class QComboBox;
class QLabel;
class QSpinBox;

class frmGraph : public QDialog {
public:
    explicit frmGraph(QWidget* parent = nullptr);

    // Takes the pilot, restores its placement, fills the lists and draws the month of the date.
    void Initialize(const Pilot& objPilot, double dtWorkDate);
    // Draws the chosen item for the chosen month and year.
    void Draw();
    // The Print button: the printer dialog, then one document per copy.
    void cmdPrint_Click();

private:
    GraphWidget* gphHours;
    QComboBox* cmbGraphType;
    QComboBox* cmbMonths;
    QLabel* lblYear;
    QSpinBox* udYear;
    Pilot pilot_;
    ControlAnchor anchor_;
    FormRestore placement_;
    bool filling_ = false;
};

// Opens the window for the pilot and the month of the date, modally.
void ShowGraph(const Pilot& objPilot, double dtDate);

// The text of a graph item: type -1 (duty) or -3 (flight); index 0 the day's own
// hours, else the summary item of that index (the data store's setups).
QString GraphItemText(int32_t type, int16_t index);
// Draws a value a day of the month, the limit line when the pilot's item has one,
// and the titles.
void DrawMonthGraph(GraphWidget& graph, const Pilot& pilot, int32_t type, int16_t index, int month, int year,
                    const QString& itemText);
// The printed page: three heading lines, then the graph's picture across the page.
void PrintGraphPage(LinePrinter& printer, GraphWidget& graph, const QString& pilotName);
