/*
 * Turns one JSON widget description into a widget. A class table maps class names to factories and
 * bits, and a field table maps each key, per class bit, to a function that checks the value's
 * shape and calls the widget's setter. apply first reports keys that no row of the class knows,
 * then walks the field table in its own order, so the order of keys in the JSON never matters.
 * Each row gets a FieldCall holding the value, the reports and a fault slot; a wrong shape writes
 * a message there and stops the walk.
 */
#include "engine/studio/WidgetFields.h"

#include "engine/base/data/JsonFields.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstring>

namespace cocostudio {

using namespace cocos2d;
using namespace cocos2d::ui;
using rapidjson::Value;

namespace {

// One bit per class, so a field row can name several classes with one mask; ALL marks the fields
// that every class takes.
enum ClassBit : unsigned {
    WIDGET = 1u << 0,
    LAYOUT = 1u << 1,
    IMAGE = 1u << 2,
    BAR = 1u << 3,
    TEXT = 1u << 4,
    BUTTON = 1u << 5,
    ALL = WIDGET | LAYOUT | IMAGE | BAR | TEXT | BUTTON,
};

// Class names as they appear in a description, each with its bit and a factory that returns the
// widget from that class's own create function.
const struct ClassEntry {
    const char* name;
    unsigned bit;
    Widget* (*create)();
} kClasses[] = {
    {"Widget", WIDGET, []() -> Widget* { return Widget::create(); }},
    {"Layout", LAYOUT, []() -> Widget* { return Layout::create(); }},
    {"ImageView", IMAGE, []() -> Widget* { return ImageView::create(); }},
    {"LoadingBar", BAR, []() -> Widget* { return LoadingBar::create(); }},
    {"Text", TEXT, []() -> Widget* { return Text::create(); }},
    {"Button", BUTTON, []() -> Widget* { return Button::create(); }},
};

// Linear search by exact, case-sensitive name; null for any name not in kClasses.
const ClassEntry* findClass(const std::string& name) {
    for (const auto& entry : kClasses)
        if (name == entry.name)
            return &entry;
    return nullptr;
}

// --- typed reading of field values; each returns false when the value has the wrong shape ---

bool readNumbers(const Value& value, rapidjson::SizeType count, float* out) {
    // The array must have exactly count elements; out may be partly written when a later element
    // fails, so callers use it only on true. Non-finite numbers are rejected so that NaN or
    // infinity never reach a setter.
    if (!value.IsArray() || value.Size() != count)
        return false;
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        if (!value[i].IsNumber() || !std::isfinite(value[i].GetDouble()))
            return false;
        out[i] = float(value[i].GetDouble());
    }
    return true;
}

// Same finiteness check as readNumbers, for a single value.
bool readNumber(const Value& value, float* out) {
    if (!value.IsNumber() || !std::isfinite(value.GetDouble()))
        return false;
    *out = float(value.GetDouble());
    return true;
}

// RapidJSON parses a number with a fraction, such as 3.0, as a double, so IsInt rejects it; ints
// outside [minimum, maximum] also fail.
bool readInt(const Value& value, int minimum, int maximum, int* out) {
    if (!value.IsInt() || value.GetInt() < minimum || value.GetInt() > maximum)
        return false;
    *out = value.GetInt();
    return true;
}

bool readColor(const Value& value, bool alphaAllowed, Color4B* out) {
    // A non-array counts as size 0, so one test rejects both non-arrays and wrong lengths; four
    // entries pass only when alpha is allowed.
    const rapidjson::SizeType size = value.IsArray() ? value.Size() : 0;
    if (size != 3 && !(alphaAllowed && size == 4))
        return false;
    // Alpha defaults to opaque, so [255, 128, 0] gives Color4B(255, 128, 0, 255).
    int channels[4] = {0, 0, 0, 255};
    for (rapidjson::SizeType i = 0; i < size; ++i)
        if (!readInt(value[i], 0, 255, &channels[i]))
            return false;
    *out = Color4B(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// Picks one of the named choices.
template <typename T, size_t N>
bool readChoice(const Value& value, const std::pair<const char*, T> (&choices)[N], T* out) {
    // Matches by exact strcmp against each choice's name in turn; an unlisted string such as
    // "Left" fails.
    if (!value.IsString())
        return false;
    for (const auto& choice : choices)
        if (std::strcmp(value.GetString(), choice.first) == 0) {
            *out = choice.second;
            return true;
        }
    return false;
}

const std::pair<const char*, TextHAlignment> kHAlignments[] = {
    {"left", TextHAlignment::LEFT}, {"center", TextHAlignment::CENTER}, {"right", TextHAlignment::RIGHT}};
const std::pair<const char*, TextVAlignment> kVAlignments[] = {
    {"top", TextVAlignment::TOP}, {"center", TextVAlignment::CENTER}, {"bottom", TextVAlignment::BOTTOM}};
const std::pair<const char*, LoadingBar::Direction> kDirections[] = {{"left", LoadingBar::Direction::LEFT},
                                                                     {"right", LoadingBar::Direction::RIGHT}};

// Fault messages shared by the readers; each names the shape the field expects.
const char* const kExpectBool = "expected true or false";
const char* const kExpectString = "expected a string";
const char* const kExpectNumber = "expected a number";
const char* const kExpectPoint = "expected [x, y] (two numbers)";
const char* const kExpectSize = "expected [width, height] (two numbers, not negative)";
const char* const kExpectRect = "expected [x, y, width, height] (four numbers, sizes not negative)";
const char* const kExpectColor3 = "expected [r, g, b] (integers 0-255)";
const char* const kExpectColor4 = "expected [r, g, b] or [r, g, b, a] (integers 0-255)";

// One field being applied: the widget, the value, where reports go and where a fault goes.
struct FieldCall {
    Widget* widget;
    // A reference into the description, so a FieldCall must not outlive the JSON document it was
    // built from.
    const Value& value;
    const char* key;
    const FieldReports& reports;
    // Written only through fail; apply turns a null message into "invalid value".
    const char** fault;

    // Records the message and returns false, so each reader can return fail(...) directly.
    bool fail(const char* message) const {
        *fault = message;
        return false;
    }
    template <typename T>
    T* as() const {
        return static_cast<T*>(widget);
    }
    // A picture field: empty means none; one that does not load is reported, not applied.
    template <typename Load>
    bool picture(Load load) const {
        if (!value.IsString())
            return fail(kExpectString);
        const std::string file = value.GetString();
        if (file.empty())
            return true;
        // addImage returns null when the file cannot be made into a texture; the load callback
        // then never runs and the field still counts as applied.
        if (!TextureCache::getInstance()->addImage(file)) {
            if (reports.missingPicture)
                reports.missingPicture(key, file);
            return true;
        }
        load(file);
        return true;
    }
    template <typename Apply>
    bool boolean(Apply apply) const {
        if (!value.IsBool())
            return fail(kExpectBool);
        apply(value.GetBool());
        return true;
    }
    template <typename Apply>
    bool string(Apply apply) const {
        if (!value.IsString())
            return fail(kExpectString);
        // Built with the explicit length, so a string holding a NUL character is kept whole.
        apply(std::string(value.GetString(), value.GetStringLength()));
        return true;
    }
    template <typename Apply>
    bool number(Apply apply, float minimum = -INFINITY) const {
        float number = 0.0f;
        // minimum defaults to minus infinity, so any finite number passes. The font sizes pass
        // 0.001, so 0 or -2 fail with "expected a number above 0".
        if (!readNumber(value, &number) || number < minimum)
            return fail(minimum > 0.0f ? "expected a number above 0" : kExpectNumber);
        apply(number);
        return true;
    }
    template <typename Apply>
    bool point(Apply apply) const {
        float xy[2];
        if (!readNumbers(value, 2, xy))
            return fail(kExpectPoint);
        apply(Vec2(xy[0], xy[1]));
        return true;
    }
    template <typename Apply>
    bool rect(Apply apply) const {
        float r[4];
        // Only width and height must be non-negative; x and y may be any finite number.
        if (!readNumbers(value, 4, r) || r[2] < 0.0f || r[3] < 0.0f)
            return fail(kExpectRect);
        apply(Rect(r[0], r[1], r[2], r[3]));
        return true;
    }
    template <typename Apply>
    bool color(bool alphaAllowed, Apply apply) const {
        Color4B color;
        if (!readColor(value, alphaAllowed, &color))
            return fail(alphaAllowed ? kExpectColor4 : kExpectColor3);
        apply(color);
        return true;
    }
};

bool applySize(const FieldCall& call) {
    float wh[2];
    if (!readNumbers(call.value, 2, wh) || wh[0] < 0.0f || wh[1] < 0.0f)
        return call.fail(kExpectSize);
    // Switches off adapting to the renderer, so that the size set next is the one the widget
    // keeps.
    call.widget->ignoreContentAdaptWithSize(false);
    call.widget->setContentSize(Size(wh[0], wh[1]));
    return true;
}

bool applyScale(const FieldCall& call) {
    float xy[2];
    // A single number scales both axes. The [scaleX, scaleY] form is tried only when the value is
    // not a finite number, and either failure gives one message.
    if (readNumber(call.value, &xy[0])) {
        call.widget->setScale(xy[0]);
        return true;
    }
    if (!readNumbers(call.value, 2, xy))
        return call.fail("expected a number or [scaleX, scaleY]");
    call.widget->setScale(xy[0], xy[1]);
    return true;
}

bool applyInt(const FieldCall& call, int minimum, int maximum, void (*apply)(Widget*, int)) {
    int number = 0;
    if (!readInt(call.value, minimum, maximum, &number))
        return call.fail(minimum == 0 && maximum == 255 ? "expected an integer 0-255" : "expected an integer");
    apply(call.widget, number);
    return true;
}

template <typename T, size_t N, typename Apply>
bool applyChoice(const FieldCall& call, const std::pair<const char*, T> (&choices)[N], const char* message,
                 Apply apply) {
    // Value-initialised so the choice is defined before readChoice writes it.
    T choice{};
    if (!readChoice(call.value, choices, &choice))
        return call.fail(message);
    apply(choice);
    return true;
}

bool applyOutline(const FieldCall& call) {
    const char* const message = "expected {\"size\": integer 1 or more, \"color\": [r, g, b] or [r, g, b, a]}";
    if (!call.value.IsObject())
        return call.fail(message);
    int size = 0;
    // Opaque black is used when the object has no "color" member.
    Color4B color(0, 0, 0, 255);
    const Value* colorField = json::member(call.value, "color");
    // size is checked with the bounds 1 and 1000 before the colour, and any failure gives the same
    // message.
    if (!json::intMember(call.value, "size", 1, 1000, &size))
        return call.fail(message);
    if (colorField && !readColor(*colorField, true, &color))
        return call.fail(message);
    call.as<Text>()->enableOutline(color, size);
    return true;
}

// Rows are applied in this order. A key may have several rows, one per class, and only rows whose
// mask includes the widget's class bit are used.
const struct Field {
    const char* key;
    unsigned classes;
    bool (*apply)(const FieldCall& call);
} kFields[] = {
    // Every widget.
    {"name", ALL, [](const FieldCall& c) { return c.string([&](const std::string& s) { c.widget->setName(s); }); }},
    {"tag", ALL,
     [](const FieldCall& c) { return applyInt(c, INT32_MIN, INT32_MAX, [](Widget* w, int v) { w->setTag(v); }); }},
    {"anchor", ALL, [](const FieldCall& c) { return c.point([&](const Vec2& p) { c.widget->setAnchorPoint(p); }); }},
    {"position", ALL, [](const FieldCall& c) { return c.point([&](const Vec2& p) { c.widget->setPosition(p); }); }},
    {"size", ALL, applySize},
    {"scale", ALL, applyScale},
    {"rotation", ALL, [](const FieldCall& c) { return c.number([&](float v) { c.widget->setRotation(v); }); }},
    {"zOrder", ALL,
     [](const FieldCall& c) {
         return applyInt(c, INT32_MIN, INT32_MAX, [](Widget* w, int v) { w->setLocalZOrder(v); });
     }},
    {"visible", ALL, [](const FieldCall& c) { return c.boolean([&](bool v) { c.widget->setVisible(v); }); }},
    {"opacity", ALL,
     [](const FieldCall& c) { return applyInt(c, 0, 255, [](Widget* w, int v) { w->setOpacity(uint8_t(v)); }); }},
    {"color", ALL,
     [](const FieldCall& c) { return c.color(false, [&](const Color4B& v) { c.widget->setColor(Color3B(v)); }); }},
    {"enabled", ALL, [](const FieldCall& c) { return c.boolean([&](bool v) { c.widget->setEnabled(v); }); }},
    {"touchEnabled", ALL, [](const FieldCall& c) { return c.boolean([&](bool v) { c.widget->setTouchEnabled(v); }); }},

    // Layout.
    {"backgroundColor", LAYOUT,
     [](const FieldCall& c) {
         return c.color(true, [&](const Color4B& v) {
             auto* layout = c.as<Layout>();
             // Switches the layout to a solid background, then sets colour and opacity; alpha is
             // 255 when only three channels are given.
             layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
             layout->setBackGroundColor(Color3B(v));
             layout->setBackGroundColorOpacity(v.a);
         });
     }},
    {"backgroundScale9", LAYOUT,
     [](const FieldCall& c) { return c.boolean([&](bool v) { c.as<Layout>()->setBackGroundImageScale9Enabled(v); }); }},
    {"backgroundImage", LAYOUT,
     [](const FieldCall& c) {
         // The layout's background picture goes through the same missing-picture handling as every
         // other picture field.
         return c.picture([&](const std::string& file) { c.as<Layout>()->setBackGroundImage(file); });
     }},
    {"clipping", LAYOUT,
     [](const FieldCall& c) { return c.boolean([&](bool v) { c.as<Layout>()->setClippingEnabled(v); }); }},

    // Pictures: nine-slicing first, so the pictures load into the right renderer.
    {"scale9", IMAGE,
     [](const FieldCall& c) { return c.boolean([&](bool v) { c.as<ImageView>()->setScale9Enabled(v); }); }},
    {"scale9", BAR,
     [](const FieldCall& c) { return c.boolean([&](bool v) { c.as<LoadingBar>()->setScale9Enabled(v); }); }},
    {"scale9", BUTTON,
     [](const FieldCall& c) { return c.boolean([&](bool v) { c.as<Button>()->setScale9Enabled(v); }); }},
    {"capInsets", IMAGE,
     [](const FieldCall& c) { return c.rect([&](const Rect& r) { c.as<ImageView>()->setCapInsets(r); }); }},
    {"capInsets", BAR,
     [](const FieldCall& c) { return c.rect([&](const Rect& r) { c.as<LoadingBar>()->setCapInsets(r); }); }},
    {"capInsets", BUTTON,
     [](const FieldCall& c) { return c.rect([&](const Rect& r) { c.as<Button>()->setCapInsets(r); }); }},
    {"image", IMAGE,
     [](const FieldCall& c) { return c.picture([&](const std::string& f) { c.as<ImageView>()->loadTexture(f); }); }},

    // LoadingBar.
    {"texture", BAR,
     [](const FieldCall& c) { return c.picture([&](const std::string& f) { c.as<LoadingBar>()->loadTexture(f); }); }},
    {"direction", BAR,
     [](const FieldCall& c) {
         // Accepts only "left" or "right"; anything else, including a non-string, is a fault with
         // this message.
         return applyChoice(c, kDirections, "expected \"left\" or \"right\"",
                            [&](LoadingBar::Direction d) { c.as<LoadingBar>()->setDirection(d); });
     }},
    {"percent", BAR, [](const FieldCall& c) { return c.number([&](float v) { c.as<LoadingBar>()->setPercent(v); }); }},

    // Text.
    {"fontName", TEXT,
     [](const FieldCall& c) { return c.string([&](const std::string& s) { c.as<Text>()->setFontName(s); }); }},
    {"fontSize", TEXT,
     [](const FieldCall& c) { return c.number([&](float v) { c.as<Text>()->setFontSize(v); }, 0.001f); }},
    {"textColor", TEXT,
     [](const FieldCall& c) { return c.color(true, [&](const Color4B& v) { c.as<Text>()->setTextColor(v); }); }},
    {"hAlign", TEXT,
     [](const FieldCall& c) {
         return applyChoice(c, kHAlignments, "expected \"left\", \"center\" or \"right\"",
                            [&](TextHAlignment a) { c.as<Text>()->setTextHorizontalAlignment(a); });
     }},
    {"vAlign", TEXT,
     [](const FieldCall& c) {
         return applyChoice(c, kVAlignments, "expected \"top\", \"center\" or \"bottom\"",
                            [&](TextVAlignment a) { c.as<Text>()->setTextVerticalAlignment(a); });
     }},
    {"outline", TEXT, applyOutline},
    {"text", TEXT,
     [](const FieldCall& c) { return c.string([&](const std::string& s) { c.as<Text>()->setString(s); }); }},

    // Button.
    {"normal", BUTTON,
     [](const FieldCall& c) { return c.picture([&](const std::string& f) { c.as<Button>()->loadTextureNormal(f); }); }},
    {"pressed", BUTTON,
     [](const FieldCall& c) {
         // Pressed and disabled pictures are optional: an empty string leaves them out, and the
         // button then falls back to its normal picture.
         return c.picture([&](const std::string& f) { c.as<Button>()->loadTexturePressed(f); });
     }},
    {"disabled", BUTTON,
     [](const FieldCall& c) {
         return c.picture([&](const std::string& f) { c.as<Button>()->loadTextureDisabled(f); });
     }},
    {"titleFontName", BUTTON,
     [](const FieldCall& c) { return c.string([&](const std::string& s) { c.as<Button>()->setTitleFontName(s); }); }},
    {"titleFontSize", BUTTON,
     [](const FieldCall& c) { return c.number([&](float v) { c.as<Button>()->setTitleFontSize(v); }, 0.001f); }},
    {"titleColor", BUTTON,
     [](const FieldCall& c) {
         // Only three channels are allowed, since the title colour is a Color3B.
         return c.color(false, [&](const Color4B& v) { c.as<Button>()->setTitleColor(Color3B(v)); });
     }},
    {"title", BUTTON,
     [](const FieldCall& c) { return c.string([&](const std::string& s) { c.as<Button>()->setTitleText(s); }); }},
};

// "class" and "children" are accepted for every class so they are never reported, though no row
// applies them. Any other key is known only if a row carrying this class's bit has it.
bool knownField(const char* key, unsigned classBit) {
    if (std::strcmp(key, "class") == 0 || std::strcmp(key, "children") == 0)
        return true;
    for (const auto& field : kFields)
        if ((field.classes & classBit) && std::strcmp(key, field.key) == 0)
            return true;
    return false;
}

} // namespace

Widget* WidgetFields::createWidget(const std::string& className) {
    const ClassEntry* entry = findClass(className);
    return entry ? entry->create() : nullptr;
}

std::string WidgetFields::knownClasses() {
    std::string names;
    for (const auto& entry : kClasses)
        names += (names.empty() ? "\"" : ", \"") + std::string(entry.name) + "\"";
    return names;
}

bool WidgetFields::apply(Widget* widget, const std::string& className, const Value& description,
                         const FieldReports& reports, FieldFault* fault) {
    const ClassEntry* entry = findClass(className);
    // An unknown class or a non-object description returns false and leaves fault unwritten.
    if (!entry || !description.IsObject())
        return false;
    // Unknown keys are reported first, without stopping; reporting is skipped when no unknownField
    // function is set.
    for (const auto& member : description.GetObject())
        if (!knownField(member.name.GetString(), entry->bit) && reports.unknownField)
            reports.unknownField(member.name.GetString());
    for (const auto& field : kFields) {
        if (!(field.classes & entry->bit))
            continue;
        // Lookup is by the row's key, so a key absent from the description is simply skipped.
        const Value* member = json::member(description, field.key);
        if (!member)
            continue;
        const char* message = nullptr;
        // On the first fault, rows already applied stay applied on the widget.
        if (!field.apply(FieldCall{widget, *member, field.key, reports, &message})) {
            fault->key = field.key;
            fault->message = message ? message : "invalid value";
            return false;
        }
    }
    return true;
}

} // namespace cocostudio
