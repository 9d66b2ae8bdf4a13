// The earliest next sign-on: the day-record helpers, the choice among the rules'
// candidates, the whole calculation under every scheme, and the published object.
#include "SignOnFixture.h"

#include "PilotDay.h"
#include "PilotDayEarliestSignOn.h"
#include "Pilots.h"

#include <array>
#include <cmath>
#include <limits>

// The flags follow from the raw times. A sign-off below its sign-on means the duty ran past
// midnight, as in 2200 to 300. A second period counts even when the first is empty, so 1400 to
// 1900 alone in the second slot still gives period 2.
TEST(SignOnDayHelpers, ReadTheLastDutyPeriodThatHoldsATime) {
    struct Case {
        Duty duty;
        int16_t lastPeriod, lastSignOff;
        bool endsAfterMidnight, secondDuty, dutyTimes;
    };
    const Case cases[] = {
        {{0}, 0, 0, false, false, false},
        {{0, 800, 1700}, 1, 1700, false, false, true},
        {{0, 2200, 300}, 1, 300, true, false, true},
        {{0, 600, 1000, 1400, 1900}, 2, 1900, false, true, true},
        {{0, 600, 1000, 2000, 100}, 2, 100, true, true, true},
        {{0, 0, 0, 1400, 1900}, 2, 1900, false, true, true},
        {{0, 800, 0}, 1, 0, true, false, true},  // signed on, not yet off
    };
    for (const Case& c : cases) {
        const DayRecord day = DutyRecord(kReference, c.duty);
        const QString what =
            QStringLiteral("%1-%2 %3-%4").arg(c.duty.on1).arg(c.duty.off1).arg(c.duty.on2).arg(c.duty.off2);
        EXPECT_EQ(LastDutyPeriod(day), c.lastPeriod) << what.toStdString();
        EXPECT_EQ(LastSignOffTime(day), c.lastSignOff) << what.toStdString();
        EXPECT_EQ(DutyEndsAfterMidnight(day), c.endsAfterMidnight) << what.toStdString();
        EXPECT_EQ(HasSecondDuty(day), c.secondDuty) << what.toStdString();
        EXPECT_EQ(DayHasDutyTimes(day), c.dutyTimes) << what.toStdString();
    }
}

TEST(SignOnDayHelpers, RestHoursRunFromTheRealSignOffToTheNextSignOn) {
    const DayRecord evening = DutyRecord(kReference - 1, {0, 800, 2000});
    const DayRecord pastMidnight = DutyRecord(kReference - 1, {0, 2000, 200});
    const DayRecord morning = DutyRecord(kReference, {0, 700, 1500});
    // From 20:00 to 07:00 is 11 hours. The next duty began at 20:00 and ended at 02:00, already on
    // the reference date, so its rest is 5 hours and not 29.
    EXPECT_FLOAT_EQ(RestHoursBetween(morning, evening), 11.0f);
    EXPECT_FLOAT_EQ(RestHoursBetween(morning, pastMidnight), 5.0f);
    // A day without duty signs off, or on, at 00:00.
    EXPECT_FLOAT_EQ(RestHoursBetween(morning, DayRecord::blank(kReference - 2)), 55.0f);
    EXPECT_FLOAT_EQ(RestHoursBetween(DayRecord::blank(kReference), evening), 4.0f);
    // On one date, an earlier sign-on is taken to be the next day's.
    EXPECT_FLOAT_EQ(RestHoursBetween(DutyRecord(kReference, {0, 700}), DutyRecord(kReference, {0, 800, 2000})), 11.0f);

    EXPECT_EQ(RoundUp(2.0), 2);
    EXPECT_EQ(RoundUp(2.04), 3);
    // Up means towards the larger number, not away from zero: -1.5 becomes -1. A whole number
    // stays as it is, while 2.04 already goes to 3.
    EXPECT_EQ(RoundUp(-1.5), -1);
}

