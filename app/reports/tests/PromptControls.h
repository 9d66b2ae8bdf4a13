#pragma once
// The date and month prompts' controls by their control names, and the steps a
// person takes on them, found through the shared lookup.
#include "WindowControls.h"
#include "YearBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

inline QDateEdit* BeginningDateOf(const QObject& prompt) { return ControlOf<QDateEdit>(prompt, "dtpBeginningDate"); }
inline QDateEdit* EndingDateOf(const QObject& prompt) { return ControlOf<QDateEdit>(prompt, "dtpEndingDate"); }
inline QString FirstLabelTextOf(const QObject& prompt) { return ControlOf<QLabel>(prompt, "lblBeginDate")->text(); }
inline bool EndingDateShown(const QObject& prompt) { return !EndingDateOf(prompt)->isHidden(); }

// Picks a month (1..12) from the list as a click does: the list reports its activation.
inline void SelectMonth(const QObject& window, const char* list, int month) {
    QComboBox* box = ControlOf<QComboBox>(window, list);
    box->setCurrentIndex(month - 1);
    emit box->activated(month - 1);
}
inline int MonthIndexOf(const QObject& window, const char* list) {
    return ControlOf<QComboBox>(window, list)->currentIndex() + 1;
}
inline YearBox* YearBoxOf(const QObject& window, const char* name) { return ControlOf<YearBox>(window, name); }
inline QString EndYearTextOf(const QObject& window) { return ControlOf<QLineEdit>(window, "txtEndYear")->text(); }
