#pragma once
// The layout check the report tests run over laid-out pages, before any device
// draws them: no two texts' drawn extents overlap or come closer than a blank of
// their font on a line (they would read as one word), no text passes its box's edges
// (unless the box grows), and no rule or box edge crosses a text. Each fault is
// one line naming the page and the texts, so a failing test says what to look at.
#include "ReportPage.h"

#include <QStringList>

// The faults of one page; page is 1-based and only names the page in the lines.
QStringList PageLayoutFaults(const LaidOutPage& page, int pageNumber);
// The faults of every page of the report.
QStringList ReportLayoutFaults(const LaidOutReport& report);
