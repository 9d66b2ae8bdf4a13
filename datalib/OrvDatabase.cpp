/*
 * Forwards each call to the one store of the process: opening and refreshing load it anew, and the
 * problem lists come back as copies, so a list taken earlier still describes the load before it.
 */
#include "OrvDatabase.h"

#include "Aircraft.h"
#include "AircraftTypeSet.h"
#include "AppErrors.h"
#include "DataStore.h"

std::shared_ptr<AircraftSet> OrvDatabase::Aircraft() const { return std::make_shared<AircraftSet>(); }

std::shared_ptr<AircraftTypeSet> OrvDatabase::AircraftTypes() const { return std::make_shared<AircraftTypeSet>(); }

GlobalOptions OrvDatabase::Options() const { return BuildGlobalOptions(); }

void OrvDatabase::OpenDatabase(const QString& strDataDirectory) { OpenDataStore(strDataDirectory); }

void OrvDatabase::Refresh() { LoadDataStore(); }

QStringList OrvDatabase::LoadProblems() const { return CurrentStore().LoadProblems; }

QStringList OrvDatabase::TakeNewLoadProblems() const { return TakeNewStoreLoadProblems(); }
