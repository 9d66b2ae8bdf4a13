#pragma once
// What every fuzz target shares: a process-wide setup (settings store, locale,
// Qt application object) and a scratch folder emptied before each input.
#include <QByteArray>
#include <QString>

// Once per process; later calls do nothing.
void SetUpFuzzProcess();

// An empty folder of this process (on a RAM disk when there is one), emptied again
// by every call.
QString FreshScratchFolder();

void WriteScratchFile(const QString& path, const QByteArray& bytes);
QByteArray ReadWholeFile(const QString& path);
