#pragma once
// A pilot's configuration file (".60C"): 7,528-byte records. Record 1 is the
// PilotConfigRecord (limits, setup, details, enciphered password, currency checks,
// brought-forward hours, version); record 2 starts with the 2,502-byte
// PilotConfigSecondRecord (currency-check comments). Numbers are little-endian,
// Booleans 16-bit -1/0, dates 64-bit day serials, texts single bytes, blank-padded
// when assigned and NUL-filled when never assigned. Both records are held as their
// bytes, so every byte read is written back as it was.
#include <QByteArray>
#include <QString>
#include <cstdint>

constexpr int kPilotConfigRecordSize = 7528;
constexpr int kPilotConfigSecondRecordSize = 2502;

// Offsets of record 1, in the order they lie.
namespace PilotConfigLayout {
constexpr int MaxFlightHours = 0;               // 4 x int16, (1..4)
constexpr int MaxDutyHours = 8;                 // 2 x int16, (1..2)
constexpr int UsesNonConsecutive = 12;          // Boolean
constexpr int NonConsecutiveDate = 14;          // date
constexpr int FlightTimeDays = 22;              // int16
constexpr int DutyCalculationMethod = 24;       // text 3
constexpr int GPSUnits = 27;                    // byte
constexpr int GPSName = 28;                     // 2 x text 10
constexpr int PilotDetailsBlock = 48;           // 1,548 bytes, offsets below
constexpr int DefaultAircraft = 1596;           // int16
constexpr int StartingTotalFlightHours = 1598;  // double
constexpr int StartingTotalDate = 1606;         // date
constexpr int AircraftSetups = 1614;            // 4 x 35 bytes, entries 0..3
constexpr int CurrencyAdvanceDays = 1754;       // int16
constexpr int OldLateNightDutyStart = 1756;     // date holding a time of day
constexpr int OldCurrencyChecks = 1764;         // 25 x 3 texts of 20, column-major
constexpr int OldCurrencyCheckCount = 3264;     // int16
constexpr int EncipheredPassword = 3270;        // 20 bytes
constexpr int LastEntryDate = 3290;             // date
constexpr int ConfigVersion = 3298;             // int16
constexpr int CAOSetup = 3300;                  // int16
constexpr int LateNightDutyStartTime = 3302;    // int16 hhmm
constexpr int LateNightDutyEndTime = 3304;      // int16 hhmm
constexpr int InstructorTitle1To3 = 3306;       // 3 x text 50
constexpr int CreationDate = 3456;              // date
constexpr int PastExperienceReferenceDate = 3530;  // date
constexpr int BaseOrLocation = 3538;            // text 80
constexpr int BroughtForward = 3618;            // 736 bytes
constexpr int PastExperienceVersion = 4354;     // int16
constexpr int PastExperienceHoursTotalling = 4356;  // int16
constexpr int CorrowanExemptionX = 4358;        // Boolean
constexpr int MaxDutyHours3To4 = 4360;          // 2 x int16, (3..4)
constexpr int MaxFlightHours5 = 4364;           // int16
constexpr int FlightRules = 4406;               // byte
constexpr int CurrencyChecks = 4407;            // 50 x 3 texts of 20, column-major
constexpr int CurrencyCheckCount = 7407;        // int16
constexpr int PilotCrewGroup = 7409;            // byte
constexpr int InstructorTitle4To5 = 7426;       // 2 x text 50
constexpr int CurrencyChecksUpgraded = 7526;    // Boolean

// PilotDetailsBlock, relative to its start.
constexpr int CurrencyChecksLastUpdated = 0;    // date
constexpr int DetailTexts = 8;                  // 8 x text 80
constexpr int OldCurrencyDates = 648;           // 12 x text 20
constexpr int OldCurrencyNames = 888;           // 8 x text 25
constexpr int OldTexts = 1088;                  // 3 x text 20
constexpr int Comments = 1148;                  // text 400

// AircraftSetupRecord, relative to the start of entry j (at AircraftSetups + j x 35).
constexpr int AircraftSetupSize = 35;
constexpr int AircraftTypeName = 0;             // text 15
constexpr int Turbine = 15;                     // Boolean
constexpr int Multi = 17;                       // Boolean
constexpr int StartingHours = 19;               // double
constexpr int StartingHoursDate = 27;           // date

constexpr int BroughtForwardSize = 736;
constexpr int CurrencyTextLength = 20;
constexpr int OldCurrencyRows = 25;
constexpr int CurrencyRows = 50;

// Record 2.
constexpr int CurrencyCheckComments = 0;        // 50 x text 50
constexpr int DisplayReportCertification = 2500;  // Boolean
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
    PilotConfigRecord();  // zero bytes
    static PilotConfigRecord fromBytes(const QByteArray& bytes);  // short input reads as zeros
    const QByteArray& toBytes() const { return bytes_; }

    int16_t MaxFlightHours(int i) const;  // 1..5
    void setMaxFlightHours(int i, int16_t hours);
    int16_t MaxDutyHours(int i) const;    // 1..4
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
    QString DetailText(int i) const;  // 1..8: FullName, Seniority, LicenseNumber, CommencedEmployment, Address, ParentOrGuardian, Phone, Fax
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
    PilotConfigSecondRecord();  // zero bytes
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

void SetPilotLastEntryDate(const QString& pilotName, double date);
// LastEntryDate, or today when it rounds to 0.
double GetPilotLastEntryDate(const QString& pilotName);
// Stores the password trimmed of blanks, enciphered, in 20 bytes.
void SetPilotPassword(const QString& pilotName, const QString& password);
// The deciphered password; empty when none is stored.
QString GetPilotPassword(const QString& pilotName);
