#pragma once

// The nonce check of an OpenID Connect id token from the implicit flow: the token is three
// dot-separated parts, the second is the payload in base64url without padding, and the payload
// is a JSON object whose member "nonce" must be the text that the request sent. The signature
// is not checked here: the token is handed on, unchanged, to the game's servers.

#include <string>

namespace zant {

// Strict base64url (A-Z a-z 0-9 - _), without padding; false for any other character or a
// length that no encoding gives. `bytes` is replaced on success only.
bool base64UrlDecode(const std::string& text, std::string& bytes);

bool idTokenCarriesNonce(const std::string& idToken, const std::string& nonce);

} // namespace zant
