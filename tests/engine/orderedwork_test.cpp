#include "engine/base/orderedwork.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>

namespace {

// Counts the items begun and not yet delivered, and the most there ever were.
struct Window {
    std::atomic<int> open{0};
    std::atomic<int> widest{0};
    void Begin() {
        const int now = ++open;
        int seen = widest.load();
        while (now > seen && !widest.compare_exchange_weak(seen, now)) {
        }
    }
};

TEST(RunInOrder, DeliversEveryResultInOrderOnTheCallingThreadWithinTheWindow) {
    for (const unsigned workers : {1u, 2u, 5u, 16u}) {
        SCOPED_TRACE(workers);
        Window window;
        std::mt19937 gen(workers);
        std::vector<int> delays(300);
        for (int& d : delays) {
            d = static_cast<int>(gen() % 400); // microseconds, so later items often finish first
        }
        const auto caller = std::this_thread::get_id();
        std::vector<std::size_t> order;
        bool offThread = false;
        const std::function<std::size_t(std::size_t)> work = [&](std::size_t i) {
            window.Begin();
            std::this_thread::sleep_for(std::chrono::microseconds(delays[i]));
            return i * 7;
        };
        const std::function<bool(std::size_t, std::size_t&)> deliver = [&](std::size_t i,
                                                                           std::size_t& r) {
            EXPECT_EQ(r, i * 7);
            offThread = offThread || std::this_thread::get_id() != caller;
            order.push_back(i);
            --window.open;
            return true;
        };
        EXPECT_TRUE(RunInOrder<std::size_t>(delays.size(), workers, work, deliver));
        ASSERT_EQ(order.size(), delays.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            ASSERT_EQ(order[i], i);
        }
        EXPECT_FALSE(offThread);
        EXPECT_LE(window.widest.load(), static_cast<int>(workers));
        if (workers > 1) {
            EXPECT_GT(window.widest.load(), 1) << "the items ran side by side";
        }
    }
}

TEST(RunInOrder, StopsBeginningItemsWhenADeliveryRefuses) {
    for (const unsigned workers : {1u, 4u}) {
        SCOPED_TRACE(workers);
        std::atomic<std::size_t> begun{0};
        std::vector<std::size_t> delivered;
        const std::function<int(std::size_t)> work = [&](std::size_t) {
            ++begun;
            return 0;
        };
        const std::function<bool(std::size_t, int&)> deliver = [&](std::size_t i, int&) {
            delivered.push_back(i);
            return i != 10;
        };
        EXPECT_FALSE(RunInOrder<int>(1000, workers, work, deliver));
        EXPECT_EQ(delivered.size(), 11u);
        // Only what the window allowed after item 10 can have begun.
        EXPECT_LE(begun.load(), 11u + workers);
    }
}

TEST(RunInOrder, ServesTheCallingThreadsEventsWhileWorkersRun) {
    std::atomic<int> ticks = 0;
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    // Each item waits until the calling thread has served the timer twice (or gives up after
    // 5 s), so the caller waits with nothing to deliver however loaded the machine is.
    const std::function<int(std::size_t)> work = [&](std::size_t) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (ticks.load() <= 1 && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return 0;
    };
    const std::function<bool(std::size_t, int&)> deliver = [](std::size_t, int&) { return true; };
    ASSERT_TRUE(RunInOrder<int>(2, 2, work, deliver));
    EXPECT_GT(ticks.load(), 1);
}

TEST(WorkerCountFor, ZeroMeansOnePerCoreAndNeverMoreThanTheItems) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    EXPECT_EQ(WorkerCountFor(0, 100000), cores);
    EXPECT_EQ(WorkerCountFor(3, 100000), 3u);
    EXPECT_EQ(WorkerCountFor(8, 2), 2u);
    EXPECT_EQ(WorkerCountFor(8, 0), 1u);
    EXPECT_EQ(WorkerCountFor(-1, 100000), cores);
}

} // namespace
