/*
 * Keeps the three matrix stacks in one function-local static, with a pointer to the stack the
 * current mode selects. Each stack starts with one identity entry and stays between one entry and
 * kMatrixStackLimit entries, so back() always has an entry to return.
 */
#include "engine/renderer/MatrixStack.h"

#include <vector>

namespace cocos2d {

namespace {

struct MatrixStacks {
    std::vector<Mat4> modelView{Mat4::IDENTITY};
    std::vector<Mat4> projection{Mat4::IDENTITY};
    std::vector<Mat4> texture{Mat4::IDENTITY};
    // Points into this same object, so a copied MatrixStacks would still point at the source's
    // stack.
    std::vector<Mat4>* current = &modelView;

    std::vector<Mat4>* forMode(unsigned int mode) {
        switch (mode) {
        case KM_GL_MODELVIEW:
            return &modelView;
        case KM_GL_PROJECTION:
            return &projection;
        case KM_GL_TEXTURE:
            return &texture;
        default:
            return nullptr;
        }
    }
};

// Built on first use; every function below shares this one instance.
MatrixStacks& stacks() {
    static MatrixStacks instance;
    return instance;
}

Mat4& top() {
    return stacks().current->back();
}

} // namespace

void kmGLMatrixMode(unsigned int mode) {
    if (std::vector<Mat4>* stack = stacks().forMode(mode))
        stacks().current = stack;
}

void kmGLPushMatrix() {
    std::vector<Mat4>& stack = *stacks().current;
    // At the limit the push does nothing, so a matching pop then drops an entry pushed earlier.
    if (stack.size() < kMatrixStackLimit)
        stack.push_back(stack.back());
}

void kmGLPopMatrix() {
    std::vector<Mat4>& stack = *stacks().current;
    if (stack.size() > 1)
        stack.pop_back();
}

void kmGLLoadIdentity() {
    top() = Mat4::IDENTITY;
}

void kmGLLoadMatrix(const Mat4* matrix) {
    if (matrix)
        top() = *matrix;
}

void kmGLMultMatrix(const Mat4* matrix) {
    if (matrix)
        Mat4::multiply(top(), *matrix, &top());
}

void kmGLTranslatef(float x, float y, float z) {
    top().translate(x, y, z);
}

void kmGLGetMatrix(unsigned int mode, Mat4* out) {
    if (!out)
        return;
    const std::vector<Mat4>* stack = stacks().forMode(mode);
    *out = stack ? stack->back() : Mat4::IDENTITY;
}

std::size_t kmGLStackDepth() {
    return stacks().current->size();
}

void kmGLFreeAll() {
    // The assignment copies the temporary's pointer, which names the temporary's modelView, so the
    // next line points it back at this instance.
    stacks() = MatrixStacks();
    stacks().current = &stacks().modelView;
}

} // namespace cocos2d
