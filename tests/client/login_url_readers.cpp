// The readers of completion addresses: names only after the part's separator or "&", exact
// names, fragments kept or cut as each reader does, decoding and its bad escapes.

#include "client/webview/LoginUrlReaders.h"

#include <gtest/gtest.h>

using namespace zant;

namespace {

struct Case {
    const char* address;
    const char* name;
    const char* value;
};

TEST(UrlQueryParamDecoded, Table) {
    const Case cases[] = {
        {"zant://tgdone?code=1000&userid=42", "code", "1000"},
        {"zant://tgdone?code=1000&userid=42", "userid", "42"},
        {"zant://tgdone?code=1000&userid=42", "sign", ""},
        {"zant://tgdone?xcode=1&code=2", "code", "2"}, // a longer name ending in "code" is skipped
        {"zant://tgdone?codex=1&code=2", "code", "2"},
        {"zant://tgdone?Code=1", "code", ""},
        {"zant://tgdone?code=", "code", ""},
        {"zant://tgdone?code=1&code=2", "code", "1"},
        {"zant://tgdone", "code", ""},
        {"zant://tgdone#code=1", "code", ""},
        {"zant://tgdone?a=1#code=2", "code", ""},
        {"zant://tgdone?a=1&b=2#frag", "b", "2#frag"}, // the fragment stays in the last value
        {"zant://tgdone?a=1#x&b=2", "b", "2"},         // "&" inside the fragment still separates
        {"zant://tgdone?v=a+b", "v", "a b"},
        {"zant://tgdone?v=%2B", "v", "+"},
        {"zant://tgdone?v=%2b%41", "v", "+A"},
        {"zant://tgdone?v=%C3%A1", "v", "\xC3\xA1"},
        {"zant://tgdone?v=100%", "v", "100%"},
        {"zant://tgdone?v=10%4", "v", "10%4"}, // a percent sign and one digit stay
        {"zant://tgdone?v=%g1", "v", "\x01"},  // a non-digit counts as 0
        {"zant://tgdone?v=a%26b&w=1", "v", "a&b"},
        {"?code=7", "code", "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.value), urlQueryParamDecoded(c.address, c.name)) << c.address << " " << c.name;
    EXPECT_EQ(std::string("\0"
                          "1",
                          2),
              urlQueryParamDecoded("zant://tgdone?v=%zz1", "v"))
        << "two non-digits: 0";
}

TEST(UrlQueryParam, Table) {
    const Case cases[] = {
        {"zant://tgbind?code=1000&ticket=T", "ticket", "T"},
        {"zant://tgbind?code=1000&ticket=a+b%20c", "ticket", "a+b%20c"}, // no decoding
        {"zant://tgbind?code=1000&ticket=T#frag", "ticket", "T"},        // stops at "#"
        {"zant://tgbind?code=1000#ticket=T", "ticket", ""},
        {"zant://tgbind?xticket=1&ticket=2", "ticket", "2"},
        {"zant://tgbind", "ticket", ""},
        {"zant://tgbind#a?ticket=1", "ticket", "1"}, // the first "?" opens the query wherever it is
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, urlQueryParam(c.address, c.name)) << c.address << " " << c.name;
}

TEST(UrlFragmentParam, Table) {
    const Case cases[] = {
        {"https://id.test/gcallback.php#id_token=abc.def.ghi&state=1", "id_token", "abc.def.ghi"},
        {"https://id.test/gcallback.php#state=1&id_token=a%2Bb", "id_token", "a%2Bb"},
        {"https://id.test/gcallback.php#xid_token=1&id_token=2", "id_token", "2"},
        {"https://id.test/gcallback.php?id_token=1", "id_token", ""},
        {"https://id.test/gcallback.php?id_token=1#state=2", "id_token", ""},
        {"https://id.test/gcallback.php#", "id_token", ""},
        {"https://id.test/gcallback.php#id_token=", "id_token", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, urlFragmentParam(c.address, c.name)) << c.address << " " << c.name;
}

} // namespace
