#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Retained.h"

#include <climits>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace cocos2d {

// A repeat count meaning "until unscheduled".
constexpr unsigned int CC_REPEAT_FOREVER = UINT_MAX - 1;

// Runs callbacks from the frame step. Per-frame update entries run first (ascending priority,
// in order of scheduling within a priority), then keyed timers, then script entries, then the
// functions queued from other threads. Entries added while a step runs start with the next
// step; an entry unscheduled while a step runs (even from inside its own callback) never runs
// again and its callback stays alive until it returns.
//
// A target's paused state is shared by all of its entries: it is set from the `paused`
// argument when the target's first entry is added and changed by pauseTarget/resumeTarget.
class Scheduler : public Ref {
public:
    using Callback = std::function<void(float)>;

    // Priority reserved for engine-internal updates; they survive unscheduleAllWithMinPriority
    // of non-system priorities.
    static const int PRIORITY_SYSTEM;
    static const int PRIORITY_NON_SYSTEM_MIN;
    // How often one entry fires in one step at most; the rest of a longer step is dropped.
    static const unsigned int MAX_FIRINGS_PER_STEP;

    Scheduler();
    ~Scheduler() override;

    float getTimeScale() const { return _timeScale; }
    // A time scale that is not finite is refused (logged); the scale stays as it was.
    void setTimeScale(float timeScale);

    // One step; dt in seconds (scaled by the time scale).
    void update(float dt);

    // Fires `repeat` + 1 times (or forever with CC_REPEAT_FOREVER): first after `delay`, then
    // every `interval` seconds (every step when 0). Elapsed time passed to the callback is the
    // interval (the step's time when the interval is 0). Scheduling an existing (key, target)
    // again only changes its interval.
    void schedule(const Callback& callback, void* target, float interval, unsigned int repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(const Callback& callback, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;

    // Calls target->update(dt) every step. A counted target is held for the call: an update that
    // runs a script (a node's script update, an animation's listeners) may let its last reference
    // go, and the update under way ends first.
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        scheduleUpdateEntry(
            [target](float dt) {
                if constexpr (std::is_base_of_v<Ref, T>) {
                    const Retained<T> self(target);
                    target->update(dt);
                } else {
                    target->update(dt);
                }
            },
            target, priority, paused);
    }
    void scheduleUpdateEntry(const Callback& callback, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(void* target) const;

    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    // Removes timers and script entries, and update entries whose priority >= minPriority.
    void unscheduleAllWithMinPriority(int minPriority);

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;
    std::set<void*> pauseAllTargets();
    std::set<void*> pauseAllTargetsWithMinPriority(int minPriority);
    void resumeTargets(const std::set<void*>& targets);

    // A script entry sends a Schedule event with `handler` to the script engine; the handler
    // is released through the engine when the entry goes away. Returns the entry id (never 0).
    unsigned int scheduleScriptFunc(unsigned int handler, float interval, bool paused);
    void unscheduleScriptEntry(unsigned int scheduleScriptEntryId);

    // Thread-safe: queues a function for the main thread, run at the end of the next step.
    // Functions queued while the queue is being run go to the following step.
    void performFunctionInCocosThread(std::function<void()> function);
    void removeAllFunctionsToBePerformedInCocosThread();
    // Thread-safe: how many queued functions wait for the next step.
    size_t queuedFunctionCount();

    struct Timer;
    struct UpdateEntry;
    struct ScriptEntry;

private:
    void removeTimer(const std::shared_ptr<Timer>& timer);
    void removeUpdate(const std::shared_ptr<UpdateEntry>& entry);
    void forgetTargetIfUnused(void* target);
    bool hasEntries(void* target) const;
    void adoptTarget(void* target, bool paused);
    void runUpdates(float dt);
    void runTimers(float dt);
    void runScriptEntries(float dt);
    void runQueuedFunctions();

    float _timeScale = 1.0f;
    std::vector<std::shared_ptr<UpdateEntry>> _updates;
    std::vector<std::shared_ptr<Timer>> _timers;
    std::vector<std::shared_ptr<ScriptEntry>> _scriptEntries;
    std::unordered_map<void*, bool> _targetPaused;
    unsigned int _nextScriptEntryId = 0;

    std::mutex _queueMutex;
    std::vector<std::function<void()>> _queuedFunctions;
};

} // namespace cocos2d
