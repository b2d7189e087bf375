/*
 * Answers each ad at once with a preset action and records what it was given, so a run without a
 * screen can be steered and checked. The mutex guards the action and the records, since ads arrive
 * on the SDK's worker while another thread may set or read them.
 */
#include "platform/adsdk/ScriptedAdPresenter.h"

#include <utility>

namespace adsdk {

ScriptedAdPresenter::ScriptedAdPresenter(Action action, AdError failure)
    : action_(action), failure_(std::move(failure)) {}

// Affects later ads only; one already in Present keeps the action it copied.
void ScriptedAdPresenter::SetAction(Action action, AdError failure) {
    std::lock_guard lock(mutex_);
    action_ = action;
    failure_ = std::move(failure);
}

void ScriptedAdPresenter::Present(std::shared_ptr<AdShowSession> session) {
    Action action;
    AdError failure;
    {
        std::lock_guard lock(mutex_);
        ++presented_;
        // Kept so that a held ad can be ended later through LastSession, which is null before the
        // first ad.
        last_ = session;
        action = action_;
        failure = failure_;
    }
    // Ended outside our lock: the session takes the SDK's.
    switch (action) {
        case Action::Finish:
            session->Finish();
            break;
        case Action::CloseEarly:
            session->CloseEarly();
            break;
        case Action::Fail:
            session->Fail(failure);
            break;
        case Action::Hold:
            break;
    }
}

void ScriptedAdPresenter::ShowBanner(const BannerConfig& config) {
    std::lock_guard lock(mutex_);
    banners_.push_back(config);
}

int ScriptedAdPresenter::PresentedCount() const {
    std::lock_guard lock(mutex_);
    return presented_;
}

std::shared_ptr<AdShowSession> ScriptedAdPresenter::LastSession() const {
    std::lock_guard lock(mutex_);
    return last_;
}

std::vector<BannerConfig> ScriptedAdPresenter::Banners() const {
    std::lock_guard lock(mutex_);
    return banners_;
}

}  // namespace adsdk
