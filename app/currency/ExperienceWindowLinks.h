#pragma once
// Start-up installs the experience windows into the day entry's links: the summary
// of experience, the past experience editor and the aircraft hours check.
struct DayEntrySession;

void InstallExperienceWindows(DayEntrySession& session);
