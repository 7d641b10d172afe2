#include "engine/studio/GUIReader.h"

#include "engine/base/JsonParse.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/studio/WidgetFields.h"
#include "engine/ui/Widget.h"

#include <rapidjson/document.h>

#include <cstring>

namespace cocostudio {

using cocos2d::log;
using cocos2d::ui::Widget;
using rapidjson::Value;

namespace {

const char* const kFormatName = "zant-layout";
const int kFormatVersion = 1;
// Deeper trees are taken for a broken (or hostile) file rather than read recursively.
const int kMaxDepth = 64;

GUIReader* s_instance = nullptr;

// Reads one widget description and its children; null (with a log line) on the first fault.
class TreeReader {
public:
    explicit TreeReader(const std::string& source) : _source(source) {}

    Widget* read(const Value& description, const std::string& path, int depth) {
        if (!description.IsObject())
            return fault(path, "expected a widget object");
        if (depth > kMaxDepth)
            return fault(path, "widgets nested too deep");
        const auto classField = description.FindMember("class");
        if (classField == description.MemberEnd() || !classField->value.IsString())
            return fault(path + ".class", "expected a string naming the widget class");
        const std::string className = classField->value.GetString();
        Widget* widget = WidgetFields::createWidget(className);
        if (!widget)
            return fault(path + ".class",
                         ("unknown class \"" + className + "\" (known: " + WidgetFields::knownClasses() + ")").c_str());

        FieldReports reports;
        reports.unknownField = [&](const std::string& key) {
            log("GUIReader: %s: %s.%s: not a field of %s; ignored", _source.c_str(), path.c_str(), key.c_str(),
                className.c_str());
        };
        reports.missingPicture = [&](const std::string& key, const std::string& file) {
            log("GUIReader: %s: %s.%s: picture '%s' cannot be loaded; the widget is left without it", _source.c_str(),
                path.c_str(), key.c_str(), file.c_str());
        };
        FieldFault problem;
        if (!WidgetFields::apply(widget, className, description, reports, &problem))
            return fault(path + "." + problem.key, problem.message.c_str());
        return addChildren(widget, description, path, depth) ? widget : nullptr;
    }

    Widget* fault(const std::string& path, const char* message) const {
        log("GUIReader: %s: %s: %s", _source.c_str(), path.c_str(), message);
        return nullptr;
    }

private:
    // The widgets made before a fault are autoreleased and go with the pool.
    bool addChildren(Widget* widget, const Value& description, const std::string& path, int depth) {
        const auto children = description.FindMember("children");
        if (children == description.MemberEnd())
            return true;
        if (!children->value.IsArray()) {
            fault(path + ".children", "expected an array of widget objects");
            return false;
        }
        for (rapidjson::SizeType i = 0; i < children->value.Size(); ++i) {
            Widget* child = read(children->value[i], path + ".children[" + std::to_string(i) + "]", depth + 1);
            if (!child)
                return false;
            widget->addChild(child);
        }
        return true;
    }

    std::string _source;
};

bool checkHeader(const rapidjson::Document& document, const TreeReader& reader) {
    if (!document.IsObject()) {
        reader.fault("document", "expected an object");
        return false;
    }
    const auto format = document.FindMember("format");
    if (format == document.MemberEnd() || !format->value.IsString() ||
        std::strcmp(format->value.GetString(), kFormatName) != 0) {
        reader.fault("format", "expected \"zant-layout\" (not a layout file of this format)");
        return false;
    }
    const auto version = document.FindMember("version");
    if (version == document.MemberEnd() || !version->value.IsInt() || version->value.GetInt() != kFormatVersion) {
        reader.fault("version", "expected 1");
        return false;
    }
    return true;
}

} // namespace

GUIReader* GUIReader::getInstance() {
    if (!s_instance)
        s_instance = new GUIReader();
    return s_instance;
}

void GUIReader::destroyInstance() {
    CC_SAFE_RELEASE_NULL(s_instance);
}

Widget* GUIReader::widgetFromJsonFile(const char* fileName) {
    if (!fileName || !*fileName) {
        log("GUIReader: no layout file name given");
        return nullptr;
    }
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    if (!files->isFileExist(fileName)) {
        log("GUIReader: layout file '%s' not found", fileName);
        return nullptr;
    }
    return widgetFromJsonString(files->getStringFromFile(fileName), fileName);
}

Widget* GUIReader::widgetFromJsonString(const std::string& json, const std::string& sourceName) {
    TreeReader reader(sourceName);
    rapidjson::Document document;
    if (const cocos2d::JsonParseResult parsed = cocos2d::parseJson(document, json); !parsed) {
        log("GUIReader: %s: not valid JSON: %s (at byte %zu)", sourceName.c_str(), parsed.message().c_str(),
            parsed.offset);
        return nullptr;
    }
    if (!checkHeader(document, reader))
        return nullptr;
    const auto root = document.FindMember("root");
    if (root == document.MemberEnd())
        return reader.fault("root", "missing (the top widget)");
    return reader.read(root->value, "root", 0);
}

} // namespace cocostudio
