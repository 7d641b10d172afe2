// The builder's node graph reader: outlets and callbacks reach the owner only when there is one,
// sizes in percent follow the parent size, pictures load from the search paths, broken files
// give null with a line that says where; its animation manager runs named call-funcs; gradient
// layers colour their corners along their direction; the old matrix stacks.

#include "engine/2d/ActionInstant.h"
#include "engine/2d/LayerGradient.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/data/JsonFile.h"
#include "engine/builder/CCBAnimationManager.h"
#include "engine/builder/CCBReader.h"
#include "engine/builder/NodeLoaderLibrary.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/MatrixStack.h"
#include "engine/renderer/TextureCache.h"
#include "tests/engine/render_support.h"
#include "tests/kit/LogCapture.h"

#include <string>
#include <vector>

using namespace cocos2d;
using namespace cocosbuilder;

namespace {

// Wraps a root node's JSON in the format and version envelope the reader accepts; other formats
// and versions are refused in BrokenFilesGiveNullAndSayWhere.
std::string graph(const std::string& root) {
    return R"({"format": "zant-ccb", "version": 1, "root": )" + root + "}";
}

// An owner that takes outlets and callbacks, as a scene class written in C++ would.
class Owner : public Ref, public CCBMemberVariableAssigner, public CCBSelectorResolver {
public:
    // Returning true takes the outlet; the check on target shows the reader passes the owner it
    // was given.
    bool onAssignCCBMemberVariable(Ref* target, const char* name, Node* node) override {
        EXPECT_EQ(target, this);
        outlets.push_back(std::string(name) + "=" + node->getName());
        return true;
    }
    void onResolveCCBMenuItemSelector(Ref* target, const char* name, Node* item) override {
        EXPECT_EQ(target, this);
        callbacks.push_back(std::string(name) + "=" + item->getName());
    }
    std::vector<std::string> outlets;
    std::vector<std::string> callbacks;
};

// Records node names in the order the reader reports them as loaded.
class Loaded : public NodeLoaderListener {
public:
    void onNodeLoaded(Node* node) override { names.push_back(node->getName()); }
    std::vector<std::string> names;
};

class BuilderReader : public ::testing::Test {
protected:
    // Saves the search paths and puts the temporary folder at the front, so graphs and pictures
    // are found by bare name; TearDown puts the saved paths back.
    void SetUp() override {
        saved = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->addSearchPath(files.path(), true);
    }
    void TearDown() override {
        FileUtils::getInstance()->setSearchPaths(saved);
        // Dropping cached textures keeps a picture loaded in one test from serving another.
        TextureCache::getInstance()->removeAllTextures();
        Director::getInstance()->mainLoop(1.0f / 60.0f); // lets the pool free what the tests made
    }

    // A new file in the temporary folder holding `text`; answers its name.
    std::string file(const std::string& text) {
        // The counter gives each graph its own name, so error lines can be matched to the file
        // that caused them.
        const std::string name = "graph" + std::to_string(++_files) + ".ccbj";
        files.write(name, text);
        return name;
    }

    // Percent sizes in the root are taken from `parent`, 200 by 100 unless the caller passes
    // another size.
    Node* read(CCBReader& reader, const std::string& root, Ref* owner = nullptr, Size parent = Size(200, 100)) {
        return reader.readNodeGraphFromFile(file(graph(root)).c_str(), owner, parent);
    }

    testkit::TempFolder files{"zant-ccb"};
    std::vector<std::string> saved;

    // With the default parent, root is 50% of 200 by 25% of 100, so 100 by 25; "plain" is 10% of
    // 100 by 20% of 25, so 10 by 5. Only the menu item may take "ownerCallback".
    const std::string outlets = R"({"class": "Layer", "name": "root", "size": [50, 25], "sizeInPercent": true,
        "children": [
          {"class": "MenuItemFont", "name": "start", "text": "Go", "ownerVar": "startItem", "ownerCallback": "onStart"},
          {"class": "Node", "name": "plain", "ownerVar": "plainNode", "ownerCallback": "ignored",
           "size": [10, 20], "sizeInPercent": true}
        ]})";

private:
    int _files = 0;
};

} // namespace

