/*
 * Implements the frame scheduler: update() scales dt, then runs per-frame update entries, keyed
 * timers, script entries and the cross-thread queue in that order. Each list holds shared_ptrs and
 * is walked over a copy, so callbacks may add or remove entries during a step; removal sets a
 * cancelled flag that the loop checks, and the copy keeps a running entry alive. Keyed timers and
 * script entries share TimerClock for delay, interval and repeat counting. Pause state lives per
 * target in _targetPaused, created with a target's first timer or update entry and erased with its
 * last; script entries keep their own paused flag instead.
 */
#include "engine/base/Scheduler.h"

#include "engine/base/Log.h"
#include "engine/base/ScriptEngineProtocol.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {

// The lowest int, so system updates sort before every other update entry and survive
// unscheduleAllWithMinPriority(PRIORITY_NON_SYSTEM_MIN), which removes only priorities >= INT_MIN
// + 1.
const int Scheduler::PRIORITY_SYSTEM = INT_MIN;
const int Scheduler::PRIORITY_NON_SYSTEM_MIN = INT_MIN + 1;
const unsigned int Scheduler::MAX_FIRINGS_PER_STEP = 100;

// Interval/delay/repeat bookkeeping shared by keyed timers and script entries.
struct TimerClock {
    // Zero or negative means the entry fires once per step.
    float interval = 0.0f;
    float delay = 0.0f;
    // Number of firings after the first; with CC_REPEAT_FOREVER the done check never succeeds.
    unsigned int repeat = CC_REPEAT_FOREVER;
    // Time carried toward the next firing; the part of a step left after firing is kept, so with
    // interval 0.25 and dt 0.6 the timer fires twice and carries 0.1.
    float elapsed = 0.0f;
    unsigned int timesExecuted = 0;
    bool useDelay = false;

    // Advances by dt and calls fire(elapsed) for each due firing; stopped() ends the loop early
    // (the entry was removed). Returns true when the repeat count is used up.
    // A step fires an entry at most MAX_FIRINGS_PER_STEP times: an interval far below the step
    // (or a huge time scale) would otherwise call it without end, as the float sum stops moving.
    // What is left of the step then is dropped.
    template <class Fire, class Stopped>
    bool advance(float dt, Fire fire, Stopped stopped) {
        elapsed += dt;
        // A NaN or infinite dt would poison the sum for every later step; resetting drops only
        // that one step.
        if (!std::isfinite(elapsed))
            elapsed = 0.0f;
        unsigned int firings = 0;
        // Example: delay 1, interval 0.5, dt 1.6 fires with 1 (elapsed 0.6), then with 0.5 in the
        // loop below, and carries 0.1.
        if (useDelay) {
            if (elapsed < delay)
                return false;
            fire(delay);
            ++firings;
            elapsed -= delay;
            useDelay = false;
            // The delay firing counts toward repeat, so repeat 0 with a delay fires once, after
            // the delay.
            if (countAndCheckDone())
                return true;
            // A per-step timer starts stepping with the next step.
            if (stopped() || interval <= 0.0f) {
                elapsed = 0.0f;
                return false;
            }
        }
        // Interval 0 fires once per step with the time the step covered.
        const float step = interval > 0.0f ? interval : elapsed;
        while (elapsed >= step) {
            // Example: interval 0.001 with dt 1 fires 100 times, and the remaining 0.9 is dropped
            // instead of carried.
            if (firings == Scheduler::MAX_FIRINGS_PER_STEP) {
                elapsed = 0.0f;
                break;
            }
            fire(step);
            ++firings;
            elapsed -= step;
            if (countAndCheckDone())
                return true;
            // Needed for interval 0: after firing, elapsed is 0, and when the step was 0 (dt 0)
            // the test 0 >= 0 would hold forever; with a positive interval it only stops early
            // when exactly nothing is left.
            if (stopped() || elapsed <= 0.0f)
                break;
        }
        // A per-step entry carries nothing into the next step.
        if (interval <= 0.0f)
            elapsed = 0.0f;
        return false;
    }

private:
    // Done after repeat + 1 firings: with repeat 2, the third firing makes timesExecuted 3 > 2.
    bool countAndCheckDone() {
        ++timesExecuted;
        return repeat != CC_REPEAT_FOREVER && timesExecuted > repeat;
    }
};

