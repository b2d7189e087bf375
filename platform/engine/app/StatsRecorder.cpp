#include "platform/engine/app/StatsRecorder.h"

namespace engine {
namespace {

const std::string kNoCounter;

}  // namespace

StatsRecorder& StatsRecorder::operator=(StatsRecorder&& other) noexcept {
    if (this != &other) {
        Release();
        channel_ = std::move(other.channel_);
    }
    return *this;
}

const std::string& StatsRecorder::Counter() const {
    return channel_ ? channel_->counter : kNoCounter;
}

std::int64_t StatsRecorder::LastValue() const {
    return Count() > 0 ? channel_->samples.back() : 0;
}

std::int64_t StatsRecorder::GetSample(std::size_t index) const {
    return index < Count() ? channel_->samples[index] : 0;
}

void StatsRecorder::Release() {
    if (channel_) {
        // The statistics service holds the channel weakly; once ours goes it stops feeding it.
        channel_->live = false;
        channel_->samples.clear();
        channel_.reset();
    }
}

}  // namespace engine
