/*
 * Works out the earliest next sign-on as a day offset and a time, then turns it into text. Each
 * read of Value copies the object's claims, collects one candidate from each rule the
 * configuration selects, takes the latest and applies the overnight claim. The answer is stored in
 * the object before the text is built, so its time, offset and defined flag belong to the last
 * calculation.
 */
#include "PilotDayEarliestSignOn.h"

#include "DataStore.h"
#include "PilotSettings.h"
#include "SignOnOperatorRules.h"
#include "SignOnRestRules.h"
#include "VbFormat.h"

#include <vector>

namespace {

// theDate must already include the offset, because the weekday is taken from it. Offset 1 with 630
// gives "Tomorrow,  0630  ".
QString signOnText(bool defined, int16_t dayOffset, double theDate, int16_t hhmm) {
    if (!defined) return {};
    QString day;
    if (dayOffset == 0)
        day = QStringLiteral("Today,  ");
    else if (dayOffset == 1)
        day = QStringLiteral("Tomorrow,  ");
    else
        day = FormatDate(theDate, QStringLiteral("dddd")) + QStringLiteral(",  ");
    return day + FormatNumber(hhmm, QStringLiteral("0000")) + QStringLiteral("  ");
}

}  // namespace

// Compares with the effective claim, which reads false once validity is lost. Setting true after
// that stores the flag, but the getter still reads false.
void PilotDayEarliestSignOn::setRestSubsequent2200To0600(bool value) {
    if (value != RestSubsequent2200To0600()) restSubsequent2200To0600_ = value;
}

QString PilotDayEarliestSignOn::Value() {
    CalculateEarliestSignOn(*this);
    return signOnText(defined_, dayOffset_, TheDate(), time_ ? time_->Value() : int16_t{0});
}

SignOnCandidate CalculateEarliestSignOn(const DayRecordSet& days, const PilotConfigRecord& config, double referenceDate,
                                        SignOnClaims& claims) {
    const int32_t reference = SignOnWholeDay(referenceDate);
    const SignOnDays view(days);
    static const OrvTime lateEvening = OrvTime::fromValue(2200);
    static const OrvTime earlyMorning = OrvTime::fromValue(600);
    static const OrvTime lastMinute = OrvTime::fromValue(2359);
    static const OrvTime midnight;

    // A duty that ends between 22:00 and 06:00 leaves no rest over the whole night.
    const DayRecord& day = view.day(reference);
    if (DayHasDuty(day) && OrvTime::fromValue(LastSignOffTime(day)).InRange(lateEvening, earlyMorning))
        claims.RestSubsequent2200To0600Valid = false;
    // Read after the check above, so a claim lost in this calculation no longer affects it.
    const bool restOverNight = claims.RestSubsequent2200To0600 && claims.RestSubsequent2200To0600Valid;

    std::vector<SignOnCandidate> candidates;
    candidates.reserve(5);
    if (config.CorrowanExemptionX()) {
        candidates.push_back(OperatorMinimumRest(view, reference));
        candidates.push_back(OperatorFortnightRest(view, reference));
    } else {
        const RestOptions options{restOverNight, claims.SubsequentDutyTourUnder6Hours, claims.RestSubsequent36Hours};
        candidates.push_back(RestAfterDutyBySetup(view, config, reference, options));
        candidates.push_back(FreeNightsRule(view, config, reference));
    }
    // These three rules come on top of whichever pair was chosen above, giving two or five
    // candidates.
    if (config.CAOSetup() == dbCAO48DispensationPart3) {
        candidates.push_back(Free36HoursIn8Days(view, reference));
        candidates.push_back(DaysOffRule(view, reference));
        candidates.push_back(RestAfterLateNightDuties(view, config, reference));
    }

    // Taking the latest candidate means the answer satisfies every rule that was applied.
    SignOnCandidate answer = LatestSignOnCandidate(candidates);
    if (restOverNight) {
        // With the claim in force, today 2100 moves to tomorrow 0600, and tomorrow 0330 moves to
        // 0600 the same day. Tomorrow 0900 already lies beyond the night and stays.
        if (answer.DayOffset == 0 && answer.Time.InRange(earlyMorning, lastMinute)) {
            answer.DayOffset = 1;
            answer.Time.setValue(600);
        } else if (answer.DayOffset == 1 && answer.Time.InRange(midnight, earlyMorning)) {
            answer.Time.setValue(600);
        }
    }
    return answer;
}

void CalculateEarliestSignOn(PilotDayEarliestSignOn& earliestSignOn) {
    const PilotTableEntry& entry = PilotEntry(earliestSignOn.PilotName());
    SignOnClaims claims;
    claims.RestSubsequent2200To0600 = earliestSignOn.RestSubsequent2200To0600();
    claims.RestSubsequent2200To0600Valid = earliestSignOn.RestSubsequent2200To0600Valid();
    claims.RestSubsequent36Hours = earliestSignOn.RestSubsequent36Hours();
    claims.SubsequentDutyTourUnder6Hours = earliestSignOn.SubsequentDutyTourUnder6Hours();
    const SignOnCandidate answer =
        CalculateEarliestSignOn(entry.Days, entry.Config, earliestSignOn.ReferenceDate(), claims);
    // Passes on a loss of validity and nothing else, so later calculations start with the claim
    // already invalid.
    if (!claims.RestSubsequent2200To0600Valid) earliestSignOn.setRestSubsequent2200To0600Valid(false);
    // A new time object is stored, so a pointer taken from Time earlier keeps the earlier answer.
    earliestSignOn.setTime(std::make_shared<OrvTime>(answer.Time));
    earliestSignOn.setDayOffset(answer.DayOffset);
    earliestSignOn.setDefined(answer.Defined);
}

QString EarliestSignOnText(const SignOnCandidate& answer, double referenceDate) {
    return signOnText(answer.Defined, answer.DayOffset, referenceDate + answer.DayOffset, answer.Time.Value());
}
