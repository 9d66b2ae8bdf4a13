#pragma once
// Where a program keeps its one-instance-per-user lock, so another program (the
// package import) can tell whether it runs.
#include <QString>

// The user's runtime folder (private to the user), else a temporary folder named
// with the user id; created when missing.
QString InstanceFolder();
QString InstanceLockPath(const QString& programName);
// True when a live process of this user holds the program's instance lock.
bool InstanceLockHeld(const QString& programName);
