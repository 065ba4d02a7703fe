#include "platform/World.hpp"

#include "platform/Behaviour.hpp"
#include "platform/Hasher.hpp"
#include "platform/services/Advertising.hpp"
#include "platform/services/Haptics.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/Links.hpp"
#include "platform/services/Network.hpp"
#include "platform/services/Preferences.hpp"

#include <algorithm>
#include <cmath>

// The frame, written once:
//   0. clocks, by the frame's real time after the stall rule (Time::kMaxFrame); the mixer's
//      voices move on by it
//   1. input: backend events become this frame's state; touches and clicks go to the UI
//   2. fixed steps: per 0.02 s of game time (at most 5), every running behaviour's fixed
//      step, then physics and its buffered trigger and collision events
//   3. per-frame steps: pending starts, then every running behaviour's update
//   4. delayed calls and routine waits that are due
//   5. animation controllers advance, then inverse kinematics
//   6. after-frame steps
//   7. end of frame: removals, then a requested scene load

namespace tb {

World::World()
    : prefs_(std::make_unique<Preferences>(log_)),
      ads_(std::make_unique<OfflineAdvertising>()),
      analytics_(std::make_unique<Analytics>()),
      links_(std::make_unique<RecordingLinks>(log_)),
      network_(std::make_unique<FixedNetwork>(false)),
      haptics_(std::make_unique<NoHaptics>()),
      scene_(std::make_unique<Scene>(*this, ""))
{
    scene_->goLive();
}

World::~World()
{
    // The scene's objects unload while the systems and services still stand.
    scene_.reset();
    scheduler_.clear();
}

void World::setPreferences(std::unique_ptr<Preferences> prefs) { prefs_ = std::move(prefs); }
void World::setAdvertising(std::unique_ptr<Advertising> ads) { ads_ = std::move(ads); }
void World::setAnalytics(std::unique_ptr<Analytics> analytics) { analytics_ = std::move(analytics); }
void World::setLinks(std::unique_ptr<Links> links) { links_ = std::move(links); }
void World::setNetwork(std::unique_ptr<Network> network) { network_ = std::move(network); }
void World::setHaptics(std::unique_ptr<Haptics> haptics) { haptics_ = std::move(haptics); }

void World::runPendingStarts()
{
    if (!scene_->takeStartsDue())
        return;
    std::vector<Behaviour*>& pending = scene_->unstarted();
    bool anyStarted = false;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        Behaviour* b = pending[i];
        if (!b->started_ && b->isActiveAndEnabled()) {
            b->runStart();
            anyStarted = true;
        }
    }
    if (anyStarted)
        std::erase_if(pending, [](const Behaviour* b) { return b->started_; });
}

void World::runSteps(void (Behaviour::*step)())
{
    // Only the running behaviours, in step order; one switched on or off by an earlier step
    // counts from its own place in this same pass.
    const auto& list = scene_->behaviours();
    for (std::size_t i = scene_->nextRunning(0); i < list.size(); i = scene_->nextRunning(i + 1))
        if (list[i]->started_ && list[i]->isActiveAndEnabled())
            (list[i]->*step)();
}

void World::tick(double realSeconds)
{
    const double dt = std::clamp(realSeconds, 0.0, Time::kMaxFrame);
    ++time_.frame_;
    time_.realDelta_ = dt;
    time_.realTime_ += dt;
    time_.delta_ = dt * time_.scale_;
    time_.time_ += time_.delta_;
    // Sound runs on real time: what started last frame has played this frame's length.
    audio_.advance(static_cast<float>(dt), time_.time_);

    // 1. Input.
    input_.beginFrame();
    events_.route(input_, *scene_);

    // 2. Fixed steps.
    time_.accumulator_ += time_.delta_;
    int steps = 0;
    while (time_.accumulator_ + 1e-9 >= Time::kFixedStep && steps < Time::kMaxFixedStepsPerFrame) {
        time_.accumulator_ -= Time::kFixedStep;
        time_.fixedTime_ += Time::kFixedStep;
        ++steps;
        runPendingStarts();
        time_.inFixedStep_ = true;
        runSteps(&Behaviour::fixedUpdate);
        physics_.step(*scene_, static_cast<float>(Time::kFixedStep));
        time_.inFixedStep_ = false;
    }
    // Slow down rather than spiral: game time beyond the cap is dropped.
    if (time_.accumulator_ >= Time::kFixedStep)
        time_.accumulator_ = std::fmod(time_.accumulator_, Time::kFixedStep);

    // 3. Per-frame steps.
    runPendingStarts();
    runSteps(&Behaviour::update);

    // 4. Delayed calls and routines.
    scheduler_.runDue();

    // 5. Animation.
    animation_.advance(*scene_, time_.deltaTime());
    animation_.solveIk(*scene_);

    // 6. After-frame steps.
    runSteps(&Behaviour::lateUpdate);

    // 7. End of frame.
    scene_->removeDestroyed();
    if (const Build* build = std::exchange(pendingLoad_, nullptr))
        replaceScene(*build);
}

void World::addScene(std::string name, SceneBuilder builder)
{
    builds_.push_back(Build{std::move(name), std::move(builder)});
}

const World::Build* World::findBuild(std::string_view name) const
{
    for (const Build& b : builds_)
        if (b.name == name)
            return &b;
    return nullptr;
}

void World::loadScene(std::string_view name)
{
    if (const Build* b = findBuild(name))
        pendingLoad_ = b;
    else
        log_.contentError("Scene '" + std::string(name) + "' is not in the build; add it with World::addScene");
}

void World::loadScene(int buildIndex)
{
    if (buildIndex >= 0 && static_cast<std::size_t>(buildIndex) < builds_.size())
        pendingLoad_ = &builds_[static_cast<std::size_t>(buildIndex)];
    else
        log_.contentError("No scene at build index " + std::to_string(buildIndex));
}

void World::loadSceneNow(std::string_view name)
{
    if (const Build* b = findBuild(name))
        replaceScene(*b);
    else
        log_.contentError("Scene '" + std::string(name) + "' is not in the build; add it with World::addScene");
}

void World::replaceScene(const Build& build)
{
    scene_->unload();
    scheduler_.clear();
    physics_.reset();
    events_.reset();
    audio_.reset();
    scene_ = std::make_unique<Scene>(*this, build.name);
    build.builder(*scene_);
    scene_->goLive();
}

std::uint64_t World::stateHash() const
{
    Hasher h;
    h.add(static_cast<std::uint64_t>(time_.frame_));
    h.add(time_.time_);
    h.add(time_.scale_);
    h.add(std::string_view(scene_->name()));
    scene_->hashState(h);
    return h.value();
}

} // namespace tb
