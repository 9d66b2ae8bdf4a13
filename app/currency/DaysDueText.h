#pragma once
// How many days until a currency check falls due, as the due list and the currency
// reports print it.
#include <QString>

// "Now" for a negative count, "Today" for 0, "Tomorrow" for 1, else "n days".
QString DaysDueText(int days);
