// The 3D physics module's one export: the factory of Bullet worlds, shapes and bodies. Everything
// else in the module is hidden (see engine/CMakeLists.txt).

#include "engine/physics3d/bullet/BulletBody.h"
#include "engine/physics3d/bullet/BulletShape.h"
#include "engine/physics3d/bullet/BulletWorld.h"

namespace cocos2d {

namespace {

// Answers every factory of Physics3DBackend by building the Bullet type that matches it. It holds
// no state, so one const instance serves all callers.
class BulletBackend final : public Physics3DBackend {
public:
    std::unique_ptr<Physics3DWorldBackend> createWorld(const Vec3& gravity) const override {
        return std::make_unique<BulletWorld>(gravity);
    }
    std::unique_ptr<Physics3DShapeBackend> createBox(const Vec3& halfExtents) const override {
        return makeBulletBox(halfExtents);
    }
    std::unique_ptr<Physics3DShapeBackend> createSphere(float radius) const override {
        return makeBulletSphere(radius);
    }
    std::unique_ptr<Physics3DShapeBackend> createMesh(const Vec3* vertices, int numTriangles) const override {
        return makeBulletMesh(vertices, numTriangles);
    }
    std::unique_ptr<Physics3DShapeBackend> createHeightfield(const Physics3DHeightfieldSetup& setup) const override {
        return makeBulletHeightfield(setup);
    }
    std::unique_ptr<Physics3DShapeBackend>
    createCompound(const std::vector<std::pair<const Physics3DShapeBackend*, Mat4>>& children) const override {
        return makeBulletCompound(children);
    }
    std::unique_ptr<Physics3DBodyBackend> createBody(const Physics3DBodySetup& setup) const override {
        return std::make_unique<BulletBody>(setup);
    }
};

// The single instance whose address the exported function returns.
const BulletBackend backend;

} // namespace

} // namespace cocos2d

// extern "C" keeps the name unmangled so it can be looked up by name. The caller passes the
// interface version it was built against. Any other number answers null, which the world and shape
// creators treat as a missing physics engine.
extern "C" __attribute__((visibility("default"))) const cocos2d::Physics3DBackend*
zant_physics3d_backend(unsigned version) {
    return version == cocos2d::kPhysics3DBackendVersion ? &cocos2d::backend : nullptr;
}
