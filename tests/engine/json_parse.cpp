/*
 * Tests parseJson, which fills a rapidjson Document and returns a JsonParseResult with an error
 * code, an offset, a tooDeep flag and a message. Nesting is capped at kJsonMaxDepth: input at the
 * cap parses, while input one level or far past it fails with a termination error at the container
 * that crosses the cap. A failed parse leaves the document null. A second overload takes a pointer
 * and a length and needs no terminator.
 */
#include "engine/base/data/JsonParse.h"

#include "tests/kit/DeepJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using cocos2d::kJsonMaxDepth;
using cocos2d::parseJson;

namespace {

// deepObjects(2) yields {"a":{"a":1}}: levels openings, a 1, then as many closing braces.
std::string deepObjects(std::size_t levels) {
    std::string text;
    for (std::size_t i = 0; i < levels; ++i)
        text += "{\"a\":";
    text += "1";
    return text + std::string(levels, '}');
}

// One input with its expected error code and tooDeep flag.
struct ParseCase {
    const char* name;
    std::string text;
    rapidjson::ParseErrorCode code;
    bool tooDeep;
};

TEST(JsonParse, AcceptsUpToTheDepthLimitAndRefusesDeeper) {
    const ParseCase cases[] = {
        {"object", R"({"a": [1, {"b": "c"}], "d": null})", rapidjson::kParseErrorNone, false},
        {"arrays at the limit", testkit::deepJson(kJsonMaxDepth), rapidjson::kParseErrorNone, false},
        {"objects at the limit", deepObjects(kJsonMaxDepth), rapidjson::kParseErrorNone, false},
        {"arrays one past", testkit::deepJson(kJsonMaxDepth + 1), rapidjson::kParseErrorTermination, true},
        {"objects one past", deepObjects(kJsonMaxDepth + 1), rapidjson::kParseErrorTermination, true},
        // 400 KB that overflowed the stack of a recursive parser.
        {"200000 arrays", testkit::deepJson(200000), rapidjson::kParseErrorTermination, true},
        {"unclosed", std::string(200000, '['), rapidjson::kParseErrorTermination, true},
        {"syntax error", "{\"a\" 1}", rapidjson::kParseErrorObjectMissColon, false},
        {"trailing text", "[1] x", rapidjson::kParseErrorDocumentRootNotSingular, false},
        {"empty", "", rapidjson::kParseErrorDocumentEmpty, false},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        rapidjson::Document document;
        // Starting from an object shows that a failed parse resets the document to null instead of
        // leaving the old value.
        document.SetObject();
        const cocos2d::JsonParseResult result = parseJson(document, c.text);
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(static_cast<bool>(result), c.code == rapidjson::kParseErrorNone);
        EXPECT_EQ(result.tooDeep, c.tooDeep);
        if (result) {
            EXPECT_FALSE(document.IsNull());
            continue;
        }
        EXPECT_TRUE(document.IsNull());
        EXPECT_FALSE(result.message().empty());
        if (c.tooDeep) {
            // The message hard-codes 256, so this test expects kJsonMaxDepth to be 256.
            EXPECT_EQ(result.message(), "nested deeper than 256 levels");
            // at the opening of the container one level too deep
            ASSERT_LT(result.offset, c.text.size());
            EXPECT_NE(std::string("[{").find(c.text[result.offset]), std::string::npos);
            const std::string before = c.text.substr(0, result.offset);
            // For deepObjects(257) the offset points at the 257th {, with exactly 256 openers
            // before it.
            EXPECT_EQ(std::count(before.begin(), before.end(), '[') + std::count(before.begin(), before.end(), '{'),
                      long(kJsonMaxDepth));
        }
    }
}

TEST(JsonParse, ReadsValuesAndAStreamWithoutTerminator) {
    rapidjson::Document document;
    const char bytes[] = {'[', '1', ',', '"', 'x', '"', ']', '9'};
    // Length 7 stops before the trailing '9', so only [1,"x"] is read and no terminator is needed;
    // a null pointer with length 0 reports an empty document.
    ASSERT_TRUE(parseJson(document, bytes, 7));
    ASSERT_TRUE(document.IsArray());
    EXPECT_EQ(document[0].GetInt(), 1);
    EXPECT_STREQ(document[1].GetString(), "x");
    EXPECT_EQ(parseJson(document, nullptr, 0).code, rapidjson::kParseErrorDocumentEmpty);
}

} // namespace
