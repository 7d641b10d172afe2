// Property files: the tree of namespaces and values read from a file, a namespace chosen by id,
// and the files that are refused.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/data/Properties.h"
#include "tests/kit/TestFiles.h"

using namespace cocos2d;

namespace {

// Writes the text to file.material in the folder and reads it back, with any selector such as
// "#wood" appended to the path; the unique_ptr owns the result, which is null when the file is
// refused.
std::unique_ptr<Properties> read(const testkit::TempFolder& folder, const std::string& text,
                                 const std::string& selector = "") {
    return std::unique_ptr<Properties>(Properties::createNonRefCounted(folder.write("file.material", text) + selector));
}

// `depth` namespaces, each inside the one before.
std::string nested(int depth) {
    std::string text;
    // Each pass wraps the text so far, so depth 2 gives "n {\nn {\n}\n}\n" and depth 0 gives empty
    // text.
    for (int i = 0; i < depth; ++i)
        text = "n {\n" + text + "}\n";
    return text;
}

// Two top-level namespaces: wood names a parent id after the colon, holds a value containing '=',
// a technique without an id and a pass with an empty value; stone is empty.
const char kMaterial[] = "// two materials\n"
                         "material wood : base\n"
                         "{\n"
                         "    shininess = 8\n"
                         "    formula = a = b\n"
                         "    technique\n"
                         "    {\n"
                         "        pass first {\n"
                         "            blend =\n"
                         "        }\n"
                         "    }\n"
                         "}\n"
                         "material stone {\n"
                         "}\n";

} // namespace

TEST(PropertiesFile, ReadsTheTreeInFileOrder) {
    testkit::TempFolder folder{"zant-properties"};
    const auto root = read(folder, kMaterial);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getNamespace(), "");
    ASSERT_EQ(root->getNamespaces().size(), 2u);
    // Namespaces come back in file order, so index 0 is wood and index 1 is stone.
    const Properties& wood = *root->getNamespaces()[0];
    EXPECT_EQ(wood.getNamespace(), "material");
    EXPECT_EQ(wood.getId(), "wood");
    EXPECT_EQ(wood.getParentId(), "base");
    EXPECT_STREQ(wood.getString("shininess"), "8");
    // Only the first '=' splits name from value; the rest stays in the value.
    EXPECT_STREQ(wood.getString("formula"), "a = b");
    // A namespace deeper down is no value of wood.
    EXPECT_EQ(wood.getString("pass"), nullptr);
    // Wood's first namespace is technique, whose first is pass.
    const Properties& pass = *wood.getNamespaces().at(0)->getNamespaces().at(0);
    EXPECT_EQ(pass.getNamespace(), "pass");
    EXPECT_EQ(pass.getId(), "first");
    // A name followed by '=' and nothing else holds the empty string, not null.
    EXPECT_STREQ(pass.getString("blend"), "");
    // Lookup by id returns the same object the list holds.
    EXPECT_EQ(root->getNamespace("stone"), root->getNamespaces()[1].get());
}

TEST(PropertiesFile, ASelectorAnswersACopyOfThatNamespace) {
    testkit::TempFolder folder{"zant-properties"};
    const auto wood = read(folder, kMaterial, "#wood");
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(wood->getId(), "wood");
    // The copy keeps technique as its single child.
    EXPECT_EQ(wood->getNamespaces().size(), 1u);
    // An id that no namespace has gives null.
    EXPECT_EQ(read(folder, kMaterial, "#glass"), nullptr);
}

TEST(PropertiesFile, MalformedFilesAreRefused) {
    testkit::TempFolder folder{"zant-properties"};
    const char* const malformed[] = {
        "}\n",                   // closes what was never opened
        "{\n}\n",                // a brace without its namespace line
        "material\nvalue = 1\n", // a namespace line without its brace
        "material a b c {\n}\n", // too many words
        "material {\n = 1\n}\n", // a value without a name
        "material {\n",          // never closed
        "material\n",            // a namespace line at the end
    };
    for (const char* text : malformed)
        EXPECT_EQ(read(folder, text), nullptr) << text;
    // One level past kMaxDepth is refused, while exactly kMaxDepth is read below.
    EXPECT_EQ(read(folder, nested(Properties::kMaxDepth + 1)), nullptr);
    EXPECT_EQ(Properties::createNonRefCounted(folder.path() + "missing.material"), nullptr);
}

TEST(PropertiesFile, NestingUpToTheLimitIsRead) {
    testkit::TempFolder folder{"zant-properties"};
    EXPECT_NE(read(folder, nested(Properties::kMaxDepth)), nullptr);
}
