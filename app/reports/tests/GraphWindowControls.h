#pragma once
// The graph window's controls by their control names, found through the shared lookup.
#include "GraphWidget.h"
#include "WindowControls.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

// The graph carries no meta-object of its own: it is found as a widget.
inline GraphWidget* gphHoursOf(const QObject& window) {
    return static_cast<GraphWidget*>(ControlOf<QWidget>(window, "gphHours"));
}
inline QComboBox* cmbGraphTypeOf(const QObject& window) { return ControlOf<QComboBox>(window, "cmbGraphType"); }
inline QLabel* lblYearOf(const QObject& window) { return ControlOf<QLabel>(window, "lblYear"); }
inline QSpinBox* udYearOf(const QObject& window) { return ControlOf<QSpinBox>(window, "udYear"); }
