/*
 * Keeps string settings in a std::map that is loaded once from a JSON object file when the
 * singleton is first built, and writes the whole map back as a JSON object after each set.
 * getInstance creates the instance lazily, and destroyInstance deletes it so the next getInstance
 * loads the file again. Only string members of the file are kept; members of other JSON types are
 * dropped on load and are gone from the file after the next save.
 */
#include "engine/base/data/UserDefault.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/Log.h"
#include "engine/base/data/JsonParse.h"
#include "engine/platform/FileUtils.h"

namespace cocos2d {

namespace {

// The single instance shared by getInstance and destroyInstance; it is null until first use and
// again after destroyInstance.
UserDefault* instance = nullptr;

} // namespace

UserDefault* UserDefault::getInstance() {
    if (!instance)
        instance = new UserDefault();
    return instance;
}

void UserDefault::destroyInstance() {
    delete instance;
    instance = nullptr;
}

UserDefault::UserDefault() {
    load();
}

std::string UserDefault::getFilePath() {
    return FileUtils::getInstance()->getWritablePath() + "UserDefault.json";
}

// A missing file is an empty store; a damaged one is logged and read as empty (the next change
// replaces it).
void UserDefault::load() {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(getFilePath()))
        return;
    const std::string text = files->getStringFromFile(getFilePath());
    if (text.empty())
        return;
    rapidjson::Document document;
    if (!parseJson(document, text) || !document.IsObject()) {
        log("UserDefault: %s is not a JSON object, starting empty", getFilePath().c_str());
        return;
    }
    // Non-string members are skipped, so a number written into the file by hand is lost at the
    // next save. The explicit lengths keep keys and values with embedded NUL bytes whole.
    for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member)
        if (member->value.IsString())
            _values[std::string(member->name.GetString(), member->name.GetStringLength())] =
                std::string(member->value.GetString(), member->value.GetStringLength());
}

void UserDefault::save() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& entry : _values) {
        writer.Key(entry.first.data(), static_cast<rapidjson::SizeType>(entry.first.size()));
        writer.String(entry.second.data(), static_cast<rapidjson::SizeType>(entry.second.size()));
    }
    writer.EndObject();
    FileUtils* files = FileUtils::getInstance();
    // The writable directory is created before the write, so the first save works even when that
    // directory does not exist yet.
    files->createDirectory(files->getWritablePath());
    if (!files->writeStringToFile(std::string(buffer.GetString(), buffer.GetSize()), getFilePath()))
        log("UserDefault: cannot write %s", getFilePath().c_str());
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const auto found = _values.find(key);
    return found == _values.end() ? defaultValue : found->second;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    // Each set rewrites the whole file, even when the value is unchanged. A failed write is only
    // logged, and the new value stays in memory.
    _values[key] = value;
    save();
}

} // namespace cocos2d
