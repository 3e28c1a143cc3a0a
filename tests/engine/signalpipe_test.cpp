/*
 * Checks that a pipe passes a raised signal to its callback once, and which handler is left when
 * the pipe is destroyed: the earlier one or its own. The fixture installs Mark before a test
 * builds its pipe, so gMarked tells whether the earlier handler ran. TearDown puts back what stood
 * before SetUp.
 */
#include "engine/base/signalpipe.h"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

volatile std::sig_atomic_t gMarked = 0;
void Mark(int) {
    gMarked = 1;
}

// With a null new action, sigaction only reports the handler now installed.
void (*HandlerOf(int signal))(int) {
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

struct Case {
    SignalPipe::WhenGone whenGone;
    int signal;
    const char* name;
};

class SignalPipeTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { earlier_ = std::signal(GetParam().signal, Mark); }
    void TearDown() override { std::signal(GetParam().signal, earlier_); }

private:
    void (*earlier_)(int) = SIG_DFL;
};

} // namespace

TEST_P(SignalPipeTest, ASignalReachesTheCallbackOnceAndWhatIsLeftWhenItGoesFollowsItsRule) {
    const Case c = GetParam();
    gMarked = 0;
    std::vector<int> came;
    {
        SignalPipe pipe(c.whenGone, [&came](int signal) { came.push_back(signal); });
        std::raise(c.signal);
        // Both signals wait before the first Read, yet only the first may reach the callback. The
        // second differs from the tested one: SIGINT when that is SIGHUP, otherwise SIGHUP.
        std::raise(SIGHUP == c.signal ? SIGINT : SIGHUP);
        pipe.Read(); // no event loop runs: Read serves what came
        pipe.Read();
        EXPECT_EQ(came, std::vector<int>{c.signal}); // the first of what was read, once
        EXPECT_EQ(gMarked, 0);
        EXPECT_STREQ(SignalPipe::Name(c.signal), c.name);
    }
    if (c.whenGone == SignalPipe::WhenGone::RestoreEarlierHandlers) {
        EXPECT_EQ(HandlerOf(c.signal), &Mark);
        std::raise(c.signal);
        EXPECT_EQ(gMarked, 1);
    } else {
        EXPECT_NE(HandlerOf(c.signal), &Mark);
        // Under the default action the raise below would end the test program.
        EXPECT_NE(HandlerOf(c.signal), SIG_DFL);
        std::raise(c.signal); // acts on nothing: the process goes on
        EXPECT_EQ(gMarked, 0);
    }
    EXPECT_EQ(came.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalPipeTest,
    ::testing::Values(Case{SignalPipe::WhenGone::RestoreEarlierHandlers, SIGTERM, "SIGTERM"},
                      Case{SignalPipe::WhenGone::RestoreEarlierHandlers, SIGHUP, "SIGHUP"},
                      Case{SignalPipe::WhenGone::KeepHandlers, SIGINT, "SIGINT"},
                      Case{SignalPipe::WhenGone::KeepHandlers, SIGTERM, "SIGTERM"}));

TEST(SignalPipeName, AnotherSignalIsASignal) {
    EXPECT_STREQ(SignalPipe::Name(SIGUSR1), "a signal");
}
