/*
 * Turns numbers and date serials into display text and reads such text back, taking separators and
 * names for output from the default QLocale. For pattern formatting, the pattern is parsed into a
 * NumberPattern and the value into DecimalDigits, and applyNumberPattern joins the two, so
 * rounding to the pattern's places works on decimal text. Pattern-free number text starts from the
 * same digits but places the point itself. FormatDate tries the named formats first, then walks
 * the pattern token by token. ParseDateText tries a hand-written reader, then regular expressions,
 * and takes the order of day and month from ShortDatePattern.
 */
#include "VbFormat.h"

#include "DateSerial.h"
#include "OrvError.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

// The decimal digits of |value| rounded half away from zero to `decimals` places,
// taken from its text of `significant` digits: {integer digits without leading
// zeros, exactly `decimals` fraction digits}.
struct DecimalDigits {
    // Empty when the rounded value is below 1, so a # prints nothing there and a 0 placeholder has
    // to bring the leading zero back.
    QString integer;
    QString fraction;
    // Looks at the rounded digits, not at the value, so -0.04 under "0.0" counts as zero and loses
    // its sign. Empty strings count as zero too.
    bool isZero() const {
        for (const QChar c : integer + fraction)
            if (c != u'0') return false;
        return true;
    }
};

// Keeps pointPosition + decimals digits and lets the first dropped digit alone decide the
// rounding. 9.96 to one place arrives as 996000000000000 with the point after 1 digit: two digits
// stay, the 6 rounds up, 99 turns into 00, a 1 goes in front and the point moves to 2, giving "10"
// and "0".
DecimalDigits roundDecimal(QString digits, int pointPosition, int decimals) {
    // digits × 10^(pointPosition - digits.size()) is the value.
    if (pointPosition < 0) {
        // 0.05 arrives as 500000000000000 with point position -1; one zero in front and a position
        // of 0 keep the value and spare the cuts below a negative index.
        digits.prepend(QString(-pointPosition, u'0'));
        pointPosition = 0;
    }
    // 1E+20 has 15 digits but its point after 21, so 6 zeros fill the integer part.
    if (pointPosition > digits.size()) digits.append(QString(pointPosition - digits.size(), u'0'));
    const qsizetype keep = pointPosition + decimals;
    if (keep < digits.size()) {
        const bool roundUp = digits[keep] >= u'5';
        digits.truncate(keep);
        if (roundUp) {
            qsizetype i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[i] == u'9') {
                    digits[i] = u'0';
                } else {
                    digits[i] = QChar(digits[i].unicode() + 1);
                    break;
                }
            }
            // Reached when the kept digits were all 9, or when none was kept: 0.5 to no places
            // keeps nothing, and the new 1 becomes the whole integer part.
            if (i < 0) {
                digits.prepend(u'1');
                ++pointPosition;
            }
        }
    } else {
        digits.append(QString(keep - digits.size(), u'0'));
    }
    DecimalDigits result{digits.left(pointPosition), digits.mid(pointPosition, decimals)};
    qsizetype lead = 0;
    while (lead < result.integer.size() && result.integer[lead] == u'0') ++lead;
    result.integer.remove(0, lead);
    return result;
}

// Significant digits and the position of the decimal point of |value|. to_chars
// never follows the C library's locale, whose decimal comma would read as a digit.
void scientificDigits(double value, int significant, QString* digits, int* pointPosition) {
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, significant - 1)
            .ptr;
    // The precision counts digits after the point, hence significant - 1. With 15 digits 1234.5
    // gives 1.23450000000000e+03: without its point the mantissa is the digit string, and the
    // exponent plus one puts the point after 4 digits.
    const QString text = QString::fromLatin1(buffer, end - buffer);
    const qsizetype e = text.indexOf(u'e');
    QString mantissa = text.left(e);
    mantissa.remove(u'.');
    *digits = mantissa;
    *pointPosition = text.mid(e + 1).toInt() + 1;
}

struct PatternChar {
    QChar c;
    bool literal;  // quoted or escaped: stands for itself
    bool isPlaceholder() const { return !literal && (c == u'0' || c == u'#'); }
};

