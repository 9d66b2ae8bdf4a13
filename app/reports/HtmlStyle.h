/*
 * Holds the look of an element and remembers which parts were assigned. A font tells its owner
 * through a callback which property was set, and the style turns a change of name or size into a
 * flag; the fore colour has a flag of its own. The writing code reads these flags to leave out
 * defaults and to pass on just what was chosen. Nothing here clears a flag again.
 */
#pragma once
// The look of an HTML element: alignments, colours, wrapping, display, cursor and
// a font whose name and size count as set once they are assigned.
#include "HtmlWriting.h"

#include <QString>
#include <functional>

// A font whose setters report the property they changed.
class StdFont {
public:
    QString Name() const { return name_; }
    void setName(const QString& value) {
        // The setters store the value before they report it, so a handler that reads the font sees
        // the new one.
        name_ = value;
        changed(QStringLiteral("Name"));
    }
    double Size() const { return size_; }
    void setSize(double value) {
        size_ = value;
        changed(QStringLiteral("Size"));
    }
    bool Bold() const { return bold_; }
    void setBold(bool value) {
        bold_ = value;
        changed(QStringLiteral("Bold"));
    }
    bool Italic() const { return italic_; }
    void setItalic(bool value) {
        italic_ = value;
        changed(QStringLiteral("Italic"));
    }
    bool Underline() const { return underline_; }
    void setUnderline(bool value) {
        underline_ = value;
        changed(QStringLiteral("Underline"));
    }
    bool Strikethrough() const { return strikethrough_; }
    void setStrikethrough(bool value) {
        strikethrough_ = value;
        changed(QStringLiteral("Strikethrough"));
    }

    // HTMLStyle puts its own handler here. Replacing it on a style's font stops the name and size
    // from counting as set.
    std::function<void(const QString& propertyName)> FontChanged;

private:
    void changed(const QString& property) {
        // A font used without a style has no handler, and calling an empty std::function would
        // throw.
        if (FontChanged) FontChanged(property);
    }
    QString name_ = QStringLiteral("MS Sans Serif");
    double size_ = 8.25;
    bool bold_ = false, italic_ = false, underline_ = false, strikethrough_ = false;
};

class HTMLStyle {
public:
    HTMLStyle() {
        // The setter reports even when the value is the same as before, so assigning the default
        // name still marks it as set. The handler holds this style's address, which is why the
        // object must stay where it was made.
        font_.FontChanged = [this](const QString& property) {
            if (property == QStringLiteral("Name")) fontNameSet_ = true;
            if (property == QStringLiteral("Size")) fontSizeSet_ = true;
        };
    }
    // The font reports to this style: a style is shared, never copied.
    HTMLStyle(const HTMLStyle&) = delete;
    HTMLStyle& operator=(const HTMLStyle&) = delete;

    HTMLAlignmentEnum Alignment = 0;
    HTMLColorEnum HyperLinkColor = 0;
    HTMLColorEnum BackColor = htmlColorWhite;
    HTMLVerticalAlignmentEnum VerticalAlignment = 0;
    bool NoWrap = false;
    bool Displayed = true;
    HTMLCursorEnum Cursor = 0;
    StdFont& Font() { return font_; }
    const StdFont& Font() const { return font_; }

    HTMLColorEnum ForeColor() const { return foreColor_; }
    void setForeColor(HTMLColorEnum eColor) {
        // Choosing black, the default, also counts as set and is then written and passed on.
        foreColor_ = eColor;
        foreColorSet_ = true;
    }
    bool FontNameSet() const { return fontNameSet_; }
    bool FontSizeSet() const { return fontSizeSet_; }
    bool ForeColorSet() const { return foreColorSet_; }

private:
    StdFont font_;
    HTMLColorEnum foreColor_ = htmlColorBlack;
    bool fontNameSet_ = false, fontSizeSet_ = false, foreColorSet_ = false;
};
