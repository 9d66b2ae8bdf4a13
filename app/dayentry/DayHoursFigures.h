#pragma once
// The Day Hours page as data: what its boxes and ticks hold for one date, and the
// refusal a shown day gets when it may not be stored. Hours stay as the page reads
// them (the number a box's text starts with); the record build turns them into tenths.
#include "DayRecord.h"

#include <QString>
#include <array>
#include <cstdint>

// The entry boxes of the page by their control-array index (mskEntry(0) .. mskEntry(9)).
enum class EntryBox {
    Duty1On = 0,
    Duty1Off = 1,
    Duty2On = 2,
    Duty2Off = 3,
    Hidden = 4,
    Flight = 5,
    // Instrument flight or simulator.
    InstrumentFlight = 6,
    NightFlight = 7,
    NightTakeOffs = 8,
    NightLandings = 9,
};
constexpr int kEntryBoxCount = 10;
constexpr int EntryBoxIndex(EntryBox box) { return static_cast<int>(box); }

// The instrument approach ticks (chkInstr) in their order on the page.
enum class ApproachTick { ILS = 0, VOR = 1, NDB = 2, DGA = 3, GPS1 = 4, GPS2 = 5 };
constexpr int kApproachTickCount = 6;

struct DayHoursFigures {
    // Sign-on and sign-off as hhmm, by period then side (the four duty boxes).
    DutyTimes Duties{};
    double FlightHours = 0;
    double InstrumentFlightHours = 0;
    double InstrumentGroundHours = 0;
    double NightFlightHours = 0;
    double NightTakeOffs = 0;
    double NightLandings = 0;
    double Sectors = 0;
    // Indexed by ApproachTick.
    std::array<bool, kApproachTickCount> Approaches{};
    bool InstrumentFlightCheck = false;
    QString Remarks;

    bool approach(ApproachTick tick) const { return Approaches[static_cast<size_t>(tick)]; }
    bool AnyApproach() const {
        for (bool ticked : Approaches)
            if (ticked) return true;
        return false;
    }
};

// Where a refused day takes the user to correct it (Approach: the first ticked approach).
enum class RefusalFocus { None, DutyBox, InstrumentGround, NightTakeOffs, NightLandings, Sectors, Approach };
// The page a refusal shows first (None: the page stays).
enum class RefusalPage { None = -1, DayHours = 0, Logbook = 1 };

// A day that may not be stored: the message (critical icon, OK), its title, the
// page to show and the box to focus; a duty box is named by period and side (1 sign-on, 2 sign-off).
struct DayRefusal {
    QString Text;
    QString Title;
    RefusalPage Page = RefusalPage::None;
    RefusalFocus Focus = RefusalFocus::None;
    int16_t DutyPeriod = 0;
    int16_t DutySide = 0;
};
