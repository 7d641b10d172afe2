// The test kit's servers are what every network test stands on: check that they come up,
// serve what they should, fail loudly, and leave nothing behind.

#include "tests/kit/ChildProcess.h"
#include "tests/kit/Nginx.h"
#include "tests/kit/TestCA.h"
#include "tests/kit/TestFiles.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <stdexcept>

namespace {

// Signal 0 performs only the existence and permission checks, so a pid that is gone, or one this
// process may not signal, reads as false; an unreaped zombie still reads as true.
bool processExists(pid_t pid) {
    return kill(pid, 0) == 0;
}

// stat succeeds for any existing path, so a leftover file would count as well as a folder.
bool folderExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Runs openssl verify with its output sent to a file in a temporary folder and returns its exit
// code, which is 0 only when the certificate chains to the given CA file.
int opensslVerify(const std::string& caFile, const std::string& certFile) {
    testkit::TempFolder logs("zant-verify");
    return testkit::runProgram({"openssl", "verify", "-CAfile", caFile, certFile}, logs.path() + "out.txt");
}

} // namespace

// The server and stranger certificates are each checked against both CAs, so each one must verify
// against its own issuer and fail against the other. The copy beside the executable must match the
// CA byte for byte, and get must hand back the same object every time.
TEST(TestCA, EachServerCertificateChainsToItsOwnCaOnly) {
    const testkit::TestCA& ca = testkit::TestCA::get();
    EXPECT_EQ(opensslVerify(ca.caCert, ca.serverCert), 0);
    EXPECT_NE(opensslVerify(ca.wrongCaCert, ca.serverCert), 0);
    EXPECT_EQ(opensslVerify(ca.wrongCaCert, ca.strangerCert), 0);
    EXPECT_NE(opensslVerify(ca.caCert, ca.strangerCert), 0);
    EXPECT_EQ(testkit::readFile(ca.bundleBesideExecutable), testkit::readFile(ca.caCert));
    EXPECT_EQ(&testkit::TestCA::get(), &ca);
}

// The inner block ends the server's life, so the pid and prefix are copied out first and checked
// once the destructor has run.
TEST(Nginx, StopsByPidAndRemovesItsPrefix) {
    testkit::TempFolder root("zant-nginx-root");
    pid_t pid = -1;
    std::string prefix;
    {
        testkit::Nginx nginx(root.path());
        pid = nginx.pid();
        prefix = nginx.prefix();
        EXPECT_TRUE(processExists(pid));
        EXPECT_NE(nginx.httpPort(), nginx.httpsPort());
        EXPECT_EQ(nginx.httpUrl("/a"), "http://127.0.0.1:" + std::to_string(nginx.httpPort()) + "/a");
    }
    // kill with signal 0 still succeeds on an unreaped child, so this also requires the destructor
    // to have waited for nginx.
    EXPECT_FALSE(processExists(pid));
    EXPECT_FALSE(folderExists(prefix));
}

TEST(Nginx, BadConfigurationThrowsWithNginxsReason) {
    testkit::TempFolder root("zant-nginx-root");
    // If the constructor returns, FAIL records the failure and leaves the test. A throw instead
    // lands in the catch, which requires the message to name the bad directive.
    try {
        testkit::Nginx nginx(root.path(), "no_such_directive on;");
        FAIL() << "nginx started with a bad configuration";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("no_such_directive"), std::string::npos) << error.what();
    }
}

TEST(Nginx, RootThatCouldBreakTheConfigurationIsRefused) {
    // A quote, a dollar variable and a newline in the root are each expected to make the
    // constructor throw before nginx runs.
    for (const char* root : {"/tmp/a\"b/", "/tmp/$document_root/", "/tmp/a\nb/"}) {
        SCOPED_TRACE(root);
        EXPECT_THROW(testkit::Nginx nginx(root), std::runtime_error);
    }
}

TEST(ChildProcess, ReportsExitCodesAndStopsWhatRunsOn) {
    testkit::TempFolder logs("zant-child");
    // runProgram returns the child's exit code: 0 from true, 1 from false.
    EXPECT_EQ(testkit::runProgram({"true"}, logs.path() + "out"), 0);
    EXPECT_EQ(testkit::runProgram({"false"}, logs.path() + "out"), 1);
    EXPECT_THROW(testkit::ChildProcess({"no-such-program-zant"}, logs.path() + "out"), std::runtime_error);

    testkit::ChildProcess sleeper({"sleep", "30"}, logs.path() + "out");
    EXPECT_TRUE(sleeper.isRunning());
    // A 50 ms wait returns false because the 30 s sleep is still running.
    EXPECT_FALSE(sleeper.waitForExit(std::chrono::milliseconds(50)));
    sleeper.stop();
    EXPECT_FALSE(sleeper.isRunning());
    // Because signal 0 also succeeds on a zombie, this requires stop to have reaped the child and
    // not only signalled it.
    EXPECT_FALSE(processExists(sleeper.pid()));
}
