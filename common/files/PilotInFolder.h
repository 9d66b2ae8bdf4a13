#pragma once
// A save writes a pilot's files only while the pilot is in the folder. Another
// program may have removed or renamed the pilot since this one read it: a save
// under the old name would make its files again, and the pilot would come back in
// every list and report. Files another program put in place under the name (an
// install or a restore) are the pilot's, and the saves follow them.
#include <QString>

// Raises error 53 "The files of pilot NAME were removed or renamed by another
// program; nothing was saved."
[[noreturn]] void RaisePilotGone(const QString& pilotName);
// Raises as RaisePilotGone unless the folder holds a ".60D" of the pilot's name in
// any letter case. The administrator's configuration ("Admin.60C") belongs to no
// pilot and always passes.
void RequirePilotInFolder(const QString& folder, const QString& pilotName);
