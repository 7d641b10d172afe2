#include "client/common/ClientSettings.h"

#include "client/common/ClientSettingsDefaults.h"
#include "engine/base/JsonParse.h"
#include "engine/base/Log.h"
#include "os/ExecutablePath.h"

#include <fstream>
#include <iterator>

namespace zant {

namespace {

struct DefaultSetting {
    const char* key;
    const char* value;
};

const DefaultSetting kDefaults[] = {
    {"patchServerHost", ZANT_DEFAULT_PATCH_SERVER_HOST},
};

bool readWholeFile(const std::string& path, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

const char* const ClientSettings::kFileName = "zant-settings.json";

ClientSettings* ClientSettings::getInstance() {
    static ClientSettings* instance = [] {
        auto* settings = new ClientSettings();
        const std::string folder = os::executableFolder();
        if (!folder.empty())
            settings->loadFile(folder + kFileName);
        return settings;
    }();
    return instance;
}

ClientSettings::ClientSettings() {
    resetToDefaults();
}

void ClientSettings::resetToDefaults() {
    std::lock_guard<std::mutex> lock(_mutex);
    _values.clear();
    for (const DefaultSetting& setting : kDefaults)
        _values[setting.key] = setting.value;
}

std::string ClientSettings::get(const std::string& key) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto found = _values.find(key);
    return found == _values.end() ? std::string() : found->second;
}

void ClientSettings::set(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(_mutex);
    _values[key] = value;
}

bool ClientSettings::loadFile(const std::string& path) {
    std::string contents;
    if (!readWholeFile(path, contents))
        return false;
    rapidjson::Document document;
    if (!cocos2d::parseJson(document, contents) || !document.IsObject()) {
        cocos2d::log("%s: not a JSON object, settings unchanged", path.c_str());
        return false;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member)
        if (member->value.IsString())
            _values[std::string(member->name.GetString(), member->name.GetStringLength())] =
                std::string(member->value.GetString(), member->value.GetStringLength());
    return true;
}

std::string patchServerHost() {
    return ClientSettings::getInstance()->get("patchServerHost");
}

} // namespace zant
