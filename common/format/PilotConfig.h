#pragma once
// A pilot's configuration file (".60C"): 7,528-byte records. Record 1 is the
// PilotConfigRecord (limits, setup, details, enciphered password, currency checks,
// brought-forward hours, version); record 2 starts with the 2,502-byte
// PilotConfigSecondRecord (currency-check comments). Numbers are little-endian,
// Booleans 16-bit -1/0, dates 64-bit day serials, texts single bytes, blank-padded
// when assigned and NUL-filled when never assigned. Both records are held as their
// bytes, so every byte read is written back as it was.
#include "ChangedFields.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

constexpr int kPilotConfigRecordSize = 7528;
constexpr int kPilotConfigSecondRecordSize = 2502;

// Offsets of record 1, in the order they lie, with the widths of their texts.
namespace PilotConfigLayout {
constexpr int MaxFlightHours = 0;          // 4 x int16, (1..4)
constexpr int MaxDutyHours = 8;            // 2 x int16, (1..2)
constexpr int UsesNonConsecutive = 12;     // Boolean
constexpr int NonConsecutiveDate = 14;     // date
constexpr int FlightTimeDays = 22;         // int16
constexpr int DutyCalculationMethod = 24;  // text
constexpr int DutyCalculationMethodLength = 3;
constexpr int GPSUnits = 27;  // byte
constexpr int GPSName = 28;   // 2 texts
constexpr int GPSNameLength = 10;
constexpr int GPSNameCount = 2;
constexpr int PilotDetailsBlock = 48;  // offsets below
constexpr int PilotDetailsSize = 1548;
constexpr int DefaultAircraft = 1596;           // int16
constexpr int StartingTotalFlightHours = 1598;  // double
constexpr int StartingTotalDate = 1606;         // date
constexpr int AircraftSetups = 1614;            // 4 x 35 bytes, entries 0..3
constexpr int CurrencyAdvanceDays = 1754;       // int16
constexpr int OldLateNightDutyStart = 1756;     // date holding a time of day
constexpr int OldCurrencyChecks = 1764;         // 25 x 3 texts of 20, column-major
constexpr int OldCurrencyCheckCount = 3264;     // int16, then 4 reserved bytes
constexpr int EncipheredPassword = 3270;        // bytes
constexpr int EncipheredPasswordLength = 20;
constexpr int LastEntryDate = 3290;           // date
constexpr int ConfigVersion = 3298;           // int16
constexpr int CAOSetup = 3300;                // int16
constexpr int LateNightDutyStartTime = 3302;  // int16 hhmm
constexpr int LateNightDutyEndTime = 3304;    // int16 hhmm
constexpr int InstructorTitle1To3 = 3306;     // 3 texts
constexpr int InstructorTitleLength = 50;
constexpr int CreationDate = 3456;                 // date, then 66 reserved bytes
constexpr int PastExperienceReferenceDate = 3530;  // date
constexpr int BaseOrLocation = 3538;               // text
constexpr int BaseOrLocationLength = 80;
constexpr int BroughtForward = 3618;                // 736 bytes
constexpr int PastExperienceVersion = 4354;         // int16
constexpr int PastExperienceHoursTotalling = 4356;  // int16
constexpr int CorrowanExemptionX = 4358;            // Boolean
constexpr int MaxDutyHours3To4 = 4360;              // 2 x int16, (3..4)
constexpr int MaxFlightHours5 = 4364;               // int16, then 40 reserved bytes
constexpr int FlightRules = 4406;                   // byte
constexpr int CurrencyChecks = 4407;                // 50 x 3 texts of 20, column-major
constexpr int CurrencyCheckCount = 7407;            // int16
constexpr int PilotCrewGroup = 7409;                // byte, then 16 reserved bytes
constexpr int InstructorTitle4To5 = 7426;           // 2 texts of InstructorTitleLength
constexpr int CurrencyChecksUpgraded = 7526;        // Boolean

// PilotDetailsBlock, relative to its start.
constexpr int CurrencyChecksLastUpdated = 0;  // date
constexpr int DetailTexts = 8;                // 8 texts
constexpr int DetailTextLength = 80;
constexpr int DetailTextCount = 8;
constexpr int OldCurrencyDates = 648;  // 12 texts
constexpr int OldCurrencyDateLength = 20;
constexpr int OldCurrencyDateCount = 12;
constexpr int OldCurrencyNames = 888;  // 8 texts
constexpr int OldCurrencyNameLength = 25;
constexpr int OldCurrencyNameCount = 8;
constexpr int OldTexts = 1088;  // 3 texts
constexpr int OldTextLength = 20;
constexpr int OldTextCount = 3;
constexpr int Comments = 1148;  // text
constexpr int CommentsLength = 400;

// AircraftSetupRecord, relative to the start of entry j (at AircraftSetups + j x 35).
constexpr int AircraftSetupSize = 35;
constexpr int AircraftSetupCount = 4;
constexpr int AircraftTypeName = 0;  // text
constexpr int AircraftTypeNameLength = 15;
constexpr int Turbine = 15;            // Boolean
constexpr int Multi = 17;              // Boolean
constexpr int StartingHours = 19;      // double
constexpr int StartingHoursDate = 27;  // date

constexpr int BroughtForwardSize = 736;
constexpr int CurrencyTextLength = 20;
constexpr int OldCurrencyRows = 25;
constexpr int CurrencyRows = 50;
constexpr int CurrencyColumns = 3;

// Record 2.
constexpr int CurrencyCheckComments = 0;  // 50 texts, one per currency row
constexpr int CurrencyCheckCommentLength = 50;
constexpr int DisplayReportCertification = 2500;  // Boolean

// Each field ends where the next begins (or where the reserved bytes noted above
// begin), and the last ends at the end of its record.
static_assert(MaxFlightHours + 4 * 2 == MaxDutyHours);
static_assert(MaxDutyHours + 2 * 2 == UsesNonConsecutive);
static_assert(UsesNonConsecutive + 2 == NonConsecutiveDate);
static_assert(NonConsecutiveDate + 8 == FlightTimeDays);
static_assert(FlightTimeDays + 2 == DutyCalculationMethod);
static_assert(DutyCalculationMethod + DutyCalculationMethodLength == GPSUnits);
static_assert(GPSUnits + 1 == GPSName);
static_assert(GPSName + GPSNameCount * GPSNameLength == PilotDetailsBlock);
static_assert(PilotDetailsBlock + PilotDetailsSize == DefaultAircraft);
static_assert(DefaultAircraft + 2 == StartingTotalFlightHours);
static_assert(StartingTotalFlightHours + 8 == StartingTotalDate);
static_assert(StartingTotalDate + 8 == AircraftSetups);
static_assert(AircraftSetups + AircraftSetupCount * AircraftSetupSize == CurrencyAdvanceDays);
static_assert(CurrencyAdvanceDays + 2 == OldLateNightDutyStart);
static_assert(OldLateNightDutyStart + 8 == OldCurrencyChecks);
static_assert(OldCurrencyChecks + OldCurrencyRows * CurrencyColumns * CurrencyTextLength == OldCurrencyCheckCount);
static_assert(OldCurrencyCheckCount + 2 + 4 == EncipheredPassword);
static_assert(EncipheredPassword + EncipheredPasswordLength == LastEntryDate);
static_assert(LastEntryDate + 8 == ConfigVersion);
static_assert(ConfigVersion + 2 == CAOSetup);
static_assert(CAOSetup + 2 == LateNightDutyStartTime);
static_assert(LateNightDutyStartTime + 2 == LateNightDutyEndTime);
static_assert(LateNightDutyEndTime + 2 == InstructorTitle1To3);
static_assert(InstructorTitle1To3 + 3 * InstructorTitleLength == CreationDate);
static_assert(CreationDate + 8 + 66 == PastExperienceReferenceDate);
static_assert(PastExperienceReferenceDate + 8 == BaseOrLocation);
static_assert(BaseOrLocation + BaseOrLocationLength == BroughtForward);
static_assert(BroughtForward + BroughtForwardSize == PastExperienceVersion);
static_assert(PastExperienceVersion + 2 == PastExperienceHoursTotalling);
static_assert(PastExperienceHoursTotalling + 2 == CorrowanExemptionX);
static_assert(CorrowanExemptionX + 2 == MaxDutyHours3To4);
static_assert(MaxDutyHours3To4 + 2 * 2 == MaxFlightHours5);
static_assert(MaxFlightHours5 + 2 + 40 == FlightRules);
static_assert(FlightRules + 1 == CurrencyChecks);
static_assert(CurrencyChecks + CurrencyRows * CurrencyColumns * CurrencyTextLength == CurrencyCheckCount);
static_assert(CurrencyCheckCount + 2 == PilotCrewGroup);
static_assert(PilotCrewGroup + 1 + 16 == InstructorTitle4To5);
static_assert(InstructorTitle4To5 + 2 * InstructorTitleLength == CurrencyChecksUpgraded);
static_assert(CurrencyChecksUpgraded + 2 == kPilotConfigRecordSize);

static_assert(CurrencyChecksLastUpdated + 8 == DetailTexts);
static_assert(DetailTexts + DetailTextCount * DetailTextLength == OldCurrencyDates);
static_assert(OldCurrencyDates + OldCurrencyDateCount * OldCurrencyDateLength == OldCurrencyNames);
static_assert(OldCurrencyNames + OldCurrencyNameCount * OldCurrencyNameLength == OldTexts);
static_assert(OldTexts + OldTextCount * OldTextLength == Comments);
static_assert(Comments + CommentsLength == PilotDetailsSize);

static_assert(AircraftTypeName + AircraftTypeNameLength == Turbine);
static_assert(Turbine + 2 == Multi);
static_assert(Multi + 2 == StartingHours);
static_assert(StartingHours + 8 == StartingHoursDate);
static_assert(StartingHoursDate + 8 == AircraftSetupSize);

static_assert(CurrencyCheckComments + CurrencyRows * CurrencyCheckCommentLength == DisplayReportCertification);
static_assert(DisplayReportCertification + 2 == kPilotConfigSecondRecordSize);
static_assert(kPilotConfigSecondRecordSize <= kPilotConfigRecordSize);  // record 2 fits its slot
}  // namespace PilotConfigLayout

