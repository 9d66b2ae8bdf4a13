// Whether each library counts as installed; tests can take one away.
#include "ZipEngine.h"

#include <atomic>

namespace {
std::atomic<bool> zipInstalled{true};
std::atomic<bool> unzipInstalled{true};

std::atomic<bool>& flagOf(ZipEngineLibrary library) {
    return library == ZipEngineLibrary::Zip ? zipInstalled : unzipInstalled;
}
}  // namespace

bool IsZipEngineInstalled(ZipEngineLibrary library) { return flagOf(library).load(); }

void SetZipEngineInstalled(ZipEngineLibrary library, bool installed) { flagOf(library).store(installed); }
