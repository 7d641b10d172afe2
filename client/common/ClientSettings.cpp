/*
 * Keeps the client's string settings in one process-wide map guarded by a mutex. Compiled defaults
 * are filled in first, and string members of zant-settings.json beside the executable then
 * override them. Typed readers such as patchServerHost and the two update byte bounds read through
 * get. The byte bounds fall back to their compiled defaults when a value is not a plain number.
 */
#include "client/common/ClientSettings.h"

#include "client/common/ClientSettingsDefaults.h"
#include "engine/base/Log.h"
#include "engine/base/data/JsonParse.h"
#include "engine/platform/ExecutablePath.h"

#include <algorithm>
#include <cstdlib>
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
    {"updateMaxPackageBytes", ZANT_DEFAULT_UPDATE_MAX_PACKAGE_BYTES},
    {"updateMaxUnpackedBytes", ZANT_DEFAULT_UPDATE_MAX_UNPACKED_BYTES},
    {"usageReportEndpoint", ZANT_DEFAULT_USAGE_REPORT_ENDPOINT},
    {"usageReportTrackingId", ZANT_DEFAULT_USAGE_REPORT_TRACKING_ID},
};

// Byte bounds above this are taken as this: sums of a few million such sizes still fit 64 bits.
const int64_t kLargestByteBound = int64_t(1) << 50;

// Returns false when the file cannot be opened or the read hits a stream error; a missing file
// leaves the settings as they are.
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
    // The static's initialiser runs only once, even with several threads; the object is never
    // deleted.
    static ClientSettings* instance = [] {
        auto* settings = new ClientSettings();
        const std::string folder = cocos2d::executableFolder();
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
    // A key with no default and no file entry reads as an empty string.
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
    // A file that is not valid JSON, or whose top level is an array or a scalar, changes nothing.
    if (!cocos2d::parseJson(document, contents) || !document.IsObject()) {
        cocos2d::log("%s: not a JSON object, settings unchanged", path.c_str());
        return false;
    }
    // The lock is taken only after parsing. Members that are not strings (numbers, booleans,
    // objects) are skipped, and keys absent from the file keep their current value.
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

std::string usageReportEndpoint() {
    return ClientSettings::getInstance()->get("usageReportEndpoint");
}

std::string usageReportTrackingId() {
    return ClientSettings::getInstance()->get("usageReportTrackingId");
}

namespace {

// A setting that is not a plain decimal number of bytes (a typo in the settings file) counts as
// its compiled default, so a mistake never turns a bound off.
int64_t byteBoundSetting(const std::string& key, const char* compiledDefault) {
    const auto parse = [](const std::string& text, int64_t& value) {
        // Allowing at most 18 digits keeps strtoll below its overflow; a sign, spaces or "2e6"
        // fail to parse.
        if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
            return false;
        // For example, "2000000" gives 2000000, while any value above 2^50 is cut to 2^50.
        value = std::min<int64_t>(std::strtoll(text.c_str(), nullptr, 10), kLargestByteBound);
        return true;
    };
    int64_t value = 0;
    if (parse(ClientSettings::getInstance()->get(key), value) || parse(compiledDefault, value))
        return value;
    // Reached only when both the setting and the compiled default fail to parse.
    return kLargestByteBound;
}

} // namespace

int64_t updateMaxPackageBytes() {
    return byteBoundSetting("updateMaxPackageBytes", ZANT_DEFAULT_UPDATE_MAX_PACKAGE_BYTES);
}

int64_t updateMaxUnpackedBytes() {
    return byteBoundSetting("updateMaxUnpackedBytes", ZANT_DEFAULT_UPDATE_MAX_UNPACKED_BYTES);
}

} // namespace zant
