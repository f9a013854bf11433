#include "meeting/core/base/PhoneNumber.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

struct PhoneCase {
    QString input;
    int result;
    const char* canonical; // checked only when the result is 0
    const char* display;
};

QString withChar(char16_t c, const char* rest)
{
    return QString(QChar(c)) + QString::fromLatin1(rest);
}

const QString kExtension32 = QString(32, QLatin1Char('9'));
const QString kExtension33 = QString(33, QLatin1Char('9'));
const QString kLongForeign = QStringLiteral("+44") + QString(60, QLatin1Char('1')); // 64 once canonical
const QString kTooLongForeign = QStringLiteral("+44") + QString(61, QLatin1Char('1'));

const PhoneCase kCases[] = {
    // The documented table.
    {"13912345678", 0, "008613912345678", "13912345678"},
    {"010-12345678", 0, "00861012345678", "01012345678"},
    {"0755-1234567-801", 0, "00867551234567-801", "07551234567-801"},
    {"95555", 0, "008675595555", "075595555"},
    {"12345678", 3, nullptr, nullptr},
    {"400-123-4567", 0, "00864001234567", "4001234567"},
    {"+44 20 7946 0000", 2, nullptr, nullptr},
    {"+442079460000", 0, "00442079460000", "+442079460000"},
    {"+0123456", 4, nullptr, nullptr},
    {"1391234567", 1, nullptr, nullptr},
    {"13a", 2, nullptr, nullptr},
    {"0755-1234-5678-9", 4, nullptr, nullptr},
    // Country code typed by the user: no trunk zero needed.
    {"008610123456", 0, "008610123456", "010123456"},
    {"+8610123456", 0, "008610123456", "010123456"},
    {"+8613912345678", 0, "008613912345678", "13912345678"},
    {"0086013912345678", 0, "008613912345678", "13912345678"},
    // Mobile numbers.
    {"139-1234-5678", 4, nullptr, nullptr},
    {"139123456789", 1, nullptr, nullptr},
    {"12912345678", 3, nullptr, nullptr}, // "12" is not a mobile prefix: a fixed line without area code
    // Service numbers.
    {"8001234567", 0, "00868001234567", "8001234567"},
    {"80012345", 1, nullptr, nullptr},
    {"4001-23-4567", 4, nullptr, nullptr},
    {"400-123-45678", 4, nullptr, nullptr},
    // Fixed lines and extensions.
    {"021-87654321", 0, "00862187654321", "02187654321"},
    {"0755-87654321", 0, "008675587654321", "075587654321"},
    {QStringLiteral("010-12345678-") + kExtension32, 0, nullptr, nullptr},
    {QStringLiteral("010-12345678-") + kExtension33, 5, nullptr, nullptr},
    // Lengths.
    {"", 1, nullptr, nullptr},
    {"12", 1, nullptr, nullptr},
    {"+123", 1, nullptr, nullptr},
    {"+1234", 0, "001234", "+1234"},
    {kLongForeign, 0, nullptr, nullptr},
    {kTooLongForeign, 1, nullptr, nullptr},
    {"0086", 1, nullptr, nullptr},
    {"008601", 0, "00861", "01"},
    // Signs and characters.
    {"+44+2079460000", 4, nullptr, nullptr},
    {"010 12345678", 2, nullptr, nullptr},
    {QString::fromUtf8("\xef\xbc\x91\x33\x39"), 2, nullptr, nullptr}, // full-width digit one
    {withChar(0xFF0B, "442079460000"), 0, "00442079460000", "+442079460000"},
    {withChar(0xA3AB, "442079460000"), 0, "00442079460000", "+442079460000"},
    {QStringLiteral("010") + QChar(0xFF0D) + QStringLiteral("12345678"), 0, "00861012345678", "01012345678"},
    {QStringLiteral("010") + QChar(0xA3AD) + QStringLiteral("12345678"), 0, "00861012345678", "01012345678"},
};

} // namespace

TEST(PhoneNumberTest, ChecksAndNormalizesTable)
{
    for (const PhoneCase& c : kCases) {
        SCOPED_TRACE(c.input.toStdString());
        QString canonical;
        EXPECT_EQ(checkPhoneNumber(c.input, canonical), c.result);
        QString display;
        EXPECT_EQ(normalizePhoneNumber(c.input, display), c.result);
        if (c.result != 0) {
            EXPECT_TRUE(normalizedPhoneNumber(c.input).isEmpty());
            // The key form never holds the half-processed text of a refused number.
            EXPECT_TRUE(checkedPhoneNumber(c.input).isEmpty());
            continue;
        }
        EXPECT_EQ(checkedPhoneNumber(c.input), canonical);
        if (c.canonical) {
            EXPECT_EQ(canonical, QString::fromLatin1(c.canonical));
        }
        if (c.display) {
            EXPECT_EQ(display, QString::fromLatin1(c.display));
            EXPECT_EQ(normalizedPhoneNumber(c.input), QString::fromLatin1(c.display));
        }
    }
}

TEST(PhoneNumberTest, OutputOnErrorHoldsTextSoFar)
{
    QString out;
    EXPECT_EQ(checkPhoneNumber("12345678", out), 3);
    EXPECT_EQ(out, "008612345678");
    EXPECT_EQ(checkPhoneNumber("13a", out), 2);
    EXPECT_EQ(out, "13a");
}

TEST(PhoneNumberTest, MobileNumberAndDialString)
{
    EXPECT_TRUE(isMobilePhoneNumber("008613912345678"));
    EXPECT_FALSE(isMobilePhoneNumber("00862187654321"));
    EXPECT_FALSE(isMobilePhoneNumber("00861012345678")); // Beijing fixed line
    EXPECT_FALSE(isMobilePhoneNumber("00861"));
    EXPECT_FALSE(isMobilePhoneNumber("00442079460000"));
    EXPECT_FALSE(isMobilePhoneNumber("0086"));
    EXPECT_FALSE(isMobilePhoneNumber(""));

    EXPECT_TRUE(isDialString(""));
    EXPECT_TRUE(isDialString("0123456789-+*#"));
    EXPECT_FALSE(isDialString(" "));
    EXPECT_FALSE(isDialString("12(3)"));
    EXPECT_FALSE(isDialString(QString(QChar(0x0661)))); // Arabic-Indic digit one
}

TEST(PhoneNumberTest, ErrorTextNamesReason)
{
    const std::pair<int, const char*> cases[] = {
        {1, "Number length is incorrect"},
        {2, "There are illegal characters"},
        {3, "There is no area code"},
        {4, "Invalid number"},
        {5, "There are illegal extension"},
        {0, "Invalid number"},
        {99, "Invalid number"},
    };
    for (const auto& [code, reason] : cases) {
        EXPECT_EQ(phoneNumberErrText("12345678", code),
                  QStringLiteral("Phone number \"12345678\" is wrong! (%1)").arg(QLatin1String(reason)))
            << code;
    }
}

namespace {

class UpperCaseTranslator : public QTranslator {
  public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return QString::fromLatin1(source).toUpper();
    }
};

} // namespace

TEST(PhoneNumberTest, ErrorTextPassesThroughTranslation)
{
    UpperCaseTranslator translator;
    QCoreApplication::installTranslator(&translator);
    const QString text = phoneNumberErrText("12345678", 3);
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(text, "PHONE NUMBER \"12345678\" IS WRONG! (THERE IS NO AREA CODE)");
}
