// What the web login flows make of their completion addresses: every code and field combination
// with what is saved, the bind ticket, the id token's nonce check, the nonce itself and the
// authorization address.

#include "client/services/SavedLoginStore.h"
#include "client/webview/IdTokenNonce.h"
#include "client/webview/WebLoginFlows.h"
#include "client/webview/WebLoginResults.h"

#include <set>

#include "client/common/Base64.h"
#include "tests/client/ServiceTestEnvironment.h"

using namespace zant;

namespace {

// Every test starts from a saved login with method "old" and both refresh tokens set, so any key
// that changes was written by the call under test.
class WebLoginResult : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        SavedLoginStore::save({{"method", "old"}, {"tg_rt", "old-tg"}, {"gg_rt", "old-gg"}});
    }
};

// Traced rules: code must be exactly "1000" (a leading zero, an encoded trailing space or a "+"
// that decodes to a space all fail). userid and sign must be present and non-empty, while
// timestamp may be missing and then gives an empty field. The result repeats userid as its last
// field. Values are percent- and plus-decoded, so "s%7C1" becomes "s|1" inside the answer. An
// empty or missing rt keeps the old token. Any failure saves nothing.
TEST_F(WebLoginResult, EveryCodeAndFieldCombination) {
    const struct {
        const char* address;
        const char* result;
        const char* method; // saved method afterwards
        const char* tgRt;   // saved tg_rt afterwards
    } cases[] = {
        {"zant://tgdone?code=1000&userid=42&sign=s1&timestamp=1700&rt=R1", "success|42|s1|1700|42", "telegram", "R1"},
        {"zant://tgdone?code=1000&userid=42&sign=s1&timestamp=1700&rt=", "success|42|s1|1700|42", "telegram", "old-tg"},
        {"zant://tgdone?code=1000&userid=42&sign=s1&timestamp=1700", "success|42|s1|1700|42", "telegram", "old-tg"},
        {"zant://tgdone?code=1000&userid=42&sign=s1", "success|42|s1||42", "telegram", "old-tg"},
        {"zant://tgdone?rt=R2&sign=s%7C1&userid=a+b&code=1000", "success|a b|s|1||a b", "telegram", "R2"},
        {"zant://tgdone?code=1000&userid=&sign=s1&rt=R3", "faild", "old", "old-tg"},
        {"zant://tgdone?code=1000&userid=42&sign=&rt=R3", "faild", "old", "old-tg"},
        {"zant://tgdone?code=1000&sign=s1&rt=R3", "faild", "old", "old-tg"},
        {"zant://tgdone?code=1001&userid=42&sign=s1&rt=R3", "faild", "old", "old-tg"},
        {"zant://tgdone?code=01000&userid=42&sign=s1&rt=R3", "faild", "old", "old-tg"},
        {"zant://tgdone?code=1000%20&userid=42&sign=s1&rt=R3", "faild", "old", "old-tg"},
        {"zant://tgdone?code=+1000&userid=42&sign=s1&rt=R3", "faild", "old", "old-tg"},
        {"zant://tgdone?xcode=1000&userid=42&sign=s1&rt=R3", "faild", "old", "old-tg"},
        {"zant://tgdone", "faild", "old", "old-tg"},
        {"", "faild", "old", "old-tg"},
    };
    for (const auto& c : cases) {
        // Reseeding is needed because a success case overwrites method and tg_rt, and the next
        // case would otherwise compare against those values.
        SavedLoginStore::save({{"method", "old"}, {"tg_rt", "old-tg"}, {"gg_rt", "old-gg"}});
        EXPECT_EQ(c.result, webLoginResult(c.address, "telegram", "tg_rt")) << c.address;
        EXPECT_EQ(c.method, SavedLoginStore::get("method")) << c.address;
        EXPECT_EQ(c.tgRt, SavedLoginStore::get("tg_rt")) << c.address;
        // Only the key named by the third argument is written, so gg_rt must survive every
        // Telegram case.
        EXPECT_EQ("old-gg", SavedLoginStore::get("gg_rt")) << c.address;
    }
}

// The method and key come from the arguments: "google" and "gg_rt" write gg_rt and leave tg_rt as
// seeded.
TEST_F(WebLoginResult, GoogleLoginSavesUnderItsOwnKey) {
    EXPECT_EQ("success|7|g|9|7",
              webLoginResult("zant://gdone?code=1000&userid=7&sign=g&timestamp=9&rt=GR", "google", "gg_rt"));
    EXPECT_EQ("google", SavedLoginStore::get("method"));
    EXPECT_EQ("GR", SavedLoginStore::get("gg_rt"));
    EXPECT_EQ("old-tg", SavedLoginStore::get("tg_rt"));
}

// The last field runs to the end of the address, "#frag" included; the bind ticket below stops at
// "#" instead.
TEST_F(WebLoginResult, TheLastValueKeepsAFragment) {
    EXPECT_EQ("success|42|s|t|42",
              webLoginResult("zant://tgdone?code=1000&userid=42&sign=s&timestamp=t&rt=R#frag", "telegram", "tg_rt"));
    EXPECT_EQ("R#frag", SavedLoginStore::get("tg_rt"));
}

