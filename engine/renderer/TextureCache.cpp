#include "engine/renderer/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"

#include <vector>

namespace cocos2d {

namespace {
TextureCache* cacheInstance = nullptr;
}

TextureCache* TextureCache::getInstance() {
    if (!cacheInstance)
        cacheInstance = new TextureCache();
    return cacheInstance;
}

void TextureCache::destroyInstance() {
    if (cacheInstance)
        cacheInstance->release();
    cacheInstance = nullptr;
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

std::string TextureCache::keyFor(const std::string& path) const {
    return FileUtils::getInstance()->fullPathForFilename(path);
}

Texture2D* TextureCache::addImage(const std::string& filePath) {
    const std::string fullPath = keyFor(filePath);
    if (fullPath.empty()) {
        log("TextureCache: no picture \"%s\"", filePath.c_str());
        return nullptr;
    }
    if (Texture2D* cached = getTextureForKey(fullPath))
        return cached;
    Image image;
    if (!image.initWithImageFile(fullPath))
        return nullptr;
    return addImage(&image, fullPath);
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (Texture2D* cached = getTextureForKey(key))
        return cached;
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        log("TextureCache: could not make a texture for \"%s\"", key.c_str());
        return nullptr;
    }
    texture->setPath(key);
    _textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    if (it == _textures.end()) {
        // Callers may ask by the name they loaded the file with.
        FileUtils* files = FileUtils::getInstance();
        if (!key.empty() && files->isFileExist(key))
            it = _textures.find(files->fullPathForFilename(key));
    }
    return it == _textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            texture->release();
            _textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    removeTexture(getTextureForKey(key));
}

void TextureCache::removeAllTextures() {
    for (auto& entry : _textures)
        entry.second->release();
    _textures.clear();
}

void TextureCache::removeUnusedTextures() {
    std::vector<Texture2D*> unused;
    for (const auto& entry : _textures)
        if (entry.second->getReferenceCount() == 1)
            unused.push_back(entry.second);
    for (Texture2D* texture : unused)
        removeTexture(texture);
}

} // namespace cocos2d
