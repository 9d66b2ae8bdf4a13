#pragma once
// A made-up operator written into an empty data folder through the data library,
// as the main program would have written it over the years: the aircraft table,
// then each pilot's setup, duty limits, rostered days, logbook, brought-forward
// hours and currency checks. Everything follows from the seed: the same request
// writes the same bytes, and pilot n is the same pilot whatever the pilot count.
#include <QString>
#include <cstdint>

struct SampleRequest {
    QString folder;
    int pilots = 0;
    int years = 0;
    double endDate = 0;  // day serial of the last rostered day
    uint64_t seed = 0;
};

struct SampleSummary {
    int pilots = 0;
    long long dayRecords = 0;
    long long logbookEntries = 0;
};

// requires: the folder exists and holds no pilot files, and the clock reads the
// end date. Library failures reach the caller as OrvError.
SampleSummary WriteSampleOperator(const SampleRequest& request);

// The name of pilot n (0-based): unique, ignoring letter case, for any n.
QString SamplePilotName(int n);

// The two halves of WriteSampleOperator, for writing the pilots in several
// processes: the folder's aircraft table, then the pilots first, first + stride, ...
// into a folder that holds that table. The same pilots write the same bytes.
void WriteSampleFleet(const QString& folder);
SampleSummary WriteSamplePilots(const SampleRequest& request, int first, int stride);
