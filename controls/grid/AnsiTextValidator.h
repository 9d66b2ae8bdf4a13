#pragma once
// Refuses text the stored files cannot hold: cells are kept in the Windows-1252
// code page, so a character outside it is refused where it is typed or pasted,
// rather than stored as "?".
#include <QValidator>

class AnsiTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};
