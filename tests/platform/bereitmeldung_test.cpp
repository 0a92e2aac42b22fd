// The figures of the ready line that the benchmark tools read.
#include "platform/bereitmeldung.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

// The peak resident memory is the process's own and grows with memory it touches.
TEST(BereitMeldung, SpitzenspeicherWaechstMitBeruehrtemSpeicher)
{
    const long long vorher = BereitMeldung::spitzenspeicherKb();
    EXPECT_GT(vorher, 1000); // a Qt test program holds more than a megabyte
    constexpr std::size_t kGroesse = 64u << 20;
    const auto block = std::make_unique<char[]>(kGroesse);
    std::memset(block.get(), 1, kGroesse);
    volatile char lesen = block[kGroesse - 1];
    (void)lesen;
    EXPECT_GE(BereitMeldung::spitzenspeicherKb(), vorher + 60 * 1024 - 4096);
}
