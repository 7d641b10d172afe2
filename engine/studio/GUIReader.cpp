/*
 * Builds a ui::Widget tree from a JSON layout text. widgetFromJsonFile checks the name and that
 * the file exists, reads the file and passes the text to widgetFromJsonString, which parses it,
 * checks the header and hands "root" to TreeReader. TreeReader reads each widget object in turn,
 * top down. It makes built-in classes through WidgetFields and other classes through
 * ObjectFactory, applies the fields, passes "customOptions" to the callback registered for the
 * class, and then reads the children. The first fault logs one line with the source name and a
 * dotted path such as root.children[2].class, and the whole read gives null. The singleton's two
 * maps, keyed by class name, are the state shared between registerTypeAndCallBack and reading.
 */
#include "engine/studio/GUIReader.h"

#include "engine/base/Log.h"
#include "engine/base/data/JsonFields.h"
#include "engine/base/data/JsonFile.h"
#include "engine/base/data/JsonParse.h"
#include "engine/platform/FileUtils.h"
#include "engine/studio/WidgetFields.h"
#include "engine/ui/Widget.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <vector>

namespace cocostudio {

using cocos2d::log;
using cocos2d::ui::Widget;
using rapidjson::Value;

namespace {

// checkHeader refuses any document whose "format" string differs from this name or whose "version"
// differs from this number.
const char* const kFormatName = "zant-layout";
const int kFormatVersion = 1;
// Deeper trees are taken for a broken (or hostile) file rather than read recursively.
const int kMaxDepth = 64;

// Made on the first getInstance and released by destroyInstance; TreeReader reaches the parse maps
// through it.
GUIReader* s_instance = nullptr;

// Reads one widget description and its children; null (with a log line) on the first fault.
class TreeReader {
public:
    // The source only names the text in log lines; the _building stack starts empty.
    explicit TreeReader(const std::string& source) : _source(source) {}

    // path is the dotted place of this object in the document, and depth is 0 at the root, so a
    // widget at depth 65 is refused.
    Widget* read(const Value& description, const std::string& path, int depth) {
        if (!description.IsObject())
            return fault(path, "expected a widget object");
        if (depth > kMaxDepth)
            return fault(path, "widgets nested too deep");
        std::string className;
        if (!cocos2d::json::stringMember(description, "class", &className))
            return fault(path + ".class", "expected a string naming the widget class");
        // Null here means the class is not one WidgetFields builds, so it can only come from the
        // object factory.
        Widget* widget = WidgetFields::createWidget(className);
        const bool custom = !widget;
        if (custom && !cocos2d::ObjectFactory::getInstance()->isRegistered(className))
            return fault(path + ".class",
                         ("unknown class \"" + className + "\" (known: " + WidgetFields::knownClasses() +
                          ", and the classes registered with the object factory)")
                             .c_str());
        // makeCustom logs its own fault, so only the null is passed up here.
        if (custom && !(widget = makeCustom(className, path)))
            return nullptr;

        // Neither report fails the read: unknown keys and pictures that cannot be loaded are only
        // logged.
        FieldReports reports;
        reports.unknownField = [&](const std::string& key) {
            // A factory-made class keeps its options under customOptions, which applyCustomOptions
            // reads, so that key is not logged as unknown.
            if (custom && key == "customOptions")
                return;
            log("GUIReader: %s: %s.%s: not a field of %s; ignored", _source.c_str(), path.c_str(), key.c_str(),
                className.c_str());
        };
        reports.missingPicture = [&](const std::string& key, const std::string& file) {
            log("GUIReader: %s: %s.%s: picture '%s' cannot be loaded; the widget is left without it", _source.c_str(),
                path.c_str(), key.c_str(), file.c_str());
        };
        // On failure apply names the offending key and a message here, and the key is appended to
        // the widget's path in the log line.
        FieldFault problem;
        // A factory-made widget takes the fields every class has.
        if (!WidgetFields::apply(widget, custom ? "Widget" : className, description, reports, &problem))
            return fault(path + "." + problem.key, problem.message.c_str());
        // Options are applied after the common fields and before any child is read, so the
        // callback sees a widget with its fields set but without children.
        if (custom)
            applyCustomOptions(className, widget, description);
        // The widget stays on the stack while its subtree is read, so makeCustom can refuse a
        // factory that hands back one of these ancestors. It is popped whether the children read
        // or not.
        _building.push_back(widget);
        // A failed child makes this widget null as well, so one fault anywhere in the tree makes
        // the whole read null.
        const bool read = addChildren(widget, description, path, depth);
        _building.pop_back();
        return read ? widget : nullptr;
    }

    // Always returns null, so callers can return its result directly; it is const so checkHeader
    // can call it through a const reader.
    Widget* fault(const std::string& path, const char* message) const {
        log("GUIReader: %s: %s: %s", _source.c_str(), path.c_str(), message);
        return nullptr;
    }

private:
    // The factory's widget for a class of the game's own; it must be a widget that is in no tree
    // yet (a widget of the tree being read would become its own descendant).
    Widget* makeCustom(const std::string& className, const std::string& path) {
        // dynamic_cast gives null both when the factory makes nothing and when it makes an object
        // that is not a widget.
        auto* widget = dynamic_cast<Widget*>(cocos2d::ObjectFactory::getInstance()->createObject(className));
        if (!widget)
            return fault(path + ".class", ("the object factory made no widget of class \"" + className + "\"").c_str());
        // Refusing a widget that has a parent keeps addChild from taking a node that already sits
        // in another tree.
        if (widget->getParent() || std::find(_building.begin(), _building.end(), widget) != _building.end())
            return fault(path + ".class",
                         ("the widget made for class \"" + className + "\" is in a widget tree already").c_str());
        return widget;
    }