// Columns of a currency-check row.
enum CurrencyCheckColumn : int16_t {
    currencyColumnName = 1,
    currencyColumnExpiry = 2,
    currencyColumnRequired = 3,  // "1" required, or "0" followed by the completed date
};

// Indexes are 1-based as the fields are numbered (aircraft setups 0..3); an index
// outside its table raises error 9. Text getters drop trailing blanks and NULs;
// text setters blank-pad and cut.
class PilotConfigRecord {
public:
    PilotConfigRecord();                                          // zero bytes
    static PilotConfigRecord fromBytes(const QByteArray& bytes);  // short input reads as zeros
    const QByteArray& toBytes() const { return bytes_; }

    int16_t MaxFlightHours(int i) const;  // 1..5
    void setMaxFlightHours(int i, int16_t hours);
    int16_t MaxDutyHours(int i) const;  // 1..4
    void setMaxDutyHours(int i, int16_t hours);
    bool UsesNonConsecutive() const;
    void setUsesNonConsecutive(bool value);
    double NonConsecutiveDate() const;
    void setNonConsecutiveDate(double date);
    int16_t FlightTimeDays() const;
    void setFlightTimeDays(int16_t days);
    QString DutyCalculationMethod() const;
    void setDutyCalculationMethod(const QString& method);
    uint8_t GPSUnits() const;
    void setGPSUnits(uint8_t units);
    QString GPSName(int i) const;  // 1..2
    void setGPSName(int i, const QString& name);

