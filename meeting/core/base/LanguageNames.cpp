/*
 * Links Windows language identifiers with system locale names and readable language names through
 * one constant table. languageNameOfLcid() goes from identifier to name and lcidOfLocale() from
 * locale to identifier, so the result of the second can be fed to the first to name the system's
 * language. Both scan from the top and take the first match, which makes the order of the rows
 * part of the behaviour. Nothing here changes at run time, so calls from several threads need no
 * lock, and returned names stay valid for the whole run.
 */
#include "meeting/core/base/SystemInfo.h"

#include <cstring>

namespace {

// One row of the table. The rows are filled by position, so the order of the fields must stay as
// it is or every row has to change with it. For example 0x0407 is reached from "de_DE" and reads
// "German (Germany)".
struct LanguageEntry {
    // A Windows language identifier holds the language in its low ten bits and the regional
    // variant in the six above. 0x0409 and 0x0809 share language 0x009, English, with variants 1
    // and 2. Sorting by the whole value therefore puts the variant 1 rows of all languages ahead
    // of the variant 2 rows.
    uint16_t lcid;
    // Compared exactly and with regard to case, with an underscore before the region. It must not
    // be null, since the look-ups pass it straight to string comparisons.
    const char* locale; // the system locale that maps to it, or ""
    // Handed out as it stands, including a system requirement in front where the row has one.
    const char* name;
};

// These prefixes are macros because the compiler joins only adjacent string literals; a const
// char* variable could not stand in front of a name. XPSP2 "Maltese (Malta)" becomes the single
// text "Windows XP SP2 and later: Maltese (Malta)". Each ends in a colon and a space so that the
// joined text reads properly.
#define VISTA "Windows Vista and later: "
#define XPSP2 "Windows XP SP2 and later: "
#define W2K "Windows 2000 and later: "
#define WXP "Windows XP and later: "
#define XPSP2DL "Windows XP SP2 and later (downloadable); Windows Vista and later: "
#define W98 "Windows 98/Me, Windows 2000 and later: "
// Rows with this prefix are still found by identifier: 0x0430 gives "Not supported: Sutu" and not
// the text for unknown identifiers.
#define NOSUP "Not supported: "

// Ordered by identifier.
const LanguageEntry kLanguages[] = {
    {0x0401, "ar_SA", "Arabic (Saudi Arabia)"},
    {0x0402, "bg_BG", "Bulgarian (Bulgaria)"},
    {0x0403, "ca_ES", "Catalan (Catalan)"},
    {0x0404, "zh_TW", "Chinese (Taiwan)"},
    {0x0405, "cs_CZ", "Czech (Czech Republic)"},
    {0x0406, "da_DK", "Danish (Denmark)"},
    {0x0407, "de_DE", "German (Germany)"},
    {0x0408, "el_GR", "Greek (Greece)"},
    {0x0409, "en_US", "English (United States)"},
    {0x040A, "", "Spanish (Spain, Traditional Sort)"},
    {0x040B, "fi_FI", "Finnish (Finland)"},
    {0x040C, "fr_FR", "French (France)"},
    {0x040D, "he_IL", "Hebrew (Israel)"},
    {0x040E, "hu_HU", "Hungarian (Hungary)"},
    {0x040F, "is_IS", "Icelandic (Iceland)"},
    {0x0410, "it_IT", "Italian (Italy)"},
    {0x0411, "ja_JP", "Japanese (Japan)"},
    {0x0412, "ko_KR", "Korean (Korea)"},
    {0x0413, "nl_NL", "Dutch (Netherlands)"},
    {0x0414, "nb_NO", "Norwegian (Bokm?l, Norway)"},
    {0x0415, "pl_PL", "Polish (Poland)"},
    {0x0416, "pt_BR", "Portuguese (Brazil)"},
    {0x0417, "rm_CH", XPSP2DL "Romansh (Switzerland)"},
    {0x0418, "ro_RO", "Romanian (Romania)"},
    {0x0419, "ru_RU", "Russian (Russia)"},
    {0x041A, "hr_HR", "Croatian (Croatia)"},
    {0x041B, "sk_SK", "Slovak (Slovakia)"},
    {0x041C, "sq_AL", "Albanian (Albania)"},
    {0x041D, "sv_SE", "Swedish (Sweden)"},
    {0x041E, "th_TH", "Thai (Thailand)"},
    {0x041F, "tr_TR", "Turkish (Turkey)"},
    {0x0420, "ur_PK", "Urdu (Islamic Republic of Pakistan)"},
    {0x0421, "id_ID", "Indonesian (Indonesia)"},
    {0x0422, "uk_UA", "Ukrainian (Ukraine)"},
    {0x0423, "be_BY", "Belarusian (Belarus)"},
    {0x0424, "sl_SI", "Slovenian (Slovenia)"},
    {0x0425, "et_EE", "Estonian (Estonia)"},
    {0x0426, "lv_LV", "Latvian (Latvia)"},
    {0x0427, "lt_LT", "Lithuanian (Lithuania)"},
    {0x0428, "tg_TJ", VISTA "Tajik (Cyrillic, Tajikistan)"},
    {0x0429, "fa_IR", "Persian (Iran)"},
    {0x042A, "vi_VN", "Vietnamese (Vietnam)"},
    {0x042B, "hy_AM", W2K "Armenian (Armenia)"},
    {0x042C, "az_AZ", "Azeri (Latin, Azerbaijan)"},
    {0x042D, "eu_ES", "Basque (Basque)"},
    {0x042E, "hsb_DE", VISTA "Upper Sorbian (Germany)"},
    {0x042F, "mk_MK", "Macedonian (Former Yugoslav Republic of Macedonia)"},
    {0x0430, "", NOSUP "Sutu"},
    {0x0432, "tn_ZA", XPSP2 "Setswana / Tswana (South Africa)"},
    {0x0434, "xh_ZA", XPSP2 "isiXhosa / Xhosa (South Africa)"},
    {0x0435, "zu_ZA", XPSP2 "isiZulu / Zulu (South Africa)"},
    {0x0436, "af_ZA", "Afrikaans (South Africa)"},
    {0x0437, "ka_GE", W2K "Georgian (Georgia)"},
    {0x0438, "fo_FO", "Faroese (Faroe Islands)"},
    {0x0439, "hi_IN", W2K "Hindi (India)"},
    {0x043A, "mt_MT", XPSP2 "Maltese (Malta)"},
    {0x043B, "se_NO", XPSP2 "Sami (Northern, Norway)"},
    {0x043E, "ms_MY", "Malay (Malaysia)"},
    {0x043F, "kk_KZ", "Kazakh (Kazakhstan)"},
    {0x0440, "ky_KG", WXP "Kyrgyz (Kyrgyzstan)"},
    {0x0441, "sw_KE", "Swahili (Kenya)"},
    {0x0442, "tk_TM", VISTA "Turkmen (Turkmenistan)"},
    {0x0443, "uz_UZ", "Uzbek (Latin, Uzbekistan)"},
    {0x0444, "tt_RU", WXP "Tatar (Russia)"},
    {0x0445, "bn_IN", XPSP2 "Bengali (India)"},
    {0x0446, "pa_IN", WXP "Punjabi (India)"},
    {0x0447, "gu_IN", WXP "Gujarati (India)"},
    {0x0448, "or_IN", VISTA "Oriya (India)"},
    {0x0449, "ta_IN", W2K "Tamil (India)"},
    {0x044A, "te_IN", WXP "Telugu (India)"},
    {0x044B, "kn_IN", WXP "Kannada (India)"},
    {0x044C, "ml_IN", XPSP2 "Malayalam (India)"},
    {0x044D, "as_IN", VISTA "Assamese (India)"},
    {0x044E, "mr_IN", W2K "Marathi (India)"},
    {0x044F, "sa_IN", W2K "Sanskrit (India)"},
    {0x0450, "mn_MN", WXP "Mongolian (Cyrillic, Mongolia)"},
    {0x0451, "bo_CN", VISTA "Tibetan (PRC)"},
    {0x0452, "cy_GB", XPSP2 "Welsh (United Kingdom)"},
    {0x0453, "km_KH", VISTA "Khmer (Cambodia)"},
    {0x0454, "lo_LA", VISTA "Lao (Lao P.D.R.)"},
    {0x0455, "", NOSUP "Burmese"},
    {0x0456, "gl_ES", WXP "Galician (Galician)"},
    {0x0457, "kok_IN", W2K "Konkani (India)"},
    {0x045A, "syr_SY", WXP "Syriac (Syria)"},
    {0x045B, "si_LK", VISTA "Sinhala (Sri Lanka)"},
    {0x045D, "iu_CA", VISTA "Inuktitut (Syllabics, Canada)"},
    {0x045E, "am_ET", VISTA "Amharic (Ethiopia)"},
    {0x0461, "ne_NP", VISTA "Nepali (Nepal)"},
    {0x0462, "fy_NL", VISTA "Frisian (Netherlands)"},
    {0x0463, "ps_AF", VISTA "Pashto (Afghanistan)"},
    {0x0464, "fil_PH", VISTA "Filipino (Philippines)"},
    {0x0465, "dv_MV", WXP "Divehi (Maldives)"},
    {0x0468, "ha_NG", VISTA "Hausa (Latin, Nigeria)"},
    {0x046A, "yo_NG", VISTA "Yoruba (Nigeria)"},
    {0x046B, "", XPSP2 "Quechua (Bolivia)"},
    {0x046C, "nso_ZA", XPSP2 "Sesotho sa Leboa / Northern Sotho (South Africa)"},
    {0x046D, "ba_RU", VISTA "Bashkir (Russia)"},
    {0x046E, "lb_LU", XPSP2DL "Luxembourgish (Luxembourg)"},
    {0x046F, "kl_GL", VISTA "Greenlandic (Greenland)"},
    {0x0470, "ig_NG", VISTA "Igbo (Nigeria)"},
    {0x0478, "ii_CN", VISTA "Yi (PRC)"},
    {0x047A, "", VISTA "Mapudungun (Chile)"},
    {0x047C, "", VISTA "Mohawk (Canada)"},
    {0x047E, "br_FR", VISTA "Breton (France)"},
    {0x0480, "ug_CN", VISTA "Uighur (PRC)"},
    {0x0481, "mi_NZ", XPSP2 "Maori (New Zealand)"},
    {0x0482, "oc_FR", VISTA "Occitan (France)"},
    {0x0484, "", VISTA "Alsatian (France)"},
    {0x0485, "sah_RU", VISTA "Yakut (Russia)"},
    {0x0486, "", VISTA "K'iche (Guatemala)"},
    {0x0487, "rw_RW", VISTA "Kinyarwanda (Rwanda)"},
    {0x0488, "wo_SN", VISTA "Wolof (Senegal)"},
    {0x048C, "", VISTA "Dari (Afghanistan)"},
    {0x0801, "ar_IQ", "Arabic (Iraq)"},
    {0x0804, "zh_CN", "Chinese (PRC)"},
    {0x0807, "de_CH", "German (Switzerland)"},
    {0x0809, "en_GB", "English (United Kingdom)"},
    {0x080A, "es_MX", "Spanish (Mexico)"},
    {0x080C, "fr_BE", "French (Belgium)"},
    {0x0810, "it_CH", "Italian (Switzerland)"},
    {0x0812, "", "Windows 95, Windows NT 4.0 only: Korean (Johab)"},
    {0x0813, "nl_BE", "Dutch (Belgium)"},
    {0x0814, "nn_NO", "Norwegian (Nynorsk, Norway)"},
    {0x0816, "pt_PT", "Portuguese (Portugal)"},
    {0x081A, "", "Serbian (Latin, Serbia)"},
    {0x081D, "sv_FI", "Swedish (Finland)"},
    {0x0820, "", "Urdu (India)"},
    {0x082C, "", "Azeri (Cyrillic, Azerbaijan)"},
    {0x082E, "dsb_DE", VISTA "Lower Sorbian (Germany)"},
    {0x083B, "se_SE", XPSP2 "Sami (Northern, Sweden)"},
    {0x083C, "ga_IE", XPSP2DL "Irish (Ireland)"},
    {0x083E, "ms_BN", "Malay (Brunei Darussalam)"},
    {0x0843, "", "Uzbek (Cyrillic, Uzbekistan)"},
    {0x0850, "", VISTA "Mongolian (Traditional Mongolian, PRC)"},
    {0x0851, "", NOSUP "Tibetan (Bhutan)"},
    {0x085D, "", VISTA "Inuktitut (Latin, Canada)"},
    {0x085F, "", VISTA "Tamazight (Latin, Algeria)"},
    {0x086B, "", XPSP2 "Quechua (Ecuador)"},
    {0x0C01, "ar_EG", "Arabic (Egypt)"},
    {0x0C04, "zh_HK", "Chinese (Hong Kong SAR, PRC)"},
    {0x0C07, "de_AT", "German (Austria)"},
    {0x0C09, "en_AU", "English (Australia)"},
    {0x0C0A, "es_ES", "Spanish (Spain, Modern Sort)"},
    {0x0C0C, "fr_CA", "French (Canada)"},
    {0x0C1A, "", "Serbian (Cyrillic, Serbia)"},
    {0x0C3B, "se_FI", XPSP2 "Sami (Northern, Finland)"},
    {0x0C6B, "", XPSP2 "Quechua (Peru)"},
    {0x1001, "ar_LY", "Arabic (Libya)"},
    {0x1004, "zh_SG", "Chinese (Singapore)"},
    {0x1007, "de_LU", "German (Luxembourg)"},
    {0x1009, "en_CA", "English (Canada)"},
    {0x100A, "es_GT", "Spanish (Guatemala)"},
    {0x100C, "fr_CH", "French (Switzerland)"},
    {0x101A, "hr_BA", XPSP2 "Croatian (Latin, Bosnia and Herzegovina)"},
    {0x103B, "", XPSP2 "Sami (Lule, Norway)"},
    {0x1401, "ar_DZ", "Arabic (Algeria)"},
    {0x1404, "zh_MO", "Chinese (Macao SAR)"},
    {0x1407, "de_LI", "German (Liechtenstein)"},
    {0x1409, "en_NZ", "English (New Zealand)"},
    {0x140A, "es_CR", "Spanish (Costa Rica)"},
    {0x140C, "fr_LU", "French (Luxembourg)"},
    {0x141A, "bs_BA", XPSP2 "Bosnian (Latin, Bosnia and Herzegovina)"},
    {0x143B, "", XPSP2 "Sami (Lule, Sweden)"},
    {0x1801, "ar_MA", "Arabic (Morocco)"},
    {0x1809, "en_IE", "English (Ireland)"},
    {0x180A, "es_PA", "Spanish (Panama)"},
    {0x180C, "fr_MC", "French (Monaco)"},
    {0x181A, "", XPSP2 "Serbian (Latin, Bosnia and Herzegovina)"},
    {0x183B, "", XPSP2 "Sami (Southern, Norway)"},
    {0x1C01, "ar_TN", "Arabic (Tunisia)"},
    {0x1C09, "en_ZA", "English (South Africa)"},
    {0x1C0A, "es_DO", "Spanish (Dominican Republic)"},
    {0x1C1A, "", XPSP2 "Serbian (Cyrillic, Bosnia and Herzegovina)"},
    {0x1C3B, "", XPSP2 "Sami (Southern, Sweden)"},
    {0x2001, "ar_OM", "Arabic (Oman)"},
    {0x2009, "en_JM", "English (Jamaica)"},
    {0x200A, "es_VE", "Spanish (Venezuela)"},
    {0x201A, "", VISTA "Bosnian (Cyrillic, Bosnia and Herzegovina)"},
    {0x203B, "", XPSP2 "Sami (Skolt, Finland)"},
    {0x2401, "ar_YE", "Arabic (Yemen)"},
    {0x2409, "", "English (Caribbean)"},
    {0x240A, "es_CO", "Spanish (Colombia)"},
    {0x243B, "", XPSP2 "Sami (Inari, Finland)"},
    {0x2801, "ar_SY", "Arabic (Syria)"},
    {0x2809, "en_BZ", "English (Belize)"},
    {0x280A, "es_PE", "Spanish (Peru)"},
    {0x2C01, "ar_JO", "Arabic (Jordan)"},
    {0x2C09, "en_TT", "English (Trinidad and Tobago)"},
    {0x2C0A, "es_AR", "Spanish (Argentina)"},
    {0x3001, "ar_LB", "Arabic (Lebanon)"},
    {0x3009, "en_ZW", "English (Zimbabwe)"},
    {0x300A, "es_EC", "Spanish (Ecuador)"},
    {0x3401, "ar_KW", "Arabic (Kuwait)"},
    {0x3409, "en_PH", "English (Philippines)"},
    {0x340A, "es_CL", "Spanish (Chile)"},
    {0x3801, "ar_AE", "Arabic (U.A.E.)"},
    {0x380A, "es_UY", "Spanish (Uruguay)"},
    {0x3C01, "ar_BH", "Arabic (Bahrain)"},
    {0x3C0A, "es_PY", "Spanish (Paraguay)"},
    {0x4001, "ar_QA", "Arabic (Qatar)"},
    {0x4009, "en_IN", VISTA "English (India)"},
    {0x400A, "es_BO", "Spanish (Bolivia)"},
    {0x4409, "en_MY", VISTA "English (Malaysia)"},
    {0x440A, "es_SV", "Spanish (El Salvador)"},
    {0x4809, "en_SG", VISTA "English (Singapore)"},
    {0x480A, "es_HN", "Spanish (Honduras)"},
    {0x4C0A, "es_NI", "Spanish (Nicaragua)"},
    {0x500A, "es_PR", "Spanish (Puerto Rico)"},
    {0x540A, "es_US", VISTA "Spanish (United States)"},
};

} // namespace

