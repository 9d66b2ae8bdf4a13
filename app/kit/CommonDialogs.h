#pragma once
// The main program's common dialogs: the printer choice, File > Open of a pilot
// file (bringing a pilot in from another folder), File > Save As, and the help file.
// Callers store the shown day first (EndEditAndSaveDay) before OpenPilotFile and
// SavePilotAs, as File > Open does.
#include <QString>
#include <functional>

class QWidget;
struct ProgramState;

// False only when the user cancelled; the chosen copies are ChosenCopies() (PrintDialogs.h).
bool ShowPrinterDialog(QWidget* owner);

void OpenPilotFile(ProgramState& program, QWidget* owner);

// Asks for a new name and copies the open pilot's files to it, then opens the copy.
void SavePilotAs(ProgramState& program);
// Copies the open pilot's files that exist to the new name; True when every
// existing kind was copied (a failed copy removes the copies it made). A name that
// has files in the folder (a pilot's, or files one left) is refused, and no file
// is written over. The copy, or the open pilot again on failure, is opened afterwards.
bool CopyPilotFiles(const ProgramState& program, const QString& newName);

// Opens the program folder's "logbook.chm"; the search flag is kept for the
// callers' sake (the help viewer has its own search).
void ShowHelp(QWidget* owner, bool bSearch);
// The help file ShowHelp opens.
QString HelpFilePath();

// Tests: opens the help file instead of the desktop's handler (empty: the desktop's).
void SetHelpOpener(std::function<bool(const QString& path)> opener);
// Tests: the program folder the help file is looked for in (empty: the program's own).
void SetHelpFolderOverride(const QString& folder);
