#pragma once

#include "engine/renderer/RenderCommand.h"

#include <functional>

namespace cocos2d {

// Drawing done by a function of its own (GL nodes, scripts' GL calls). When it runs, the GL
// context is current, the projection maps design points to the view and the model-view matrix
// holds the command's transform (fixed-function matrices, compatibility context). It may change
// any GL state; the renderer sets what it needs again afterwards.
class CustomCommand : public RenderCommand {
public:
    CustomCommand() : RenderCommand(Type::CUSTOM) {}

    void init(float globalZOrder, const Mat4& modelView) { setBase(globalZOrder, modelView); }

    std::function<void()> func;
};

} // namespace cocos2d
