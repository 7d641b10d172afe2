// The engine's node classes as a node graph file names them, each with its own fields
// (README-node-graph-format.md).

#include "engine/2d/Label.h"
#include "engine/2d/LayerGradient.h"
#include "engine/2d/Menu.h"
#include "engine/2d/MenuItemAtlasFont.h"
#include "engine/2d/MenuItemSprite.h"
#include "engine/2d/MenuItemToggle.h"
#include "engine/2d/ParticleSystemQuad.h"
#include "engine/2d/Sprite.h"
#include "engine/base/data/JsonFields.h"
#include "engine/builder/NodeGraphFields.h"
#include "engine/builder/NodeLoaderLibrary.h"
#include "engine/extension/ControlButton.h"
#include "engine/ui/Scale9Sprite.h"

namespace cocosbuilder {

using namespace cocos2d;
using rapidjson::Value;

namespace {

// Point size for Label, MenuItemLabel and ControlButton when a description gives no fontSize.
constexpr float kFontSize = 24.0f;

Label* label(const Value& d) {
    // Always the system font Arial. A missing "text" gives an empty label.
    return Label::createWithSystemFont(fields::text(d, "text"), "Arial", fields::number(d, "fontSize", kFontSize));
}

// A picture file when one is given; a sprite without a texture otherwise.
Node* picture(const Value& d, const char* key) {
    const std::string file = fields::text(d, key);
    // A missing or empty "file" still yields a node: an empty sprite rather than null.
    return file.empty() ? Sprite::create() : Sprite::create(file);
}

Node* sprite(const Value& d) {
    return picture(d, "file");
}

Node* scale9Sprite(const Value& d) {
    const std::string file = fields::text(d, "file");
    return file.empty() ? ui::Scale9Sprite::create() : ui::Scale9Sprite::create(file);
}

Node* layerColor(const Value& d) {
    // Transparent black when no color is given. A three-element color gets alpha 255.
    return LayerColor::create(fields::color(d, "color", Color4B(0, 0, 0, 0)));
}

Node* layerGradient(const Value& d) {
    // Both ends default to opaque black and the direction to (0, -1).
    return LayerGradient::create(fields::color(d, "startColor", Color4B(0, 0, 0, 255)),
                                 fields::color(d, "endColor", Color4B(0, 0, 0, 255)),
                                 fields::pair(d, "vector", Vec2(0.0f, -1.0f)));
}

Node* menuItemAtlasFont(const Value& d) {
    // Only the first byte of startChar is used. A missing or empty startChar becomes a space, and
    // item width and height default to 0.
    const std::string start = fields::text(d, "startChar", " ");
    return MenuItemAtlasFont::create(fields::text(d, "text"), fields::text(d, "charMapFile"),
                                     fields::integer(d, "itemWidth", 0), fields::integer(d, "itemHeight", 0),
                                     start.empty() ? ' ' : start[0]);
}

Node* menuItemImage(const Value& d) {
    const std::string normal = fields::text(d, "normal");
    const std::string selected = fields::text(d, "selected");
    const std::string disabled = fields::text(d, "disabled");
    // With neither a normal nor a selected picture, the item has no pictures. Without a disabled
    // picture, the two-picture overload is used.
    if (normal.empty() && selected.empty())
        return MenuItemImage::create();
    return disabled.empty() ? MenuItemImage::create(normal, selected)
                            : MenuItemImage::create(normal, selected, disabled);
}

Node* menuItemSprite(const Value& d) {
    Node* normal = picture(d, "normal");
    Node* selected = picture(d, "selected");
    // Null if either sprite could not be made, which by the loader rule means the description
    // cannot become a node.
    return normal && selected ? MenuItemSprite::create(normal, selected) : nullptr;
}

// "items": the texts of its states, each shown as a font item.
Node* menuItemToggle(const Value& d) {
    MenuItemToggle* toggle = MenuItemToggle::create();
    // Without an "items" array, the toggle comes back with no sub-items.
    const Value* items = json::arrayMember(d, "items");
    if (!toggle || !items)
        return toggle;
    for (const Value& item : items->GetArray()) {
        // Non-string entries are skipped, so states are numbered by string entries only: ["On", 3,
        // "Off"] gives On at 0 and Off at 1.
        if (item.IsString())
            toggle->addSubItem(MenuItemFont::create(item.GetString()));
    }
    // Starts on the first state that was added.
    toggle->setSelectedIndex(0);
    return toggle;
}

Node* controlButton(const Value& d) {
    // The title is drawn in Arial at fontSize, default 24.
    return extension::ControlButton::create(fields::text(d, "title"), "Arial",
                                            fields::number(d, "fontSize", kFontSize));
}

Node* particleSystemQuad(const Value& d) {
    // totalParticles defaults to 0. The file name, possibly empty, is recorded only once the
    // system exists.
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(fields::integer(d, "totalParticles", 0));
    if (system)
        system->setResourceFile(fields::text(d, "file"));
    return system;
}

} // namespace

// Seventeen classes, each registered through registerNodeLoader, so a later registration under the
// same name replaces the default.
void NodeLoaderLibrary::registerDefaultNodeLoaders() {
    // Node and Layer ignore their description.
    registerNodeLoader("Node", [](const Value&) { return Node::create(); });
    registerNodeLoader("Layer", [](const Value&) { return Layer::create(); });
    registerNodeLoader("LayerColor", layerColor);
    registerNodeLoader("LayerGradient", layerGradient);
    registerNodeLoader("Sprite", sprite);
    registerNodeLoader("Scale9Sprite", scale9Sprite);
    registerNodeLoader("Label", [](const Value& d) -> Node* { return label(d); });
    registerNodeLoader("ParticleSystemQuad", particleSystemQuad);
    registerNodeLoader("ControlButton", controlButton);
    registerNodeLoader("Menu", [](const Value&) -> Node* { return Menu::create(); });
    registerNodeLoader("MenuItem", [](const Value&) -> Node* { return MenuItem::create(); });
    // Reads the same text and fontSize fields as Label.
    registerNodeLoader("MenuItemLabel", [](const Value& d) -> Node* { return MenuItemLabel::create(label(d)); });
    registerNodeLoader("MenuItemFont",
                       [](const Value& d) -> Node* { return MenuItemFont::create(fields::text(d, "text")); });
    registerNodeLoader("MenuItemAtlasFont", menuItemAtlasFont);
    registerNodeLoader("MenuItemImage", menuItemImage);
    registerNodeLoader("MenuItemSprite", menuItemSprite);
    registerNodeLoader("MenuItemToggle", menuItemToggle);
}

} // namespace cocosbuilder
