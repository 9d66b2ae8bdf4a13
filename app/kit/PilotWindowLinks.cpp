/*
 * Hands every caller the same table, built on the first call.
 */
#include "PilotWindowLinks.h"

PilotWindowLinks& WindowLinks() {
    static PilotWindowLinks links;
    return links;
}
