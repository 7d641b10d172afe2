// The client's one CA bundle: "cacert.pem" beside the program, verification always on, and a
// missing bundle refusing https requests with one log line instead of trusting other roots.

#include "os/files/CaBundle.h"

#include <gtest/gtest.h>

#include "tests/kit/LogCapture.h"
#include "tests/kit/Nginx.h"
#include "tests/kit/TestCA.h"
#include "tests/kit/TestFiles.h"

namespace {

// The expected path is the executable's folder joined directly with "cacert.pem".
TEST(CaBundle, IsCacertBesideTheProgram) {
    EXPECT_EQ(zant::os::caBundlePath(), testkit::executableFolder() + "cacert.pem");
}

// One row per bundle situation: the bundle given to trustCaBundle, its expected answer, the curl
// result when the request is then performed, and the exact log line.
struct TrustCase {
    const char* what;
    bool https;
    std::string bundle;
    bool trusted;
    CURLcode code;       // of a request made when trusted
    const char* logLine; // "" when nothing is logged
};

TEST(CaBundle, MissingBundleRefusesHttpsAndVerificationStaysOn) {
    const testkit::TestCA& ca = testkit::TestCA::get();
    testkit::TempFolder root("zant-ca-bundle");
    testkit::Nginx nginx(root.path());
    const std::string missing = root.path() + "missing/cacert.pem";
    const std::string refusedMissing = "[ZANT] test: CA bundle \"" + missing + "\" not found - request refused";
    // The unrelated CA is still accepted as a bundle, yet the handshake fails, so verification
    // stays on. With no path at all, the log names plain "cacert.pem". Plain http ignores a
    // missing bundle.
    const TrustCase cases[] = {
        {"the test CA", true, ca.caCert, true, CURLE_OK, ""},
        {"an unrelated CA", true, ca.wrongCaCert, true, CURLE_PEER_FAILED_VERIFICATION, ""},
        {"a missing bundle", true, missing, false, CURLE_OK, refusedMissing.c_str()},
        {"no bundle path", true, "", false, CURLE_OK,
         "[ZANT] test: CA bundle \"cacert.pem\" not found - request refused"},
        {"plain http with a missing bundle", false, missing, true, CURLE_OK, ""},
    };
    for (const TrustCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string url = c.https ? nginx.httpsUrl("/") : nginx.httpUrl("/");
        // A fresh capture for each row keeps one case's log line from counting against the next.
        testkit::LogCapture log;
        CURL* curl = curl_easy_init();
        ASSERT_NE(curl, nullptr);
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        // A body-less request is enough, since only the connection and handshake are under test.
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
        EXPECT_EQ(zant::os::trustCaBundle(curl, url, c.bundle, "test"), c.trusted);
        // A request is performed only when trustCaBundle accepted the bundle; a refusal is judged
        // by its answer and log line alone.
        if (c.trusted) {
            EXPECT_EQ(curl_easy_perform(curl), c.code);
        }
        curl_easy_cleanup(curl);
        if (*c.logLine)
            EXPECT_EQ(log.lines(), std::vector<std::string>{c.logLine});
        else
            EXPECT_TRUE(log.lines().empty());
    }
}

} // namespace