// Identified by (target, key); the target is compared only as an address and is never dereferenced
// here.
struct Scheduler::Timer {
    Callback callback;
    void* target = nullptr;
    std::string key;
    TimerClock clock;
    bool cancelled = false;
};

struct Scheduler::UpdateEntry {
    Callback callback;
    void* target = nullptr;
    int priority = 0;
    bool cancelled = false;
};

// Removed from the list but still held by a running step's snapshot, the entry and its handler
// live until that step lets go.
struct Scheduler::ScriptEntry {
    unsigned int id = 0;
    int handler = 0;
    TimerClock clock;
    bool paused = false;
    bool cancelled = false;

    // Runs when the last shared_ptr goes, so the handler stays valid while its event is being
    // delivered.
    ~ScriptEntry() {
        if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine())
            engine->releaseHandler(handler);
    }
};

Scheduler::Scheduler() = default;

// Removes every entry, including system updates, and drops all script entries.
Scheduler::~Scheduler() {
    unscheduleAll();
}

// --- keyed timers ---

void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key) {
    // Each missing part is logged and the call has no effect.
    if (!callback || key.empty() || !target) {
        log("Scheduler: a timer needs a callback, a target and a key");
        return;
    }
    // Only one live timer exists per (target, key); scheduling again changes only the interval,
    // keeping the callback, delay, repeat and accumulated time.
    for (const auto& timer : _timers) {
        if (!timer->cancelled && timer->target == target && timer->key == key) {
            log("Scheduler: '%s' is already scheduled; interval changed from %.4f to %.4f", key.c_str(),
                timer->clock.interval, interval);
            timer->clock.interval = interval;
            return;
        }
    }
    // Must come before the push: hasEntries would otherwise see this timer, and the paused
    // argument would be ignored for a target's first entry.
    adoptTarget(target, paused);
    auto timer = std::make_shared<Timer>();
    timer->callback = callback;
    timer->target = target;
    timer->key = key;
    timer->clock.interval = interval;
    timer->clock.delay = delay;
    // A zero or negative delay means the first firing follows the interval instead.
    timer->clock.useDelay = delay > 0.0f;
    timer->clock.repeat = repeat;
    _timers.push_back(std::move(timer));
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, bool paused, const std::string& key) {
    schedule(callback, target, interval, CC_REPEAT_FOREVER, 0.0f, paused, key);
}

// Return right after removal: removeTimer erases from _timers, which invalidates this loop's
// iterators.
void Scheduler::unschedule(const std::string& key, void* target) {
    for (const auto& timer : _timers) {
        if (!timer->cancelled && timer->target == target && timer->key == key) {
            removeTimer(timer);
            return;
        }
    }
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return std::any_of(_timers.begin(), _timers.end(), [&](const std::shared_ptr<Timer>& timer) {
        return !timer->cancelled && timer->target == target && timer->key == key;
    });
}

// Copying the pointer also matters when the argument refers to the element that erase destroys.
void Scheduler::removeTimer(const std::shared_ptr<Timer>& timer) {
    // Keep the entry alive until this function returns: its callback may be running.
    std::shared_ptr<Timer> keep = timer;
    keep->cancelled = true;
    _timers.erase(std::remove(_timers.begin(), _timers.end(), keep), _timers.end());
    // Runs after the erase, so hasEntries no longer counts this timer.
    forgetTargetIfUnused(keep->target);
}

// --- update entries ---

void Scheduler::scheduleUpdateEntry(const Callback& callback, void* target, int priority, bool paused) {
    // One update entry per target.
    for (const auto& entry : _updates) {
        if (!entry->cancelled && entry->target == target) {
            // Same priority: nothing changes, not even the callback or the pause state.
            if (entry->priority == priority)
                return;
            // A new priority replaces the entry.
            removeUpdate(entry);
            // removeUpdate may erase the target's pause state when it has no timers; adoptTarget
            // below then takes it from this call's paused argument.
            break;
        }
    }
    adoptTarget(target, paused);
    auto entry = std::make_shared<UpdateEntry>();
    entry->callback = callback;
    entry->target = target;
    entry->priority = priority;
    // upper_bound places the entry after existing ones of equal priority: inserting priority 0
    // into [0, 0, 5] puts it at index 2, keeping the order of scheduling.
    auto position = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                     [](int p, const std::shared_ptr<UpdateEntry>& e) { return p < e->priority; });
    _updates.insert(position, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    for (const auto& entry : _updates) {
        if (!entry->cancelled && entry->target == target) {
            removeUpdate(entry);
            return;
        }
    }
}

