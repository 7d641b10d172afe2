/*
 * Holds the values read from a JSON config file behind one lazily created instance. getInstance
 * builds it and loads the default file on first use; load parses the file into a scratch document,
 * swaps it in, and hands the "init_cfg" object and the "simulator_screen_size" array to
 * readInitConfig and readScreenSizes. Those two overwrite a field only when its JSON value has the
 * expected kind, so fields otherwise keep their defaults or earlier values.
 */
#include "player/settings/RuntimeConfigFile.h"

#include <stdexcept>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/data/JsonParse.h"
#include "engine/platform/FileUtils.h"

namespace {

// Set by getInstance and cleared by destroyInstance; nullptr until first use.
RuntimeConfigFile* s_instance = nullptr;

const rapidjson::Value* findMember(const rapidjson::Value& object, const char* name) {
    auto member = object.FindMember(name);
    // Returns nullptr for a missing member, so callers test presence and kind in one condition.
    return member == object.MemberEnd() ? nullptr : &member->value;
}

std::string stringOf(const rapidjson::Value& value) {
    // Uses the stored length, so a string holding '\0' keeps its full text.
    return std::string(value.GetString(), value.GetStringLength());
}

bool isPixelCount(const rapidjson::Value& value) {
    // Zero is accepted; a negative or non-integer value rejects the whole entry.
    return value.IsInt() && value.GetInt() >= 0;
}

} // namespace

RuntimeConfigFile* RuntimeConfigFile::getInstance() {
    if (!s_instance) {
        s_instance = new RuntimeConfigFile();
        // Only the first call loads; later calls return the same object without rereading.
        s_instance->load("");
    }
    return s_instance;
}

void RuntimeConfigFile::destroyInstance() {
    // The next getInstance builds and loads a fresh instance; pointers obtained earlier no longer
    // point to a live object.
    delete s_instance;
    s_instance = nullptr;
}

RuntimeConfigFile::RuntimeConfigFile() : _document(std::make_unique<rapidjson::Document>()) {}

RuntimeConfigFile::~RuntimeConfigFile() = default;

void RuntimeConfigFile::setConsolePort(int port) {
    // Ports of zero or below are ignored, keeping the previous value.
    if (port > 0) {
        _consolePort = port;
    }
}

void RuntimeConfigFile::setUploadPort(int port) {
    if (port > 0) {
        _uploadPort = port;
    }
}

void RuntimeConfigFile::setDebugPort(int port) {
    if (port > 0) {
        _debugPort = port;
    }
}

ScreenPreset RuntimeConfigFile::getScreenSize(int index) const {
    // Checked against the current list size, which grows with each load.
    if (index < 0 || index >= getScreenSizeCount()) {
        throw std::out_of_range("invalid vector<T> subscript");
    }
    return _screenSizes[static_cast<std::size_t>(index)];
}

void RuntimeConfigFile::load(const std::string& path) {
    auto* files = cocos2d::FileUtils::getInstance();
    // A missing file is the usual case and costs nothing, not even a log line.
    const std::string name = path.empty() ? "config.json" : path;
    if (!files->isFileExist(name)) {
        return;
    }
    // An explicit path is read as given; only the default name is resolved through
    // fullPathForFilename.
    const std::string filePath = path.empty() ? files->fullPathForFilename(name) : path;
    const std::string text = files->getStringFromFile(filePath);
    // An empty file leaves the previous document and values as they are.
    if (text.empty()) {
        return;
    }
    rapidjson::Document document;
    // Parsing into a local document keeps the last good document when parsing fails; the error
    // code is logged as a number.
    if (const cocos2d::JsonParseResult parsed = cocos2d::parseJson(document, text); !parsed) {
        cocos2d::log("read json file %s failed because of %d", filePath.c_str(), static_cast<int>(parsed.code));
        return;
    }
    // From here getDocument returns the new document, even when its root is not an object and
    // nothing more is read.
    _document->Swap(document);

    if (!_document->IsObject()) {
        return;
    }
    if (const rapidjson::Value* init = findMember(*_document, "init_cfg"); init && init->IsObject()) {
        readInitConfig(*init);
    }
    if (const rapidjson::Value* sizes = findMember(*_document, "simulator_screen_size"); sizes && sizes->IsArray()) {
        readScreenSizes(*sizes);
    }
}

// Values of another kind than the file's form names are skipped, keeping what was there.
void RuntimeConfigFile::readInitConfig(const rapidjson::Value& init) {
    const rapidjson::Value* width = findMember(init, "width");
    const rapidjson::Value* height = findMember(init, "height");
    // Both sides must be unsigned integers, or the size is skipped.
    if (width && height && width->IsUint() && height->IsUint()) {
        unsigned int w = width->GetUint();
        unsigned int h = height->GetUint();
        // Sides are ordered larger first: width 640 and height 960 become 960 x 640, so the stored
        // size is landscape and orientation comes only from "isLandscape".
        if (w < h) {
            std::swap(w, h);
        }
        setInitialSize(cocos2d::Size(static_cast<float>(w), static_cast<float>(h)));
    }
    if (const rapidjson::Value* name = findMember(init, "name"); name && name->IsString()) {
        _name = stringOf(*name);
    }
    if (const rapidjson::Value* landscape = findMember(init, "isLandscape"); landscape && landscape->IsBool()) {
        _landscape = landscape->GetBool();
    }
    if (const rapidjson::Value* entry = findMember(init, "entry"); entry && entry->IsString()) {
        setEntryFile(stringOf(*entry));
    }
    struct Port {
        const char* key;
        void (RuntimeConfigFile::*set)(int);
    };
    // Member-function pointers let one loop apply the three port keys through their setters, which
    // drop values of zero or below.
    static const Port ports[] = {
        {"consolePort", &RuntimeConfigFile::setConsolePort},
        {"debugPort", &RuntimeConfigFile::setDebugPort},
        {"uploadPort", &RuntimeConfigFile::setUploadPort},
    };
    for (const Port& port : ports) {
        if (const rapidjson::Value* value = findMember(init, port.key); value && value->IsInt()) {
            (this->*port.set)(value->GetInt());
        }
    }
    if (const rapidjson::Value* top = findMember(init, "isWindowTop"); top && top->IsBool()) {
        _windowTop = top->GetBool();
    }
}

void RuntimeConfigFile::readScreenSizes(const rapidjson::Value& sizes) {
    for (const rapidjson::Value& element : sizes.GetArray()) {
        if (!element.IsObject()) {
            continue;
        }
        const rapidjson::Value* title = findMember(element, "title");
        const rapidjson::Value* width = findMember(element, "width");
        const rapidjson::Value* height = findMember(element, "height");
        // An entry missing a key or holding a value of the wrong kind is skipped whole; the
        // remaining entries still load.
        if (!title || !width || !height || !title->IsString() || !isPixelCount(*width) || !isPixelCount(*height)) {
            continue;
        }
        // Appended, not replaced, so loading a second file adds its sizes after those already
        // read.
        _screenSizes.push_back({stringOf(*title), width->GetInt(), height->GetInt()});
    }
}
