#include "PilotWorkOut.h"

#include "PilotCurrencyCheck.h"
#include "PilotExperience.h"
#include "PilotLogbook.h"
#include "SummaryItemSetups.h"

#include <memory>

void WorkOutPilot(const Pilot& pilot, double date, QString* part) {
    const auto working = [part](const char* what) {
        if (part) *part = QString::fromUtf8(what);
    };
    working("the day's figures");
    PilotDay day = pilot.Days().Item(date);
    const PilotHours hours = day.Hours();
    (void)hours.DutyDay();
    (void)hours.FlightTime();
    (void)hours.Sectors();
    (void)day.Remarks();
    working("the summary items");
    const SummaryItemSetups setups = pilot.Settings().SummaryItemSetups();
    for (int16_t position = 1; position <= setups.Count(); ++position) {
        const SummaryItemSetup item = setups.Item(OrvVariant::fromInteger(position));
        if (item.TheType() != 0) (void)day.Summary(item.TheType(), item.TypeIndex());
    }
    working("the earliest sign-on");
    (void)day.EarliestSignOn()->Value();
    working("the logbook entries of the date");
    const PilotLogbookDay entries = pilot.Logbook()->Item(date);
    for (int16_t index = 1; index <= entries.Count(); ++index) (void)entries.Item(index).Command().TotalDayNight();
    working("the experience totals");
    const std::shared_ptr<PilotExperience> experience = pilot.Experience(date);
    (void)experience->GrandTotalFlyingHours();
    (void)experience->TotalAeronauticalExperience();
    working("the currency checks");
    // Held while its checks are walked: the loop would outlive a temporary.
    const std::shared_ptr<PilotCurrencyChecks> checks = pilot.CurrencyChecks();
    for (const PilotCurrencyCheck& check : checks->Enumerator()) {
        (void)check.ExpiryDate();
        (void)check.AlertLevel(date);
    }
}