TEST_F(BuilderReader, OutletsAndCallbacksReachTheOwnerOnlyWhenThereIsOne) {
    // Made with new, so its count starts at 1; the check after the reader's scope shows the reader
    // took nothing it didn't give back.
    Owner* owner = new Owner();
    Loaded loaded;
    {
        // The fourth argument is the load listener that fills `loaded`.
        CCBReader reader(NodeLoaderLibrary::getInstance(), nullptr, nullptr, &loaded);
        Node* root = read(reader, outlets, owner);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(reader.getOwner(), owner);
        EXPECT_EQ(owner->outlets, (std::vector<std::string>{"startItem=start", "plainNode=plain"}));
        EXPECT_EQ(owner->callbacks, (std::vector<std::string>{"onStart=start"})) << "only menu items have callbacks";
        EXPECT_EQ(reader.getOwnerOutletNames(), (std::vector<std::string>{"startItem", "plainNode"}));
        EXPECT_EQ(reader.getOwnerCallbackNames(), (std::vector<std::string>{"onStart"}));
        // Children are reported before their parent.
        EXPECT_EQ(loaded.names, (std::vector<std::string>{"start", "plain", "root"})) << "children first";
        EXPECT_EQ(root->getContentSize(), Size(100, 25)) << "percent of the parent size";
        EXPECT_EQ(root->getChildByName("plain")->getContentSize(), Size(10, 5)) << "percent of the parent node";
        EXPECT_EQ(reader.getAnimationManager()->getRootNode(), root);

        owner->outlets.clear();
        // Reading again on the same reader without an owner clears the owner and the outlet nodes
        // from the first read, and assigns nothing.
        ASSERT_NE(read(reader, outlets), nullptr);
        EXPECT_EQ(reader.getOwner(), nullptr);
        EXPECT_TRUE(owner->outlets.empty() && reader.getOwnerOutletNodes().empty());
    }
    EXPECT_EQ(owner->getReferenceCount(), 1u) << "the reader let its owner go";
    owner->release();
}

TEST_F(BuilderReader, FieldsOfTheWrongTypeKeepTheirDefaults) {
    CCBReader reader(NodeLoaderLibrary::getInstance());
    // A string tag, a string coordinate, a scale too large for float, a colour component of 300, a
    // zero vector and a number for visible are each expected to be ignored, while the valid
    // rotation applies.
    Node* root = read(reader, R"({"class": "LayerGradient", "tag": "7", "position": [1, "2"], "scale": 1e300,
        "startColor": [255, 0, 300], "vector": [0, 0], "visible": 0, "rotation": 30})");
    ASSERT_NE(root, nullptr);
    // Compares with a fresh Node's tag rather than a fixed value.
    EXPECT_EQ(root->getTag(), Node::create()->getTag());
    EXPECT_EQ(root->getPosition(), Vec2::ZERO);
    EXPECT_EQ(root->getScale(), 1.0f);
    EXPECT_TRUE(root->isVisible());
    EXPECT_EQ(root->getRotation(), 30.0f);
    auto* gradient = dynamic_cast<LayerGradient*>(root);
    ASSERT_NE(gradient, nullptr);
    // The start colour keeps its default of opaque black.
    EXPECT_EQ(gradient->getStartColor4B(), Color4B(0, 0, 0, 255));
    // The zero vector leaves the default direction (0, -1).
    EXPECT_EQ(gradient->getVector(), Vec2(0, -1));
}

TEST_F(BuilderReader, BrokenFilesGiveNullAndSayWhere) {
    CCBReader reader(NodeLoaderLibrary::getInstance());
    const struct {
        std::string text;
        const char* where;
    } cases[] = {
        {"[1, 2", "not valid JSON"},
        {R"({"format": "zant-layout", "version": 1, "root": {}})", "not a \"zant-ccb\" file of version 1"},
        {R"({"format": "zant-ccb", "version": 2, "root": {}})", "not a \"zant-ccb\" file of version 1"},
        {R"({"format": "zant-ccb", "version": 1})", "root: expected the root node object"},
        {graph(R"({"class": "Node", "children": [{"class": "Window"}]})"), "root.children[0].class: unknown class"},
        {graph(R"({"class": "Node", "children": {}})"), "root.children: expected an array"},
        {graph(R"({"class": "Sprite", "file": "missing.png"})"), "root: the Sprite cannot be made"},
        {graph("7"), "root: expected a node object"},
    };
    for (const auto& c : cases) {
        const std::string name = file(c.text);
        testkit::LogCapture log;
        EXPECT_EQ(reader.readNodeGraphFromFile(name.c_str()), nullptr) << c.text;
        bool said = false;
        for (const std::string& line : log.lines())
            said = said || (line.find("CCBReader: " + name + ": ") != std::string::npos &&
                            line.find(c.where) != std::string::npos);
        EXPECT_TRUE(said) << c.where;
    }
    // One byte past kJsonFileMaxBytes is refused.
    files.write("large.ccbj", std::string(static_cast<size_t>(kJsonFileMaxBytes) + 1, ' '));
    EXPECT_EQ(reader.readNodeGraphFromFile("large.ccbj"), nullptr);
    // An empty name, a null name and a missing file each give null rather than failing.
    EXPECT_EQ(reader.readNodeGraphFromFile(""), nullptr);
    EXPECT_EQ(reader.readNodeGraphFromFile(nullptr), nullptr);
    EXPECT_EQ(reader.readNodeGraphFromFile("no-such-file.ccbj"), nullptr);
}

