#pragma once

// The update scene's texts in the player's language. Each text starts as its own key and is
// replaced by the matching member of "autoupdate/lang.json"; a key the file lacks keeps its text.

#include <rapidjson/fwd.h>

#include <string>

namespace zant {

class UpdateTexts {
public:
    UpdateTexts();

    // The text for a key of the table ("au_checkupdate", "reserr_2", ...); an unknown key is
    // returned as it is.
    std::string get(const std::string& key) const;

    // Takes every key of the table that object holds as a string member.
    void loadTexts(const rapidjson::Value& object);

    // Parses the lang.json text and takes the texts of the locale's language. A parse error is
    // logged and leaves every text as it was.
    void loadLanguage(const std::string& json, const std::string& locale);

    // "th" for a locale beginning with "th", "tw" for one beginning with "zh", else "vi".
    static const char* languageCodeFor(const std::string& locale);

private:
    static const int kCount = 11;
    std::string _texts[kCount];
};

} // namespace zant