    // PilotDetailsBlock
    double CurrencyChecksLastUpdated() const;
    void setCurrencyChecksLastUpdated(double date);
    QString DetailText(int i)
        const;  // 1..8: FullName, Seniority, LicenseNumber, CommencedEmployment, Address, ParentOrGuardian, Phone, Fax
    void setDetailText(int i, const QString& text);
    QString OldCurrencyDate(int i) const;  // 1..12
    void setOldCurrencyDate(int i, const QString& text);
    QString OldCurrencyName(int i) const;  // 1..8
    void setOldCurrencyName(int i, const QString& text);
    QString OldText(int i) const;  // 1..3
    void setOldText(int i, const QString& text);
    QString Comments() const;
    void setComments(const QString& text);

    int16_t DefaultAircraft() const;
    void setDefaultAircraft(int16_t index);
    double StartingTotalFlightHours() const;
    void setStartingTotalFlightHours(double hours);
    double StartingTotalDate() const;
    void setStartingTotalDate(double date);

    // AircraftSetups(j), j = 0..3 (1..3 used)
    QString AircraftTypeName(int j) const;
    void setAircraftTypeName(int j, const QString& name);
    bool Turbine(int j) const;
    void setTurbine(int j, bool value);
    bool Multi(int j) const;
    void setMulti(int j, bool value);
    double StartingHours(int j) const;
    void setStartingHours(int j, double hours);
    double StartingHoursDate(int j) const;
    void setStartingHoursDate(int j, double date);