// The rest is rounded to whole hours, not the result: 13.5 becomes 14 and 16.5 becomes 16, so
// 19:00 leads to 09:00 and 11:00 the next day. A sign-off at 22:30 keeps its 30 minutes. When the
// duty ends after midnight the count starts a day later, so 02:00 plus 24 hours falls on day 2. A
// rest of 0 gives no candidate.
TEST(SignOnCandidates, RestIsAddedToTheSignOffRoundedHalfToEven) {
    struct Case {
        int16_t signOff;
        float rest;
        bool endsAfterMidnight;
        const char* expected;
    };
    const Case cases[] = {
        {2230, 10, false, "+1 0830"},    {200, 24, true, "+2 0200"},  {1900, 13.5f, false, "+1 0900"},
        {1900, 16.5f, false, "+1 1100"}, {300, 10, false, "+0 1300"}, {1700, 0, false, "undefined"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(MakeEarliestSignOn(c.signOff, c.rest, c.endsAfterMidnight)), c.expected) << c.signOff;
}

TEST(SignOnCandidates, TheLatestByDayThenTimeWins) {
    // Builds a candidate with its day offset and time set apart, so that a case can also make an
    // undefined one that carries a late time.
    const auto at = [](int16_t offset, int16_t hhmm, bool defined = true) {
        SignOnCandidate c;
        c.Defined = defined;
        c.DayOffset = offset;
        c.Time = OrvTime::fromValue(hhmm);
        return c;
    };
    EXPECT_EQ(Describe(LatestSignOnCandidate({at(1, 800), at(1, 700)})), "+1 0800");
    EXPECT_EQ(Describe(LatestSignOnCandidate({at(1, 800), at(1, 700), at(2, 100)})), "+2 0100");
    // The undefined candidate is later by its numbers but is passed over.
    EXPECT_EQ(Describe(LatestSignOnCandidate({at(1, 800), at(5, 900, false)})), "+1 0800");
    // Only the hhmm counts, not the time's own day offset: of equals the first stays.
    SignOnCandidate nextDayTime = at(1, 800);
    nextDayTime.Time.setDay(3);
    EXPECT_EQ(LatestSignOnCandidate({at(1, 800), nextDayTime}).Time.Day(), 0);
    // Nothing before or at 00:00 of the reference date is an answer.
    EXPECT_EQ(Describe(LatestSignOnCandidate({at(-1, 2300), at(0, 0)})), "undefined");
    EXPECT_EQ(Describe(LatestSignOnCandidate({})), "undefined");
}

// The reference date is a Tuesday, so offset 3 reads as Friday. From offset 2 on the text gives
// just the weekday: offset 8 is Wednesday of the following week, and the text does not say so. An
// undefined candidate gives an empty text whatever its other fields hold.
TEST(SignOnText, ShowsTheDayThenTheTimeAndTwoBlanks) {
    const auto text = [](bool defined, int16_t offset, int16_t hhmm) {
        SignOnCandidate c;
        c.Defined = defined;
        c.DayOffset = offset;
        c.Time = OrvTime::fromValue(hhmm);
        return EarliestSignOnText(c, kReference);
    };
    EXPECT_EQ(text(true, 0, 630), "Today,  0630  ");
    EXPECT_EQ(text(true, 1, 630), "Tomorrow,  0630  ");
    EXPECT_EQ(text(true, 3, 900), "Friday,  0900  ");
    EXPECT_EQ(text(true, 8, 0), "Wednesday,  0000  ");
    EXPECT_EQ(text(false, 1, 630), "");
}

namespace {

using Texts = std::array<QString, 8>;  // by claims: 4 x night + 2 x short next tour + 36 hours

// These builders fill the eight places by claim bits. Use this one where no claim changes the
// answer.
Texts All(const QString& t) { return {t, t, t, t, t, t, t, t}; }
// Places 4 to 7 have the night bit set.
Texts ByNightClaim(const QString& no, const QString& yes) { return {no, no, no, no, yes, yes, yes, yes}; }
// The short-tour bit, worth 2, is set in places 2, 3, 6 and 7.
Texts ByShortTour(const QString& no, const QString& yes) { return {no, no, yes, yes, no, no, yes, yes}; }
// The 36-hour bit, worth 1, is set in the odd places.
Texts By36Hours(const QString& no, const QString& yes) { return {no, yes, no, yes, no, yes, no, yes}; }
// Just places 0 and 1 have neither the night bit nor the short-tour bit.
Texts ByNightClaimOrShortTour(const QString& neither, const QString& either) {
    return {neither, neither, either, either, either, either, either, either};
}

struct NamedHistory {
    const char* name;
    std::vector<Duty> duties;
};

struct Row {
    // Points at a history that is local to the test, so a row must not outlive it.
    const NamedHistory* history;
    int16_t scheme;
    bool operatorRules;
    Texts expected;
};

// The day offset a text names, counted from Tuesday; -1 for no answer.
int OffsetOf(const QString& text) {
    // An empty text must be caught first and gives -1, the value the test also uses for an
    // undefined answer.
    if (text.isEmpty()) return -1;
    const QString day = text.section(QLatin1Char(','), 0, 0);
    // The position in the list is the offset, so the order matters: Thursday is 2 days after
    // Tuesday. Offsets from 7 up are not covered and would come back as -1, so expected answers
    // must lie within six days.
    const QStringList names{"Today", "Tomorrow", "Thursday", "Friday", "Saturday", "Sunday", "Monday"};
    return static_cast<int>(names.indexOf(day));
}

}  // namespace

// Runs the whole calculation for each row under the eight combinations of claims. The expected
// times can be checked by hand as the last sign-off plus a rest, and the notes on the histories
// give that sum. Where a row depends on a claim, the claim shortens the rest or, for the night
// claim, may move the answer to 06:00.
TEST(EarliestSignOn, EveryHistoryUnderEverySchemeAndClaim) {
    // 17:00 plus 10 hours is 03:00 tomorrow; a claim that cuts the rest to 9 hours gives 02:00.
    const NamedHistory dayDuty{"a day duty", {{0, 800, 1700, 0, 0, 60}}};
    // 21:30 plus 9 hours is 06:30 and plus 10 hours is 07:30. The standard scheme accepts 9 hours
    // here without a claim.
    const NamedHistory lateFinish{"a finish at 21:30", {{0, 1200, 2130, 0, 0, 40}}};
    // The sign-off is 02:00 tomorrow, so 10 hours lead to 12:00 tomorrow and a short next tour to
    // 11:00.
    const NamedHistory pastMidnight{"a duty ending after midnight", {{0, 2200, 200, 0, 0, 20}}};
    // Counted from 19:00, the schemes ask for different rests: 24 hours under the standard one, 13
    // under part 5, 14 under part 3 and 10 under the operator's rules. Part 4 asks for 13, or 12
    // with the 36-hour claim.
    const NamedHistory split{"a split duty", {{0, 600, 1000, 1400, 1900, 50}}};
    // The reference date has no record, so the rest runs from 20:00 the day before. Ten hours end
    // at 06:00 today and twelve at 08:00, which is why the answers can fall on the reference date
    // itself.
    const NamedHistory dayOff{"a missing day after a duty", {{-1, 800, 2000, 0, 0, 50}}};
    // The last of three sign-offs is 01:00 on Wednesday. Ten hours give 11:00 that day, while part
    // 3 asks for 24 hours and so names Thursday at 01:00.
    const NamedHistory lateNights{"three late nights", EveryDay(-2, 0, {0, 1800, 100, 0, 0, 30})};
    // Forty days without duty leave nothing to rest from, and the answer is empty under the listed
    // schemes.
    const NamedHistory longGap{"a long gap", {{-40, 800, 1700}}};
    // The run of duties outweighs the single rest: 23:00 plus 10 hours would be 09:00 tomorrow,
    // the answer under the operator's rules with the standard scheme, but the scheme rules alone
    // push the sign-on to Friday.
    const NamedHistory eightLateDays{"eight days to 23:00", EveryDay(-7, 0, {0, 1400, 2300})};
    // 07:00 plus 10 hours is 17:00 today. The night claim needs the hours from 22:00 to 06:00
    // free, so it moves the answer later, to 06:00 tomorrow.
    const NamedHistory earlyMorning{"an early-morning duty", {{0, 300, 700, 0, 0, 20}}};
    // From 15:00 the standard scheme asks for 24 hours, or 12 with a night or short-tour claim.
    // The other rows ask for 10, or 9 where the night claim counts.
    const NamedHistory twoLongDays{"two long days", {{-1, 600, 1800, 0, 0, 40}, {0, 500, 1500, 0, 0, 50}}};
    // The reference date has a record without duty times. The rest still runs from the real
    // sign-off of the duty before it, 02:00 today, so 10 hours end at 12:00 today.
    const NamedHistory offAfterNight{"a day off after a night duty", {{-1, 1600, 200, 0, 0, 40}, {0}}};
    std::vector<Duty> oneFreeDay;
    // Duty on each day from -13 to -1 but for -9 leaves one free day inside the run; the reference
    // date itself has no record.
    for (const Duty& d : EveryDay(-13, -1, {0, 800, 1700}))
        if (d.day != -9) oneFreeDay.push_back(d);
    const NamedHistory secondFreePeriodTomorrow{"one free day ten days back, then a day off", oneFreeDay};

    const int16_t standard = dbCAO48Standard, part5 = dbCAO48DispensationPart5, part4 = dbCAO48DispensationPart4,
                  part3 = dbCAO48DispensationPart3;
    const bool own = true;  // the operator's rules
    // Scheme 7 matches none of the four constants above. Without the operator's rules it has no
    // rest to apply and gives no answer; with them the plain 10 hours still hold.
    const Row rows[] = {
        {&dayDuty, standard, false, ByNightClaimOrShortTour(Tomorrow("0300"), Tomorrow("0200"))},
        {&dayDuty, part5, false, ByNightClaim(Tomorrow("0300"), Tomorrow("0200"))},
        {&dayDuty, part4, false, ByNightClaim(Tomorrow("0300"), Tomorrow("0200"))},
        {&dayDuty, part3, false, ByNightClaim(Tomorrow("0300"), Tomorrow("0200"))},
        {&dayDuty, standard, own, All(Tomorrow("0300"))},
        {&dayDuty, part3, own, All(Tomorrow("0300"))},
        {&dayDuty, 7, false, All("")},
        {&dayDuty, 7, own, All(Tomorrow("0300"))},

        {&lateFinish, standard, false, All(Tomorrow("0630"))},
        {&lateFinish, part5, false, ByNightClaim(Tomorrow("0730"), Tomorrow("0630"))},
        {&lateFinish, part4, false, ByNightClaim(Tomorrow("0730"), Tomorrow("0630"))},
        {&lateFinish, part3, false, ByNightClaim(Tomorrow("0730"), Tomorrow("0630"))},
        {&lateFinish, standard, own, All(Tomorrow("0730"))},
        {&lateFinish, part3, own, All(Tomorrow("0730"))},

        {&pastMidnight, standard, false, ByShortTour(Tomorrow("1200"), Tomorrow("1100"))},
        {&pastMidnight, part5, false, All(Tomorrow("1200"))},
        {&pastMidnight, part4, false, All(Tomorrow("1200"))},
        {&pastMidnight, part3, false, All(Tomorrow("1200"))},
        {&pastMidnight, standard, own, All(Tomorrow("1200"))},
        {&pastMidnight, part3, own, All(Tomorrow("1200"))},

        {&split, standard, false, All(Tomorrow("1900"))},
        {&split, part5, false, All(Tomorrow("0800"))},
        {&split, part4, false, By36Hours(Tomorrow("0800"), Tomorrow("0700"))},
        {&split, part3, false, All(Tomorrow("0900"))},
        {&split, standard, own, All(Tomorrow("0500"))},
        {&split, part3, own, All(Tomorrow("0500"))},

        {&dayOff, standard, false, ByNightClaim(Today("1000"), Today("0900"))},
        {&dayOff, part5, false, All(Today("0800"))},
        {&dayOff, part4, false, All(Today("0800"))},
        {&dayOff, part3, false, All(Today("0800"))},
        {&dayOff, standard, own, All(Today("0600"))},
        {&dayOff, part3, own, All(Today("0600"))},

        {&lateNights, standard, false, ByShortTour(Tomorrow("1100"), Tomorrow("1000"))},
        {&lateNights, part5, false, All(Tomorrow("1100"))},
        {&lateNights, part4, false, All(Tomorrow("1100"))},
        {&lateNights, part3, false, All(OnDay("Thursday", "0100"))},
        {&lateNights, standard, own, All(Tomorrow("1100"))},
        {&lateNights, part3, own, All(OnDay("Thursday", "0100"))},

        {&longGap, standard, false, All("")},
        {&longGap, part5, false, All("")},
        {&longGap, part4, false, All("")},
        {&longGap, part3, false, All("")},
        {&longGap, standard, own, All("")},
        {&longGap, part3, own, All("")},

        {&eightLateDays, standard, false, All(OnDay("Friday", "0600"))},
        {&eightLateDays, part5, false, All(OnDay("Friday", "0500"))},
        {&eightLateDays, part4, false, All(OnDay("Friday", "0500"))},
        {&eightLateDays, part3, false, All(OnDay("Friday", "2200"))},
        {&eightLateDays, standard, own, All(Tomorrow("0900"))},
        {&eightLateDays, part3, own, All(OnDay("Thursday", "1100"))},

        {&earlyMorning,
         standard,
         false,
         {Today("1700"), Today("1700"), Today("1600"), Today("1600"), Tomorrow("0600"), Tomorrow("0600"),
          Tomorrow("0600"), Tomorrow("0600")}},
        {&earlyMorning, part5, false, ByNightClaim(Today("1700"), Tomorrow("0600"))},
        {&earlyMorning, part4, false, ByNightClaim(Today("1700"), Tomorrow("0600"))},
        {&earlyMorning, part3, false, ByNightClaim(Today("1700"), Tomorrow("0600"))},
        {&earlyMorning, standard, own, ByNightClaim(Today("1700"), Tomorrow("0600"))},
        {&earlyMorning, part3, own, ByNightClaim(Today("1700"), Tomorrow("0600"))},

        {&twoLongDays, standard, false, ByNightClaimOrShortTour(Tomorrow("1500"), Tomorrow("0300"))},
        {&twoLongDays, part5, false, ByNightClaim(Tomorrow("0100"), Tomorrow("0000"))},
        {&twoLongDays, part4, false, ByNightClaim(Tomorrow("0100"), Tomorrow("0000"))},
        {&twoLongDays, part3, false, ByNightClaim(Tomorrow("0100"), Tomorrow("0000"))},
        {&twoLongDays, standard, own, All(Tomorrow("0100"))},
        {&twoLongDays, part3, own, All(Tomorrow("0100"))},

        {&offAfterNight, standard, false, ByShortTour(Today("1200"), Today("1100"))},
        {&offAfterNight, part5, false, All(Today("1200"))},
        {&offAfterNight, part4, false, All(Today("1200"))},
        {&offAfterNight, part3, false, All(Today("1200"))},
        {&offAfterNight, standard, own, All(Today("1200"))},
        {&offAfterNight, part3, own, All(Today("1200"))},

        // Free-night time tomorrow carries no day offset of its own, so the night claim moves it to 06:00.
        {&secondFreePeriodTomorrow, part5, false, ByNightClaim(Tomorrow("0500"), Tomorrow("0600"))},
    };
    for (const Row& row : rows) {
        const DayRecordSet days = History(row.history->duties);
        const PilotConfigRecord config = SchemeConfig(row.scheme, row.operatorRules);
        for (int claim = 0; claim < 8; ++claim) {
            // The claims are made afresh for each run because the calculation writes its verdict
            // on the night claim back into them; reusing the object could carry one run's result
            // into the next.
            SignOnClaims claims;
            // The bits must match the order of Texts: 4 for the night, 2 for the short next tour,
            // 1 for the 36 hours. Claim 5, for example, is the night with the 36 hours.
            claims.RestSubsequent2200To0600 = (claim & 4) != 0;
            claims.SubsequentDutyTourUnder6Hours = (claim & 2) != 0;
            claims.RestSubsequent36Hours = (claim & 1) != 0;
            const SignOnCandidate answer = CalculateEarliestSignOn(days, config, kReference, claims);
            const QString& expected = row.expected[static_cast<size_t>(claim)];
            const std::string where = std::string(row.history->name) + ", scheme " + std::to_string(row.scheme) +
                                      (row.operatorRules ? " with the operator's rules" : "") + ", claims " +
                                      std::to_string(claim);
            EXPECT_EQ(EarliestSignOnText(answer, kReference), expected) << where;
            // The offset is checked beside the text because a bare weekday would read the same a
            // week later.
            EXPECT_EQ(answer.Defined ? answer.DayOffset : -1, OffsetOf(expected)) << where;
        }
    }
}

TEST(EarliestSignOn, UnusableDatesAndDamagedDaysGiveAClearError) {
    const PilotConfigRecord config = SchemeConfig(dbCAO48Standard);
    SignOnClaims claims;
    const DayRecordSet days = History({{0, 800, 1700}});
    // Not a number, the first day of the year 10000 and a date far in the past must all be refused
    // before the day search. The last day of 9999 is still accepted, as shown further down.
    for (double date : {std::nan(""), Serial(10000, 1, 1) + 0.0, -1e9})
        EXPECT_EQ(RaisedBy([&] { CalculateEarliestSignOn(days, config, date, claims); }).number(),
                  RuntimeError::Overflow);
    // Before the first day and long after the last there is nothing to rest from.
    EXPECT_FALSE(CalculateEarliestSignOn(days, config, kReference - 5000, claims).Defined);
    EXPECT_FALSE(CalculateEarliestSignOn(days, config, Serial(9999, 12, 31), claims).Defined);

    // In 2575 both the hour and the minutes are out of range; the hour is checked first and named
    // in the message. The next case, 1775, has a good hour and so reaches the check on the
    // minutes.
    const OrvError badHour = RaisedBy([&] {
        CalculateEarliestSignOn(History({{0, 800, 2575}}), config, kReference, claims);
    });
    EXPECT_EQ(badHour.number(), 1);
    EXPECT_EQ(badHour.description(), "Invalid hour: 25 - valid range 0 to 23");
    EXPECT_EQ(RaisedBy([&] {
                  CalculateEarliestSignOn(History({{0, 800, 1775}}), config, kReference, claims);
              }).description(),
              "Invalid minutes: 75 - valid range 0 to 59");
    DayRecord beyond16Bits = DutyRecord(kReference, {0, 800, 1700});
    // The field itself can hold 70000, but a 16-bit time ends at 32767. The calculation must raise
    // an overflow instead of cutting the number down to some other time.
    beyond16Bits.setField(dayFieldDuty1Off, 70000);
    beyond16Bits.setField(dayFieldDutyTime, 90);
    EXPECT_EQ(RaisedBy([&] {
                  CalculateEarliestSignOn(DayRecordSet(std::vector<DayRecord>{beyond16Bits}), config, kReference,
                                          claims);
              }).number(),
              RuntimeError::Overflow);
}

// Both limits belong to the forbidden span: 22:00 and 06:00 exactly make the claim invalid, while
// 21:59 and 06:01 leave it valid. The last case ends at 23:00 too, but on the day before the
// reference date, so it does not count against the claim.
TEST(EarliestSignOn, NightClaimIsValidUnlessTheDutyEndsBetween22And06) {
    struct Case {
        Duty duty;
        bool valid;
    };
    const Case cases[] = {
        {{0, 1400, 2300}, false}, {{0, 2100, 530}, false}, {{0, 1400, 2200}, false}, {{0, 100, 600}, false},
        {{0, 1400, 2159}, true},  {{0, 100, 601}, true},   {{-1, 1400, 2300}, true},
    };
    for (const Case& c : cases) {
        SignOnClaims claims;
        claims.RestSubsequent2200To0600 = true;
        // The answer is not needed here; the call is made for the verdict it leaves in `claims`.
        CalculateEarliestSignOn(History({c.duty}), SchemeConfig(dbCAO48Standard), kReference, claims);
        EXPECT_EQ(claims.RestSubsequent2200To0600Valid, c.valid) << c.duty.on1 << "-" << c.duty.off1;
    }
}

namespace {

const double kDate = kReference;

// Gives the tests one pilot, Ann, with a duty from 08:00 to 17:00 on the reference date. The base
// set-up must run first, because the files go into its folder, and open() last, so that it loads
// them.
class EarliestSignOnObject : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        writeDays(
            "Ann",
            {Day(
                kDate,
                {{dayFieldDuty1On, 800}, {dayFieldDuty1Off, 1700}, {dayFieldDutyTime, 90}, {dayFieldFlightTime, 60}})});
        writeConfig("Ann");
        open();
    }
    // Looks the pilot up afresh at each call, so two calls give separate day objects that meet
    // only in the store.
    PilotDay day(double date = kDate) const { return db_.Pilots().Item(QStringLiteral("Ann")).Days().Item(date); }
    // Changes the first duty and saves it through a day object of its own. An earliest sign-on
    // object held by a test can therefore learn of the change just by reading the store again.
    void setDuty(int16_t on, int16_t off) const {
        PilotHours hours = day().Hours();
        hours.Duty(1)->TimeOn = on;
        hours.Duty(1)->TimeOff = off;
        hours.Save();
    }
};

}  // namespace

