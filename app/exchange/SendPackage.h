#pragma once
// The e-mailed data package of a pilot: "Aircraft.dat" and the pilot's five files
// zipped as "<pilot>.orvp" in a private temporary folder, sent as the one
// attachment of a mail, and removed again whatever the outcome.
#include <QString>
#include <cstdint>

class Pilot;

// The mail's text; packageFileName is "<pilot>.orvp".
QString EmailPackageBody(const QString& packageFileName);

// Zips the package and sends it to the recipient through the SMTP settings of
// the program-wide options; returns the SMTP result and hands back the dialogue
// log. A package that cannot be written whole (a file missing, a "zip error:")
// raises error 1 with the zip engine's words and sends nothing; the errors of
// EmailMessage::Send (a blank server, a bad address) reach the caller.
int32_t SendPackage(const QString& dataDirectory, const Pilot& pilot, const QString& recipient, QString& log);
