// The re-login reply's fields, found by text search.

#include "client/common/ScanJsonField.h"

#include <gtest/gtest.h>

using zant::scanJsonField;

namespace {

struct ScanCase {
    const char* reply;
    const char* name;
    const char* value;
};

const ScanCase kCases[] = {
    {R"({"code":1000})", "code", "1000"},
    {R"({"code":"1000"})", "code", "1000"},
    {R"({"code" :  1000})", "code", "1000"},
    {"{\"code\":\t\"1000\"}", "code", "1000"},
    {"{\"code\":\n1000}", "code", ""}, // a line break is not skipped
    {R"({"code":-12.5})", "code", "-12"},
    {R"({"code":true})", "code", ""},
    {R"({"code":null})", "code", ""},
    {R"({"rt":"a\"b"})", "rt", "a\\"}, // no unescaping; the first quote ends it
    {R"({"rt":"unterminated)", "rt", ""},
    {R"({"code")", "code", ""},
    {R"({"xcode":1,"code":2})", "code", "2"},
    {R"({"data":{"code":7},"code":1000})", "code", "7"},   // the first occurrence wins
    {R"({"note":"code","x":5,"code":1000})", "code", "5"}, // even as a string value
    {"", "code", ""},
    {"not json at all", "code", ""},
};

TEST(ScanJsonField, Table) {
    for (const ScanCase& c : kCases)
        EXPECT_EQ(c.value, scanJsonField(c.reply, c.name)) << c.reply;
}

} // namespace
