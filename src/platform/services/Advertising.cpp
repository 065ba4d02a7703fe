#include "platform/services/Advertising.hpp"

#include <utility>

namespace tb {

Advertising::~Advertising() = default;

void OfflineAdvertising::showRewardedVideo(std::function<void(bool)> done)
{
    if (done)
        done(false);
}

void ScriptedAdvertising::showBanner()
{
    ++bannerShows_;
    bannerVisible_ = true;
}

void ScriptedAdvertising::hideBanner()
{
    ++bannerHides_;
    bannerVisible_ = false;
}

bool ScriptedAdvertising::nextResult()
{
    if (script_.empty())
        return false;
    const bool result = script_.front();
    script_.pop_front();
    return result;
}

void ScriptedAdvertising::showRewardedVideo(std::function<void(bool)> done)
{
    ++rewardedRequests_;
    // The result is taken in the order of the requests, whenever each video ends.
    Playing video{std::move(done), nextResult()};
    if (hold_) {
        playing_.push_back(std::move(video));
        return;
    }
    if (video.done)
        video.done(video.result);
}

bool ScriptedAdvertising::finishVideo()
{
    if (playing_.empty())
        return false;
    // Taken off the list before the call: the callback may ask for another video.
    Playing video = std::move(playing_.front());
    playing_.pop_front();
    if (video.done)
        video.done(video.result);
    return true;
}

} // namespace tb
