/*
 * Converts between the saved-login map and its line text. Formatting and then parsing gives back
 * any map whose entries pass isStorableKey and isStorableValue.
 */
#include "client/services/SavedLoginText.h"

namespace zant {

SavedLoginMap parseSavedLogin(const std::string& text) {
    SavedLoginMap entries;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            std::string value = line.substr(equals + 1);
            const std::size_t kept = value.find_last_not_of("\r\n");
            // A value made only of line-break characters leaves npos, and erasing from 0 empties
            // it. For example, "a=1\r" gives "1".
            value.erase(kept == std::string::npos ? 0 : kept + 1);
            entries[line.substr(0, equals)] = value;
        }
        // After the final line feed this equals size, which ends the loop.
        start = end + 1;
    }
    return entries;
}

bool isStorableKey(const std::string& key) {
    return key.find_first_of("=\r\n") == std::string::npos;
}

bool isStorableValue(const std::string& value) {
    return value.find_first_of("\r\n") == std::string::npos;
}

std::string formatSavedLogin(const SavedLoginMap& entries) {
    std::string text;
    for (const auto& entry : entries)
        text += entry.first + "=" + entry.second + "\n";
    return text;
}

} // namespace zant
