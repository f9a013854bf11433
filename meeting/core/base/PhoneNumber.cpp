/*
 * Checks a typed or received number in one pass that rewrites it step by step, then derives the
 * display form from the result. checkPhoneNumber does the main work: it unifies the signs, adds a
 * missing country code, and applies separate rules to Chinese mobile, 400/800 and fixed-line
 * numbers. The other conversions call it first and so share its verdict. Later steps read fixed
 * character positions that earlier steps set up, so their order matters.
 */
#include "meeting/core/base/PhoneNumber.h"

#include <QCoreApplication>

namespace {

// Must equal the context in the QT_TRANSLATE_NOOP entries below, or the lookup finds no
// translation and the English text is shown.
const char kContext[] = "PhoneNumber";

struct ReasonText {
    int code;
    const char* text;
};

// Code 4 and every unknown code share "Invalid number".
const ReasonText kReasons[] = {
    {PhoneNumberBadLength, QT_TRANSLATE_NOOP("PhoneNumber", "Number length is incorrect")},
    {PhoneNumberIllegalChar, QT_TRANSLATE_NOOP("PhoneNumber", "There are illegal characters")},
    {PhoneNumberNoAreaCode, QT_TRANSLATE_NOOP("PhoneNumber", "There is no area code")},
    {PhoneNumberInvalid, QT_TRANSLATE_NOOP("PhoneNumber", "Invalid number")},
    {PhoneNumberBadExtension, QT_TRANSLATE_NOOP("PhoneNumber", "There are illegal extension")},
};

// Positions past the end read as the null character, so short texts never match.
QChar charAt(const QString& text, int pos)
{
    // The null character also sorts below the digits, so a test such as "greater than 2" fails
    // past the end too.
    return pos >= 0 && pos < text.size() ? text.at(pos) : QChar();
}

// Full-width signs typed through Chinese input methods: the GB2312 table positions taken
// as character values (as some senders deliver them) and the real Unicode characters.
QString mapWideSigns(const QString& in)
{
    QString out = in;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u == 0xA3AB || u == 0xFF0B)
            c = QLatin1Char('+');
        else if (u == 0xA3AD || u == 0xFF0D)
            c = QLatin1Char('-');
    }
    return out;
}

} // namespace

bool isDialString(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Compares with ASCII digits only, so full-width and other Unicode digits are refused.
        const bool digit = u >= '0' && u <= '9';
        if (!digit && u != '-' && u != '+' && u != '*' && u != '#')
            return false;
    }
    return true;
}

