// Links an object keeps to another without counting it: a WeakLink reads null once the object is
// destroyed, and a part (a child kept by pointer) is forgotten once it leaves its holder.

#include "engine/2d/Label.h"
#include "engine/2d/Node.h"
#include "engine/base/WeakLink.h"
#include "engine/extension/ControlButton.h"
#include "tests/engine/core_support.h"

using namespace cocos2d;

namespace {

class WeakLinkTest : public coretest::CoreTest {};

TEST_F(WeakLinkTest, ReadsNullOnceTheObjectIsDestroyed) {
    Node* node = Node::create();
    node->retain();
    WeakLink<Node> link(node);
    WeakLink<Node> copy = link;
    WeakLink<Node> other;
    other = link;
    EXPECT_EQ(link.get(), node);
    EXPECT_EQ(copy.get(), node);
    node->release();
    testkit::FrameStepper().step();
    EXPECT_EQ(link.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_EQ(other.get(), nullptr);
    other = nullptr;
    EXPECT_EQ(other.get(), nullptr);
}

TEST_F(WeakLinkTest, OutlivesItsObjectAndTheObjectOutlivesIt) {
    Node* kept = Node::create();
    kept->retain();
    {
        WeakLink<Node> link(kept);
        Node* next = Node::create();
        link = next;
        EXPECT_EQ(link.get(), next);
        link.reset(kept);
        EXPECT_EQ(link.get(), kept);
    }
    // Links gone first: the object's anchor goes with the object (the sanitizer build checks).
    kept->release();
    testkit::FrameStepper().step();
}

// What the object owns may link back to it and let go while the object's destructors run (an
// armature's animation, a node's user object): the anchor stays the object's until its own end.
TEST_F(WeakLinkTest, ALinkLetGoWhileItsObjectIsDestroyed) {
    struct BackLink : Ref {
        WeakLink<Node> owner;
    };
    Node* node = Node::create();
    auto* back = new BackLink();
    back->owner = node;
    node->setUserObject(back);
    back->release();
    EXPECT_EQ(back->owner.get(), node);
    testkit::FrameStepper().step();
}

// A part that a script removes is no longer the holder's: the title goes, and setting one after
// changes nothing.
TEST_F(WeakLinkTest, AControlButtonForgetsItsRemovedTitle) {
    auto* button = extension::ControlButton::create("go", "Arial", 12.0f);
    button->retain();
    Label* title = button->getTitleLabel();
    ASSERT_NE(title, nullptr);
    button->removeAllChildren();
    testkit::FrameStepper().step();
    EXPECT_EQ(button->getTitleLabel(), nullptr);
    button->setTitle("again");
    EXPECT_EQ(button->getTitle(), "");
    button->release();
}

} // namespace
