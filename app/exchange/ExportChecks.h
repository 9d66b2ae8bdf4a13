#pragma once
// What both export windows check before a file is touched, their browse for a
// folder, and the opener of an exported file.
#include <QString>
#include <functional>
#include <optional>

struct ExportControls;
struct ExportRequest;

enum class ExportInputFault { None, Folder, FileName, Dates };

// The folder part of the path must exist, its file name part must be a valid
// name with an extension and no file of the data folder (IsDataFolderFile), and the range must not
// run backwards. Shows the refusal
// (titled with the window's caption) and names the box it concerns.
ExportInputFault CheckExportInput(const QString& path, double beginningDate, double endingDate, const QString& title);
// The roster counts its range in 16-bit days: at most 32767 days from the
// beginning to the ending date.
bool RosterRangeTooLong(double beginningDate, double endingDate);

// The same on the window's boxes: what they ask for, or none when refused, with
// the focus put into the refused box.
std::optional<ExportRequest> AcceptExportInput(const ExportControls& controls, const QString& title);

// The browse buttons: the chosen folder followed by the file name of the current
// path; the current path when the browser was cancelled.
QString BrowseExportPath(const QString& currentPath);

// Opens the file with the desktop's program for its type (a file URL, never a command).
void OpenExportedFile(const QString& path);
// Tests: opens through this instead (empty: the desktop).
void SetExportFileOpener(std::function<bool(const QString& path)> opener);
