#pragma once
// Hours as users see and type them, in every hours cell and box: shown with the
// locale's decimal point and no grouping, read back with it, a typed "." read too.
// A cell or box filled from a stored value keeps that value while its text is
// unchanged, so "0.0" text never rounds a stored 1.25 to 1.3 on an unrelated save.
#include <QString>

// The value as hours text, e.g. "12.5" or "12,5" under a comma-decimal locale.
QString HoursText(double value, const QString& pattern = QStringLiteral("0.0"));
QString HoursText(float value, const QString& pattern = QStringLiteral("0.0"));

// The number at the start of hours text as Val reads it, with the locale's decimal
// point or "." as the decimal point; 0 when there is none. A value beyond a double
// raises error 6, as Val does.
double HoursValue(const QString& text);

// What a filled cell or box shows and the stored value it was filled from.
struct FilledHours {
    float Value = 0.0f;
    QString Text;
};

// The value to store for a cell or box: the filled value while the text is the one
// it was filled with, else the typed text read as hours.
float HoursToSave(const QString& shownText, const FilledHours& filled);
