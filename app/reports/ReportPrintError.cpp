/*
 * Gives banded reports their error message and their field texts. FormatReportValue goes by the
 * value's stored kind, not its size: a Long 7 gives "7", a Double 7 gives "7.0".
 */
#include "ReportPrintError.h"

#include "OrvError.h"
#include "Prompts.h"
#include "VbFormat.h"

void ReportPrintError(const OrvError& error) {
    ShowMessage(QStringLiteral("An error occured while attempting to print, please check your printer settings: ") +
                    error.description() + u'.',
                mbExclamation, QStringLiteral("Tallowby"));
}

QString FormatReportValue(const OrvVariant& value) {
    switch (value.kind()) {
    case OrvVariant::Kind::Integer:
    case OrvVariant::Kind::Long: return QString::number(value.toWholeNumber());
    case OrvVariant::Kind::String: return value.toText();
    // Narrowed back to float so that the text is made from the single-precision value.
    case OrvVariant::Kind::Single: return FormatNumber(static_cast<float>(value.toReal()), QStringLiteral("0.0"));
    case OrvVariant::Kind::Double: return FormatNumber(value.toReal(), QStringLiteral("0.0"));
    case OrvVariant::Kind::Date: return FormatDate(value.toReal(), QStringLiteral("short date"));
    default: return QString();
    }
}
