#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/adsdk/AdShowSession.h"

namespace adsdk {

// A presenter without a screen, for headless runs and tests: each ad is watched to the end,
// closed early, fails, or is held for the caller to end later through its session.
class ScriptedAdPresenter : public AdPresenter {
public:
    enum class Action { Finish, CloseEarly, Fail, Hold };

    explicit ScriptedAdPresenter(Action action = Action::Finish, AdError failure = {});

    void SetAction(Action action, AdError failure = {});
    void Present(std::shared_ptr<AdShowSession> session) override;
    void ShowBanner(const BannerConfig& config) override;

    int PresentedCount() const;
    std::shared_ptr<AdShowSession> LastSession() const;
    std::vector<BannerConfig> Banners() const;

private:
    mutable std::mutex mutex_;
    Action action_;
    AdError failure_;
    int presented_ = 0;
    std::shared_ptr<AdShowSession> last_;
    std::vector<BannerConfig> banners_;
};

}  // namespace adsdk