// A literal between placeholders stays in its list at its own place, so 1234 under "00:00" prints
// 12:34.
struct NumberPattern {
    QString prefix;                    // literal text before the first placeholder
    std::vector<PatternChar> integer;  // placeholders and literals before the point
    bool hasPoint = false;
    std::vector<PatternChar> fraction;  // the same after the point
    QString suffix;                     // literal text after the last placeholder
    bool grouping = false;
    int fractionPlaces() const {
        int n = 0;
        for (const PatternChar& t : fraction) n += t.isPlaceholder() ? 1 : 0;
        return n;
    }
};

// Pattern characters with quotes and "\" escapes resolved.
std::vector<PatternChar> patternChars(const QString& pattern) {
    std::vector<PatternChar> chars;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"') {
            // Stops on the closing quote, which the outer loop then steps over; without a closing
            // quote the rest of the pattern is literal.
            for (++i; i < pattern.size() && pattern[i] != u'"'; ++i) chars.push_back({pattern[i], true});
        } else if (c == u'\\' && i + 1 < pattern.size()) {
            chars.push_back({pattern[++i], true});
        } else {
            chars.push_back({c, false});
        }
    }
    return chars;
}

// Finds the span from the first to the last placeholder, widens it to take in the point, and
// splits it there. For "(#,##0.0)" the brackets become prefix and suffix, the integer list holds #
// # # 0 and the fraction list a single 0.
NumberPattern parseNumberPattern(const QString& pattern) {
    NumberPattern p;
    const auto chars = patternChars(pattern);
    const auto count = qsizetype(chars.size());
    qsizetype first = -1, last = -1, point = -1;
    for (qsizetype i = 0; i < count; ++i) {
        if (chars[i].isPlaceholder()) {
            if (first < 0) first = i;
            last = i;
        } else if (!chars[i].literal && chars[i].c == u'.' && point < 0) {
            point = i;
        }
    }
    if (first < 0) {
        // No digit placeholder: the whole pattern is literal text.
        for (const PatternChar& t : chars) p.prefix += t.c;
        return p;
    }
    if (point >= 0 && point < first) first = point;
    // In "0." the point follows the last placeholder; without this step it would land in the
    // suffix and not be printed as the locale's decimal point.
    if (point > last) last = point;
    for (qsizetype i = 0; i < first; ++i) p.prefix += chars[i].c;
    for (qsizetype i = last + 1; i < count; ++i) p.suffix += chars[i].c;
    p.hasPoint = point >= 0;
    const qsizetype integerEnd = p.hasPoint ? point : last + 1;
    for (qsizetype i = first; i < integerEnd; ++i) {
        // The comma is only a switch and its position is dropped: applyNumberPattern counts the
        // groups of three itself, so "#,0" groups just like "#,##0".
        if (!chars[i].literal && chars[i].c == u',') {
            p.grouping = true;
            continue;
        }
        p.integer.push_back(chars[i]);
    }
    if (p.hasPoint)
        for (qsizetype i = point + 1; i <= last; ++i) p.fraction.push_back(chars[i]);
    return p;
}

