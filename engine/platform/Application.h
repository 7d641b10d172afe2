#pragma once

#include "engine/platform/ApplicationProtocol.h"

namespace cocos2d {

class GLView;

// The process's application object and its main loop. A game derives from it (one instance per
// process) and implements the launch and background/foreground operations.
class Application : public ApplicationProtocol {
public:
    Application();
    ~Application() override;

    static Application* getInstance();

    // Launches, then runs one Director frame per animation interval until the window closes, the
    // Director ends, ZANT_EXIT_AFTER_FRAMES frames have run or SIGINT/SIGTERM arrives; ends the
    // Director and the view. Returns the process exit code.
    int run();
    // Frames run by the last run().
    unsigned int getFramesRun() const { return _framesRun; }

    void setAnimationInterval(double interval) override;
    LanguageType getCurrentLanguage() override;
    // The language of LANGUAGE, else LC_ALL, else LANG ("vi" of "vi_VN.UTF-8"); "en" when none
    // names one.
    std::string getCurrentLanguageCode() override;
    Platform getTargetPlatform() override { return Platform::OS_LINUX; }

private:
    void watchWindowState(GLView* view);
    void setInBackground(bool background);

    unsigned int _framesRun = 0;
    bool _minimised = false;
    bool _unfocused = false;
    bool _inBackground = false;
};

} // namespace cocos2d
