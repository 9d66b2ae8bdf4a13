/*
 * Builds the option lists windows share and puts them into combo boxes and menus, with a few
 * routines for fitting text and controls. A shared list is made through cached() into its slot of
 * the one OptionListCache, and callers get a reference to it; CaoSetupList returns a fresh copy
 * instead. The fill routines work by position in the list, counted from 1 in EnumMatrix and from 0
 * in a combo box, so a chosen position must be turned back into its value through the list.
 */
#include "OptionLists.h"

#include "OrvError.h"
#include "WindowHelpers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// The name of a dynamic property set on element 1 of a menu array once the array is filled;
// FillMenuFromList refuses an element that carries it.
const char* const kMenuArrayLoaded = "orvMenuArrayLoaded";

std::unique_ptr<EnumMatrix> makeList(std::initializer_list<std::pair<int16_t, QString>> pairs) {
    auto list = std::make_unique<EnumMatrix>();
    for (const auto& [value, description] : pairs) list->Add(value, description);
    return list;
}

const EnumMatrix& cached(std::unique_ptr<EnumMatrix>& slot, std::initializer_list<std::pair<int16_t, QString>> pairs) {
    // Only the first call's pairs count: once the slot is filled, later pairs are ignored. No lock
    // guards the slot, so first uses must not run on two threads at once.
    if (!slot) slot = makeList(pairs);
    return *slot;
}

// A caption as it is drawn: "&" marks the access key and "&&" stands for "&".
QString withoutAccessKeyMarks(const QString& caption) {
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skips the mark and takes the next character as it stands: "&Day" gives "Day" and "A&&B"
        // gives "A&B". A lone "&" at the end is dropped.
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        else if (caption[i] == u'&')
            continue;
        text += caption[i];
    }
    return text;
}

}  // namespace

OptionListCache& OptionLists() {
    // References handed out point into this object's slots, so resetting a slot would leave its
    // callers with a dangling list.
    static OptionListCache cache;
    return cache;
}

EnumMatrix CaoSetupList() {
    EnumMatrix list;
    list.Add(0, QStringLiteral("CAO 48 Standard"));
    // Values and positions differ here: the second entry has the value 3, so a combo box index
    // can't serve as the value.
    list.Add(3, QStringLiteral("CAO 48 Dispensation Part III"));
    list.Add(2, QStringLiteral("CAO 48 Dispensation Part IV"));
    list.Add(1, QStringLiteral("CAO 48 Dispensation Part V"));
    return list;
}

const EnumMatrix& DutyCalculationMethodList() {
    const QString duty = QStringLiteral("Duty");
    return cached(OptionLists().DutyCalculationMethodList,
                  {{1, QStringLiteral("Sum of ") + duty},
                   {2, QStringLiteral("Sum of ") + duty + QStringLiteral(" + 50% of the rest period")},
                   {3, QStringLiteral("Sum of ") + duty + QStringLiteral(" + rest period")}});
}

const EnumMatrix& CurrencyChecksColumnList() {
    return cached(
        OptionLists().CurrencyChecksColumnList,
        {{0, QStringLiteral("Pilot")}, {1, QStringLiteral("Currency Check")}, {2, QStringLiteral("Due Date")}});
}

const QStringList& MonthNames() {
    auto& slot = OptionLists().MonthNames;
    // Filled here and not by cached(), which makes only EnumMatrix lists. Month m stands at index
    // m - 1.
    if (!slot)
        slot = std::make_unique<QStringList>(
            QStringList{QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                        QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"), QStringLiteral("July"),
                        QStringLiteral("August"), QStringLiteral("September"), QStringLiteral("October"),
                        QStringLiteral("November"), QStringLiteral("December")});
    return *slot;
}

const EnumMatrix& PilotReportList() {
    return cached(OptionLists().PilotReportList, {{1, QStringLiteral("Logbook")},
                                                  {2, QStringLiteral("Summary of Experience")},
                                                  {3, QStringLiteral("Summary of Experience (Date Range)")}});
}

const EnumMatrix& AllPilotsReportList() { return cached(OptionLists().AllPilotsReportList, {}); }

const EnumMatrix& EngineTypeList() {
    return cached(OptionLists().EngineTypeList,
                  {{0, QStringLiteral("Piston Engine")}, {1, QStringLiteral("Turbine Engine")}});
}

const EnumMatrix& EngineConfigurationList() {
    return cached(OptionLists().EngineConfigurationList,
                  {{0, QStringLiteral("Single Engine")}, {1, QStringLiteral("Multi Engine")}});
}