bool Scheduler::isUpdateScheduled(void* target) const {
    return std::any_of(_updates.begin(), _updates.end(), [target](const std::shared_ptr<UpdateEntry>& entry) {
        return !entry->cancelled && entry->target == target;
    });
}

void Scheduler::removeUpdate(const std::shared_ptr<UpdateEntry>& entry) {
    std::shared_ptr<UpdateEntry> keep = entry;
    keep->cancelled = true;
    _updates.erase(std::remove(_updates.begin(), _updates.end(), keep), _updates.end());
    forgetTargetIfUnused(keep->target);
}

// --- targets ---

bool Scheduler::hasEntries(void* target) const {
    // Removed timers are already erased from _timers, so no cancelled check is needed for them.
    return isUpdateScheduled(target) ||
           std::any_of(_timers.begin(), _timers.end(),
                       [target](const std::shared_ptr<Timer>& timer) { return timer->target == target; });
}

// Only a target's first entry sets its pause state; the paused argument of later entries is
// ignored.
void Scheduler::adoptTarget(void* target, bool paused) {
    if (!hasEntries(target))
        _targetPaused[target] = paused;
}

void Scheduler::forgetTargetIfUnused(void* target) {
    // A target without entries has no state: its address may be reused by a new object.
    if (!hasEntries(target))
        _targetPaused.erase(target);
}

// Matches are collected first because removeTimer erases from _timers during the walk. Script
// entries have no target and are not touched.
void Scheduler::unscheduleAllForTarget(void* target) {
    std::vector<std::shared_ptr<Timer>> timers;
    for (const auto& timer : _timers)
        if (timer->target == target)
            timers.push_back(timer);
    for (const auto& timer : timers)
        removeTimer(timer);
    unscheduleUpdate(target);
}

// PRIORITY_SYSTEM is the lowest priority, so every update entry qualifies.
void Scheduler::unscheduleAll() {
    unscheduleAllWithMinPriority(PRIORITY_SYSTEM);
}

void Scheduler::unscheduleAllWithMinPriority(int minPriority) {
    // A copy, because each removeTimer shrinks _timers.
    std::vector<std::shared_ptr<Timer>> timers = _timers;
    for (const auto& timer : timers)
        removeTimer(timer);
    std::vector<std::shared_ptr<UpdateEntry>> updates = _updates;
    for (const auto& entry : updates)
        if (entry->priority >= minPriority)
            removeUpdate(entry);
    // All script entries go regardless of priority; their handlers are released as this vector is
    // destroyed, or later if a running step still holds them.
    std::vector<std::shared_ptr<ScriptEntry>> scripts;
    scripts.swap(_scriptEntries);
    for (const auto& entry : scripts)
        entry->cancelled = true;
}

// A target without entries has no state, so pausing it before it is scheduled does nothing.
void Scheduler::pauseTarget(void* target) {
    auto it = _targetPaused.find(target);
    if (it != _targetPaused.end())
        it->second = true;
}

void Scheduler::resumeTarget(void* target) {
    auto it = _targetPaused.find(target);
    if (it != _targetPaused.end())
        it->second = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    auto it = _targetPaused.find(target);
    return it != _targetPaused.end() && it->second;
}

std::set<void*> Scheduler::pauseAllTargets() {
    return pauseAllTargetsWithMinPriority(PRIORITY_SYSTEM);
}

// Every timer target is included whatever minPriority is. Targets already paused are returned too,
// so resumeTargets on the result also resumes those.
std::set<void*> Scheduler::pauseAllTargetsWithMinPriority(int minPriority) {
    std::set<void*> paused;
    for (const auto& timer : _timers)
        paused.insert(timer->target);
    for (const auto& entry : _updates)
        if (entry->priority >= minPriority)
            paused.insert(entry->target);
    for (void* target : paused)
        pauseTarget(target);
    return paused;
}

