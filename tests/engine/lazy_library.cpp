/*
 * Tests that a library loaded on demand hands out functions from the library itself, found by
 * name. Lookups in a library that is not installed return null and log the failure once across all
 * threads. A function the library lacks returns null and logs a line naming it.
 */
#include "engine/platform/LazyLibrary.h"

#include "tests/kit/LogCapture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(LazyLibrary, ForwardsToTheLibrarysOwnFunction) {
    cocos2d::LazyLibrary zlib("libz.so.1");
    // The typed pointer resolved by name must return the same string as the zlibVersion linked
    // into the test.
    const auto version = CC_LAZY_FUNCTION(zlib, zlibVersion);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::string(version()), std::string(zlibVersion()));
}

// Every function of a library that is not there is null; its absence is logged once, however
// many threads ask for how many functions.
TEST(LazyLibrary, MissingLibraryGivesNullFunctionsAndOneLogLine) {
    testkit::LogCapture log;
    cocos2d::LazyLibrary missing("libzant-not-installed.so.7");
    std::vector<std::thread> callers;
    for (int i = 0; i < 4; ++i)
        callers.emplace_back([&missing] {
            // Four threads each look up two functions, eight lookups in all, and still only one
            // log line may appear.
            EXPECT_EQ(missing.symbol("inflate"), nullptr);
            EXPECT_EQ(missing.symbol("deflate"), nullptr);
        });
    for (std::thread& caller : callers)
        caller.join();
    // load reports the same failure again after the lookups, without adding a second log line.
    EXPECT_FALSE(missing.load());
    EXPECT_EQ(log.count("cocos2d: can not load libzant-not-installed.so.7: "), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(LazyLibrary, MissingFunctionIsNullAndNamed) {
    testkit::LogCapture log;
    cocos2d::LazyLibrary zlib("libz.so.1");
    // A failed lookup in a library that did load must not stop later names, such as inflate, from
    // resolving.
    EXPECT_EQ(zlib.symbol("zant_no_such_function"), nullptr);
    EXPECT_TRUE(log.contains("cocos2d: libz.so.1 has no function zant_no_such_function"));
    EXPECT_NE(zlib.symbol("inflate"), nullptr);
}

} // namespace
