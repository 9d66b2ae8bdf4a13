#pragma once
// The shared writing routines of the HTML builder and its enumerations. Lines end
// in CR LF; a colour or alignment of 0 writes nothing after its attribute's name.
#include <QString>
#include <concepts>
#include <cstdint>

class HTMLStyle;

// 0 no colour; 1 "AntiqueWhite" .. 139 "YellowGreen" (7 "Black", 136 "White").
using HTMLColorEnum = int32_t;
constexpr HTMLColorEnum htmlColorBlack = 7;
constexpr HTMLColorEnum htmlColorWhite = 136;
// 0 none, 1 "left", 2 "right", 3 "center".
using HTMLAlignmentEnum = int32_t;
// 0 none, 1 "top", 2 "middle", 3 "baseline", 4 "bottom".
using HTMLVerticalAlignmentEnum = int32_t;
// 0 none, 1 "crosshair" .. 15 "help".
using HTMLCursorEnum = int32_t;
// 0 no list, 1 "ul", any other "ol".
using HTMLListTypeEnum = int32_t;
// 0 "H1" .. 5 "H6".
using HTMLHeadingEnum = int32_t;

// A double quote, the value's text, a double quote; nothing inside is escaped.
QString QuoteValue(const QString& value);
template <std::integral T>
QString QuoteValue(T value) {
    return QuoteValue(QString::number(value));
}

QString HTMLColorName(HTMLColorEnum eColor);
QString HTMLAlignAttribute(HTMLAlignmentEnum eAlignment);
QString HTMLVAlignAttribute(HTMLVerticalAlignmentEnum eAlignment);
// "" for a displayed element without a cursor, else " style=" and the quoted parts.
QString HTMLStyleAttribute(const HTMLStyle& style);
// Whole points to the HTML sizes 1 to 7.
int16_t HTMLFontSize(int points);
QString HTMLURLPath(const QString& path);
QString HTMLHyperLink(const QString& link, const QString& target, const QString& content);
// The font name and size and fore colour where the source set them, and the back colour.
void CopyHTMLStyle(HTMLStyle& target, const HTMLStyle& source);
