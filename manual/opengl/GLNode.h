#pragma once

// A node whose drawing is done by a script: each visit queues one custom command, and when the
// renderer runs it the node's Lua draw handler (ScriptHandlerKind::GlNodeDraw) gets the visit's
// model-view transform as 16 numbers in storage order and the visit's flags.

#include <cstdint>

#include "engine/2d/Node.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GLProgram.h"

class GLNode : public cocos2d::Node {
public:
    ~GLNode() override;

    void draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags) override;
    // Calls the draw handler, if the node has one.
    void onDraw(const cocos2d::Mat4& transform, uint32_t flags);

    // The program the script draws with (retained; null for none).
    void setGLProgram(cocos2d::GLProgram* program);
    cocos2d::GLProgram* getGLProgram() const { return _glProgram; }

private:
    cocos2d::CustomCommand _customCommand;
    cocos2d::GLProgram* _glProgram = nullptr;
};
