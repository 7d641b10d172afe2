#pragma once

#include <string>

#include "engine/2d/Node.h"

namespace cocos2d {

// A node that shows an image. The stand-in keeps the image's file name; it draws nothing.
class Sprite : public Node {
public:
    CREATE_FUNC(Sprite);
    static Sprite* create(const std::string& fileName);

    const std::string& getFileName() const { return _fileName; }

protected:
    Sprite() = default;

private:
    std::string _fileName;
};

} // namespace cocos2d
