#include "Printers.h"

namespace {
std::optional<bool> gInstalledOverride;
}

// The "PDF file" destination needs no print server, so there is always one printer.
bool IsPrinterInstalled() { return gInstalledOverride.value_or(true); }

void SetPrinterInstalledOverride(std::optional<bool> installed) { gInstalledOverride = installed; }
