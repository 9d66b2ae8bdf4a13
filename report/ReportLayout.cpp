/*
 * Builds a report design as plain data and finds its parts again. The Make functions return loose
 * controls that belong to no section until Add stores them, and both Add methods return a
 * reference to the stored item so that the caller can go on changing it. Lookups by name or
 * position raise an error when nothing matches, while FindSection returns null instead.
 */
#include "ReportLayout.h"

#include "OrvError.h"
#include "RecordSet.h"

namespace {
// Returns the address of the item inside the container, so callers can change it in place. Where
// names repeat, the first match wins.
template <typename Items>
auto* FindNamed(Items& items, const QString& name) {
    for (auto& item : items)
        if (item.name.compare(name, Qt::CaseInsensitive) == 0) return &item;
    // The cast gives both returns the same pointer type, which auto needs. front() sits inside
    // decltype and is not run, so an empty container is fine.
    return static_cast<decltype(&items.front())>(nullptr);
}
}  // namespace

ReportControl& ReportSection::Control(const QString& controlName) {
    if (auto* control = FindNamed(controls, controlName)) return *control;
    RaiseItemNotFound(controlName);
}

const ReportControl& ReportSection::Control(const QString& controlName) const {
    // The shared lookup only searches and changes nothing, so casting const away here does not
    // modify the section.
    return const_cast<ReportSection*>(this)->Control(controlName);
}

ReportControl& ReportSection::Add(ReportControl control) {
    controls.push_back(std::move(control));
    // This refers into a vector: a later Add to the same section may move the controls and leave
    // it dangling. Use it before adding the next one.
    return controls.back();
}

ReportSection& ReportLayout::Section(int position) {
    // Checked before the subtraction, because position 0 would otherwise become a huge unsigned
    // index.
    if (position < 1 || position > static_cast<int>(sections.size()))
        RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    return sections[static_cast<size_t>(position - 1)];
}

ReportSection& ReportLayout::Section(const QString& sectionName) {
    if (auto* section = FindNamed(sections, sectionName)) return *section;
    RaiseItemNotFound(sectionName);
}

const ReportSection* ReportLayout::FindSection(SectionKind kind) const {
    for (const ReportSection& section : sections)
        if (section.kind == kind) return &section;
    return nullptr;
}

ReportSection& ReportLayout::Add(SectionKind kind, const QString& sectionName, int height) {
    ReportSection section;
    section.kind = kind;
    section.name = sectionName;
    section.height = height;
    sections.push_back(std::move(section));
    // Sections sit in a deque, so unlike a control's, this reference survives further sections
    // being appended.
    return sections.back();
}

ReportControl MakeLabel(const QString& name, int left, int top, int width, int height, const QString& caption,
                        TextAlign align, const ReportFont& font) {
    ReportControl control;
    control.kind = ControlKind::Label;
    control.name = name;
    control.left = left;
    control.top = top;
    control.width = width;
    control.height = height;
    control.caption = caption;
    control.align = align;
    control.font = font;
    return control;
}

ReportControl MakeTextBox(const QString& name, int left, int top, int width, int height, const QString& dataField,
                          TextAlign align, const ReportFont& font) {
    // Every builder starts from MakeLabel, directly or through MakeLine, then changes the kind and
    // what differs, so a default set there reaches them all.
    ReportControl control = MakeLabel(name, left, top, width, height, QString(), align, font);
    control.kind = ControlKind::TextBox;
    control.dataField = dataField;
    return control;
}

ReportControl MakeLine(const QString& name, int left, int top, int width, int height, QColor colour) {
    ReportControl control = MakeLabel(name, left, top, width, height, QString());
    control.kind = ControlKind::Line;
    control.foreColor = colour;
    return control;
}

ReportControl MakeBox(const QString& name, int left, int top, int width, int height, QColor colour) {
    ReportControl control = MakeLine(name, left, top, width, height, colour);
    control.kind = ControlKind::Box;
    return control;
}

ReportFont BoldReportFont(double size) {
    ReportFont font;
    font.bold = true;
    font.size = size;
    return font;
}
