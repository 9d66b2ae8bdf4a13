#include "FlightSplit.h"

#include "HoursBoxes.h"
#include "OrvError.h"
#include "TextHelpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QSignalBlocker>
#include <array>
#include <cmath>

namespace {

constexpr int16_t kPositions = 4;
constexpr int kComboEntries = kPositions + 1;
// Two hour values closer than five hundredths count as the same flight time.
constexpr long long kToleranceHundredths = 5;

struct FlightSplitState {
    std::array<double, kPositions> split{};
    double total = 0;
    // The combo position the box shows (0: the total).
    int16_t shownPosition = 0;
};

FlightSplitState& State() {
    static FlightSplitState state;
    return state;
}

double& SplitAt(int16_t position) {
    if (position < 1 || position > kPositions) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    return State().split[static_cast<size_t>(position - 1)];
}

// The box takes at most two decimals, so hours are compared in whole hundredths
// (a typed 2.05 is 0.05 from 2.0, whatever the binary fractions make of it).
long long HundredthsApart(double a, double b) { return std::llround(std::fabs(a - b) * 100); }

// Selecting by code runs the combo's click handling as a click does, also for the entry already selected.
void SelectComboEntry(QComboBox* combo, int index) {
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
    else
        emit combo->currentIndexChanged(index);
}

// A disabled box keeps the greyed text of any disabled box.
void SetTextColour(QLineEdit* box, const QColor& colour) {
    QPalette palette = box->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Text, colour);
    box->setPalette(palette);
}

}  // namespace

double FlightSplitHours(int16_t position) { return SplitAt(position); }

void SetFlightSplitHours(int16_t position, double hours) { SplitAt(position) = hours; }

double FlightSplitTotal() {
    double sum = 0;
    for (double hours : State().split) sum += hours;
    return sum;
}

void ResetFlightSplit(double hours, const PilotConfigRecord& config) {
    State().split.fill(0);
    SplitAt(config.DefaultAircraft()) = hours;
}

QString FlightSplitAircraftName(int16_t position, const PilotConfigRecord& config) {
    if (position < 1 || position > kPositions) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    if (position == kPositions) return QStringLiteral("Other");
    const QString type = config.AircraftTypeName(position);
    if (IsBlankText(type)) return QStringLiteral("Aircraft") + QString::number(position);
    return TrimTrailingBlanks(type);
}

void FillAircraftCombo(QComboBox* combo, const PilotConfigRecord& config) {
    {
        const QSignalBlocker quiet(combo);
        while (combo->count() < kComboEntries) combo->addItem(QString());
        while (combo->count() > kComboEntries) combo->removeItem(kComboEntries);
        combo->setItemText(0, QStringLiteral("Total"));
        for (int16_t position = 1; position <= kPositions; ++position) {
            QString name = FlightSplitAircraftName(position, config);
            if (position == config.DefaultAircraft()) name = u'*' + TrimChar(name, QStringLiteral(" "));
            combo->setItemText(position, name);
        }
        // The box already holds the shown day's total: the split may still be an
        // earlier day's, whose sum must not replace it (a later store would keep it).
        if (State().shownPosition == 0) {
            combo->setCurrentIndex(0);
            return;
        }
    }
    SelectComboEntry(combo, 0);
}

void ShowFlightSplit(QLineEdit* flightTimeBox, QComboBox* combo, const PilotConfigRecord& config) {
    FlightSplitState& state = State();
    const int16_t position = static_cast<int16_t>(combo->currentIndex());
    SetTextColour(flightTimeBox, position > 0 ? QColor(0xFF, 0x00, 0xFF) : QColor(Qt::black));
    const double typed = HoursInBox(flightTimeBox);

    if (state.shownPosition != 0) SplitAt(state.shownPosition) = typed;
    if (position == 0) {
        state.total = FlightSplitTotal();
    } else if (state.shownPosition == 0 && HundredthsApart(typed, state.total) >= kToleranceHundredths) {
        // A new total replaces the split: the whole flight time goes to the default aircraft.
        state.total = typed;
        ResetFlightSplit(state.total, config);
    }
    FillHoursBox(flightTimeBox, position == 0 ? state.total : FlightSplitHours(position), QStringLiteral("00.0"));
    state.shownPosition = position;
}

void StoreFlightSplit(QLineEdit* flightTimeBox, QComboBox* combo, const PilotConfigRecord& config) {
    FlightSplitState& state = State();
    const double typed = HoursInBox(flightTimeBox);
    if (combo->currentIndex() == 0 && HundredthsApart(typed, FlightSplitTotal()) > kToleranceHundredths) {
        state.total = typed;
        ResetFlightSplit(typed, config);
    } else {
        SelectComboEntry(combo, 0);
    }
    state.shownPosition = 0;
}
