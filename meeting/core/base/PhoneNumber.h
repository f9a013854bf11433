// Telephone numbers typed by users or received from the server: validation into the
// canonical international form "00" + country code + national number (Chinese numbers
// by default), the form shown to people, and the reason a number was refused.
#pragma once

#include <QString>

enum PhoneNumberResult {
    PhoneNumberOk = 0,
    PhoneNumberBadLength = 1,
    PhoneNumberIllegalChar = 2,
    PhoneNumberNoAreaCode = 3,
    PhoneNumberInvalid = 4,
    PhoneNumberBadExtension = 5,
};

// Returns a PhoneNumberResult; out holds the canonical form on success, otherwise the
// text as far as it was processed.
int checkPhoneNumber(const QString& in, QString& out);
// The canonical form, or an empty text for a number that is refused: the key under which
// address books and invitee tables find a number.
QString checkedPhoneNumber(const QString& in);
// The display form ("+" and country code for foreign numbers, national form otherwise).
int normalizePhoneNumber(const QString& in, QString& out);
// The display form, or an empty text for a number that is refused.
QString normalizedPhoneNumber(const QString& in);
// True for a canonical Chinese mobile number ("00861...").
bool isMobilePhoneNumber(const QString& canonical);
// "Phone number "<number>" is wrong! (<reason>)", translated.
QString phoneNumberErrText(const QString& number, int code);
// Digits and "-", "+", "*", "#" only (an empty text passes).
bool isDialString(const QString& text);
