// Program entry of zant-client: the shell reads the launch settings from the command line and
// runs the game until its window closes, the game ends or the frame limit
// (ZANT_EXIT_AFTER_FRAMES) is reached, optionally writing one frame to a PNG on the way
// (ZANT_CAPTURE_AFTER_FRAMES, shell/FrameCapture.h).

#include "client/boot/AppDelegate.h"
#include "client/boot/TlsWarmup.h"
#include "engine/audio/AudioOutput.h"
#include "shell/FrameCapture.h"
#include "shell/SimulatorWin.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The TLS warm-up thread is detached and the program may end while it runs, for instance while
// it is still opening libcurl and the twenty-odd libraries behind it. glibc's exit waits for a
// library load in progress before it runs the libraries' destructors, so a program that is done
// would wait for a warm-up it no longer needs: it ends without them instead. Its own clean-up
// has run by then (the loop's end); what is left is flushing the output and, in the sanitizer
// builds, the leak check that exit would have run.
int endProcess(int status) {
    if (!zant::isTlsWarmupRunning())
        return status;
    std::cout.flush();
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}

} // namespace

int main(int argc, char** argv) {
    cocos2d::experimental::quietSoundLibraryLog();
    SimulatorWin* shell = SimulatorWin::getInstance();
    shell->setArguments(std::vector<std::string>(argv, argv + argc));
    scheduleFrameCaptureFromEnvironment();
    const int status = shell->run();
    if (const AppDelegate* app = shell->getAppDelegate())
        std::printf("zant-client: %u frames ran\n", app->getFramesRun());
    return endProcess(status);
}
