#include "engine/writers/encodeahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// Picture n encodes to n bytes 'x'; the test waits on the begun encodes, never on time. While
// the gate is shut, a begun encode waits for it.
class Begun {
public:
    explicit Begun(bool shut = false) : shut_(shut) {}

    EncodedFrame Encode(int number) {
        std::unique_lock lock(mutex_);
        numbers_.push_back(number);
        changed_.notify_all();
        changed_.wait(lock, [&] { return !shut_; });
        return {QByteArray(number, 'x'), {}};
    }
    void Open() {
        {
            const std::lock_guard lock(mutex_);
            shut_ = false;
        }
        changed_.notify_all();
    }
    void WaitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return numbers_.size() >= count; });
    }
    std::vector<int> Numbers() {
        const std::lock_guard lock(mutex_);
        return numbers_;
    }

private:
    bool shut_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> numbers_;
};

TEST(EncodeAhead, OfferedPicturesAreEncodedOnceAndTakenWhatIsNotBegunIsLeft) {
    Begun begun;
    EncodeAhead ahead(2, 1 << 20, [&begun](int number) { return begun.Encode(number); });
    ahead.Offer(3);
    begun.WaitFor(3);
    ahead.StopBeginning();
    ahead.Offer(6); // too late: nothing more begins
    for (int number = 1; number <= 3; ++number) {
        const std::optional<EncodedFrame> frame = ahead.Take(number);
        ASSERT_TRUE(frame) << number;
        EXPECT_EQ(frame->compressed, QByteArray(number, 'x'));
    }
    EXPECT_FALSE(ahead.Take(4));
    EXPECT_FALSE(ahead.Take(6));
    std::vector<int> numbers = begun.Numbers();
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
}

// A worker joins only when an offer finds a picture that came before the previous offer not yet
// begun, up to the most allowed; every picture is still encoded once.
TEST(EncodeAhead, AWorkerJoinsOnlyWhenTheWorkersAreMoreThanAnOfferBehind) {
    Begun begun(true);
    EncodeAhead ahead(3, 1 << 20, [&begun](int number) { return begun.Encode(number); });
    EXPECT_EQ(ahead.Workers(), 0u);
    ahead.Offer(1);
    begun.WaitFor(1);
    EXPECT_EQ(ahead.Workers(), 1u);
    ahead.Offer(2);
    ahead.Offer(3); // picture 2 waits, but it came with the previous offer
    EXPECT_EQ(ahead.Workers(), 1u);
    ahead.Offer(4); // picture 2 came before the previous offer
    begun.WaitFor(2);
    EXPECT_EQ(ahead.Workers(), 2u);
    ahead.Offer(5); // so did picture 3
    begun.WaitFor(3);
    EXPECT_EQ(ahead.Workers(), 3u);
    ahead.Offer(6); // behind again, but three is the most
    EXPECT_EQ(ahead.Workers(), 3u);
    begun.Open();
    begun.WaitFor(6);
    ahead.StopBeginning();
    for (int number = 1; number <= 6; ++number) {
        const std::optional<EncodedFrame> frame = ahead.Take(number);
        ASSERT_TRUE(frame) << number;
        EXPECT_EQ(frame->compressed, QByteArray(number, 'x'));
    }
    std::vector<int> numbers = begun.Numbers();
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

// A worker that keeps pace with the offers stays the only one.
TEST(EncodeAhead, OneWorkerThatKeepsPaceStaysAlone) {
    Begun begun;
    EncodeAhead ahead(4, 1 << 20, [&begun](int number) { return begun.Encode(number); });
    for (int number = 1; number <= 8; ++number) {
        ahead.Offer(number);
        begun.WaitFor(static_cast<std::size_t>(number));
        ASSERT_TRUE(ahead.Take(number)) << number; // waits for it to finish
    }
    EXPECT_EQ(ahead.Workers(), 1u);
}

} // namespace