int checkPhoneNumber(const QString& in, QString& out)
{
    // Comes before the character check, which knows only the ASCII signs and would refuse a
    // full-width plus.
    out = mapWideSigns(in);
    if (!isDialString(out))
        return PhoneNumberIllegalChar;
    if (out.size() < 3)
        return PhoneNumberBadLength;

    // Five-digit short service numbers belong to the area code 0755.
    if (out.startsWith(QLatin1String("95")))
        out.prepend(QLatin1String("0755"));

    // Remembers that the user gave no country code. Example: "13812345678" becomes
    // "008613812345678" and sets this.
    bool countryAdded = false;
    if (out.startsWith(QLatin1Char('+'))) {
        // No country code begins with zero, so "+0..." is refused before the plus turns into "00".
        if (charAt(out, 1) == QLatin1Char('0'))
            return PhoneNumberInvalid;
        out.remove(0, 1);
        out.prepend(QLatin1String("00"));
    } else if (!out.startsWith(QLatin1String("00"))) {
        out.prepend(QLatin1String("0086"));
        countryAdded = true;
    }

    // A leading plus is gone by now, so one found here stands inside the number. Two dashes are
    // the most a valid form uses: one after the area code and one before the extension.
    if (out.contains(QLatin1Char('+')) || out.count(QLatin1Char('-')) > 2)
        return PhoneNumberInvalid;
    // Only numbers typed with their own prefix can be this short, such as "+86", which is now
    // "0086".
    if (out.size() < 6)
        return PhoneNumberBadLength;

    // From here the national number starts at position 4; other countries skip this block and keep
    // their dashes.
    if (out.mid(2, 2) == QLatin1String("86")) {
        bool trunkMissing = true;
        // The canonical form carries no trunk zero: "0086010..." becomes "008610...". Its presence
        // also proves that an area code was given.
        if (charAt(out, 4) == QLatin1Char('0')) {
            out.remove(4, 1);
            trunkMissing = false;
        }

        // A second digit above 2 tells mobile numbers from Beijing's area code 10. The length of
        // 15 is "0086" plus 11 digits.
        if (charAt(out, 4) == QLatin1Char('1') && charAt(out, 5) > QLatin1Char('2')) {
            if (out.contains(QLatin1Char('-')))
                return PhoneNumberInvalid;
            return out.size() == 15 ? PhoneNumberOk : PhoneNumberBadLength;
        }

        // Tested before the area code rule, since these numbers have none and would be refused
        // there.
        const QString service = out.mid(4, 3);
        if (service == QLatin1String("400") || service == QLatin1String("800")) {
            if (out.contains(QLatin1Char('-'))) {
                // Accepts dashes only as in "400-123-4567": after "0086" they fall at positions 7
                // and 11 of 16 characters, and removing them leaves the 14 required of the
                // undashed form.
                if (charAt(out, 7) == QLatin1Char('-') && charAt(out, 11) == QLatin1Char('-') &&
                    out.size() == 16) {
                    out.remove(QLatin1Char('-'));
                    return PhoneNumberOk;
                }
                return PhoneNumberInvalid;
            }
            return out.size() == 14 ? PhoneNumberOk : PhoneNumberBadLength;
        }

        // Only a number whose country code we supplied must carry its trunk zero; one typed
        // as "0086..." or "+86..." comes without it by convention.
        if (countryAdded && trunkMissing)
            return PhoneNumberNoAreaCode;

        // Drop the separator after a two- or three-digit area code.
        if (charAt(out, 6) == QLatin1Char('-'))
            out.remove(6, 1);
        else if (charAt(out, 7) == QLatin1Char('-'))
            out.remove(7, 1);

        // The area code separator is gone, so a dash left here starts the extension.
        // "010-12345678-123" is now "00861012345678-123": the dash is at 14 of 18 characters,
        // which gives an extension length of 3.
        const int dash = out.indexOf(QLatin1Char('-'));
        if (dash >= 0) {
            const int extensionLength = out.size() - dash - 1;
            if (out.count(QLatin1Char('-')) > 1 || extensionLength > 32)
                return PhoneNumberBadExtension;
        }
    }

    return out.size() > 64 ? PhoneNumberBadLength : PhoneNumberOk;
}

int normalizePhoneNumber(const QString& in, QString& out)
{
    const int result = checkPhoneNumber(in, out);
    if (result != PhoneNumberOk)
        return result;
    // Swaps the international "00" for a plus; foreign numbers are finished after this.
    out.remove(0, 2);
    out.prepend(QLatin1Char('+'));
    if (out.mid(1, 2) != QLatin1String("86"))
        return PhoneNumberOk;
    // Drops "+86". Mobile and 400/800 numbers are dialled as they then stand, while a fixed line
    // gets back the trunk zero that the check removed: "00861012345678" ends as "01012345678".
    out.remove(0, 3);
    const bool mobile = charAt(out, 0) == QLatin1Char('1') && charAt(out, 1) > QLatin1Char('2');
    if (mobile || out.startsWith(QLatin1String("400")) || out.startsWith(QLatin1String("800")))
        return PhoneNumberOk;
    out.prepend(QLatin1Char('0'));
    return PhoneNumberOk;
}

QString checkedPhoneNumber(const QString& in)
{
    // A refused number leaves half-processed text in the output, so it is kept in a local and
    // never returned.
    QString out;
    if (checkPhoneNumber(in, out) != PhoneNumberOk)
        return QString();
    return out;
}

QString normalizedPhoneNumber(const QString& in)
{
    QString out;
    if (normalizePhoneNumber(in, out) != PhoneNumberOk)
        return QString();
    return out;
}

bool isMobilePhoneNumber(const QString& canonical)
{
    // Guards the unchecked at() calls below, which read positions 2 to 4.
    if (canonical.size() < 5)
        return false;
    // "00861" alone also starts every Beijing fixed line ("008610..."); mobile numbers
    // continue with a digit above 2, as checkPhoneNumber requires of them.
    return canonical.at(2) == QLatin1Char('8') && canonical.at(3) == QLatin1Char('6') &&
           canonical.at(4) == QLatin1Char('1') && charAt(canonical, 5) > QLatin1Char('2');
}

QString phoneNumberErrText(const QString& number, int code)
{
    const char* reason = "Invalid number";
    for (const ReasonText& r : kReasons) {
        if (r.code == code)
            reason = r.text;
    }
    // The two-text form of arg fills both places in one pass, so a "%2" typed as part of the
    // number is not taken for a marker.
    return QCoreApplication::translate("PhoneNumber", "Phone number \"%1\" is wrong! (%2)")
        .arg(number, QCoreApplication::translate(kContext, reason));
}
