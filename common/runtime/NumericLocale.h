#pragma once
// The C library's numbers in the "C" locale. Qt's application object takes the
// C library's locale from the environment when it is made; a comma-decimal
// desktop would then change every C-level number conversion (printf-style
// formatting, strtod) in this program and the libraries it uses. Numbers the user
// sees follow Qt's locale instead; call this right after making the application.
void PinNumericLocale();