    int16_t CurrencyAdvanceDays() const;
    void setCurrencyAdvanceDays(int16_t days);
    double OldLateNightDutyStart() const;
    void setOldLateNightDutyStart(double time);
    QString OldCurrencyCheck(int row, int column) const;  // rows 1..25, columns 1..3
    void setOldCurrencyCheck(int row, int column, const QString& text);
    int16_t OldCurrencyCheckCount() const;
    void setOldCurrencyCheckCount(int16_t count);
    // The field's 20 bytes as stored (cipher output; may hold any byte).
    QByteArray EncipheredPassword() const;
    void setEncipheredPassword(const QByteArray& bytes);  // blank-padded, cut at 20
    double LastEntryDate() const;
    void setLastEntryDate(double date);
    int16_t ConfigVersion() const;
    void setConfigVersion(int16_t version);
    int16_t CAOSetup() const;
    void setCAOSetup(int16_t value);
    int16_t LateNightDutyStartTime() const;
    void setLateNightDutyStartTime(int16_t hhmm);
    int16_t LateNightDutyEndTime() const;
    void setLateNightDutyEndTime(int16_t hhmm);
    QString InstructorTitle(int i) const;  // 1..5
    void setInstructorTitle(int i, const QString& title);
    double CreationDate() const;
    void setCreationDate(double date);
    double PastExperienceReferenceDate() const;
    void setPastExperienceReferenceDate(double date);
    QString BaseOrLocation() const;
    void setBaseOrLocation(const QString& text);
    // The 736 bytes of a PilotAircraftTypeRecord.
    QByteArray BroughtForward() const;
    void setBroughtForward(const QByteArray& record);  // requires: 736 bytes (shorter is zero-filled)
    int16_t PastExperienceVersion() const;
    void setPastExperienceVersion(int16_t version);
    int16_t PastExperienceHoursTotalling() const;
    void setPastExperienceHoursTotalling(int16_t value);
    bool CorrowanExemptionX() const;
    void setCorrowanExemptionX(bool value);
    uint8_t FlightRules() const;
    void setFlightRules(uint8_t value);
    QString CurrencyCheck(int row, int column) const;  // rows 1..50, columns 1..3
    void setCurrencyCheck(int row, int column, const QString& text);
    int16_t CurrencyCheckCount() const;
    void setCurrencyCheckCount(int16_t count);
    uint8_t PilotCrewGroup() const;
    void setPilotCrewGroup(uint8_t value);
    bool CurrencyChecksUpgraded() const;
    void setCurrencyChecksUpgraded(bool value);

    // Raw bytes of currency cells, so a copy keeps unassigned NULs as they are.
    QByteArray oldCurrencyCheckBytes(int row, int column) const;
    void setOldCurrencyCheckBytes(int row, int column, const QByteArray& bytes);
    QByteArray currencyCheckBytes(int row, int column) const;
    void setCurrencyCheckBytes(int row, int column, const QByteArray& bytes);
    QByteArray oldCurrencyDateBytes(int i) const;
    QByteArray oldCurrencyNameBytes(int i) const;

    bool operator==(const PilotConfigRecord& other) const { return bytes_ == other.bytes_; }

private:
    QByteArray bytes_;
};

class PilotConfigSecondRecord {
public:
    PilotConfigSecondRecord();                                          // zero bytes
    static PilotConfigSecondRecord fromBytes(const QByteArray& bytes);  // the first 2,502 bytes; short reads as zeros
    const QByteArray& toBytes() const { return bytes_; }

    QString CurrencyCheckComments(int i) const;  // 1..50
    void setCurrencyCheckComments(int i, const QString& text);
    bool DisplayReportCertification() const;
    void setDisplayReportCertification(bool value);

