#pragma once
// Whether the machine can print. The "PDF file" destination is always there, so a
// machine without a print server still counts as having a printer; tests can
// force either answer.
#include <optional>

bool IsPrinterInstalled();

// Tests: force the answer of IsPrinterInstalled (nullopt restores the real one).
void SetPrinterInstalledOverride(std::optional<bool> installed);
