/*
 * Checks a runner that computes items on several threads but hands the results over one by one, in
 * order, on the calling thread. The window limits how many items may be begun and not yet
 * delivered, so a slow item holds back those too far ahead of it. The tests measure this from
 * inside the callbacks: work runs on the workers and touches shared state through atomics, while
 * deliver uses plain variables because it belongs to the caller.
 */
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
    // Raised on worker threads and lowered by the caller at delivery, so it also counts finished
    // items that wait for their turn.
    std::atomic<int> open{0};
    std::atomic<int> widest{0};
    void Begin() {
        const int now = ++open;
        int seen = widest.load();
        // A failed exchange reloads seen, so the maximum never shrinks: if one thread stores 4
        // while another tries to store 3, the second sees 4 and stops.
        while (now > seen && !widest.compare_exchange_weak(seen, now)) {
        }
    }
};

TEST(RunInOrder, DeliversEveryResultInOrderOnTheCallingThreadWithinTheWindow) {
    struct Case {
        unsigned workers;
        std::size_t window;
    };
    for (const Case c :
         {Case{1, 1}, Case{2, 2}, Case{5, 5}, Case{16, 16}, Case{3, 24}, Case{4, 2}}) {
        SCOPED_TRACE(testing::Message() << c.workers << " workers, window " << c.window);
        Window window;
        // Seeding with the worker count gives each case the same delays on every run.
        std::mt19937 gen(c.workers);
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
            // The result depends on the index, so deliver notices a result handed over with the
            // wrong item.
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
        EXPECT_TRUE(RunInOrder<std::size_t>(delays.size(), c.workers, c.window, work, deliver));
        // Must stop the test on a mismatch, because the loop below indexes order by its own size
        // and would pass on a short one.
        ASSERT_EQ(order.size(), delays.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            ASSERT_EQ(order[i], i);
        }
        EXPECT_FALSE(offThread);
        // A window narrower than the workers is widened to them.
        EXPECT_LE(window.widest.load(),
                  static_cast<int>(std::max<std::size_t>(c.window, c.workers)));
        if (c.workers > 1) {
            EXPECT_GT(window.widest.load(), 1) << "the items ran side by side";
        }
    }
}

TEST(RunInOrder, WorkersRunAheadOfASlowItemAsFarAsTheWindow) {
    // Item 0 holds its worker until the others have begun every item the window allows (or
    // 5 s have passed); no item beyond the window begins before item 0 is delivered.
    constexpr unsigned kWorkers = 3;
    constexpr std::size_t kWindow = 12;
    std::atomic<std::size_t> begun{0};
    std::atomic<std::size_t> begunWhileZeroRan{0};
    const std::function<int(std::size_t)> work = [&](std::size_t i) {
        ++begun;
        if (i == 0) {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            // One worker sits in item 0 while the other two run items 1 to 11, which brings the
            // count to 12.
            while (begun.load() < kWindow && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // Gives the free workers time to overstep the window before the count is taken;
            // without it an item begun too early could go unseen.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            begunWhileZeroRan = begun.load();
        }
        return 0;
    };
    const std::function<bool(std::size_t, int&)> deliver = [](std::size_t, int&) { return true; };
    ASSERT_TRUE(RunInOrder<int>(100, kWorkers, kWindow, work, deliver));
    // Equality tests both sides: a smaller count means the workers did not run ahead, a larger one
    // that the window was ignored.
    EXPECT_EQ(begunWhileZeroRan.load(), kWindow);
}

TEST(RunInOrder, StopsBeginningItemsWhenADeliveryRefuses) {
    struct Case {
        unsigned workers;
        std::size_t window;
    };
    for (const Case c : {Case{1, 1}, Case{4, 4}, Case{4, 32}}) {
        SCOPED_TRACE(testing::Message() << c.workers << " workers, window " << c.window);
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
        EXPECT_FALSE(RunInOrder<int>(1000, c.workers, c.window, work, deliver));
        // Items 0 to 10 are delivered, the refused one included, and nothing after it.
        EXPECT_EQ(delivered.size(), 11u);
        // Only what the window allowed after item 10 can have begun.
        EXPECT_LE(begun.load(), 11u + c.window);
    }
}

TEST(RunInOrder, ServesTheCallingThreadsEventsWhileWorkersRun) {
    std::atomic<int> ticks = 0;
    QTimer timer;
    timer.setInterval(1);
    // The timer can fire only if RunInOrder processes events on this thread while it waits. The
    // count is atomic because workers read it.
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
    // Two items on two workers, so both block at once. If events were not served, both would give
    // up after 5 s and the check below would fail instead of hanging.
    ASSERT_TRUE(RunInOrder<int>(2, 2, 2, work, deliver));
    EXPECT_GT(ticks.load(), 1);
}

TEST(WorkerCountFor, ZeroMeansOnePerCoreAndNeverMoreThanTheItems) {
    // hardware_concurrency may return 0 when the number of cores is unknown.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    EXPECT_EQ(WorkerCountFor(0, 100000), cores);
    EXPECT_EQ(WorkerCountFor(3, 100000), 3u);
    EXPECT_EQ(WorkerCountFor(8, 2), 2u);
    // Even without items the count stays at 1, and a negative request is treated like 0.
    EXPECT_EQ(WorkerCountFor(8, 0), 1u);
    EXPECT_EQ(WorkerCountFor(-1, 100000), cores);
}

} // namespace
