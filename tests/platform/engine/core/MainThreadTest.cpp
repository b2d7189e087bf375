/*
 * Checks the queue that carries closures from any thread to the main thread, where a step of the
 * engine runs them. Worker threads do nothing but post; the counters and vectors are changed
 * inside the closures, on the thread that steps, and so need no lock.
 */
#include "platform/engine/core/MainThread.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/engine/core/Engine.h"

namespace {

TEST(MainThreadTest, ClosuresFromOtherThreadsRunAtTheStartOfTheNextFrameInOrder) {
    engine::Engine engine;
    std::vector<int> order;  // only ever touched on the main thread
    std::thread worker([&order] {
        for (int i = 0; i < 100; ++i) {
            engine::MainThread::Post([&order, i] { order.push_back(i); });
        }
    });
    // Joining first makes sure that all 100 closures are queued before the step. The vector is
    // still empty afterwards, so posting alone runs nothing.
    worker.join();
    EXPECT_TRUE(order.empty());

    struct Reader : engine::Component {
        std::vector<int>* order = nullptr;
        std::size_t seenAtUpdate = 0;
        void OnUpdate() override { seenAtUpdate = order->size(); }
    };
    auto& reader =
        engine.CreateObject("Reader").AddComponent<Reader>([&](Reader& r) { r.order = &order; });
    engine.Step(0.02f);
    ASSERT_EQ(order.size(), 100u);
    EXPECT_EQ(reader.seenAtUpdate, 100u) << "posted work runs before the frame's updates";
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    }
}

TEST(MainThreadTest, ClosurePostedByAClosureWaitsForTheNextFrame) {
    engine::Engine engine;
    int runs = 0;
    engine::MainThread::Post([&] {
        ++runs;
        // If the queue were emptied until nothing was left, this would run in the same step, and a
        // closure that keeps posting itself would hang the frame.
        engine::MainThread::Post([&] { ++runs; });
    });
    engine.Step(0.02f);
    EXPECT_EQ(runs, 1);
    engine.Step(0.02f);
    EXPECT_EQ(runs, 2);
}

TEST(MainThreadTest, PostingFromManyThreadsAtOnceLosesNothing) {
    engine::Engine engine;
    int total = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 8; ++t) {
        workers.emplace_back([&total] {
            for (int i = 0; i < 500; ++i) {
                engine::MainThread::Post([&total] { ++total; });
            }
        });
    }
    // Steps while the workers are still posting, so queueing and draining overlap. The goal is 8
    // threads times 500 closures.
    while (total < 4000) {
        engine.Step(0.001f);
    }
    for (auto& worker : workers) {
        worker.join();
    }
    // One more step after the join would push the total above 4000 if a closure were run twice.
    engine.Step(0.001f);
    EXPECT_EQ(total, 4000);
}

}  // namespace
