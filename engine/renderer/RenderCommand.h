#pragma once

#include "engine/math/Mat4.h"

namespace cocos2d {

// One piece of drawing queued by a node during the visit and executed by the Renderer after it.
// Commands are owned by the node that queues them (the node keeps them as members); the renderer
// retains that node until the frame is rendered. The queue runs in ascending global z-order, and in
// the order of queuing among equal global z-orders.
class RenderCommand {
public:
    enum class Type {
        TRIANGLES,
        CUSTOM,
    };

    virtual ~RenderCommand() = default;

    Type getType() const { return _type; }
    float getGlobalZOrder() const { return _globalZOrder; }
    // Node-to-world transform; vertices are given in the node's own space.
    const Mat4& getModelView() const { return _modelView; }

protected:
    explicit RenderCommand(Type type) : _type(type) {}
    void setBase(float globalZOrder, const Mat4& modelView) {
        _globalZOrder = globalZOrder;
        _modelView = modelView;
    }

private:
    Type _type;
    float _globalZOrder = 0.0f;
    Mat4 _modelView;
};

} // namespace cocos2d
