#pragma once
// The main window's controls as a test finds them: by the objectName each carries,
// the control name of the window ("mskEntry(5)", "lblTotal(3)", "mnuSetup").
#include "DayHoursFigures.h"

#include "LattixWidget.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <gtest/gtest.h>

template <typename Control>
Control* ControlOf(const QObject& window, const QString& name) {
    Control* control = window.findChild<Control*>(name);
    EXPECT_NE(control, nullptr) << "no control " << name.toStdString();
    return control;
}

inline QString IndexedName(const char* name, int index) {
    return QString::fromLatin1(name) + u'(' + QString::number(index) + u')';
}
inline QLineEdit* EntryBoxOf(const QObject& window, int index) {
    return ControlOf<QLineEdit>(window, IndexedName("mskEntry", index));
}
inline QLineEdit* EntryBoxOf(const QObject& window, EntryBox box) { return EntryBoxOf(window, EntryBoxIndex(box)); }
inline QLabel* TotalOf(const QObject& window, int k) { return ControlOf<QLabel>(window, IndexedName("lblTotal", k)); }
inline QCheckBox* ApproachTickOf(const QObject& window, int index) {
    return ControlOf<QCheckBox>(window, IndexedName("chkInstr", index));
}
