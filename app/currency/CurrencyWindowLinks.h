#pragma once
// Start-up installs the currency windows' routines where the main window and the
// pilot list call them.
struct DayEntrySession;

void InstallCurrencyWindowLinks(DayEntrySession& session);