    bool operator==(const PilotConfigSecondRecord& other) const { return bytes_ == other.bytes_; }

private:
    QByteArray bytes_;
};

// ---- Defaults and upgrades of a record in memory

// The defaults of a new pilot, applied over the record.
void SetPilotConfigDefaults(PilotConfigRecord& record);
// A zero starting total takes the leading number of OldText(1) and the date of
// CurrencyChecksLastUpdated.
void UpgradePilotConfigTotals(PilotConfigRecord& record);
// Builds the old currency rows (four required checks, then the version-5 user
// checks) while OldCurrencyCheckCount is 0.
void UpgradeCurrencyCheckRows(PilotConfigRecord& record);
// Writes one old currency row: the name, the date text, "1" or "0".
void SetOldCurrencyRow(PilotConfigRecord& record, int16_t row, const QString& name, const QString& dateText,
                       bool required);
// Merges the old currency rows into CurrencyChecks once.
void UpgradeCurrencyCheckColumns(PilotConfigRecord& record);

// A time-of-day value as the 24-hour hhmm number (23:30 gives 2330).
int16_t HhmmOfTimeValue(double time);

// ---- The file (data folder + name + ".60C", or the folder given)

// Reads both records, or the defaults when there is no file or it is empty, then
// applies the load fix-ups and upgrades. Writes nothing; a read failure raises.
void LoadPilotConfig(const QString& pilotName, PilotConfigRecord& record, PilotConfigSecondRecord& second);
void LoadPilotConfig(const QString& pilotName, PilotConfigRecord& record);
void LoadPilotConfigIn(const QString& folder, const QString& pilotName, PilotConfigRecord& record,
                       PilotConfigSecondRecord& second);
// Writes record 1 (the file is created when missing); record 2 is untouched.
void SavePilotConfig(const QString& pilotName, const PilotConfigRecord& record);
void SavePilotConfigIn(const QString& folder, const QString& pilotName, const PilotConfigRecord& record);
// Writes record 1, then record 2.
void SavePilotConfigRecords(const QString& pilotName, const PilotConfigRecord& record,
                            const PilotConfigSecondRecord& second);
void SavePilotConfigRecordsIn(const QString& folder, const QString& pilotName, const PilotConfigRecord& record,
                              const PilotConfigSecondRecord& second);

// Under the pilot's lock: the records as they are on disk now with only the
// fields this program changed (mine against read, the copy it read) taken from
// mine, written and returned. Another program's changes since stay; the same
// field changed by both: this later save wins for that field alone.
PilotConfigRecord SavePilotConfigChangesIn(const QString& folder, const QString& pilotName,
                                           const PilotConfigRecord& read, const PilotConfigRecord& mine);
std::pair<PilotConfigRecord, PilotConfigSecondRecord> SavePilotConfigRecordChangesIn(
    const QString& folder, const QString& pilotName, const PilotConfigRecord& read,
    const PilotConfigSecondRecord& readSecond, const PilotConfigRecord& mine,
    const PilotConfigSecondRecord& mineSecond);
// The same in the data folder.
PilotConfigRecord SavePilotConfigChanges(const QString& pilotName, const PilotConfigRecord& read,
                                         const PilotConfigRecord& mine);

// The fields of each record one by one, and the records merged as above.
const std::vector<RecordField>& PilotConfigRecordFields();
const std::vector<RecordField>& PilotConfigSecondRecordFields();
PilotConfigRecord TakeChangedConfigFields(const PilotConfigRecord& read, const PilotConfigRecord& mine,
                                          const PilotConfigRecord& onDisk);
PilotConfigSecondRecord TakeChangedConfigFields(const PilotConfigSecondRecord& read,
                                                const PilotConfigSecondRecord& mine,
                                                const PilotConfigSecondRecord& onDisk);

void SetPilotLastEntryDate(const QString& pilotName, double date);
// LastEntryDate, or today when it rounds to 0.
double GetPilotLastEntryDate(const QString& pilotName);
// Stores the password trimmed of blanks, enciphered, in 20 bytes.
void SetPilotPassword(const QString& pilotName, const QString& password);
// The deciphered password; empty when none is stored.
QString GetPilotPassword(const QString& pilotName);