// d.fraction must hold exactly p.fractionPlaces() digits, because the fraction step pairs digits
// and placeholders by index. Both callers take that count from the same pattern.
QString applyNumberPattern(const NumberPattern& p, bool negative, const DecimalDigits& d) {
    const QLocale locale;
    QString out;
    // The sign goes ahead of the prefix: -5 under "(00)" gives -(05).
    if (negative && !d.isZero()) out += locale.negativeSign();
    out += p.prefix;

    // Integer placeholders are filled from the right; digits beyond them go to the first.
    int placeholders = 0, firstZero = -1;
    for (const PatternChar& t : p.integer)
        if (t.isPlaceholder()) {
            if (t.c == u'0' && firstZero < 0) firstZero = placeholders;
            ++placeholders;
        }
    // Placeholders from the first 0 up to the point must all show a digit. "#,##0" has four with
    // its first 0 at index 3, so at least 1 digit; "0000" asks for 4.
    const int minDigits = firstZero < 0 ? 0 : placeholders - firstZero;
    QString digits = d.integer;
    if (digits.size() < minDigits) digits.prepend(QString(minDigits - digits.size(), u'0'));

    QString integerText;  // built right to left
    qsizetype next = digits.size() - 1;
    int emitted = 0;
    auto emitDigit = [&](QChar digit) {
        // Checked before a digit goes in, so a separator always has a digit on its left: 123 gets
        // none, 1234 gets one. Literals do not count towards the groups.
        if (p.grouping && emitted > 0 && emitted % 3 == 0) integerText.prepend(locale.groupSeparator());
        integerText.prepend(digit);
        ++emitted;
    };
    int seen = 0;
    for (auto it = p.integer.rbegin(); it != p.integer.rend(); ++it) {
        if (!it->isPlaceholder()) {
            integerText.prepend(it->c);
            continue;
        }
        ++seen;
        if (next >= 0) emitDigit(digits[next--]);
        if (seen == placeholders)
            while (next >= 0) emitDigit(digits[next--]);
    }
    out += integerText;

    if (p.hasPoint) {
        out += locale.decimalPoint();
        // Trailing # places drop trailing zeros.
        std::vector<QChar> places;
        for (const PatternChar& t : p.fraction)
            if (t.isPlaceholder()) places.push_back(t.c);
        // 5 under "0.0#" has the fraction digits 00: the # place drops its zero, the 0 place stops
        // the loop, and 5.0 remains.
        qsizetype keep = d.fraction.size();
        while (keep > 0 && places[keep - 1] == u'#' && d.fraction[keep - 1] == u'0') --keep;
        qsizetype k = 0;
        for (const PatternChar& t : p.fraction) {
            if (t.isPlaceholder()) {
                if (k < keep) out += d.fraction[k];
                ++k;
            } else {
                out += t.c;
            }
        }
    }
    out += p.suffix;
    return out;
}

// Rounding starts from the significant digits, not from the exact binary value: 1.005 is stored
// slightly below its text, yet its 15 digits are 100500000000000, so "0.00" gives 1.01. Infinity
// and NaN have no digits to place and bypass the pattern.
QString formatReal(double value, int significant, const QString& pattern) {
    if (!std::isfinite(value)) return QString::number(value);
    const NumberPattern p = parseNumberPattern(pattern);
    DecimalDigits d;
    if (value == 0) {
        d.fraction = QString(p.fractionPlaces(), u'0');
    } else {
        QString digits;
        int pointPosition = 0;
        scientificDigits(value, significant, &digits, &pointPosition);
        d = roundDecimal(digits, pointPosition, p.fractionPlaces());
    }
    return applyNumberPattern(p, value < 0, d);
}

// The decimal exponent chooses the form. With 15 digits, 123456789012345 has exponent 14 and
// prints plainly, while ten times as much gets an E; 0.0001 has exponent -4 and prints plainly,
// while 0.00001 becomes 1E-05.
QString shortestText(double value, int significant) {
    if (value == 0 || !std::isfinite(value)) return value == 0 ? QStringLiteral("0") : QString::number(value);
    QString digits;
    int pointPosition = 0;
    scientificDigits(value, significant, &digits, &pointPosition);
    while (digits.size() > 1 && digits.endsWith(u'0')) digits.chop(1);
    const QLocale locale;
    QString out = value < 0 ? locale.negativeSign() : QString();
    const int exponent = pointPosition - 1;
    if (exponent >= significant || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) out += locale.decimalPoint() + digits.mid(1);
        out +=
            QStringLiteral("E%1%2").arg(QChar(exponent < 0 ? u'-' : u'+')).arg(std::abs(exponent), 2, 10, QChar(u'0'));
        return out;
    }
    // Three plain layouts follow. 0.05 has point position -1, so one zero goes between point and
    // 5; 1500 has digits 15 and position 4, so two zeros are added; 2.5 is split after its first
    // digit.
    if (pointPosition <= 0) return out + u'0' + locale.decimalPoint() + QString(-pointPosition, u'0') + digits;
    if (pointPosition >= digits.size()) return out + digits + QString(pointPosition - digits.size(), u'0');
    return out + digits.left(pointPosition) + locale.decimalPoint() + digits.mid(pointPosition);
}

}  // namespace

QString FormatNumber(double value, const QString& pattern) { return formatReal(value, 15, pattern); }

