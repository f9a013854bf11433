#include "platform/UiLanguage.h"

#include <gtest/gtest.h>

// One rule for every program: a stored language wins; without one the locale decides,
// and only a Chinese locale gives Chinese.
TEST(UiLanguage, StoredElseTheLocale)
{
    const struct {
        const char* stored;
        const char* locale;
        const char* language;
    } cases[] = {
        {"zh_CN", "de_DE", "zh_CN"}, {"en_US", "zh_CN", "en_US"}, {"", "zh_CN", "zh_CN"},
        {"", "zh_TW", "zh_CN"},      {"", "zh_SG", "zh_CN"},      {"", "en_US", "en_US"},
        {"", "de_DE", "en_US"},      {"", "C", "en_US"},          {"", "", "en_US"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::chooseUiLanguage(c.stored, QLocale(c.locale)).toStdString(), c.language)
            << "stored '" << c.stored << "', locale '" << c.locale << "'";
}
