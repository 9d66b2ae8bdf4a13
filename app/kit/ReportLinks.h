#pragma once
// What the main window and the currency windows ask of the reports, which sit
// above them: the reports install their routines at start-up into the program's
// links (ProgramLinks.h); a routine left unset does nothing.
#include <cstdint>
#include <functional>

class Pilot;

struct ReportLinks {
    // A per-pilot report (0 to 4) with its date prompt seeded by the working date.
    std::function<void(const Pilot& pilot, int32_t report, double workDate)> DoPrintPilotReport;
    // The summary of experience as at dtEndDate (dtStartDate 0) or over the range.
    std::function<void(const Pilot& pilot, double dtEndDate, double dtStartDate)> ShowExperienceSummaryReport;
    // The pilot's currency checks report as at the date, previewed modally.
    std::function<void(const Pilot& pilot, double dtWorkDate)> ShowCurrencyChecksReport;
};
