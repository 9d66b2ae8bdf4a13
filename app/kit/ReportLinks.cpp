/*
 * One shared table, constructed with its routines unset, serves every caller.
 */
#include "ReportLinks.h"

ReportLinks& Reports() {
    static ReportLinks links;
    return links;
}