// Seven digits hide the noise of widening: 0.1f becomes 0.100000001490116 as a double, and 15
// digits would show it.
QString FormatNumber(float value, const QString& pattern) { return formatReal(value, 7, pattern); }

// Works on the integer's own text, so all 19 digits survive where a double would round them.
// Removing the minus from the text also covers the smallest long long, whose negation would
// overflow.
QString FormatNumber(long long value, const QString& pattern) {
    const NumberPattern p = parseNumberPattern(pattern);
    QString integer = QString::number(value).remove(u'-');
    // Zero is held as no integer digits, the same form formatReal uses, so "#" prints nothing and
    // "0" pads it back.
    if (integer == u'0') integer.clear();
    return applyNumberPattern(p, value < 0, DecimalDigits{integer, QString(p.fractionPlaces(), u'0')});
}

QString CStrNumber(double value) { return shortestText(value, 15); }

QString CStrNumber(float value) { return shortestText(value, 7); }

// ---- Dates

QString ShortDatePattern() {
    const QLocale locale;
    // The C locale's own short form names the month ("10 Jan 2024"), wider than
    // the date columns of the reports and grids; the numeric form is used instead.
    if (locale.language() == QLocale::C) return QStringLiteral("dd/MM/yyyy");
    return locale.dateFormat(QLocale::ShortFormat);
}

namespace {

// An empty result tells FormatDate that the pattern is not a name and has to be read as tokens.
// The calls back into FormatDate pass token patterns that match no name here, so the recursion
// ends after one step.
QString namedDateFormat(double serial, const QString& name) {
    const QLocale locale;
    const QString key = name.trimmed().toLower();
    if (key == u"short date") return locale.toString(DateFromSerial(serial), ShortDatePattern());
    if (key == u"long date") return locale.toString(DateFromSerial(serial), QLocale::LongFormat);
    if (key == u"medium date") return FormatDate(serial, QStringLiteral("dd-mmm-yy"));
    if (key == u"short time") return FormatDate(serial, QStringLiteral("hh:nn"));
    if (key == u"long time") {
        // The locale's long time without its time-zone name.
        QString format = locale.timeFormat(QLocale::LongFormat);
        format.remove(u't');
        return locale.toString(TimeFromSerial(serial), format.trimmed());
    }
    return {};
}

}  // namespace

