#include "CurrencyChecksDue.h"

// Prints nothing until the due list is built.
void PrintCurrencyChecksDue(double) {}
