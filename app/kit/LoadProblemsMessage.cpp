/*
 * Takes the load problems not yet told from OrvDatabase and shows them together in one warning
 * message.
 */
#include "LoadProblemsMessage.h"

#include "OrvDatabase.h"
#include "Prompts.h"

void ShowNewLoadProblems() {
    const QStringList problems = OrvDatabase().TakeNewLoadProblems();
    if (problems.isEmpty()) return;
    ShowMessage(QStringLiteral("Reading the data folder found these problems:") + u'\r' + problems.join(u'\r'),
                mbOKOnly | mbExclamation, kLoadProblemsTitle);
}
