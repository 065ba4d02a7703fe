#pragma once

#include <deque>
#include <functional>

namespace tb {

// The advertising service: one instance for the whole run, surviving scene changes. The game
// never waits for an advertisement and asks for one whether or not it is available; a call
// that can show nothing does nothing. Only the rewarded video's readiness is read, to tell the
// player when no video is coming. The rewarded video's callback runs exactly once, with true
// only when the player watched to the end; the game pays nothing on false.
class Advertising {
public:
    virtual ~Advertising();
    // Called each time the advertising start-up runs while the network is reachable, so a
    // repeated call must be harmless.
    virtual void initialise() = 0;
    // A standard-size banner at the top of the screen, over every later scene until hidden.
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    // A full-screen advertisement if one is ready; returns at once, with no close callback.
    virtual void showInterstitial() = 0;
    virtual void showRewardedVideo(std::function<void(bool)> done) = 0;
    // Whether a rewarded video could play now. The game still asks for one either way; it
    // only uses the answer to tell the player that none is coming.
    virtual bool rewardedVideoReady() const = 0;
};

// The default service: shows nothing, and every rewarded video reports false at once.
class OfflineAdvertising final : public Advertising {
public:
    void initialise() override {}
    void showBanner() override {}
    void hideBanner() override {}
    void showInterstitial() override {}
    void showRewardedVideo(std::function<void(bool)> done) override;
    bool rewardedVideoReady() const override { return false; }
};

// A stand-in for tests of the menus: counts every call and answers rewarded videos from a
// script. When videos are held, a request's callback waits for finishVideo(), so a test can
// see that nothing is paid while the video plays.
class ScriptedAdvertising final : public Advertising {
public:
    void initialise() override { ++initialised_; }
    void showBanner() override;
    void hideBanner() override;
    void showInterstitial() override { ++interstitials_; }
    void showRewardedVideo(std::function<void(bool)> done) override;

    bool rewardedVideoReady() const override { return videoReady_; }
    // Whether the service says a video is ready (it is, until told otherwise).
    void setVideoReady(bool ready) { videoReady_ = ready; }
    // The result of the next rewarded video not yet answered; an empty script answers false.
    void queueRewarded(bool watchedToEnd) { script_.push_back(watchedToEnd); }
    // Held videos wait for finishVideo(); otherwise the callback runs inside the request.
    void holdVideos(bool hold) { hold_ = hold; }
    // Ends the oldest held video, running its callback once. False when none was playing.
    bool finishVideo();
    int videosPlaying() const { return static_cast<int>(playing_.size()); }

    int initialised() const { return initialised_; }
    int bannerShows() const { return bannerShows_; }
    int bannerHides() const { return bannerHides_; }
    bool bannerVisible() const { return bannerVisible_; }
    int interstitials() const { return interstitials_; }
    int rewardedRequests() const { return rewardedRequests_; }

private:
    struct Playing {
        std::function<void(bool)> done;
        bool result = false;
    };

    bool nextResult();

    std::deque<bool> script_;
    std::deque<Playing> playing_;
    bool hold_ = false;
    bool videoReady_ = true;
    int initialised_ = 0;
    int bannerShows_ = 0;
    int bannerHides_ = 0;
    bool bannerVisible_ = false;
    int interstitials_ = 0;
    int rewardedRequests_ = 0;
};

} // namespace tb
