/*
 * Turns a property-list XML file into engine container objects. createArrayWithContentsOfFile
 * checks that the file exists and its size, parses it with tinyxml2 and hands the top <array> to
 * array_of. array_of, dictionary_of and value_of recurse into each other, passing down a depth
 * that value_of checks, so nesting past kMaxDepth yields nothing instead of deeper recursion.
 * Every failure gives an empty array, never null.
 */
#include "engine/base/data/ArrayFile.h"

#include <cstring>

#include <tinyxml2.h>

#include "engine/base/Types.h"
#include "engine/platform/FileUtils.h"

namespace cocos2d {

namespace {

// The size is checked before any reading, so an oversized file is never loaded into memory.
const long kMaxFileSize = 8 * 1024 * 1024;
const int kMaxDepth = 64;

// Declared ahead because value_of and the two container readers call each other.
Ref* value_of(const tinyxml2::XMLElement* element, int depth);

__Array* array_of(const tinyxml2::XMLElement* element, int depth) {
    __Array* array = __Array::create();
    for (auto* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        // Unknown or too-deep children come back null and are dropped, so the array just gets
        // shorter and later items move up.
        if (Ref* value = value_of(child, depth + 1))
            array->addObject(value);
    }
    return array;
}

// <dict>: <key> elements each followed by their value.
__Dictionary* dictionary_of(const tinyxml2::XMLElement* element, int depth) {
    __Dictionary* dictionary = __Dictionary::create();
    for (auto* key = element->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        // The value is whatever element follows the key, whatever its name. A final key with
        // nothing after it is skipped.
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (Ref* object = value ? value_of(value, depth + 1) : nullptr)
            dictionary->setObject(object, key->GetText() ? key->GetText() : "");
    }
    return dictionary;
}

Ref* value_of(const tinyxml2::XMLElement* element, int depth) {
    // The top array is depth 0 and each nested container adds one, so an element at depth 65 is
    // refused along with everything under it.
    if (depth > kMaxDepth)
        return nullptr;
    const char* name = element->Name();
    if (!std::strcmp(name, "string") || !std::strcmp(name, "integer") || !std::strcmp(name, "real"))
        return __String::create(element->GetText() ? element->GetText() : "");
    if (!std::strcmp(name, "true") || !std::strcmp(name, "false"))
        return __Bool::create(name[0] == 't');
    if (!std::strcmp(name, "array"))
        return array_of(element, depth);
    if (!std::strcmp(name, "dict"))
        return dictionary_of(element, depth);
    return nullptr;
}

} // namespace

__Array* createArrayWithContentsOfFile(const std::string& fileName) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(fileName);
    if (path.empty() || !files->isFileExist(path) || files->getFileSize(path) > kMaxFileSize)
        return __Array::create();
    const std::string text = files->getStringFromFile(path);
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
        return __Array::create();
    const tinyxml2::XMLElement* plist = document.FirstChildElement("plist");
    const tinyxml2::XMLElement* top = plist ? plist->FirstChildElement("array") : nullptr;
    return top ? array_of(top, 0) : __Array::create();
}

} // namespace cocos2d
