#pragma once
// The earliest time a pilot may sign on again after the rest that follows a
// reference date, under the rest rules of the pilot's CAO 48 scheme (or the
// operator's own rules), with the three claims a pilot may make for that rest.
// Every Value read works the answer out again from the pilot's days as cached.
#include "OrvTime.h"
#include "PilotConfig.h"
#include "SignOnDays.h"

#include <QString>
#include <cstdint>
#include <memory>

class PilotDayEarliestSignOn {
public:
    PilotDayEarliestSignOn() : time_(std::make_shared<OrvTime>()) {}

    // The claim that the rest will take in the whole of 22:00-06:00; reads False
    // once the reference date's duty ends in that window.
    bool RestSubsequent2200To0600() const { return restSubsequent2200To0600_ && restSubsequent2200To0600Valid_; }
    void setRestSubsequent2200To0600(bool value);
    bool RestSubsequent2200To0600Valid() const { return restSubsequent2200To0600Valid_; }
    bool RestSubsequent36Hours() const { return restSubsequent36Hours_; }
    void setRestSubsequent36Hours(bool value) { restSubsequent36Hours_ = value; }
    bool SubsequentDutyTourUnder6Hours() const { return subsequentDutyTourUnder6Hours_; }
    void setSubsequentDutyTourUnder6Hours(bool value) { subsequentDutyTourUnder6Hours_ = value; }

    double ReferenceDate() const { return referenceDate_; }
    void setReferenceDate(double date) { referenceDate_ = date; }
    // ReferenceDate + DayOffset.
    double TheDate() const { return referenceDate_ + dayOffset_; }
    // Of the last Value read.
    bool Defined() const { return defined_; }
    std::shared_ptr<OrvTime> Time() const { return time_; }
    void setTime(std::shared_ptr<OrvTime> time) { time_ = std::move(time); }

    // Works the answer out and gives its text: "Today,  ", "Tomorrow,  " or the
    // weekday and ",  ", then the time as hhmm and two blanks; "" without an answer.
    // An object the library did not hand out has no pilot and raises error 9.
    QString Value();

    // ---- Set by the library
    QString PilotName() const { return pilotName_; }
    void setPilotName(const QString& name) { pilotName_ = name; }
    // Once False it stays False: a calculation never sets it back.
    void setRestSubsequent2200To0600Valid(bool valid) { restSubsequent2200To0600Valid_ = valid; }
    int16_t DayOffset() const { return dayOffset_; }
    void setDayOffset(int16_t offset) { dayOffset_ = offset; }
    void setDefined(bool defined) { defined_ = defined; }

private:
    bool restSubsequent2200To0600_ = false;
    bool restSubsequent36Hours_ = false;
    bool subsequentDutyTourUnder6Hours_ = false;
    bool restSubsequent2200To0600Valid_ = true;
    bool defined_ = false;
    std::shared_ptr<OrvTime> time_;
    double referenceDate_ = 0;
    int16_t dayOffset_ = 0;
    QString pilotName_;
};

// The claims as the calculation takes them, and the 22:00-06:00 claim's validity,
// which the calculation clears (never sets) when the reference date's duty ends
// between 22:00 and 06:00.
struct SignOnClaims {
    bool RestSubsequent2200To0600 = false;
    bool RestSubsequent2200To0600Valid = true;
    bool RestSubsequent36Hours = false;
    bool SubsequentDutyTourUnder6Hours = false;
};

// The earliest sign-on after the reference date over a pilot's days and
// configuration: the latest of the rules' candidates, then the 22:00-06:00 claim.
SignOnCandidate CalculateEarliestSignOn(const DayRecordSet& days, const PilotConfigRecord& config, double referenceDate,
                                        SignOnClaims& claims);
// Fills the object's answer from its pilot's cached days and configuration.
void CalculateEarliestSignOn(PilotDayEarliestSignOn& earliestSignOn);

// The display text of an answer DayOffset days after the reference date.
QString EarliestSignOnText(const SignOnCandidate& answer, double referenceDate);
