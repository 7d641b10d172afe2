/*
 * Finds one field's value in a reply by plain string search, giving "" when any step finds
 * nothing.
 */
#include "client/common/ScanJsonField.h"

namespace zant {

std::string scanJsonField(const std::string& text, const std::string& name) {
    const std::size_t nameAt = text.find("\"" + name + "\"");
    if (nameAt == std::string::npos)
        return std::string();
    // Skips the quoted name, which is its length plus two marks. In {"id": 42}, the name is at 1,
    // ':' is searched from 5, the value starts at 7, and the digit run "42" ends at 9.
    std::size_t at = text.find(':', nameAt + name.size() + 2);
    if (at == std::string::npos)
        return std::string();
    at = text.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos)
        return std::string();
    if (text[at] == '"') {
        const std::size_t close = text.find('"', at + 1);
        return close == std::string::npos ? std::string() : text.substr(at + 1, close - at - 1);
    }
    const std::size_t end = text.find_first_not_of("0123456789-", at);
    return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

} // namespace zant
