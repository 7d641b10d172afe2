#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/data/Vector.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/physics/PhysicsMaterial.h"

struct cpBody;

namespace cocos2d {

class Node;
class PhysicsJoint;
class PhysicsShape;
class PhysicsWorld;

// A rigid body over a Chipmunk body, with its shapes and joints. A node carries it
// (Node::setPhysicsBody); while that node is in a physics scene the body is in the scene's
// world, which moves the node after each step. Mass and moment are the sums of the shapes'
// (1 and 200 while those are 0: Chipmunk cannot move a body without mass). Bodies made of edges
// are static.
class PhysicsBody : public Ref {
public:
    static constexpr float MASS_DEFAULT = 1.0f;
    static constexpr float MOMENT_DEFAULT = 200.0f;

    static PhysicsBody* create();
    static PhysicsBody* createCircle(float radius, const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                     const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createBox(const Size& size, const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                  const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createPolygon(const Vec2* points, int count,
                                      const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                      const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createEdgeSegment(const Vec2& a, const Vec2& b,
                                          const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                          float border = 1.0f);
    static PhysicsBody* createEdgeBox(const Size& size, const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                      float border = 1.0f, const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createEdgePolygon(const Vec2* points, int count,
                                          const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                          float border = 1.0f);
    static PhysicsBody* createEdgeChain(const Vec2* points, int count,
                                        const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                        float border = 1.0f);

    // Adds a shape that belongs to no body yet; answers it, or null when refused.
    PhysicsShape* addShape(PhysicsShape* shape);
    const Vector<PhysicsShape*>& getShapes() const { return _shapes; }
    PhysicsShape* getShape(int tag) const;
    // The joints that hold this body, in the order they were made.
    const std::vector<PhysicsJoint*>& getJoints() const { return _joints; }

    Node* getNode() const { return _node; }
    PhysicsWorld* getWorld() const { return _world; }
    void removeFromWorld();

    void setDynamic(bool dynamic);
    bool isDynamic() const { return _dynamic; }
    void setGravityEnable(bool enable) { _gravityEnabled = enable; }
    bool isGravityEnabled() const { return _gravityEnabled; }

    // In the world's frame (the scene's).
    Vec2 getPosition() const;
    void setPosition(const Vec2& position);
    // Degrees, clockwise, as a node's.
    float getRotation() const;
    void setRotation(float degrees);
    Vec2 getVelocity() const;
    void setVelocity(const Vec2& velocity);
    void applyImpulse(const Vec2& impulse);
    float getMass() const { return _mass; }
    float getMoment() const { return _moment; }

    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

    cpBody* getChipmunkBody() const { return _body; }
    static PhysicsBody* fromChipmunk(const cpBody* body);

protected:
    PhysicsBody();
    ~PhysicsBody() override;
    bool init();

private:
    friend class Node;
    friend class PhysicsJoint;
    friend class PhysicsShape;
    friend class PhysicsWorld;

    void setNode(Node* node) { _node = node; }
    void setWorld(PhysicsWorld* world) { _world = world; }
    // Sums the shapes' masses and moments into the Chipmunk body (dynamic bodies only).
    void updateMass();
    // The world's locked step refuses changes Chipmunk would abort on; answers whether free.
    bool changeable(const char* what) const;

    cpBody* _body = nullptr;
    Vector<PhysicsShape*> _shapes;
    std::vector<PhysicsJoint*> _joints;
    Node* _node = nullptr;
    PhysicsWorld* _world = nullptr;
    bool _dynamic = true;
    bool _gravityEnabled = true;
    float _mass = MASS_DEFAULT;
    float _moment = MOMENT_DEFAULT;
    int _tag = 0;
};

} // namespace cocos2d
