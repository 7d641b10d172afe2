// Base64 and the saved-login text: whatever decodes re-encodes to text that decodes to the same
// bytes, any bytes survive encoding, and any saved-login file is read into entries.

#include "client/common/Base64.h"
#include "client/services/SavedLoginText.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::textOf(data, size);

    std::string bytes;
    if (zant::base64Decode(text, bytes)) {
        std::string back;
        if (!zant::base64Decode(zant::base64Encode(bytes), back) || back != bytes)
            std::abort();
    }
    std::string decoded;
    if (!zant::base64Decode(zant::base64Encode(text), decoded) || decoded != text)
        std::abort();

    const zant::SavedLoginMap entries = zant::parseSavedLogin(text);
    zant::parseSavedLogin(zant::formatSavedLogin(entries));
    return 0;
}
