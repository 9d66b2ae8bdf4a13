/*
 * Turns a comma-separated file into a RecordSet. The whole file is read and cut into lines, the
 * wanted names are looked up in the first line to get their column numbers, and each later line is
 * split and copied into a new record through those numbers. The first problem ends the read with a
 * message and nullopt, so a partly filled set is never returned.
 */
#include "RecordsCsv.h"

#include <QFile>

namespace {

// One line's fields; false when a quoted field is not closed.
bool SplitCsvLine(const QString& line, QStringList& fields) {
    fields.clear();
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // Inside quotes a comma is plain text and a doubled quote stands for one, so "a,""b""" is
        // the single field a,"b".
        if (quoted) {
            if (c != u'"')
                field += c;
            else if (i + 1 < line.size() && line[i + 1] == u'"')
                field += line[++i];
            else
                quoted = false;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // No comma follows the last field, so it is added here; an empty line therefore gives one
    // empty field, not none.
    fields << field;
    return !quoted;
}

}  // namespace

std::optional<RecordSet> ReadRecordsCsv(const QString& path, const QStringList& textFields,
                                        const QStringList& numberFields, QString& problem) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        problem = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // Lines are cut before quotes are looked at, so a quoted field cannot run over a line break:
    // its first line counts as unclosed.
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r')) line.chop(1);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    QStringList header;
    if (lines.isEmpty() || !SplitCsvLine(lines.first(), header)) {
        problem = path + QStringLiteral(": the first line must name the fields");
        return std::nullopt;
    }
    for (QString& name : header) name = name.trimmed();
    RecordSet records;
    QList<qsizetype> columns;
    // Columns are stored texts first, then numbers; the record loop tells the two apart by
    // position alone.
    for (const QString& name : textFields + numberFields) {
        const qsizetype column = header.indexOf(name);
        if (column < 0) {
            problem = QStringLiteral("%1: no field named %2 in the first line").arg(path, name);
            return std::nullopt;
        }
        columns << column;
        if (textFields.contains(name))
            records.AppendField(name, FieldType::VarChar, 255);
        else
            records.AppendField(name, FieldType::Double);
    }
    QStringList fields;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        if (!SplitCsvLine(lines[n], fields) || fields.size() != header.size()) {
            problem = QStringLiteral("%1, line %2: %3 fields wanted").arg(path).arg(n + 1).arg(header.size());
            return std::nullopt;
        }
        records.AddNew();
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QString& name = i < textFields.size() ? textFields[i] : numberFields[i - textFields.size()];
            const QString value = fields[columns[i]];
            if (i < textFields.size()) {
                records.SetValue(name, value);
                continue;
            }
            bool ok = true;
            const double number = value.trimmed().isEmpty() ? 0.0 : value.trimmed().toDouble(&ok);
            if (!ok) {
                problem = QStringLiteral("%1, line %2: %3 is no number (\"%4\")").arg(path).arg(n + 1).arg(name, value);
                return std::nullopt;
            }
            records.SetValue(name, number);
        }
        records.Update();
    }
    return records;
}
