#pragma once
// The one information message of a report over all pilots that had to leave out
// pilots whose files could not be read, shown before its preview. Nothing is shown
// when none was left out.
#include <QStringList>

void ShowPilotsLeftOut(const QStringList& names);
