#pragma once
// What opening or refreshing the data folder passed over or put right (a file whose
// name is no pilot name, records of zeros taken out, a cut-short save settled) is
// told to the user once, as the command-line tools print it.
#include <QString>

// The title of the message: the edition's name.
inline const QString kLoadProblemsTitle = QStringLiteral("Tallowby");

// One message listing the load problems not told before, a line each; nothing when
// there is none.
void ShowNewLoadProblems();