TEST_F(EarliestSignOnObject, ItsDayKeepsOneObjectThatWorksTheAnswerOutOnEveryRead) {
    PilotDay today = day();
    const std::shared_ptr<PilotDayEarliestSignOn> earliest = today.EarliestSignOn();
    EXPECT_EQ(today.EarliestSignOn(), earliest);
    EXPECT_EQ(earliest->ReferenceDate(), kDate);
    // Until Value() is read the object holds no answer: undefined, with a time of 0.
    EXPECT_FALSE(earliest->Defined());
    EXPECT_EQ(earliest->Time()->Value(), 0);

    // Value() does the calculation and fills in the results, so it has to come before the reads of
    // the offset, date and time below. 17:00 plus 10 hours gives 03:00 the next day.
    EXPECT_EQ(earliest->Value(), Tomorrow("0300"));
    EXPECT_TRUE(earliest->Defined());
    EXPECT_EQ(earliest->DayOffset(), 1);
    EXPECT_EQ(earliest->TheDate(), kDate + 1);
    EXPECT_EQ(earliest->Time()->Value(), 300);

    // A claim changes nothing until the next read of Value(), which then uses the 9-hour rest and
    // gives 02:00.
    earliest->setSubsequentDutyTourUnder6Hours(true);
    EXPECT_EQ(earliest->Value(), Tomorrow("0200"));
    // The summary value is a fresh object without claims.
    EXPECT_TRUE(today.Summary(dbSummaryItemEarliestSignOn) == OrvVariant::fromString(Tomorrow("0300")));

    setDuty(800, 1900);
    // The object sees the saved sign-off at 19:00 and still holds its short-tour claim: 9 hours
    // give 04:00, where 10 would give 05:00.
    EXPECT_EQ(earliest->Value(), Tomorrow("0400"));
    // Thirty days on there is no recent duty. Both ways of asking give an empty text, not an
    // error.
    EXPECT_TRUE(day(kDate + 30).Summary(dbSummaryItemEarliestSignOn) == OrvVariant::fromString(""));
    EXPECT_EQ(day(kDate + 30).EarliestSignOn()->Value(), "");
}

