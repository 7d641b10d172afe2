/*
 * Starts test programs with fork and execv, finding them along PATH or in the sbin folders. stdin
 * comes from /dev/null, stdout and stderr are appended to a file, and one descriptor can
 * optionally be handed over as fd 3. ChildProcess holds the child's pid, and reap is the one place
 * that waits on it, caching _ended and _exitCode so the child is never waited on twice. stop sends
 * SIGTERM, then SIGKILL after a grace period, and also runs from the destructor; runProgram
 * combines start, bounded wait and kill.
 */
#include "tests/kit/ChildProcess.h"

#include "tests/kit/WaitUntil.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

namespace testkit {

namespace {

// Poll interval for waitForExit.
const std::chrono::milliseconds kPollStep(5);

bool isExecutable(const std::string& path) {
    return access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> searchFolders() {
    std::vector<std::string> folders;
    const char* path = getenv("PATH");
    // Falls back to /usr/bin and /bin when PATH is unset.
    std::istringstream list(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(list, folder, ':');)
        if (!folder.empty())
            folders.push_back(folder);
    // Appended last, so a match along PATH wins.
    folders.push_back("/usr/sbin");
    folders.push_back("/sbin");
    return folders;
}

int openOrThrow(const std::string& path, int flags) {
    // O_CLOEXEC keeps these descriptors out of any other program started; the child's dup2 copies
    // do not carry the flag.
    int fd = open(path.c_str(), flags | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path);
    return fd;
}

// Between fork and exec only async-signal-safe calls: everything is prepared beforehand.
[[noreturn]] void becomeProgram(const char* program, char* const* argv, int input, int output, int passed,
                                pid_t parent) {
    // The getppid check covers a parent that ended before the death signal was requested.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent)
        _exit(127);
    sigset_t none;
    sigemptyset(&none);
    // Clears any signal mask inherited through fork, so the program sees signals normally.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (dup2(input, 0) < 0 || dup2(output, 1) < 0 || dup2(output, 2) < 0)
        _exit(127);
    const int kPassedFd = 3;
    // dup2 onto itself would keep the close-on-exec flag.
    if (passed == kPassedFd ? fcntl(passed, F_SETFD, 0) < 0 : passed >= 0 && dup2(passed, kPassedFd) < 0)
        _exit(127);
    // Closes every descriptor above the ones the program should inherit.
    close_range(passed >= 0 ? kPassedFd + 1 : kPassedFd, ~0U, 0);
    execv(program, argv);
    // Exit code 127 marks a failed exec.
    _exit(127);
}

} // namespace

std::string findProgram(const std::string& name) {
    // Names with a slash are used as given, with no search.
    if (name.find('/') != std::string::npos)
        return isExecutable(name) ? name : std::string();
    for (const std::string& folder : searchFolders()) {
        std::string candidate = folder + "/" + name;
        if (isExecutable(candidate))
            return candidate;
    }
    return std::string();
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& outputFile, int passedFd) {
    if (argv.empty())
        throw std::runtime_error("no program to start");
    std::string program = findProgram(argv[0]);
    if (program.empty())
        throw std::runtime_error("program not found: " + argv[0]);
    std::vector<char*> args;
    // These pointers into argv stay valid in the child, which execs before this frame returns.
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    int input = openOrThrow("/dev/null", O_RDONLY);
    int output = -1;
    try {
        output = openOrThrow(outputFile, O_WRONLY | O_CREAT | O_APPEND);
    } catch (...) {
        close(input);
        throw;
    }
    // Recorded before fork so the child can detect that its parent already exited.
    pid_t parent = getpid();
    _pid = fork();
    if (_pid == 0)
        becomeProgram(program.c_str(), args.data(), input, output, passedFd, parent);
    // The parent's copies are closed whether or not fork succeeded.
    close(input);
    close(output);
    if (_pid < 0)
        throw std::runtime_error("cannot start " + program);
}

ChildProcess::~ChildProcess() {
    stop();
}

bool ChildProcess::reap(int flags) {
    if (_ended)
        return true;
    int status = 0;
    // With WNOHANG, 0 means still running; any other result, an error included, marks the child
    // ended.
    pid_t result = waitpid(_pid, &status, flags);
    if (result == 0)
        return false;
    _ended = true;
    // Only a normal exit sets the code; death by signal leaves -1.
    if (result == _pid && WIFEXITED(status))
        _exitCode = WEXITSTATUS(status);
    return true;
}

bool ChildProcess::isRunning() {
    return !reap(WNOHANG);
}

bool ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    return waitUntil([this] { return reap(WNOHANG); }, timeout, kPollStep);
}

void ChildProcess::stop(std::chrono::milliseconds grace) {
    // Nothing to do when no child was started or it has already been reaped.
    if (_pid <= 0 || reap(WNOHANG))
        return;
    kill(_pid, SIGTERM);
    if (waitForExit(grace))
        return;
    kill(_pid, SIGKILL);
    // After SIGKILL a blocking wait is bounded, since the child cannot ignore it.
    reap(0);
}

int runProgram(const std::vector<std::string>& argv, const std::string& outputFile, std::chrono::milliseconds timeout) {
    ChildProcess child(argv, outputFile);
    if (!child.waitForExit(timeout)) {
        // Zero grace sends SIGKILL right after SIGTERM if the child is still there.
        child.stop(std::chrono::milliseconds(0));
        throw std::runtime_error(argv[0] + " did not finish in time");
    }
    return child.exitCode();
}

} // namespace testkit
