// Every JSON reader of the program on the same bytes: the shared parser, the gateway's and the
// list's answers, the id token's payload, the update texts, the layout reader, the client
// settings, the user defaults and the menu texts. Each reads or refuses; none crashes or
// recurses past the parser's nesting limit.

#include "client/common/Base64.h"
#include "client/common/ClientSettings.h"
#include "client/update-scene/UpdateTexts.h"
#include "client/updater/ResList.h"
#include "client/webview/IdTokenNonce.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/data/JsonParse.h"
#include "engine/base/data/UserDefault.h"
#include "engine/platform/FileUtils.h"
#include "engine/studio/GUIReader.h"
#include "fuzz/FuzzSupport.h"
#include "player/settings/MenuStringTable.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The deepest nesting of a parsed document, walked with an explicit stack.
unsigned depthOf(const rapidjson::Value& root) {
    std::vector<std::pair<const rapidjson::Value*, unsigned>> pending{{&root, 0}};
    unsigned deepest = 0;
    while (!pending.empty()) {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        if (value->IsArray())
            for (const rapidjson::Value& element : value->GetArray())
                pending.emplace_back(&element, depth + 1);
        else if (value->IsObject())
            for (const auto& member : value->GetObject())
                pending.emplace_back(&member.value, depth + 1);
    }
    return deepest;
}

// The id token's payload form: base64url without padding.
std::string base64Url(const std::string& bytes) {
    std::string text = zant::base64Encode(bytes);
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    text.erase(std::find(text.begin(), text.end(), '='), text.end());
    return text;
}

void readFiles(const std::string& json) {
    fuzz::writeScratchFile("settings.json", json);
    zant::ClientSettings::getInstance()->loadFile(fuzz::scratchFolder() + "settings.json");
    zant::ClientSettings::getInstance()->resetToDefaults();

    fuzz::writeScratchFile("UserDefault.json", json);
    cocos2d::UserDefault::destroyInstance();
    cocos2d::UserDefault::getInstance()->getStringForKey("key");

    fuzz::writeScratchFile("lang", json);
    MenuStringTable(fuzz::scratchFolder() + "lang").getString("en", "key");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    cocos2d::FileUtils::getInstance()->setWritablePath(fuzz::scratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string json = fuzz::textOf(data, size);
    rapidjson::Document document;
    const cocos2d::JsonParseResult parsed = cocos2d::parseJson(document, json);
    if (parsed && depthOf(document) > cocos2d::kJsonMaxDepth)
        std::abort();
    if (!parsed && !document.IsNull())
        std::abort();

    zant::ResList list;
    int jsonError = 0;
    zant::parseResList(json.data(), json.size(), list, jsonError);

    zant::idTokenCarriesNonce("e30." + base64Url(json) + ".sig", "nonce");

    zant::UpdateTexts texts;
    texts.loadLanguage(json, "th_TH");

    cocostudio::GUIReader::getInstance()->widgetFromJsonString(json, "fuzz.json");
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();

    readFiles(json);
    return 0;
}