// The result is never null and points to a string literal, so the caller must not free it. An
// identifier outside the table, including the 0 that lcidOfLocale() gives for an unknown locale,
// yields "Undef".
const char* languageNameOfLcid(uint32_t lcid)
{
    for (const LanguageEntry& entry : kLanguages) {
        // The 16-bit field is widened and all 32 bits of the argument count. 0x0407 finds German,
        // while 0x00010407, the same language with a sort order in the upper bits, finds nothing;
        // a caller that has such a value must mask it to 16 bits first.
        if (entry.lcid == lcid)
            return entry.name;
    }
    return "Undef";
}

int languageTableSize()
{
    // Worked out from the array itself, so added rows are counted without further change. This
    // holds only while kLanguages is a true array in scope; for a pointer the division would give
    // a meaningless number.
    return static_cast<int>(sizeof kLanguages / sizeof kLanguages[0]);
}

// Tries the full locale first, then the language alone, then the two neutral names, and gives 0
// when all fail. "de_AT" finds its own row, 0x0C07; "de_XX" has none and falls back to 0x0407, the
// first German row. The text is not cleaned up: "en_GB.UTF-8" misses the exact row because of its
// suffix and falls back to 0x0409, so an encoding has to be cut off beforehand if the region
// matters. With a hyphen, as in "en-US", nothing matches and the result is 0.
uint32_t lcidOfLocale(const std::string& locale)
{
    // An empty locale names no language, so it is answered before the search; it must not be
    // compared with rows that have no system locale.
    if (locale.empty())
        return 0;
    // The whole table is searched for an exact match before any fallback. Were both tests made in
    // one pass, "en_GB" would stop at the earlier en_US row and give 0x0409 instead of 0x0809.
    for (const LanguageEntry& entry : kLanguages) {
        if (locale == entry.locale)
            return entry.lcid;
    }
    // A language without its region takes the first entry of that language.
    const std::string language = locale.substr(0, locale.find('_'));
    // The row order decides which region stands for a bare language: "en" gives 0x0409 (en_US),
    // "pt" gives 0x0416 (pt_BR) and "zh" gives 0x0404 (zh_TW). Reordering the rows would change
    // these answers without any error.
    for (const LanguageEntry& entry : kLanguages) {
        // A row whose locale has no underscore gives null here and is passed over, before the
        // pointer is used in the subtraction below.
        const char* underscore = std::strchr(entry.locale, '_');
        // The lengths must agree as well as the letters, since strncmp alone would accept a mere
        // beginning: "sy" would match "syr_SY". For "syr" the underscore lies at offset 3, equal
        // to the length asked for, and the row matches.
        if (underscore && language.size() == static_cast<size_t>(underscore - entry.locale) &&
            std::strncmp(entry.locale, language.c_str(), language.size()) == 0)
            return entry.lcid;
    }
    // "C" and "POSIX" are the neutral English of the system.
    return locale == "C" || locale == "POSIX" ? 0x0409 : 0;
}
