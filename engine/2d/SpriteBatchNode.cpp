/*
 * Builds a batch node around one texture loaded through the shared texture cache, and keeps its
 * own reference to it until the node is destroyed. It lists the node's Sprite descendants by a
 * depth-first walk of the child tree.
 */
#include "engine/2d/SpriteBatchNode.h"

#include "engine/2d/Sprite.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

#include <new>

namespace cocos2d {

namespace {

void collectSprites(const Node* node, std::vector<Sprite*>& out) {
    for (Node* child : node->getChildren()) {
        if (auto* sprite = dynamic_cast<Sprite*>(child))
            out.push_back(sprite);
        // Recursion enters every child, sprite or not, so sprites under plain nodes are found too;
        // each sprite is listed before its own descendants.
        collectSprites(child, out);
    }
}

} // namespace

SpriteBatchNode* SpriteBatchNode::create(const std::string& fileImage) {
    return autoreleasedIfInitialised(new (std::nothrow) SpriteBatchNode(),
                                     [&](SpriteBatchNode* node) { return node->initWithFile(fileImage); });
}

SpriteBatchNode::~SpriteBatchNode() {
    CC_SAFE_RELEASE(_texture);
}

bool SpriteBatchNode::initWithFile(const std::string& fileImage) {
    Texture2D* texture = TextureCache::getInstance()->addImage(fileImage);
    if (!texture || !Node::init())
        return false;
    // This reference pairs with the release in the destructor; when init fails nothing is retained
    // and _texture stays null.
    texture->retain();
    _texture = texture;
    return true;
}

std::vector<Sprite*> SpriteBatchNode::getDescendants() const {
    std::vector<Sprite*> sprites;
    collectSprites(this, sprites);
    return sprites;
}

} // namespace cocos2d
