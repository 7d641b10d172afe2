/*
 * Turns POSIX locale names from the environment into language-culture names. The case helpers are
 * ASCII-only, so results do not depend on the process locale.
 */
#include "player/settings/DeviceInfo.h"

#include <cstdlib>

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiAlnum(char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9');
}

template <typename Predicate>
bool allOf(const std::string& text, Predicate predicate) {
    for (char c : text) {
        if (!predicate(c)) {
            return false;
        }
    }
    return true;
}

std::string withCase(std::string text, bool upper) {
    for (char& c : text) {
        if (upper && c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (!upper && c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

} // namespace

// A POSIX locale name is language[_territory][.codeset][@modifier]; the language-culture name
// keeps the language and the territory.
std::string DeviceInfo::languageFromLocaleName(const std::string& locale) {
    // Codeset and modifier are cut first: "sr_RS@latin" gives "sr_RS", which splits at index 2
    // into "sr" and "RS", giving "sr-RS".
    const std::string name = locale.substr(0, locale.find_first_of(".@"));
    const auto split = name.find_first_of("_-");
    const std::string language = name.substr(0, split);
    // The language must be two or three letters, so "C" and "POSIX" give "".
    if (language.size() < 2 || language.size() > 3 || !allOf(language, isAsciiLetter)) {
        return std::string();
    }
    if (split == std::string::npos) {
        return withCase(language, false);
    }
    const std::string territory = name.substr(split + 1);
    // A bad territory drops only the territory: "zh_Hans" gives "zh". Digits pass, so "es_419"
    // gives "es-419".
    if (territory.size() < 2 || territory.size() > 3 || !allOf(territory, isAsciiAlnum)) {
        return withCase(language, false);
    }
    return withCase(language, false) + "-" + withCase(territory, true);
}

std::string DeviceInfo::languageFromEnvironment() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value) {
            continue;
        }
        // LANGUAGE holds a priority list "fr_FR:fr:en"; the others hold one name.
        const std::string text = value;
        std::string::size_type start = 0;
        // The <= bound means the last entry is checked too, even an empty one after a trailing
        // ':'. Empty entries are rejected and the next is tried, so ":de" gives "de". A variable
        // that yields nothing, such as LANG=C, moves on to the next variable.
        while (start <= text.size()) {
            auto end = text.find(':', start);
            if (end == std::string::npos) {
                end = text.size();
            }
            const std::string language = languageFromLocaleName(text.substr(start, end - start));
            if (!language.empty()) {
                return language;
            }
            start = end + 1;
        }
    }
    return kDefaultLanguage;
}
