#include "engine/platform/Application.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Macros.h"
#include "engine/platform/GLView.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace cocos2d {

namespace {

Application* instance = nullptr;

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t stopRequested = 0;

// SIGINT and SIGTERM end the loop like a closed window, so an interrupted run (headless runs
// have no window to close) still ends the Director and the view and exits cleanly. The previous
// handlers come back when the loop is over.
class StopSignals {
public:
    StopSignals() {
        stopRequested = 0;
        _previousInt = std::signal(SIGINT, request);
        _previousTerm = std::signal(SIGTERM, request);
    }
    ~StopSignals() {
        std::signal(SIGINT, _previousInt);
        std::signal(SIGTERM, _previousTerm);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    static void request(int) { stopRequested = 1; }
    void (*_previousInt)(int);
    void (*_previousTerm)(int);
};

// The language subtag of one locale name ("pt" of "pt_BR.UTF-8@euro"); empty for "C", "POSIX"
// and anything that is not a two- or three-letter language.
std::string languageOfLocale(const std::string& locale) {
    const std::string tag = locale.substr(0, locale.find_first_of("_.@-"));
    if (tag.size() < 2 || tag.size() > 3)
        return std::string();
    std::string language;
    for (char c : tag) {
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return std::string();
        language += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return language;
}

// LANGUAGE is a priority list ("vi:en"); the first usable entry wins.
std::string languageOfVariable(const char* name) {
    const char* value = std::getenv(name);
    if (!value)
        return std::string();
    const std::string list = value;
    for (size_t start = 0; start <= list.size();) {
        const size_t end = std::min(list.find(':', start), list.size());
        const std::string language = languageOfLocale(list.substr(start, end - start));
        if (!language.empty())
            return language;
        start = end + 1;
    }
    return std::string();
}

// 0 means "no limit"; a value that is not a positive number is reported and ignored.
unsigned long frameLimitFromEnvironment() {
    const char* value = std::getenv("ZANT_EXIT_AFTER_FRAMES");
    if (!value || !*value)
        return 0;
    char* end = nullptr;
    const long long frames = std::strtoll(value, &end, 10);
    if (*end != '\0' || frames <= 0) {
        log("Application: ignored ZANT_EXIT_AFTER_FRAMES=%s (not a positive number)", value);
        return 0;
    }
    return static_cast<unsigned long>(frames);
}

// Sleeps until the next frame is due. A loop that fell behind by more than a frame starts afresh
// instead of running a burst of frames to catch up.
void waitForNextFrame(Clock::time_point& due, double interval) {
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
    due += step;
    const auto now = Clock::now();
    if (due < now - step)
        due = now;
    std::this_thread::sleep_until(due);
}

} // namespace

Application::Application() {
    CCASSERT(instance == nullptr, "only one Application may exist");
    instance = this;
}

Application::~Application() {
    if (instance == this)
        instance = nullptr;
}

Application* Application::getInstance() {
    return instance;
}

void Application::setAnimationInterval(double interval) {
    Director::getInstance()->setAnimationInterval(interval);
}

std::string Application::getCurrentLanguageCode() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LANG"}) {
        const std::string language = languageOfVariable(name);
        if (!language.empty())
            return language;
    }
    return "en";
}

LanguageType Application::getCurrentLanguage() {
    static const struct {
        const char* code;
        LanguageType type;
    } languages[] = {
        {"en", LanguageType::ENGLISH},  {"zh", LanguageType::CHINESE},   {"fr", LanguageType::FRENCH},
        {"it", LanguageType::ITALIAN},  {"de", LanguageType::GERMAN},    {"es", LanguageType::SPANISH},
        {"nl", LanguageType::DUTCH},    {"ru", LanguageType::RUSSIAN},   {"ko", LanguageType::KOREAN},
        {"ja", LanguageType::JAPANESE}, {"hu", LanguageType::HUNGARIAN}, {"pt", LanguageType::PORTUGUESE},
        {"ar", LanguageType::ARABIC},   {"nb", LanguageType::NORWEGIAN}, {"no", LanguageType::NORWEGIAN},
        {"pl", LanguageType::POLISH},   {"tr", LanguageType::TURKISH},   {"uk", LanguageType::UKRAINIAN},
        {"ro", LanguageType::ROMANIAN}, {"bg", LanguageType::BULGARIAN}, {"vi", LanguageType::VIETNAMESE},
        {"th", LanguageType::THAI},
    };
    const std::string code = getCurrentLanguageCode();
    for (const auto& entry : languages)
        if (code == entry.code)
            return entry.type;
    return LanguageType::ENGLISH;
}

int Application::run() {
    _framesRun = 0;
    setupGLContextAttributes();
    if (!onLaunchFinished()) {
        log("Application: launch failed");
        Director::destroyInstance();
        return 1;
    }

    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (view) {
        view->retain();
        watchWindowState(view);
    }

    const unsigned long frameLimit = frameLimitFromEnvironment();
    const StopSignals stopSignals;
    auto due = Clock::now();
    while (!stopRequested && !director->isEnded() && !(view && view->windowShouldClose())) {
        director->mainLoop();
        ++_framesRun;
        if (frameLimit && _framesRun >= frameLimit)
            break;
        // The Director polls the window in the frames it draws; while animation is stopped
        // (in the background) the loop polls, so that the window can come back.
        if (view && !director->isAnimating())
            view->pollEvents();
        waitForNextFrame(due, director->getAnimationInterval());
    }
    if (stopRequested)
        log("Application: stopped by a signal");

    // Purging the Director ends the view; the view may outlive it only through our reference.
    Director::destroyInstance();
    if (view) {
        view->setFocusHandler(nullptr);
        view->setIconifyHandler(nullptr);
        view->end();
        view->release();
    }
    return 0;
}

// Minimised or unfocused counts as background; the game hears only the transitions.
void Application::watchWindowState(GLView* view) {
    _minimised = _unfocused = _inBackground = false;
    view->setIconifyHandler([this](bool iconified) {
        _minimised = iconified;
        setInBackground(_minimised || _unfocused);
    });
    view->setFocusHandler([this](bool focused) {
        _unfocused = !focused;
        setInBackground(_minimised || _unfocused);
    });
}

void Application::setInBackground(bool background) {
    if (background == _inBackground)
        return;
    _inBackground = background;
    if (background)
        onEnterBackground();
    else
        onEnterForeground();
}

} // namespace cocos2d