TEST_F(EarliestSignOnObject, NightClaimOnceInvalidStaysInvalidForThatObject) {
    const std::shared_ptr<PilotDayEarliestSignOn> earliest = day().EarliestSignOn();
    earliest->setRestSubsequent2200To0600(true);
    EXPECT_EQ(earliest->Value(), Tomorrow("0200"));
    EXPECT_TRUE(earliest->RestSubsequent2200To0600Valid());

    // Sign-off at 23:00 falls inside the night the claim says is free. Reading the value drops the
    // claim and uses the full 10 hours, hence 09:00.
    setDuty(1400, 2300);
    EXPECT_EQ(earliest->Value(), Tomorrow("0900"));
    EXPECT_FALSE(earliest->RestSubsequent2200To0600Valid());
    EXPECT_FALSE(earliest->RestSubsequent2200To0600());
    // Once the claim has been found invalid the setter has no effect on this object, so it reads
    // back as false.
    earliest->setRestSubsequent2200To0600(true);
    EXPECT_FALSE(earliest->RestSubsequent2200To0600());

    setDuty(800, 1700);
    // The duty is back to one that would allow the claim, yet the answer is 03:00 and not 02:00,
    // because the object does not take its verdict back.
    EXPECT_EQ(earliest->Value(), Tomorrow("0300"));
    EXPECT_FALSE(earliest->RestSubsequent2200To0600Valid());
    // A new object for the same date may claim it again.
    const std::shared_ptr<PilotDayEarliestSignOn> fresh = day().EarliestSignOn();
    fresh->setRestSubsequent2200To0600(true);
    EXPECT_EQ(fresh->Value(), Tomorrow("0200"));
}

TEST_F(EarliestSignOnObject, AnObjectWithoutAPilotCannotWorkOutAnAnswer) {
    PilotDayEarliestSignOn unowned;
    unowned.setReferenceDate(kDate);
    // An object made on its own has no pilot name, which fails in the same way as a name that is
    // not loaded. The error comes when the value is read, not when the date or name is set, and it
    // leaves the object undefined.
    EXPECT_EQ(RaisedBy([&] { unowned.Value(); }).number(), RuntimeError::SubscriptOutOfRange);
    unowned.setPilotName(QStringLiteral("Nobody"));
    EXPECT_EQ(RaisedBy([&] { unowned.Value(); }).number(), RuntimeError::SubscriptOutOfRange);
    EXPECT_FALSE(unowned.Defined());
}
