/*
 * Loads a JSON table of menu texts once, on first need, and answers lookups by language and key.
 * Whenever the file, the language entry or the text is absent or malformed, the key itself is
 * returned.
 */
#include "player/settings/MenuStringTable.h"

#include "engine/base/Log.h"
#include "engine/base/data/JsonParse.h"
#include "engine/platform/FileUtils.h"

MenuStringTable* MenuStringTable::getInstance() {
    static MenuStringTable instance("lang");
    // Each call checks the flag, so only the first one pays for reading the file.
    instance.loadOnce();
    return &instance;
}

MenuStringTable::MenuStringTable(const std::string& fileName)
    : _fileName(fileName), _document(std::make_unique<rapidjson::Document>()) {}

MenuStringTable::~MenuStringTable() = default;

// A failed load is not tried again: the flag is set before the attempt.
void MenuStringTable::loadOnce() {
    if (_loaded) {
        return;
    }
    _loaded = true;
    auto* files = cocos2d::FileUtils::getInstance();
    if (!files->isFileExist(_fileName)) {
        cocos2d::log("[WARNING]:not find %s", _fileName.c_str());
        return;
    }
    const std::string text = files->getStringFromFile(files->fullPathForFilename(_fileName));
    if (text.empty()) {
        return;
    }
    rapidjson::Document document;
    // Parsing goes into a local document that is swapped in only on success. A failed parse
    // therefore leaves the stored document a null value, and every lookup returns its key.
    if (const cocos2d::JsonParseResult parsed = cocos2d::parseJson(document, text); !parsed) {
        cocos2d::log("[WARNING]:read json file %s failed because of %d", _fileName.c_str(),
                     static_cast<int>(parsed.code));
        return;
    }
    _document->Swap(document);
}

std::string MenuStringTable::getString(const std::string& language, const std::string& key) {
    loadOnce();
    if (!_document->IsObject()) {
        return key;
    }
    // StringRef wraps the caller's buffer without copying, and it is used only within this call.
    const rapidjson::Value name(rapidjson::StringRef(language.c_str(), language.size()));
    auto texts = _document->FindMember(name);
    if (texts == _document->MemberEnd() || !texts->value.IsObject()) {
        return key;
    }
    const rapidjson::Value keyName(rapidjson::StringRef(key.c_str(), key.size()));
    auto text = texts->value.FindMember(keyName);
    if (text == texts->value.MemberEnd() || !text->value.IsString()) {
        return key;
    }
    return std::string(text->value.GetString(), text->value.GetStringLength());
}
