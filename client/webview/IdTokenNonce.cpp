/*
 * Checks an id token's nonce: the token is split on its dots, the middle part is base64url-decoded
 * into JSON, and that JSON object's "nonce" string must equal the expected text byte for byte.
 */
#include "client/webview/IdTokenNonce.h"

#include "engine/base/data/JsonParse.h"

#include <algorithm>

#include "client/common/Base64.h"

namespace zant {

namespace {

bool isBase64UrlCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The second of exactly three dot-separated parts; false when the token has another shape.
bool payloadPart(const std::string& token, std::string& payload) {
    // "a.b.c" gives "b"; "a.b" and "a.b.c.d" give false. Empty parts pass here, and the caller
    // refuses an empty payload.
    const std::size_t first = token.find('.');
    if (first == std::string::npos)
        return false;
    const std::size_t second = token.find('.', first + 1);
    if (second == std::string::npos || token.find('.', second + 1) != std::string::npos)
        return false;
    payload = token.substr(first + 1, second - first - 1);
    return true;
}

} // namespace

bool base64UrlDecode(const std::string& text, std::string& bytes) {
    // Unpadded base64 never leaves a single character in the last group of four, so lengths such
    // as 5 or 9 are refused. "=" is outside the alphabet, so padded text is refused too.
    if (text.size() % 4 == 1 || !std::all_of(text.begin(), text.end(), isBase64UrlCharacter))
        return false;
    std::string standard = text;
    std::replace(standard.begin(), standard.end(), '-', '+');
    std::replace(standard.begin(), standard.end(), '_', '/');
    return base64Decode(standard, bytes);
}

bool idTokenCarriesNonce(const std::string& idToken, const std::string& nonce) {
    std::string payload;
    std::string json;
    if (!payloadPart(idToken, payload) || payload.empty() || !base64UrlDecode(payload, json))
        return false;
    rapidjson::Document document;
    if (!cocos2d::parseJson(document, json) || !document.IsObject())
        return false;
    const auto member = document.FindMember("nonce");
    if (member == document.MemberEnd() || !member->value.IsString())
        return false;
    return std::string(member->value.GetString(), member->value.GetStringLength()) == nonce;
}

} // namespace zant