QString FormatDate(double serial, const QString& pattern) {
    QString named = namedDateFormat(serial, pattern);
    if (!named.isEmpty()) return named;

    const QLocale locale;
    const QDate date = DateFromSerial(serial);
    const QTime time = TimeFromSerial(serial);
    // Settled before the walk because the hour can stand ahead of its marker: "h:nn AM/PM" must
    // already print 13 as 1.
    const bool twelveHour = pattern.contains(QStringLiteral("am/pm"), Qt::CaseInsensitive) ||
                            pattern.contains(QStringLiteral("a/p"), Qt::CaseInsensitive);
    auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); };

    QString out;
    // Plain characters, quoted text and the AM/PM marker leave this set, so the mm in "hh:mm" is
    // minutes. Any token other than h clears it, so the mm in "hh:nn dd/mm" is the month.
    bool afterHour = false;  // an "m" right after an hour means minutes
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const QChar lower = c.toLower();
        if (c == u'"') {
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            out += pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < pattern.size()) out += pattern[i + 1];
            i += 2;
            continue;
        }
        // Tested before the token letters, or each m of the marker would print as a month. The
        // case of its first letter sets the case of the output.
        if (pattern.mid(i, 5).compare(QStringLiteral("am/pm"), Qt::CaseInsensitive) == 0) {
            const QString marker = time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            out += c.isUpper() ? marker : marker.toLower();
            i += 5;
            continue;
        }
        if (pattern.mid(i, 3).compare(QStringLiteral("a/p"), Qt::CaseInsensitive) == 0) {
            const QString marker = time.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
            out += c.isUpper() ? marker : marker.toLower();
            i += 3;
            continue;
        }
        if (QStringLiteral("dmyhns").contains(lower)) {
            // The whole run of one letter, in either case, is a single token whose length picks
            // the form: dddd is one weekday name, not two day numbers.
            qsizetype run = 1;
            while (i + run < pattern.size() && pattern[i + run].toLower() == lower) ++run;
            i += run;
            if (lower == u'm' && afterHour) {
                out += run == 1 ? QString::number(time.minute()) : two(time.minute());
                afterHour = false;
                continue;
            }
            switch (lower.unicode()) {
            case 'd':
                if (run == 1)
                    out += QString::number(date.day());
                else if (run == 2)
                    out += two(date.day());
                else if (run == 3)
                    out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
                else
                    out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
                break;
            case 'm':
                if (run == 1)
                    out += QString::number(date.month());
                else if (run == 2)
                    out += two(date.month());
                else if (run == 3)
                    out += locale.standaloneMonthName(date.month(), QLocale::ShortFormat);
                else
                    out += locale.monthName(date.month(), QLocale::LongFormat);
                break;
            case 'y':
                // A single y is the day of the year, so 1 February gives 32.
                if (run == 1)
                    out += QString::number(date.dayOfYear());
                else if (run < 4)
                    out += two(date.year() % 100);
                else
                    out += QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0'));
                break;
            case 'h': {
                int hour = time.hour();
                // Hours 0 and 12 both leave remainder 0 and show as 12; 13 shows as 1.
                if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
                out += run == 1 ? QString::number(hour) : two(hour);
                break;
            }
            case 'n': out += run == 1 ? QString::number(time.minute()) : two(time.minute()); break;
            case 's': out += run == 1 ? QString::number(time.second()) : two(time.second()); break;
            }
            afterHour = lower == u'h';
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

double Val(const QString& text) {
    QString number;
    bool digits = false, point = false, exponent = false, exponentDigits = false;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n') continue;
        // isDigit is also true for digits of other scripts; the limit admits the ASCII ones, and
        // the others end the scan.
        if (c.isDigit() && c.unicode() < 128) {
            number += c;
            (exponent ? exponentDigits : digits) = true;
        } else if ((c == u'-' || c == u'+') && (number.isEmpty() || (exponent && number.endsWith(u'E')))) {
            // A sign counts only as the first character or straight after the E: "5-3" gives 5,
            // "2E-3" gives 0.002.
            number += c;
        } else if (c == u'.' && !point && !exponent) {
            number += c;
            point = true;
        } else if ((c.toLower() == u'e' || c.toLower() == u'd') && digits && !exponent) {
            number += u'E';
            exponent = true;
        } else {
            break;
        }
    }
    if (!digits) return 0.0;
    if (exponent && !exponentDigits) {
        // An exponent without digits counts as none.
        number.truncate(number.indexOf(u'E'));
    }
    const double value = number.toDouble();
    if (!std::isfinite(value)) RaiseRuntimeError(RuntimeError::Overflow);
    return value;
}

