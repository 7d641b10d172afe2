/*
 * Checks certificate verification over HTTPS against nginx's TLS port: the default bundle beside
 * the program, a bundle given with setSSLVerification, and refusal when the CA is wrong or
 * missing. The fixture calls installBundle before each test, and the default lookup then verifies
 * nginx under both an IP address and a host name.
 */
#include "tests/engine/http_support.h"
#include "tests/kit/LogCapture.h"

using namespace httptest;

TEST_F(HttpClientTest, HttpsVerifiesAgainstTheBundleBesideTheProgram) {
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        Outcome got = fetch(nginx().httpsUrl("/hello.txt", host));
        EXPECT_TRUE(got.succeed) << got.error;
        EXPECT_EQ(got.code, 200);
        EXPECT_EQ(got.body, kHello);
    }
}

// An empty path clears the given bundle and brings back cacert.pem in the executable's folder.
TEST_F(HttpClientTest, DefaultBundleIsCacertBesideTheProgramUnlessOneIsGiven) {
    HttpClient* client = HttpClient::getInstance();
    EXPECT_EQ(client->caBundleForRequests(), testkit::executableFolder() + "cacert.pem");
    client->setSSLVerification(testkit::TestCA::get().caCert);
    EXPECT_EQ(client->caBundleForRequests(), testkit::TestCA::get().caCert);
    client->setSSLVerification("");
    EXPECT_EQ(client->caBundleForRequests(), testkit::executableFolder() + "cacert.pem");
}

TEST_F(HttpClientTest, GivenCaFileIsUsed) {
    HttpClient::getInstance()->setSSLVerification(testkit::TestCA::get().caCert);
    Outcome got = fetch(nginx().httpsUrl("/hello.txt"));
    EXPECT_TRUE(got.succeed) << got.error;
    EXPECT_EQ(got.body, kHello);
}

// Verification stays on whatever the caller trusts: the wrong CA, or a CA file that is not
// there, must refuse the server rather than fall back to no checks.
TEST_F(HttpClientTest, ServerIsRefusedWhenItsCaIsNotTrusted) {
    // The wrong CA and a path that does not exist; both must fail with code 0 and no body.
    const std::string cases[] = {testkit::TestCA::get().wrongCaCert, root().path() + "no-such-ca.pem"};
    for (const std::string& caFile : cases) {
        SCOPED_TRACE(caFile);
        HttpClient::getInstance()->setSSLVerification(caFile);
        Outcome got = fetch(nginx().httpsUrl("/hello.txt"));
        EXPECT_EQ(got.calls, 1);
        EXPECT_FALSE(got.succeed);
        EXPECT_EQ(got.code, 0);
        EXPECT_NE(got.error, "");
        EXPECT_EQ(got.body, "");
    }
}

// A missing CA file gets its own error quoting the path, logged in exactly one line.
TEST_F(HttpClientTest, UnreadableCaFileFailsSayingSoOnce) {
    const std::string caFile = root().path() + "no-such-ca.pem";
    HttpClient::getInstance()->setSSLVerification(caFile);
    testkit::LogCapture log;
    Outcome got = fetch(nginx().httpsUrl("/hello.txt"));
    EXPECT_FALSE(got.succeed);
    EXPECT_EQ(got.error, "CA bundle \"" + caFile + "\" cannot be read");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"HttpClient: " + got.error + " - request failed"});
}

// nginx answers plain HTTP on its TLS port with status 400, which arrives as an ordinary failed
// response.
TEST_F(HttpClientTest, PlainHttpToTheTlsPortFailsCleanly) {
    Outcome got = fetch("http://127.0.0.1:" + std::to_string(nginx().httpsPort()) + "/hello.txt");
    EXPECT_FALSE(got.succeed);
    EXPECT_EQ(got.code, 400);
}
