#pragma once
// The kernel's change notices for the program's hidden names (those beginning
// ".orv-") of a folder, so a listing of them can be kept while the folder's other
// files come and go: a first open that makes a file for each of a thousand pilots
// then reads the folder once, not once per pilot it locks. Only folders on a local
// file system are watched (a network share does not tell of another machine's
// changes); for others, and when the kernel gives no watch, nothing is known.
#include <QString>

// Starts watching folder (ending in a slash) afresh: true when it is watched, and
// from now on HiddenNamesUnchanged answers for it. Call it before listing the folder.
bool WatchHiddenNames(const QString& folder);
// True when folder is watched and no hidden name of it was made, removed or renamed,
// nor the folder itself moved or removed, since WatchHiddenNames.
bool HiddenNamesUnchanged(const QString& folder);
