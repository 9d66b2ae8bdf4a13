#pragma once
// Reads everything the programs show of a pilot on a date: the day's hours and
// remarks, every summary item, the earliest sign-on, the logbook entries, the
// experience and the currency checks. A damaged file shows itself here.
#include "Pilot.h"
#include "PilotCurrencyCheck.h"
#include "PilotExperience.h"
#include "PilotLogbook.h"
#include "SummaryItemSetups.h"

#include <memory>

inline void ReadWholePilot(const Pilot& pilot, double date) {
    PilotDay day = pilot.Days().Item(date);
    const PilotHours hours = day.Hours();
    (void)hours.DutyDay();
    (void)hours.FlightTime();
    (void)hours.Sectors();
    (void)day.Remarks();
    const SummaryItemSetups setups = pilot.Settings().SummaryItemSetups();
    for (int16_t position = 1; position <= setups.Count(); ++position) {
        const SummaryItemSetup item = setups.Item(OrvVariant::fromInteger(position));
        if (item.TheType() != 0) (void)day.Summary(item.TheType(), item.TypeIndex());
    }
    (void)day.EarliestSignOn()->Value();
    const PilotLogbookDay entries = pilot.Logbook()->Item(date);
    for (int16_t index = 1; index <= entries.Count(); ++index) (void)entries.Item(index).Command().TotalDayNight();
    (void)pilot.Experience(date)->GrandTotalFlyingHours();
    // Held while its checks are walked: the loop would outlive a temporary.
    const std::shared_ptr<PilotCurrencyChecks> checks = pilot.CurrencyChecks();
    for (const PilotCurrencyCheck& check : checks->Enumerator()) {
        (void)check.ExpiryDate();
        (void)check.AlertLevel(date);
    }
}
