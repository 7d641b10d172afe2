/*
 * Holds the update scene's texts in a fixed table indexed like kKeys, each entry starting as its
 * key. loadLanguage parses the JSON and picks a language code from the locale. It then chooses
 * that language's object, else the "en" object, else the whole document. loadTexts copies each
 * key's string member over its entry, and get looks a text up by its key.
 */
#include "client/update-scene/UpdateTexts.h"

#include "engine/base/Log.h"
#include "engine/base/data/JsonParse.h"

#include <rapidjson/document.h>

namespace zant {

namespace {

// In the order the texts are taken from the language object.
const char* const kKeys[] = {
    "au_checkupdate", "au_update",   "reserr_0",    "reserr_1_0", "reserr_1_1", "reserr_2",
    "reserr_3",       "alert_title", "alert_retry", "gwerr_net",  "gwerr_json",
};

// Compares at most the prefix's length, so a text shorter than the prefix does not match.
bool beginsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// The language's own object, else the "en" object, else the whole document.
const rapidjson::Value& languageObject(const rapidjson::Document& document, const char* code) {
    if (document.IsObject()) {
        // Example: code "th" with no "th" object but an "en" object gives the English texts. A
        // document holding neither is itself read as the text object.
        for (const char* name : {code, "en"}) {
            const auto member = document.FindMember(name);
            if (member != document.MemberEnd() && member->value.IsObject())
                return member->value;
        }
    }
    return document;
}

} // namespace

UpdateTexts::UpdateTexts() {
    // Keeps kKeys and _texts the same length, so index i of one always matches index i of the
    // other.
    static_assert(sizeof kKeys / sizeof kKeys[0] == kCount, "one text per key");
    for (int i = 0; i < kCount; ++i)
        _texts[i] = kKeys[i];
}

std::string UpdateTexts::get(const std::string& key) const {
    for (int i = 0; i < kCount; ++i)
        if (key == kKeys[i])
            return _texts[i];
    return key;
}

void UpdateTexts::loadTexts(const rapidjson::Value& object) {
    if (!object.IsObject())
        return;
    for (int i = 0; i < kCount; ++i) {
        const auto member = object.FindMember(kKeys[i]);
        // A member that is not a string is ignored, and its text stays as it was.
        if (member != object.MemberEnd() && member->value.IsString())
            _texts[i].assign(member->value.GetString(), member->value.GetStringLength());
    }
}

const char* UpdateTexts::languageCodeFor(const std::string& locale) {
    if (beginsWith(locale, "th"))
        return "th";
    if (beginsWith(locale, "zh"))
        return "tw";
    // Any other locale, including an empty one, gets "vi".
    return "vi";
}

void UpdateTexts::loadLanguage(const std::string& json, const std::string& locale) {
    rapidjson::Document document;
    if (const cocos2d::JsonParseResult parsed = cocos2d::parseJson(document, json); !parsed) {
        cocos2d::log("lang.json jsonerr: %d", static_cast<int>(parsed.code));
        return;
    }
    const char* code = languageCodeFor(locale);
    cocos2d::log("autoupdate lang: locale='%s' -> '%s'", locale.c_str(), code);
    loadTexts(languageObject(document, code));
}

} // namespace zant
