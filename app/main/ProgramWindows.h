#pragma once
// The pilot list and the main window as the program's other parts see them: start-up
// installs these links, through which the main window shows the list, the currency
// windows read its working date, the reports preview over it and the program's end
// closes both windows.
struct DayEntrySession;

void InstallProgramWindowLinks(DayEntrySession& session);
