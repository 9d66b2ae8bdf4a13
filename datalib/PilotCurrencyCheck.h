#pragma once
// A pilot's currency checks: up to 50 rows of the configuration's first record
// (name, expiry text, required mark and completed text) with one comment each in
// the second record. A check object is a snapshot of its row; Save and Delete
// write both records of the ".60C" and then the store.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

enum PilotCurrencyCheckAlertLevelEnum : int32_t {
    dbPilotCurrencyCheckAlertNone = 0,
    dbPilotCurrencyCheckAlertLow = 1,
    dbPilotCurrencyCheckAlertHigh = 2,
};

class PilotCurrencyCheck {
public:
    PilotCurrencyCheck() = default;

    QString Name() const { return name_; }
    void setName(const QString& value) { name_ = value; }
    QString ExpiryDate() const { return expiryDate_; }
    void setExpiryDate(const QString& value) { expiryDate_ = value; }
    QString CompletedDate() const { return completedDate_; }
    void setCompletedDate(const QString& value) { completedDate_ = value; }
    bool IsRequired() const { return isRequired_; }
    // None when this object's expiry text is no date; High when overdue or the
    // stored expiry is no date or 32,000 days or more in the past; Low within the
    // pilot's warning days; else None.
    PilotCurrencyCheckAlertLevelEnum AlertLevel(double dtWorkDate) const;
    // Days from the work date to the stored expiry: 0 due that day, -1 overdue, -2
    // when the stored text is no date or 32,000 days or more away (a check never
    // saved has none stored). Application error 8 when this object's text is no date.
    int16_t DaysDue(double dtWorkDate) const;
    // Writes the row; a new check takes the first unnamed row of the file as it is
    // at this moment (the one after the last named row when they run from row 1). A
    // blank name raises application error 3, so no row is left blank between named
    // ones. A check read before is found in the file by its name as read, wherever
    // another program's add or delete moved it, and only the fields changed since
    // are written; error 70 when no row holds that name any more.
    void Save();
    QString Comments() const { return comments_; }
    void setComments(const QString& value) { comments_ = value; }

    // Library only.
    QString PilotName() const { return pilotName_; }
    void setPilotName(const QString& value) { pilotName_ = value; }
    int16_t Index() const { return index_; }
    void setIndex(int16_t value) { index_ = value; }
    void setIsRequired(bool value) { isRequired_ = value; }
    // True for a check from Add until its first Save.
    bool isNew() const { return isNew_; }
    void setIsNew(bool value) { isNew_ = value; }
    // The row as it was read or last saved: a save or delete finds the check by
    // this name, and a save writes only the fields changed from these.
    struct StoredRow {
        QString name;
        QString expiryDate;
        bool isRequired = false;
        QString completedDate;
        QString comments;
    };
    const std::optional<StoredRow>& asRead() const { return asRead_; }
    void setAsRead(const std::optional<StoredRow>& row) { asRead_ = row; }

private:
    QString name_;
    QString expiryDate_;
    QString completedDate_;
    QString pilotName_;
    int16_t index_ = 0;
    bool isRequired_ = false;
    QString comments_;
    bool isNew_ = false;
    std::optional<StoredRow> asRead_;
};

// A check due on a work date, with what AlertLevel and DaysDue answer for that date.
struct PilotCurrencyCheckDue {
    PilotCurrencyCheck Check;
    PilotCurrencyCheckAlertLevelEnum AlertLevel = dbPilotCurrencyCheckAlertNone;
    int16_t DaysDue = 0;
    // The stored expiry as a date.
    double ExpiryDate = 0;
};

class PilotCurrencyChecks {
public:
    PilotCurrencyChecks() = default;
    explicit PilotCurrencyChecks(const QString& pilotName) : pilotName_(pilotName) {}

    // Stores the date in record 1 of the pilot's ".60C" and the store.
    void setLastUpdated(double value) const;
    double LastUpdated() const;
    int16_t DaysWarning() const;
    // A new unsaved check in row Count + 1; application error 1 when all 50 rows are named.
    PilotCurrencyCheck Add(const QString& strName = QString()) const;
    // Rows 1..Count; application error 7 "Invalid index: Currency Check: <n>" otherwise.
    PilotCurrencyCheck Item(int16_t intIndex) const;
    int16_t Count() const;
    // Closes the row's gap; a required check raises application error 1. The row is
    // found by the check's name as read; error 70 when no row holds it any more.
    void Delete(const PilotCurrencyCheck& objCheck) const;
    int16_t Maximum() const { return 50; }
    bool CanAdd() const { return Count() + 1 <= Maximum(); }
    // Writes the checks into rows 1..n in this order, each with its own required mark
    // and completed date, with the last-updated date and the pilot's comments (each
    // left as stored when not given), in one rewrite of the ".60C"; rows after n stay
    // as stored. A blank name raises application error 3 and more than 50 checks
    // error 1, both before anything is written.
    void SaveAll(const std::vector<PilotCurrencyCheck>& checks, std::optional<double> lastUpdated,
                 const std::optional<QString>& pilotComments) const;
    // The checks of rows 1..Count whose alert level for the date is Low or High, in
    // row order; one read of the rows and one parse of each expiry.
    std::vector<PilotCurrencyCheckDue> DueChecks(double dtWorkDate) const;
    // A named row of that name, blanks at both ends and letter case ignored.
    bool Exists(const QString& strName) const;
    // The checks of rows 1..Count; kept until the next call.
    const std::vector<PilotCurrencyCheck>& Enumerator();
    std::vector<PilotCurrencyCheck>::const_iterator begin() { return Enumerator().begin(); }
    std::vector<PilotCurrencyCheck>::const_iterator end() const { return enumerated_.end(); }

    // Library only.
    QString PilotName() const { return pilotName_; }
    void setPilotName(const QString& value) { pilotName_ = value; }

private:
    QString pilotName_;
    std::vector<PilotCurrencyCheck> enumerated_;
};

// ---- Procedures over a pilot's cached configuration (library-internal)

int16_t CountCurrencyCheckRows(const QString& pilotName);
PilotCurrencyCheck GetCurrencyCheck(const QString& pilotName, int16_t row);
void SaveCurrencyCheck(PilotCurrencyCheck& check);
void DeleteCurrencyCheck(const PilotCurrencyCheck& check);
void SaveAllCurrencyChecks(const QString& pilotName, const std::vector<PilotCurrencyCheck>& checks,
                           std::optional<double> lastUpdated, const std::optional<QString>& pilotComments);
bool CurrencyCheckExists(const QString& pilotName, const QString& name);
std::vector<PilotCurrencyCheckDue> DueChecksOfPilot(const QString& pilotName, double workDate);
int16_t CurrencyCheckDaysDue(const QString& pilotName, int16_t row, double workDate);
void SetCurrencyChecksLastUpdated(const QString& pilotName, double date);
double GetCurrencyChecksLastUpdated(const QString& pilotName);
int16_t CurrencyWarningDays(const QString& pilotName);
// An expiry text as a date: the locale's short date (d/m/yyyy, d/m/yy), its long
// date (with or without the weekday, month names or their first three letters),
// d-mmm-yyyy, or ISO yyyy-mm-dd. False for anything else.
bool ParseExpiryDate(const QString& text, double* serial);
