#pragma once
// A record set read from a comma-separated file whose first line names the
// fields: for a report that has a layout but no code of its own to fill it.
#include "RecordSet.h"

#include <QString>
#include <QStringList>
#include <optional>

// Reads every line after the header as one record, with the fields in the order
// given: texts as they stand, numbers written with "." as the decimal point (an
// empty number is 0). A field may be quoted ("..."), a quote inside doubled. A
// missing file, a named field the header lacks, a line of another field count or a
// number that is not one gives nothing and the problem in words.
std::optional<RecordSet> ReadRecordsCsv(const QString& path, const QStringList& textFields,
                                        const QStringList& numberFields, QString& problem);
