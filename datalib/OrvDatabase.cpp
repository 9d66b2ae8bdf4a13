#include "OrvDatabase.h"

#include "AppErrors.h"
#include "DataStore.h"

std::shared_ptr<AircraftSet> OrvDatabase::Aircraft() const {
    throw OrvError(AppError::NotSupported, AppErrorDescription(AppError::NotSupported, QStringLiteral("Aircraft")));
}

std::shared_ptr<AircraftTypeSet> OrvDatabase::AircraftTypes() const {
    throw OrvError(AppError::NotSupported, AppErrorDescription(AppError::NotSupported, QStringLiteral("AircraftTypes")));
}

GlobalOptions OrvDatabase::Options() const { return BuildGlobalOptions(); }

void OrvDatabase::OpenDatabase(const QString& strDataDirectory) { OpenDataStore(strDataDirectory); }

void OrvDatabase::Refresh() { LoadDataStore(); }

QStringList OrvDatabase::LoadProblems() const { return CurrentStore().LoadProblems; }
