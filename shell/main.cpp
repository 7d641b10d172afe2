// Program entry of zant-client: the shell reads the launch settings from the command line and
// runs the game until its window closes, the game ends or the frame limit
// (ZANT_EXIT_AFTER_FRAMES) is reached, optionally writing one frame to a PNG on the way
// (ZANT_CAPTURE_AFTER_FRAMES, shell/FrameCapture.h).

#include "client/boot/AppDelegate.h"
#include "shell/FrameCapture.h"
#include "shell/SimulatorWin.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    SimulatorWin* shell = SimulatorWin::getInstance();
    shell->setArguments(std::vector<std::string>(argv, argv + argc));
    scheduleFrameCaptureFromEnvironment();
    const int status = shell->run();
    if (const AppDelegate* app = shell->getAppDelegate())
        std::printf("zant-client: %u frames ran\n", app->getFramesRun());
    return status;
}
