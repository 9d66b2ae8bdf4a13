/*
 * Gives the tool windows their common font and figure style, and unloads them together.
 */
#include "ToolWindows.h"

#include "LateNights.h"
#include "ProgramState.h"
#include "SignOn.h"

#include <QLabel>
#include <QPalette>

QFont ToolWindowFont(const QString& family, bool bold, bool underline) {
    QFont font(family);
    font.setPointSizeF(8.25);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

void StyleAsValueLabel(QLabel* label, Qt::Alignment alignment) {
    label->setFrameShape(QFrame::Box);
    // A label does not fill its background by default; without this the white set below would not
    // show.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    label->setPalette(palette);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void UnloadDayEntryToolWindows(DayEntrySession& session) {
    UnloadSignOnWindow(session);
    UnloadLateNightsWindow(session);
    // The check captains window is reached through a link, which is skipped when it is not set.
    if (const auto& unload = session.Program.Links.Features.UnloadCheckCaptains) unload();
}
