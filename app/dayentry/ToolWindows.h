#pragma once
// What the main window's small modeless tool windows share: one loaded instance
// each (ToolWindowSlot.h, held by the session), owned by the main window, and their
// fonts and value labels.
#include "DayEntrySession.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <Qt>

class QLabel;

// The tool windows' font, 8.25 points.
QFont ToolWindowFont(const QString& family = QStringLiteral("Tahoma"), bool bold = false, bool underline = false);
// Unloads the earliest sign-on, late-nights and check captains windows.
void UnloadDayEntryToolWindows(DayEntrySession& session);
// A figure the window shows: white, single border, aligned as given.
void StyleAsValueLabel(QLabel* label, Qt::Alignment alignment);
