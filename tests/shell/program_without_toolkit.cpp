// The program where its toolkit module is missing: it starts and runs all the same, and the web
// logins answer "faild" at once, as they do without a display; why is logged once, however often
// a login asks. With the module beside it (and a display) the same script gets its window: see
// tests/client/pay_web_view_program.cpp.

#include "tests/kit/ChildProcess.h"
#include "tests/kit/ProgramFolder.h"
#include "tests/kit/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const char* const kMainScript = R"(
for round = 1, 2 do
    zant_native("PlatformVastel", "loginTelegram", { function(r) release_print("[login] answer " .. r) end })
end
zant_native("PlatformVastel", "loginGoogle", { function(r) release_print("[login] answer " .. r) end })
)";

size_t count(const std::string& text, const std::string& part) {
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

TEST(ProgramWithoutToolkit, LoginsAnswerFaildAndTheReasonIsLoggedOnce) {
    const testkit::ProgramFolder folder(testkit::ProgramFolder::WithoutToolkit);
    const testkit::TempFolder game("zant-no-toolkit-game");
    game.write("src/main.lua", kMainScript);
    setenv("XDG_DATA_HOME", (game.path() + "data").c_str(), 1);
    setenv("ZANT_EXIT_AFTER_FRAMES", "5", 1);
    // A display if the test has one: the module's absence alone must be enough.
    setenv("ZANT_HEADLESS", std::getenv("DISPLAY") ? "0" : "1", 1);

    const std::string output = game.path() + "output.txt";
    EXPECT_EQ(0, testkit::runProgram({folder.program(), "-workdir", game.path()}, output, std::chrono::seconds(40)));
    const std::string log = testkit::readFile(output);
    EXPECT_EQ(count(log, "[LUA-print] [login] answer faild"), 3u) << log;
    EXPECT_EQ(count(log, "zant-client: no toolkit module ("), 1u) << log;
    EXPECT_EQ(count(log, folder.path() + "libzant-toolkit.so"), 1u) << log;
    EXPECT_NE(log.find("zant-client: 5 frames ran"), std::string::npos) << log;
}

} // namespace
