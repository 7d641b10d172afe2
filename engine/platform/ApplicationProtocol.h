#pragma once

#include <string>

namespace cocos2d {

// Scripts compare these as plain numbers, so the order is fixed.
enum class LanguageType {
    ENGLISH = 0,
    CHINESE,
    FRENCH,
    ITALIAN,
    GERMAN,
    SPANISH,
    DUTCH,
    RUSSIAN,
    KOREAN,
    JAPANESE,
    HUNGARIAN,
    PORTUGUESE,
    ARABIC,
    NORWEGIAN,
    POLISH,
    TURKISH,
    UKRAINIAN,
    ROMANIAN,
    BULGARIAN,
    VIETNAMESE,
    THAI,
};

// What the engine asks of the game's application object.
class ApplicationProtocol {
public:
    // Scripts compare these as plain numbers, so the order is fixed.
    enum class Platform {
        OS_WINDOWS,
        OS_LINUX,
        OS_MAC,
        OS_ANDROID,
        OS_IPHONE,
        OS_IPAD,
        OS_BLACKBERRY,
        OS_NACL,
        OS_EMSCRIPTEN,
        OS_TIZEN,
        OS_WINRT,
        OS_WP8,
    };

    virtual ~ApplicationProtocol() = default;

    // Called once when the loop is about to start; false ends the program at once.
    virtual bool onLaunchFinished() = 0;
    // The window was minimised or lost focus.
    virtual void onEnterBackground() = 0;
    // The window came back.
    virtual void onEnterForeground() = 0;
    virtual void setAnimationInterval(double interval) = 0;
    // The place to call GLView::setGLContextAttrs before the window exists.
    virtual void setupGLContextAttributes() {}
    virtual LanguageType getCurrentLanguage() = 0;
    virtual std::string getCurrentLanguageCode() = 0;
    virtual Platform getTargetPlatform() = 0;
};

} // namespace cocos2d
