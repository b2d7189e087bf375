/*
 * Counts pass through two slots. Report and Add write a counter's current value while a frame is
 * drawn; OnInput then closes that frame, moving current to last and appending it to the live
 * recorders' samples. Channels are held here only weakly, so dropping a recorder is enough to end
 * its recording. The constructor fixes the set of counters, and other names are refused.
 */
#include "platform/engine/app/RenderStatistics.h"

#include "platform/engine/log/Log.h"

namespace engine {

RenderStatistics::RenderStatistics(Engine& /*engine*/) {
    for (const std::string_view name : {kSetPassCalls, kBatches, kVertices, kTriangles}) {
        counters_.push_back(Counter{std::string(name)});
    }
}

RenderStatistics::~RenderStatistics() {
    // Recorders can outlive the service (a component released late at shutdown); they read
    // as not valid from here on.
    for (Counter& counter : counters_) {
        for (const auto& weak : counter.recorders) {
            if (const auto channel = weak.lock()) {
                // The recorder shares this channel, so it sees the change even after the service
                // is gone.
                channel->live = false;
                channel->samples.clear();
            }
        }
    }
}

// The caller gets a recorder even on failure, but its channel is marked not live and is never
// added to a counter, so no samples reach it.
StatsRecorder RenderStatistics::StartRecorder(std::string_view name, std::size_t capacity) {
    auto channel = std::make_shared<StatsRecorder::Channel>();
    channel->counter = std::string(name);
    channel->capacity = capacity;
    Counter* counter = Find(name);
    if (counter == nullptr) {
        Log::Warningf("No render statistics counter is named \"{}\"", name);
        channel->live = false;
    } else if (capacity < 1 || capacity > kMaxCapacity) {
        Log::Warningf("Recorder of \"{}\" refused: capacity {} is outside 1..{}", name, capacity,
                      kMaxCapacity);
        channel->live = false;
    } else {
        counter->recorders.push_back(channel);
    }
    return StatsRecorder(std::move(channel));
}

bool RenderStatistics::HasCounter(std::string_view name) const {
    return Find(name) != nullptr;
}

bool RenderStatistics::Recording() const {
    for (const Counter& counter : counters_) {
        for (const auto& weak : counter.recorders) {
            // Released recorders stay listed until the next CloseFrame, so a non-empty list alone
            // does not prove that someone is recording.
            if (const auto channel = weak.lock(); channel && channel->live) {
                return true;
            }
        }
    }
    return false;
}

std::int64_t RenderStatistics::LastValue(std::string_view name) const {
    const Counter* counter = Find(name);
    return counter != nullptr ? counter->last : 0;
}

void RenderStatistics::Report(std::string_view name, std::int64_t value) {
    Counter* counter = Find(name);
    if (counter == nullptr || value < 0) {
        Log::Warningf("Render statistics report of {} to \"{}\" refused", value, name);
        return;
    }
    // Replaces what the frame has so far, where Add accumulates: Report 10 then Add 5 gives 15,
    // and a further Report 3 gives 3.
    counter->current = value;
}

void RenderStatistics::Add(std::string_view name, std::int64_t amount) {
    Counter* counter = Find(name);
    if (counter == nullptr || amount < 0) {
        Log::Warningf("Render statistics report of {} to \"{}\" refused", amount, name);
        return;
    }
    counter->current += amount;
}

void RenderStatistics::OnInput() {
    CloseFrame();
}

void RenderStatistics::CloseFrame() {
    for (Counter& counter : counters_) {
        counter.last = counter.current;
        // Without this reset, a frame that reports nothing would repeat the old count, and Add
        // would keep growing across frames.
        counter.current = 0;
        // A released recorder lets go of its channel; forget it.
        std::erase_if(counter.recorders, [](const auto& weak) { return weak.expired(); });
        for (const auto& weak : counter.recorders) {
            const auto channel = weak.lock();
            if (!channel || !channel->live) {
                continue;
            }
            channel->samples.push_back(counter.last);
            // One sample goes in per frame, so dropping one is enough. With capacity 3, samples 5,
            // 6, 7 followed by 8 become 6, 7, 8.
            if (channel->samples.size() > channel->capacity) {
                channel->samples.pop_front();
            }
        }
    }
}

RenderStatistics::Counter* RenderStatistics::Find(std::string_view name) {
    for (Counter& counter : counters_) {
        if (counter.name == name) {
            return &counter;
        }
    }
    return nullptr;
}

const RenderStatistics::Counter* RenderStatistics::Find(std::string_view name) const {
    for (const Counter& counter : counters_) {
        if (counter.name == name) {
            return &counter;
        }
    }
    return nullptr;
}

}  // namespace engine
