// The whole program with its web view window on a display: the login page takes the keyboard, so
// the game goes to the background and its Director stops drawing; the window keeps working all
// the same, answers the script, closes, hands the keyboard back (the game comes back), and the
// program ends cleanly with the window still made. Skipped without a display.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/kit/ChildProcess.h"
#include "tests/kit/Display.h"
#include "tests/kit/Nginx.h"
#include "tests/kit/ProgramFolder.h"
#include "tests/kit/Slowdown.h"
#include "tests/kit/TestCA.h"
#include "tests/kit/TestFiles.h"

namespace {

// A login page that completes after a while, as a person would take.
const char* const kLoginPage = R"(<html><body><script>setTimeout(function () {
  location.href = "zant://tgdone?code=1000&userid=9&sign=s"; }, 1000)</script></body></html>)";

const char* const kMainScript = R"(
function applicationOnDeactive() release_print("[pay] background") end
function applicationOnActive() release_print("[pay] foreground") end
zant_native("PlatformVastel", "loginTelegram", { function(r) release_print("[pay] answer " .. r) end })
)";

TEST(PayWebViewProgram, TheWindowWorksWhileTheGameIsInTheBackgroundAndTheProgramEndsCleanly) {
    ZANT_SKIP_WITHOUT_DISPLAY();
    // The program with its own settings file beside it.
    const testkit::ProgramFolder folder;
    const std::string client = folder.program();
    // The account site over https, its certificate from the CA the program trusts beside itself.
    const std::string site = folder.path() + "site/";
    mkdir(site.c_str(), 0700);
    testkit::writeFileAtomically(site + "tglogin.php", kLoginPage);
    const testkit::Nginx nginx(site, "location ~ \\.php$ { types { } default_type text/html; }");
    folder.write("cacert.pem", testkit::readFile(testkit::TestCA::get().caCert));
    folder.write("zant-settings.json", "{\"accountSiteOrigin\": \"" + nginx.httpsUrl("") + "\"}");
    const std::string game = folder.path() + "game/";
    mkdir(game.c_str(), 0700);
    mkdir((game + "src").c_str(), 0700);
    testkit::writeFileAtomically(game + "src/main.lua", kMainScript);
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        setenv(variable, (folder.path() + variable).c_str(), 1);
    // The frames the program runs bound the whole login: WebKit's processes start, the page loads
    // over TLS and waits a second. A busy machine has taken more than four seconds for it.
    setenv("ZANT_EXIT_AFTER_FRAMES", std::to_string(std::max(720, 240 * testkit::kSanitizerSlowdown)).c_str(), 1);

    const std::string output = folder.path() + "output.txt";
    const int exitCode =
        testkit::runProgram({client, "-workdir", game}, output, std::chrono::seconds(40 * testkit::kSanitizerSlowdown));
    const std::string log = testkit::readFile(output);
    EXPECT_EQ(0, exitCode) << log;
    const std::size_t background = log.find("[pay] background");
    const std::size_t answer = log.find("[pay] answer success|9|s||9");
    const std::size_t foreground = log.find("[pay] foreground");
    ASSERT_NE(std::string::npos, background) << log;
    ASSERT_NE(std::string::npos, answer) << log;
    ASSERT_NE(std::string::npos, foreground) << log;
    EXPECT_LT(background, answer);
    EXPECT_LT(answer, foreground);
    EXPECT_EQ(log.find("[pay] answer"), log.rfind("[pay] answer")) << "answered once";
}

} // namespace
