#include "engine/writers/encodeahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// Picture n encodes to n bytes 'x'; the test waits on the begun encodes, never on time.
class Begun {
public:
    EncodedFrame Encode(int number) {
        {
            const std::lock_guard lock(mutex_);
            numbers_.push_back(number);
        }
        changed_.notify_all();
        return {QByteArray(number, 'x'), {}};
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

} // namespace
