/*
 * Joins the names with carriage returns under an introductory sentence, one pilot to a line.
 */
#include "PilotsLeftOut.h"

#include "Prompts.h"

void ShowPilotsLeftOut(const QStringList& names) {
    if (names.isEmpty()) return;
    ShowMessage(
        QStringLiteral("These pilots could not be read and are left out of the report:") + u'\r' + names.join(u'\r'),
        mbInformation, QStringLiteral("Print"));
}
