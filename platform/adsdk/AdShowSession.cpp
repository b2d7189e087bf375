/*
 * Turns each way a full-screen ad can end into one task posted to the SDK. Finish, CloseEarly and
 * Fail all go through End, which marks the session ended and leaves the screen under the link's
 * mutex, then posts the listener calls. Click posts a task too, but leaves the session open.
 */
#include "platform/adsdk/AdShowSession.h"

#include <utility>

#include "platform/adsdk/AdSdk.h"

namespace adsdk {

AdShowSession::AdShowSession(std::shared_ptr<AdSdkLink> link, AdKind kind, double durationSeconds,
                             std::shared_ptr<ShowListener> listener,
                             std::shared_ptr<RewardShowListener> rewardListener)
    : link_(std::move(link)),
      kind_(kind),
      durationSeconds_(durationSeconds),
      listener_(std::move(listener)),
      rewardListener_(std::move(rewardListener)) {}

bool AdShowSession::Ended() const {
    std::lock_guard lock(link_->mutex);
    return ended_;
}

void AdShowSession::Click() {
    std::lock_guard lock(link_->mutex);
    if (ended_ || link_->sdk == nullptr) {
        return;
    }
    AdSdk* sdk = link_->sdk;
    // The task holds its own shared pointer to the listener, so it does not need this session to
    // stay alive.
    sdk->PostAt(sdk->clock_->Now(), [listener = listener_] {
        if (listener && listener->onClick) {
            listener->onClick();
        }
    });
}

void AdShowSession::Finish() {
    End(kind_ == AdKind::Rewarded ? Ending::Reward : Ending::Close, AdError{});
}

void AdShowSession::CloseEarly() {
    End(Ending::Close, AdError{});
}

void AdShowSession::Fail(const AdError& error) {
    End(Ending::Fail, error);
}

void AdShowSession::End(Ending ending, const AdError& error) {
    std::lock_guard lock(link_->mutex);
    if (ended_ || link_->sdk == nullptr) {
        return;
    }
    // Set under the same lock as the test above, so two threads ending the ad together still post
    // one ending.
    ended_ = true;
    AdSdk* sdk = link_->sdk;
    // Off the screen at once, so the game goes on from the next frame (the listeners hear it
    // from the worker a moment later).
    sdk->LeaveScreen();
    // The next ad's reload counts from this moment, not from when the worker gets to it.
    const double endedAt = sdk->clock_->Now();
    sdk->PostAt(endedAt, [sdk, endedAt, kind = kind_, ending, error, listener = listener_,
                          rewardListener = rewardListener_] {
        if (ending == Ending::Fail) {
            if (listener && listener->onShowFailed) {
                listener->onShowFailed(error.code, error.message);
            }
        } else {
            // A reward carries on to onClose below, so the player's reward is reported before the
            // close.
            if (ending == Ending::Reward && rewardListener && rewardListener->onUserEarnedReward) {
                rewardListener->onUserEarnedReward(sdk->settings_.reward);
            }
            if (listener && listener->onClose) {
                listener->onClose();
            }
        }
        // Runs for all three endings, after the callbacks return and even when no listener was
        // given.
        sdk->ShowEnded(kind, endedAt);
    });
}

}  // namespace adsdk
