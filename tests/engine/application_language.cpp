// The interface language comes from LANGUAGE, then LC_ALL, then LANG, as on any Linux desktop.

#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace cocos2d;

namespace {

// A concrete Application whose lifecycle overrides do nothing, because these tests only ask for
// the language and the platform and never run the loop.
class LanguageApp : public Application {
public:
    bool onLaunchFinished() override { return true; }
    void onEnterBackground() override {}
    void onEnterForeground() override {}
};

// nullptr = variable unset.
struct LocaleCase {
    const char* language;
    const char* lcAll;
    const char* lang;
    const char* code;
    LanguageType type;
};

// Reading the table: "zh_TW:en" in LANGUAGE beats LC_ALL and LANG; an empty LANGUAGE falls through
// to LANG; ":pt_BR" skips its empty first entry; "C:de" skips C; LC_ALL "C.UTF-8" falls through to
// LANG; "sr" and "fil" keep their code but map to ENGLISH; "EN_us" is lowercased; "x1_YY" and
// "english" give "en".
const LocaleCase localeCases[] = {
    {nullptr, nullptr, nullptr, "en", LanguageType::ENGLISH},
    {nullptr, nullptr, "vi_VN.UTF-8", "vi", LanguageType::VIETNAMESE},
    {nullptr, "th_TH.UTF-8", "vi_VN.UTF-8", "th", LanguageType::THAI},
    {"zh_TW:en", "th_TH.UTF-8", "vi_VN.UTF-8", "zh", LanguageType::CHINESE},
    {"", nullptr, "fr_FR.UTF-8", "fr", LanguageType::FRENCH},
    {":pt_BR", nullptr, "vi_VN", "pt", LanguageType::PORTUGUESE},
    {"C:de", nullptr, nullptr, "de", LanguageType::GERMAN},
    {nullptr, "C.UTF-8", "de_DE.UTF-8", "de", LanguageType::GERMAN},
    {nullptr, nullptr, "C", "en", LanguageType::ENGLISH},
    {nullptr, nullptr, "POSIX", "en", LanguageType::ENGLISH},
    {nullptr, nullptr, "sr_RS@latin", "sr", LanguageType::ENGLISH},
    {nullptr, nullptr, "nb_NO.UTF-8", "nb", LanguageType::NORWEGIAN},
    {nullptr, nullptr, "fil_PH", "fil", LanguageType::ENGLISH},
    {nullptr, nullptr, "EN_us", "en", LanguageType::ENGLISH},
    {nullptr, nullptr, "zh-Hant", "zh", LanguageType::CHINESE},
    {nullptr, nullptr, "x1_YY", "en", LanguageType::ENGLISH},
    {nullptr, nullptr, "english", "en", LanguageType::ENGLISH},
};

// The overwrite flag of 1 replaces a value left by the previous case, and unsetting on null keeps
// one case's variable from leaking into the next.
void setOrUnset(const char* name, const char* value) {
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

} // namespace

TEST(ApplicationLanguage, FromEnvironment) {
    // One app serves every case, so the expectations only hold if the language is read from the
    // environment on each call rather than once at construction.
    LanguageApp app;
    for (const LocaleCase& c : localeCases) {
        SCOPED_TRACE(std::string("LANGUAGE=") + (c.language ? c.language : "(unset)") +
                     " LC_ALL=" + (c.lcAll ? c.lcAll : "(unset)") + " LANG=" + (c.lang ? c.lang : "(unset)"));
        setOrUnset("LANGUAGE", c.language);
        setOrUnset("LC_ALL", c.lcAll);
        setOrUnset("LANG", c.lang);
        EXPECT_EQ(app.getCurrentLanguageCode(), c.code);
        EXPECT_EQ(app.getCurrentLanguage(), c.type);
    }
}

TEST(ApplicationLanguage, SingleInstanceAndPlatform) {
    // This expects null, which needs no other Application alive; the app in the previous test was
    // destroyed at the end of its scope.
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        LanguageApp app;
        EXPECT_EQ(Application::getInstance(), &app);
        EXPECT_EQ(app.getTargetPlatform(), ApplicationProtocol::Platform::OS_LINUX);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}
