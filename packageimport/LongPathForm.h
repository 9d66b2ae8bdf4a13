#pragma once
#include <QString>

// The absolute form of a path with each folder as the file system stores its name
// (an exact spelling first, else the first that matches ignoring letter case); the
// last part the same, or as given when no such file exists. Empty when a folder of
// the path cannot be found.
QString LongPathForm(const QString& path);