TEST_F(BuilderReader, PicturesComeFromTheSearchPaths) {
    // The sprite's content size comes from this 30 by 20 picture in the temporary folder.
    rendertest::writeSolidPng(files.path() + "pic.png", 30, 20, rendertest::kRed);
    CCBReader reader(NodeLoaderLibrary::getInstance());
    auto* sprite = dynamic_cast<Sprite*>(read(reader, R"({"class": "Sprite", "file": "pic.png", "name": "picture"})"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(30, 20));
}

TEST_F(BuilderReader, AnimationManagerRunsTheCallFuncOfAName) {
    CCBReader reader(NodeLoaderLibrary::getInstance());
    Node* root = read(reader, R"({"class": "Node"})");
    CCBAnimationManager* manager = reader.getAnimationManager();
    std::vector<std::string> ran;
    manager->setCallFunc(CallFunc::create([&] { ran.push_back("first"); }), "hit");
    // A second call under the same name replaces the first, so only "second" runs.
    manager->setCallFunc(CallFunc::create([&] { ran.push_back("second"); }), "hit");
    EXPECT_TRUE(manager->runCallback("hit"));
    EXPECT_FALSE(manager->runCallback("miss"));
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
    // The call-func's target is set to the graph's root node.
    EXPECT_EQ(manager->getCallFunc("hit")->getTarget(), root);
    // Setting null removes the name.
    manager->setCallFunc(nullptr, "hit");
    EXPECT_EQ(manager->getCallFunc("hit"), nullptr);
}

// The gradient runs from red to blue: with (0, -1) the top is red and the bottom blue, with (1, 0)
// the left is red and the right blue, and with (1, 1) the two off-diagonal corners sit midway at
// 128.
TEST(LayerGradient, CornersTakeTheirPlaceAlongTheDirection) {
    const Color4B red(255, 0, 0, 255);
    const Color4B blue(0, 0, 255, 255);
    const struct {
        Vec2 vector;
        Color4B lowerLeft, lowerRight, upperLeft, upperRight;
    } cases[] = {
        {Vec2(0, -1), blue, blue, red, red},
        {Vec2(1, 0), red, blue, red, blue},
        {Vec2(1, 1), red, Color4B(128, 0, 128, 255), Color4B(128, 0, 128, 255), blue},
    };
    for (const auto& c : cases) {
        LayerGradient* layer = LayerGradient::create(red, blue, c.vector);
        // cornerColor takes 0 or 1 for left or right, then 0 or 1 for lower or upper.
        EXPECT_EQ(layer->cornerColor(0, 0), c.lowerLeft);
        EXPECT_EQ(layer->cornerColor(1, 0), c.lowerRight);
        EXPECT_EQ(layer->cornerColor(0, 1), c.upperLeft);
        EXPECT_EQ(layer->cornerColor(1, 1), c.upperRight);
    }
}

TEST(MatrixStack, ModesKeepTheirOwnStacksAndMultiplyAppliesFirst) {
    // Freeing every stack first keeps matrices left by earlier code out of this test.
    kmGLFreeAll();
    Mat4 scale;
    Mat4::createScale(2, 2, 2, &scale);
    kmGLTranslatef(1, 0, 0);
    // The modelview becomes translate times scale, so a point is scaled first: (1, 1, 1) becomes
    // (2, 2, 2), then moves to (3, 2, 2).
    kmGLMultMatrix(&scale);
    Mat4 top;
    kmGLGetMatrix(KM_GL_MODELVIEW, &top);
    Vec3 point(1, 1, 1);
    top.transformPoint(&point);
    EXPECT_EQ(point, Vec3(3, 2, 2)) << "scaled, then translated";

    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmGLLoadMatrix(&scale);
    // The depth is that of the current mode's stack: identity plus the pushed copy.
    EXPECT_EQ(kmGLStackDepth(), 2u);
    kmGLGetMatrix(KM_GL_PROJECTION, &top);
    EXPECT_EQ(top, scale);
    kmGLGetMatrix(KM_GL_TEXTURE, &top);
    // The texture stack is untouched by the projection work.
    EXPECT_EQ(top, Mat4::IDENTITY);
    kmGLMatrixMode(0x1234); // unknown: the projection stays current
    kmGLPopMatrix();
    kmGLGetMatrix(KM_GL_PROJECTION, &top);
    // Popping restores the projection's identity, which shows the unknown mode did not change the
    // current stack.
    EXPECT_EQ(top, Mat4::IDENTITY);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    kmGLGetMatrix(KM_GL_MODELVIEW, &top);
    EXPECT_EQ(top, Mat4::IDENTITY);
    // Freeing again leaves no stacks behind for later tests.
    kmGLFreeAll();
}
