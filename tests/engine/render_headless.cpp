// Without a GL context (headless view) the drawing nodes keep working: the renderer takes their
// commands every frame and drops them without a single GL call; captures report failure.

#include "engine/2d/DrawNode.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Utils.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Scale9Sprite.h"
#include "tests/engine/render_support.h"
#include "tests/kit/LogCapture.h"

using namespace cocos2d;
using namespace rendertest;

namespace {

// A node that queues a custom command, to see whether its function is ever run.
class CustomNode : public Node {
public:
    CREATE_FUNC(CustomNode);
    // Counts how many times the queued command's function has run.
    int runs = 0;
    // The command is initialised and queued again on every draw; it is a member so it outlives
    // draw() until the renderer handles it.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override {
        _command.init(_globalZOrder, transform);
        _command.func = [this] { ++runs; };
        renderer->addCommand(&_command, this);
    }

private:
    CustomCommand _command;
};

class Headless : public ::testing::Test {
protected:
    // The environment variable has to be set before the view is created, or the view comes up with
    // a real context; the checks that follow confirm it is headless.
    void SetUp() override {
        setenv("ZANT_HEADLESS", "1", 1);
        view = GLViewImpl::createWithRect("headless", Rect(0, 0, 200, 160));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isHeadless());
        Director::getInstance()->setOpenGLView(view);
        // Restarting before runWithScene keeps a scene from an earlier test out of this one.
        Director::getInstance()->restartDirector();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        saved = FileUtils::getInstance()->getSearchPaths();
        // Puts the temporary folder on the search path so pictures can be loaded by bare file
        // name.
        FileUtils::getInstance()->addSearchPath(files.path(), true);
    }
    // Undoes SetUp: the scene is dropped, cached textures freed, search paths restored, then the
    // view detached and the variable cleared.
    void TearDown() override {
        Director::getInstance()->restartDirector();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setSearchPaths(saved);
        Director::getInstance()->setOpenGLView(nullptr);
        unsetenv("ZANT_HEADLESS");
    }
    GLViewImpl* view = nullptr;
    Scene* scene = nullptr;
    testkit::TempFolder files{"zant-headless"};
    std::vector<std::string> saved;
};

} // namespace

// Five visible drawing nodes each queue one command every frame, and the renderer runs none of
// them: zero drawn, the custom function never called, and the texture never given a GL name (0).
TEST_F(Headless, NodesQueueCommandsThatAreNotExecuted) {
    writeSolidPng(files.path() + "pic.png", 8, 8, kRed);
    scene->addChild(Sprite::create("pic.png"));
    scene->addChild(ui::Scale9Sprite::create("pic.png"));
    scene->addChild(LayerColor::create(Color4B(1, 2, 3, 255), 10, 10));
    DrawNode* draw = DrawNode::create();
    draw->drawDot(Vec2(5, 5), 3, Color4F(1, 1, 1, 1));
    scene->addChild(draw);
    CustomNode* custom = CustomNode::create();
    scene->addChild(custom);
    // Hidden nodes and empty draw nodes queue nothing.
    Sprite* hidden = Sprite::create("pic.png");
    // Hidden, and an empty DrawNode follows; neither adds to the command count.
    hidden->setVisible(false);
    scene->addChild(hidden);
    scene->addChild(DrawNode::create());

    Renderer* renderer = Director::getInstance()->getRenderer();
    ASSERT_NE(renderer, nullptr);
    // Three frames show the counts stay the same from frame to frame.
    for (int frame = 0; frame < 3; ++frame) {
        Director::getInstance()->mainLoop(1.0f / 60.0f);
        EXPECT_EQ(renderer->getLastFrameCommandCount(), 5u);
        EXPECT_EQ(renderer->getLastFrameDrawnCount(), 0u);
    }
    EXPECT_EQ(custom->runs, 0);
    EXPECT_EQ(Sprite::create("pic.png")->getTexture()->getName(), 0u);
}

// With no context, a screen capture reports failure through its callback exactly once and writes
// no file, and frame read-back fails leaving the reader empty.
TEST_F(Headless, CaptureAndReadBackReportFailure) {
    testkit::LogCapture log;
    int calls = 0;
    bool succeeded = true;
    utils::captureScreen(
        [&](bool succeed, const std::string&) {
            ++calls;
            succeeded = succeed;
        },
        files.path() + "never.png");
    testkit::PixelReader reader;
    EXPECT_FALSE(reader.captureFrame());
    EXPECT_TRUE(reader.empty());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(succeeded);
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(files.path() + "never.png"));
}
