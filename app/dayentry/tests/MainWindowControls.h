/*
 * Each helper builds a control's indexed name and asks ControlOf for a widget of the expected
 * type, so a test reaches a box, total or tick by number without access to the window's members.
 */
#pragma once
// The main window's controls by their control names ("mskEntry(5)", "lblTotal(3)",
// "mnuSetup"), found through the shared lookup.
#include "DayHoursFigures.h"
#include "WindowControls.h"

#include "LattixWidget.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QTabWidget>
#include <QToolBar>

inline QLineEdit* EntryBoxOf(const QObject& window, int index) {
    return ControlOf<QLineEdit>(window, IndexedName("mskEntry", index));
}
// Converts through EntryBoxIndex, so the enum and the plain number lead to the same mskEntry box.
inline QLineEdit* EntryBoxOf(const QObject& window, EntryBox box) { return EntryBoxOf(window, EntryBoxIndex(box)); }
inline QLabel* TotalOf(const QObject& window, int k) { return ControlOf<QLabel>(window, IndexedName("lblTotal", k)); }
inline QCheckBox* ApproachTickOf(const QObject& window, int index) {
    return ControlOf<QCheckBox>(window, IndexedName("chkInstr", index));
}