QString FitTextToWidth(const QFont& font, const QString& text, double widthTwips) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    QString shown = nul >= 0 ? text.left(nul) : text;
    const int box = static_cast<int>(std::lround(widthTwips / kTwipsPerPixel));
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(shown) <= box) return shown;

    // The longest start of the text that still fits with the ellipsis behind it.
    const QString ellipsis = QStringLiteral("...");
    qsizetype low = 0;
    // The whole text is already known not to fit, so at least one character has to go.
    qsizetype high = shown.size() - 1;
    // -1 skips the search and marks that no text can be kept, since the ellipsis alone is too
    // wide. Otherwise a start of length 0 fits, which the search relies on for low.
    if (metrics.horizontalAdvance(ellipsis) > box) high = -1;
    while (low < high) {
        // Rounding up makes each pass shrink the range: with low 3 and high 4 the middle is 4,
        // whereas rounding down would give 3 and, if that fits, repeat forever.
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(shown.left(middle) + ellipsis) <= box)
            low = middle;
        else
            high = middle - 1;
    }
    if (high >= 0) return shown.left(low) + ellipsis;
    // Not even the ellipsis fits: as much of it as does.
    QString dots = ellipsis;
    while (!dots.isEmpty() && metrics.horizontalAdvance(dots) > box) dots.chop(1);
    return dots;
}

void FillComboFromList(const EnumMatrix& list, QComboBox* combo) {
    if (!combo) RaiseRuntimeError(RuntimeError::ObjectNotSet);
    combo->clear();
    for (const QString& description : list) combo->addItem(description);
    // With an empty list the combo box has no entry 0 and stays without a selection.
    combo->setCurrentIndex(0);
}

QList<QAction*> FillMenuFromList(QAction* designedElement, const EnumMatrix& list) {
    if (!designedElement) RaiseRuntimeError(RuntimeError::ObjectNotSet);
    QList<QAction*> elements{designedElement};
    // Returns before the element is marked as loaded, so the same element can still be filled
    // later from a list with entries.
    if (list.Count() == 0) return elements;
    if (designedElement->property(kMenuArrayLoaded).toBool())
        throw OrvError(360, QStringLiteral("Object already loaded"));
    designedElement->setProperty(kMenuArrayLoaded, true);

    const QList<QObject*> containers = designedElement->associatedObjects();
    for (int16_t i = 1; i <= list.Count(); ++i) {
        QAction* element = designedElement;
        if (i > 1) {
            // A new element gets the parent of element 1, or element 1 itself when that has none,
            // so it always has an owner.
            element = new QAction(designedElement->parent() ? designedElement->parent() : designedElement);
            for (QObject* container : containers) {
                auto* widget = qobject_cast<QWidget*>(container);
                if (!widget) continue;
                // After the element before it: before whatever followed that one.
                const QList<QAction*> actions = widget->actions();
                // elements.back() is still the element before this one, because the new one is
                // appended only at the end of the pass. A menu of A, element 1, B filled from
                // three entries becomes A, 1, 2, 3, B; with nothing following, the null action
                // appends at the end.
                const qsizetype previous = actions.indexOf(elements.back());
                QAction* following = previous >= 0 && previous + 1 < actions.size() ? actions[previous + 1] : nullptr;
                widget->insertAction(following, element);
            }
        }
        element->setText(list.Description(list.Item(i)));
        // The data is the position, not the value: for CaoSetupList, element 2 shows the
        // description of value 3 but carries 2.
        element->setData(int(i));
        element->setVisible(true);
        if (i > 1) elements.append(element);
    }
    return elements;
}

void SelectAllText(QLineEdit* textBox) {
    if (!textBox) return;
    // An empty box gets a selection of length 0. A null box is ignored, whereas the fill routines
    // raise an error.
    textBox->setSelection(0, static_cast<int>(textBox->text().size()));
}

void AlignCheckBoxToCaption(QCheckBox* checkBox) {
    if (!checkBox) return;
    const QFontMetrics metrics(checkBox->font());
    const int captionPixels = metrics.horizontalAdvance(withoutAccessKeyMarks(checkBox->text()));
    // 295 twips leave room for the box and the gap before the caption.
    const double widthTwips = std::nearbyint(double(captionPixels) * kTwipsPerPixel + 295);
    const int newWidth = static_cast<int>(std::lround(widthTwips / kTwipsPerPixel));
    const QRect old = checkBox->geometry();
    // The left edge moves by the change in width: a box at 100 that is 120 wide and becomes 80
    // wide moves to 140, and its right side stays at 220.
    checkBox->setGeometry(old.left() + (old.width() - newWidth), old.top(), newWidth, old.height());
}

QString HoursColumnFormat(int16_t) { return QStringLiteral("0.0"); }
