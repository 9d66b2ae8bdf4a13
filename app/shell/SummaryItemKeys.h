#pragma once
// The key each row of the summary columns window carries for its item: the item's
// type and its index within the type, "<type>.<index>", e.g. "-3.2" for the second
// flight-time item.
#include <QString>
#include <cstdint>
#include <utility>

class SummaryItemSetup;

QString SummaryItemKey(const SummaryItemSetup& item);
// The type and index a key names; a key that is not two whole numbers in range raises error 13.
std::pair<int16_t, int16_t> SummaryItemKeyParts(const QString& key);
// The program-wide item the key names.
SummaryItemSetup ParseSummaryItemKey(const QString& key);
