#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"
#include "engine/physics3d/Physics3DObject.h"

namespace cocos2d {

class Node;

// Ties a physics object to a node: the object's place is the node's, offset by a translation
// and a rotation in physics space. While the node runs the object is in a world (the one it was
// put in, else the world of the node's scene), and each step of that world moves the
// node to a body the simulation moves, and a body it does not move (no mass) to its node.
class Physics3DComponent : public Ref {
public:
    static Physics3DComponent* create(Physics3DObject* physicsObj = nullptr,
                                      const Vec3& translateInPhysics = Vec3::ZERO,
                                      const Quaternion& rotInPhsyics = Quaternion::ZERO);

    ~Physics3DComponent() override;

    // Retained.
    void setPhysics3DObject(Physics3DObject* physicsObj);
    Physics3DObject* getPhysics3DObject() const { return _physicsObject; }
    // A zero rotation counts as none.
    void setTransformInPhysics(const Vec3& translateInPhysics, const Quaternion& rotInPhsyics);
    const Mat4& getTransformInPhysics() const { return _transformInPhysics; }

    // The node the component moves; not retained (the node holds the component and takes itself
    // off before it goes).
    void setOwner(Node* owner) { _owner = owner; }
    Node* getOwner() const { return _owner; }
    // Told by the owner as it starts running and as it leaves the stage: the object joins a world,
    // placed where the node is, and leaves it.
    void onEnter();
    void onExit();

    // Before a step of the world: a body the simulation does not move is put where its node is.
    void preSimulate();
    // After the step: the node is put where a body the simulation moves is.
    void postSimulate();
    // The object is placed where the node is, rotated and offset by the transform in physics.
    void syncNodeToPhysics();
    // The node is placed where the object is: its depth, position and full rotation.
    void syncPhysicsToNode();

private:
    Physics3DComponent() = default;
    bool isMovedBySimulation() const;

    Physics3DObject* _physicsObject = nullptr;
    Mat4 _transformInPhysics;
    Node* _owner = nullptr;
};

} // namespace cocos2d
