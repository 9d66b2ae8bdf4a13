#pragma once
// Every window command of the program runs through here, so a failure is shown to
// the user as a message and never leaves the event handler.
#include <QString>
#include <functional>

// The title of a message box that has no title of its own.
inline const QString kApplicationTitle = QStringLiteral("ORV");

// Runs the command; an error it raises is shown with its description (critical
// icon, the application title). Then what a refresh of the data folder found new is
// shown (ShowNewLoadProblems). False when the command failed.
bool RunCommand(const std::function<void()>& command);