    // Hands the widget's "customOptions" (an empty object when it has none) to its class's parse
    // callback, when one is registered.
    static void applyCustomOptions(const std::string& className, Widget* widget, const Value& description) {
        // Both maps need a non-null entry for the class; a class registered only with the factory
        // gets just the common fields.
        GUIReader* reader = GUIReader::getInstance();
        const auto object = reader->getParseObjectMap().find(className);
        const auto callback = reader->getParseCallBackMap().find(className);
        if (object == reader->getParseObjectMap().end() || !object->second ||
            callback == reader->getParseCallBackMap().end() || !callback->second)
            return;
        // When customOptions is absent the empty object none is passed, so the callback gets an
        // object for a missing key. A value that is present is passed as it stands, whatever its
        // type.
        const Value* options = cocos2d::json::member(description, "customOptions");
        const Value none(rapidjson::kObjectType);
        cocos2d::Ref* target = object->second;
        const SEL_ParseEvent selector = callback->second;
        // The callback may drop the last reference to its object (a script releasing its reader).
        target->retain();
        (target->*selector)(className, widget, options ? *options : none);
        target->release();
    }

    // The widgets made before a fault are autoreleased and go with the pool.
    bool addChildren(Widget* widget, const Value& description, const std::string& path, int depth) {
        // Without a children key the widget is a leaf; an empty array adds no children either.
        const Value* children = cocos2d::json::member(description, "children");
        if (!children)
            return true;
        if (!children->IsArray()) {
            fault(path + ".children", "expected an array of widget objects");
            return false;
        }
        // Each child is read at depth + 1 under a path ending in its index, so the third child of
        // the root is logged as root.children[2].
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
            Widget* child = read((*children)[i], path + ".children[" + std::to_string(i) + "]", depth + 1);
            if (!child)
                return false;
            // A child is attached only after its whole subtree has been read, so a subtree that
            // fails is never added.
            widget->addChild(child);
        }
        return true;
    }

    std::string _source;
    // The widgets whose children are being read, outermost first.
    std::vector<Widget*> _building;
};

// version is read within kFormatVersion..kFormatVersion, so only 1 passes. Each refusal is logged
// through the reader, with the field's name as its path.
bool checkHeader(const rapidjson::Document& document, const TreeReader& reader) {
    if (!document.IsObject()) {
        reader.fault("document", "expected an object");
        return false;
    }
    std::string format;
    int version = 0;
    if (!cocos2d::json::stringMember(document, "format", &format) || format != kFormatName) {
        reader.fault("format", "expected \"zant-layout\" (not a layout file of this format)");
        return false;
    }
    if (!cocos2d::json::intMember(document, "version", kFormatVersion, kFormatVersion, &version)) {
        reader.fault("version", "expected 1");
        return false;
    }
    return true;
}

} // namespace

// Made on the first call without any guard, so calls must all come from one thread, as the header
// says.
GUIReader* GUIReader::getInstance() {
    if (!s_instance)
        s_instance = new GUIReader();
    return s_instance;
}

void GUIReader::destroyInstance() {
    // Released as a Ref rather than deleted, and the pointer is cleared so the next getInstance
    // makes a fresh reader with empty maps.
    CC_SAFE_RELEASE_NULL(s_instance);
}

Widget* GUIReader::widgetFromJsonFile(const char* fileName) {
    // Null and empty names are refused before FileUtils is asked.
    if (!fileName || !*fileName) {
        log("GUIReader: no layout file name given");
        return nullptr;
    }
    if (!cocos2d::FileUtils::getInstance()->isFileExist(fileName)) {
        log("GUIReader: layout file '%s' not found", fileName);
        return nullptr;
    }
    std::string text;
    // Receives the GUIReader tag for its own log lines; from here on the file name is the source
    // name in every log line.
    if (!cocos2d::readBoundedFile(fileName, "GUIReader", text))
        return nullptr;
    return widgetFromJsonString(text, fileName);
}

void GUIReader::registerTypeAndCallBack(const std::string& classType, cocos2d::ObjectFactory::Instance instance,
                                        cocos2d::Ref* object, SEL_ParseEvent callBack) {
    // Registering the same class again replaces its factory entry and both map entries.
    cocos2d::ObjectFactory::getInstance()->registerType(cocos2d::ObjectFactory::TInfo(classType, instance));
    _mapObject[classType] = object;
    _mapParseSelector[classType] = callBack;
}

Widget* GUIReader::widgetFromJsonString(const std::string& json, const std::string& sourceName) {
    TreeReader reader(sourceName);
    rapidjson::Document document;
    // A parse fault is logged with its byte offset into json.
    if (const cocos2d::JsonParseResult parsed = cocos2d::parseJson(document, json); !parsed) {
        log("GUIReader: %s: not valid JSON: %s (at byte %zu)", sourceName.c_str(), parsed.message().c_str(),
            parsed.offset);
        return nullptr;
    }
    if (!checkHeader(document, reader))
        return nullptr;
    const Value* root = cocos2d::json::member(document, "root");
    // A document without root is refused with the path "root".
    if (!root)
        return reader.fault("root", "missing (the top widget)");
    // The root widget is read at depth 0 under the path "root".
    return reader.read(*root, "root", 0);
}

} // namespace cocostudio