namespace {

// The length of the text decides, not its value: "24" becomes 2024, but "0024" stays 24 and
// makeSerial then rejects it.
int expandYear(const QString& text) {
    const int year = text.toInt();
    if (text.size() <= 2) return year < 30 ? 2000 + year : 1900 + year;
    return year;
}

// Returns 0 when no month fits. With English names, dropping the dot lets "Sept." match as the
// start of September, and the three-letter minimum keeps "Ma" from being taken for March. Months
// are tried in calendar order and the first fit wins.
int monthFromName(const QString& name) {
    const QLocale locale;
    QString wanted = name;
    if (wanted.endsWith(u'.')) wanted.chop(1);
    for (int m = 1; m <= 12; ++m) {
        const QString longName = locale.monthName(m, QLocale::LongFormat);
        if (wanted.compare(longName, Qt::CaseInsensitive) == 0 ||
            wanted.compare(locale.monthName(m, QLocale::ShortFormat), Qt::CaseInsensitive) == 0 ||
            (wanted.size() >= 3 && longName.startsWith(wanted, Qt::CaseInsensitive)))
            return m;
    }
    return 0;
}

// Writes the serial only on success; a null pointer asks for the check alone, as IsDateText does.
// QDate refuses days the month lacks, such as 30 February.
bool makeSerial(int year, int month, int day, double* serial) {
    if (year < 100 || year > 9999) return false;
    const QDate date(year, month, day);
    if (!date.isValid()) return false;
    if (serial) *serial = SerialFromDate(date);
    return true;
}

// Whether the locale's short dates put the month before the day; the pattern is
// looked up once per locale, as expiry lists parse thousands of dates.
bool monthFirstInShortDates() {
    thread_local bool known = false;
    thread_local QLocale cached = QLocale::c();
    thread_local bool monthFirst = false;
    const QLocale locale;
    // The flag forces the first lookup even if the default locale equals the C locale the cache
    // starts with; later a changed default locale refreshes it. Each thread has its own cache, so
    // no lock is needed.
    if (!known || locale != cached) {
        const QString pattern = ShortDatePattern();
        // "M/d/yy" has M at 0 and d at 2, which gives true; "dd/MM/yyyy" has them at 3 and 0,
        // which gives false.
        monthFirst = pattern.indexOf(u'M') >= 0 && pattern.indexOf(u'M') < pattern.indexOf(u'd');
        cached = locale;
        known = true;
    }
    return monthFirst;
}

// The numeric form d/m/yyyy (separators "/", "." or "-", a two- or four-digit
// year) in ASCII digits, read without a regular expression. False when the text
// has another shape; the regular expressions then decide.
bool readAsciiNumericDate(const QString& text, int* first, int* second, QString* year) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    // This lambda and the next advance the shared index past what they accept, so the && chain
    // below reads the text in order and stops at the first misfit. "2024-03-15" fails early: two
    // digits are taken, and the next character is no separator.
    auto number = [&](int maxDigits, int* value) {
        const qsizetype start = i;
        int result = 0;
        while (i < n && i - start < maxDigits && text[i] >= u'0' && text[i] <= u'9')
            result = result * 10 + (text[i++].unicode() - '0');
        *value = result;
        return i > start;
    };
    auto separator = [&] {
        if (i < n && (text[i] == u'/' || text[i] == u'.' || text[i] == u'-')) return ++i, true;
        return false;
    };
    int yearValue = 0;
    if (!number(2, first) || !separator() || !number(2, second) || !separator()) return false;
    const qsizetype yearStart = i;
    // Refuses a year of one or three digits and any trailing text. By then first and second are
    // already written, so a caller may use them only after true. The year goes out as text because
    // expandYear needs its length.
    if (!number(4, &yearValue) || i != n || (i - yearStart != 2 && i - yearStart != 4)) return false;
    *year = text.mid(yearStart);
    return true;
}

}  // namespace

bool ParseDateText(const QString& input, double* serial) {
    const QString text = input.trimmed();
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    static const QRegularExpression numeric(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})$"));
    // The name group shuts out digits, blanks and hyphens, so a month name is one word:
    // "10-Jan-24" and "10 January 2024" both fit.
    static const QRegularExpression named(
        QStringLiteral("^(\\d{1,2})(?:\\s*-\\s*|\\s+)([^\\d\\s-]+)(?:\\s*-\\s*|\\s+)(\\d{2}|\\d{4})$"));

    int first = 0, second = 0;
    QString year;
    if (readAsciiNumericDate(text, &first, &second, &year)) {
        const bool monthFirst = monthFirstInShortDates();
        // The result is final once the shape fits: 31/02/2024 fails in makeSerial and no other
        // form is tried. 3/4/2024 is 4 March where the month comes first, otherwise 3 April.
        return makeSerial(expandYear(year), monthFirst ? first : second, monthFirst ? second : first, serial);
    }

    if (const auto m = iso.match(text); m.hasMatch())
        return makeSerial(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), serial);

    if (const auto m = named.match(text); m.hasMatch()) {
        const int month = monthFromName(m.captured(2));
        return month != 0 && makeSerial(expandYear(m.captured(3)), month, m.captured(1).toInt(), serial);
    }

    if (const auto m = numeric.match(text); m.hasMatch()) {
        // Day and month stand in the order of the locale's short-date pattern.
        const bool monthFirst = monthFirstInShortDates();
        const int leading = m.captured(1).toInt(), trailing = m.captured(2).toInt();
        return makeSerial(expandYear(m.captured(3)), monthFirst ? leading : trailing, monthFirst ? trailing : leading,
                          serial);
    }
    return false;
}

bool IsDateText(const QString& text) { return ParseDateText(text, nullptr); }