// The ticket is answered raw, without percent-decoding. A "#" ends the query, so "#ticket=T"
// carries no ticket. Binding saves nothing, which leaves method at "old".
TEST_F(WebLoginResult, BindTicket) {
    const struct {
        const char* address;
        const char* result;
    } cases[] = {
        {"zant://tgbind?code=1000&ticket=T-1", "ticket|T-1"},
        {"zant://tgbind?ticket=a%2Bb&code=1000", "ticket|a%2Bb"}, // not decoded
        {"zant://tgbind?code=1000&ticket=T#more", "ticket|T"},    // the query ends at "#"
        {"zant://tgbind?code=1000&ticket=", "faild"},
        {"zant://tgbind?code=1000", "faild"},
        {"zant://tgbind?code=1001&ticket=T", "faild"},
        {"zant://tgbind?code=1000#ticket=T", "faild"},
        {"", "faild"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, telegramBindResult(c.address)) << c.address;
    EXPECT_EQ("old", SavedLoginStore::get("method"));
}

// Turns standard base64 into the unpadded URL alphabet: trailing '=' are cut and '+' and '/'
// become '-' and '_'. For example, "{}" encodes to "e30=" and comes out as "e30".
std::string base64Url(const std::string& bytes) {
    std::string text = base64Encode(bytes);
    text.erase(text.find_last_not_of('=') + 1);
    for (char& c : text)
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    return text;
}

// Gives a three-part, dot-separated token whose middle part is the given JSON; the first and third
// parts are fixed.
std::string tokenWithPayload(const std::string& json) {
    return base64Url(R"({"alg":"RS256"})") + "." + base64Url(json) + ".c2lnbmF0dXJl";
}

// A token carries the nonce only when the payload is a complete JSON object whose "nonce" is a
// string equal to it, case included. The token must have exactly three parts and a non-empty
// payload in unpadded base64url. "e", one character long, fails because no input encodes to a
// length of 1 mod 4.
TEST(IdToken, TheNonceMustBeTheOneSent) {
    const std::string nonce = "0123456789abcdef";
    const struct {
        std::string token;
        bool carries;
    } cases[] = {
        {tokenWithPayload(R"({"iss":"x","nonce":"0123456789abcdef","sub":"1"})"), true},
        {tokenWithPayload(R"({"nonce":"0123456789abcdee"})"), false},
        {tokenWithPayload(R"({"nonce":"0123456789ABCDEF"})"), false},
        {tokenWithPayload(R"({"nonce":1234})"), false},
        {tokenWithPayload(R"({"sub":"1"})"), false},
        {tokenWithPayload(R"(["0123456789abcdef"])"), false},
        {tokenWithPayload(R"({"nonce":"0123456789abcdef")"), false},         // cut JSON
        {"header." + base64Url(R"({"nonce":"0123456789abcdef"})"), false},   // two parts
        {tokenWithPayload(R"({"nonce":"0123456789abcdef"})") + ".x", false}, // four parts
        {"h..s", false},
        {"h.e30+/.s", false},                                    // standard alphabet is not base64url
        {"h.eyJub25jZSI6IjAxMjM0NTY3ODlhYmNkZWYifQ==.s", false}, // padding
        {"h.e.s", false},                                        // a length no encoding gives
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.carries, idTokenCarriesNonce(c.token, nonce)) << c.token;
}

// The token is taken from the fragment after "#", from an id_token field in any position, and is
// answered unchanged. A different nonce, another field name, a token in the query or an empty
// value all answer "faild".
TEST(IdToken, ResultCarriesTheTokenUnchanged) {
    const std::string token = tokenWithPayload(R"({"nonce":"n1"})");
    const std::string callback = "https://id.zant.test/gcallback.php#";
    EXPECT_EQ("token|" + token, googleIdTokenResult(callback + "id_token=" + token + "&state=x", "n1"));
    EXPECT_EQ("token|" + token, googleIdTokenResult(callback + "x=1&id_token=" + token, "n1"));
    EXPECT_EQ("faild", googleIdTokenResult(callback + "id_token=" + token, "n2"));
    EXPECT_EQ("faild", googleIdTokenResult(callback + "access_token=" + token, "n1"));
    EXPECT_EQ("faild", googleIdTokenResult("https://id.zant.test/gcallback.php?id_token=" + token, "n1"));
    EXPECT_EQ("faild", googleIdTokenResult(callback + "id_token=", "n1"));
    EXPECT_EQ("faild", googleIdTokenResult("", "n1"));
}

// Each nonce is checked for length and alphabet; the set then shows whether any of the 200
// repeated.
TEST(Nonce, SixteenLowerCaseHexDigitsFreshEachTime) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string nonce = makeNonce();
        ASSERT_EQ(16u, nonce.size());
        EXPECT_EQ(std::string::npos, nonce.find_first_not_of("0123456789abcdef")) << nonce;
        seen.insert(nonce);
    }
    // The set holds one entry per distinct nonce, so 200 means no nonce came out twice.
    EXPECT_EQ(200u, seen.size());
}

// The address joins three settings. The auth origin takes the fixed path. The client id goes in as
// is. redirect_uri is the account origin plus "/gcallback.php", fully percent-encoded down to ':'
// and '/'. The scope space becomes %20, and the nonce is appended last exactly as passed.
TEST_F(WebLoginResult, AuthorizationAddress) {
    ClientSettings::getInstance()->set("googleAuthOrigin", "https://accounts.auth.test");
    ClientSettings::getInstance()->set("googleClientId", "123-abc.apps.test");
    ClientSettings::getInstance()->set("accountSiteOrigin", "https://id.zant.test:8443");
    EXPECT_EQ("https://accounts.auth.test/o/oauth2/v2/auth?client_id=123-abc.apps.test&response_type=id_token"
              "&redirect_uri=https%3A%2F%2Fid.zant.test%3A8443%2Fgcallback.php&scope=openid%20email"
              "&prompt=select_account&nonce=00ff",
              googleAuthorizationUrl("00ff"));
}

} // namespace