void Scheduler::resumeTargets(const std::set<void*>& targets) {
    for (void* target : targets)
        resumeTarget(target);
}

// --- script entries ---

unsigned int Scheduler::scheduleScriptFunc(unsigned int handler, float interval, bool paused) {
    auto entry = std::make_shared<ScriptEntry>();
    // Pre-increment from 0 makes the first id 1.
    entry->id = ++_nextScriptEntryId;
    entry->handler = static_cast<int>(handler);
    entry->clock.interval = interval;
    // useDelay stays false, so a script entry first fires after one interval.
    entry->paused = paused;
    _scriptEntries.push_back(entry);
    return entry->id;
}

void Scheduler::unscheduleScriptEntry(unsigned int scheduleScriptEntryId) {
    for (auto it = _scriptEntries.begin(); it != _scriptEntries.end(); ++it) {
        if ((*it)->id == scheduleScriptEntryId) {
            // The entry's destructor, which releases the handler, runs after the erase, not inside
            // it.
            std::shared_ptr<ScriptEntry> keep = *it;
            keep->cancelled = true;
            _scriptEntries.erase(it);
            return;
        }
    }
}

// --- functions from other threads ---

void Scheduler::performFunctionInCocosThread(std::function<void()> function) {
    // Callable from any thread; the mutex also guards the swap in runQueuedFunctions.
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queuedFunctions.push_back(std::move(function));
}

void Scheduler::removeAllFunctionsToBePerformedInCocosThread() {
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queuedFunctions.clear();
}

size_t Scheduler::queuedFunctionCount() {
    std::lock_guard<std::mutex> lock(_queueMutex);
    return _queuedFunctions.size();
}

// --- the step ---

void Scheduler::setTimeScale(float timeScale) {
    // Zero and negative scales are accepted; with 0, positive-interval timers stop firing while
    // per-step entries fire with 0.
    if (!std::isfinite(timeScale)) {
        log("Scheduler: a time scale of %f is refused; it stays %f", timeScale, _timeScale);
        return;
    }
    _timeScale = timeScale;
}

void Scheduler::update(float dt) {
    if (_timeScale != 1.0f)
        dt *= _timeScale;
    runUpdates(dt);
    runTimers(dt);
    runScriptEntries(dt);
    runQueuedFunctions();
}

void Scheduler::runUpdates(float dt) {
    // A snapshot: entries added by callbacks wait for the next step, and pause and cancellation
    // are checked per entry because an earlier callback may change them.
    const std::vector<std::shared_ptr<UpdateEntry>> snapshot = _updates;
    for (const auto& entry : snapshot) {
        if (!entry->cancelled && !isTargetPaused(entry->target))
            entry->callback(dt);
    }
}

void Scheduler::runTimers(float dt) {
    const std::vector<std::shared_ptr<Timer>> snapshot = _timers;
    for (const auto& timer : snapshot) {
        if (timer->cancelled || isTargetPaused(timer->target))
            continue;
        const bool done = timer->clock.advance(
            dt, [&timer](float elapsed) { timer->callback(elapsed); }, [&timer] { return timer->cancelled; });
        // The callback may already have removed its own timer, so only a timer still live is
        // removed here.
        if (done && !timer->cancelled)
            removeTimer(timer);
    }
}

void Scheduler::runScriptEntries(float dt) {
    const std::vector<std::shared_ptr<ScriptEntry>> snapshot = _scriptEntries;
    for (const auto& entry : snapshot) {
        if (entry->cancelled || entry->paused)
            continue;
        // repeat is never set for script entries, so it stays CC_REPEAT_FOREVER and advance's done
        // result is not needed.
        entry->clock.advance(
            dt,
            [&entry](float elapsed) {
                SchedulerScriptData data(entry->handler, elapsed);
                ScriptEvent event(ScriptEventKind::Schedule, &data);
                ScriptEngineManager::sendEventToScript(event);
            },
            [&entry] { return entry->cancelled; });
    }
}

void Scheduler::runQueuedFunctions() {
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        // Swapping under the lock and running outside it lets a function queue another without
        // deadlock; the new one runs in the following step.
        functions.swap(_queuedFunctions);
    }
    for (auto& function : functions)
        function();
}

} // namespace cocos2d
