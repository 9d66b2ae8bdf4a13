#pragma once
// A pilot's currency checks: up to 50 rows of the configuration's first record
// (name, expiry text, required mark and completed text) with one comment each in
// the second record. A check object is a snapshot of its row; Save and Delete
// write both records of the ".60C" and then the store.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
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
    // another program's add or delete moved it, or by the name another object of this
    // program gave it since; only the fields changed since it was read are written.
    // Error 70 when another program renamed or deleted it, error 15 when this one
    // deleted it.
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
        bool operator==(const StoredRow&) const = default;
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

// One row of a list of checks that PilotCurrencyChecks::SaveAll stores: a check
// read before (through Item or the enumeration) with the caller's texts set on it,
// or one from Add; Moved when the caller moved it away from where it was read.
struct PilotCurrencyCheckListRow {
    PilotCurrencyCheck Check;
    bool Moved = false;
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
    // Stores a list of checks as the currency window holds it, over the file as it is
    // under the pilot's lock. Each check read before is found by the name it was read
    // with (wherever another program's add or delete moved it) and only the fields
    // changed since it was read are written; a check neither moved nor changed is not
    // written at all. The moved and the new checks, in list order, fill the rows the
    // moved ones held and then the first free rows, each taking its row's required
    // mark and completed date (a free row: the check's own). So with one program the
    // rows end as they are listed. A moved or changed check that another program
    // renamed or deleted since raises error 70 naming it; a blank name raises
    // application error 3, too many checks error 1; all before anything is written.
    // The last-updated date and the pilot's comments are written when given. Then
    // (and after a failure whose writes reached the file all the same) each row holds
    // its check as now stored, not moved; a check gone from the file stays as given.
    void SaveAll(std::vector<PilotCurrencyCheckListRow>& rows, std::optional<double> lastUpdated,
                 const std::optional<QString>& pilotComments) const;
    // Adds checks of the names that namesFor picks, given the pilot's checks as the
    // file holds them under the pilot's lock, into the first free rows: not required,
    // no dates, no comment. Nothing is written when it picks none.
    void AddNamed(const std::function<QStringList(const std::vector<PilotCurrencyCheck>&)>& namesFor) const;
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
void SaveAllCurrencyChecks(const QString& pilotName, std::vector<PilotCurrencyCheckListRow>& rows,
                           std::optional<double> lastUpdated, const std::optional<QString>& pilotComments);
void AddNamedCurrencyChecks(const QString& pilotName,
                            const std::function<QStringList(const std::vector<PilotCurrencyCheck>&)>& namesFor);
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
