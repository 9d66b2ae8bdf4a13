#pragma once
// The option lists that several windows show in combo boxes, menus and captions,
// and the small routines windows share. Every list but CaoSetupList is built at its
// first use and the same object is handed to every caller until the program ends;
// callers never add to a shared list.
#include "EnumMatrix.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFont;
class QLineEdit;

// The lists built so far, and the once-per-run flag of the program's shutdown.
struct OptionListCache {
    std::unique_ptr<EnumMatrix> DutyCalculationMethodList;
    std::unique_ptr<EnumMatrix> CurrencyChecksColumnList;
    std::unique_ptr<QStringList> MonthNames;
    std::unique_ptr<EnumMatrix> PilotReportList;
    std::unique_ptr<EnumMatrix> AllPilotsReportList;
    std::unique_ptr<EnumMatrix> EngineTypeList;
    std::unique_ptr<EnumMatrix> EngineConfigurationList;
    // Set by the first shutdown that reaches its backup step.
    bool BackupStepDone = false;
};
OptionListCache& OptionLists();

// A new list on every call: the CAO 48 schemes in display order (0, 3, 2, 1).
EnumMatrix CaoSetupList();
const EnumMatrix& DutyCalculationMethodList();
const EnumMatrix& CurrencyChecksColumnList();
// "January" .. "December".
const QStringList& MonthNames();
const EnumMatrix& PilotReportList();
// Created empty; nothing is ever added.
const EnumMatrix& AllPilotsReportList();
const EnumMatrix& EngineTypeList();
const EnumMatrix& EngineConfigurationList();

// Shortens the text with "..." at its end so that it fits on one line of a field
// widthTwips wide in the font; a text that fits comes back unchanged, and a text is
// cut before its first NUL character.
QString FitTextToWidth(const QFont& font, const QString& text, double widthTwips);
// Replaces the entries by the list's descriptions and selects the first.
void FillComboFromList(const EnumMatrix& list, QComboBox* combo);
// A menu array: designedElement is element 1; elements 2 onwards are created after
// it in every menu it stands in. Element i shows the description of the value at
// position i, carries i as its data, and is visible. An empty list leaves element 1
// as it was. A second call for the same array raises error 360 "Object already loaded".
QList<QAction*> FillMenuFromList(QAction* designedElement, const EnumMatrix& list);
void SelectAllText(QLineEdit* textBox);
// The masked entry boxes are line edits with an input mask.
inline void SelectAllMaskText(QLineEdit* maskBox) { SelectAllText(maskBox); }
// Sizes the check box to its caption plus room for the box, keeping its right edge.
void AlignCheckBoxToCaption(QCheckBox* checkBox);
// "0.0" for every column.
QString HoursColumnFormat(int16_t column);
