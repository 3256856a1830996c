/*
 * Checks the block copy and the fills at sizes around their block boundaries, looking for both
 * wrong contents and stray writes. Each buffer from the guard helper has four marker bytes on
 * either side of the payload, so a test hands over the address at offset 4 and afterwards has the
 * markers checked.
 */
#include "platform/core/memory_blocks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each fill writes exactly n bytes into a guarded buffer; the guards stay.
constexpr unsigned char GUARD = 0xEE;

std::vector<unsigned char> guarded(size_t n) { return std::vector<unsigned char>(n + 8, GUARD); }

// The trailing guard starts at n + 4, after the leading guard and the payload.
void expect_guards(const std::vector<unsigned char>& buf, size_t n) {
    for (size_t i = n + 4; i < buf.size(); ++i) ASSERT_EQ(buf[i], GUARD) << "past the end at " << i;
    for (size_t i = 0; i < 4; ++i) ASSERT_EQ(buf[i], GUARD) << "before the start at " << i;
}

TEST(MemoryBlocks, CopyCoversEveryBlockSizeAndTail) {
    for (int32_t n : {0, 1, 15, 16, 17, 255, 256, 257, 273, 1000}) {
        // The spare byte keeps the source from being empty when n is 0.
        std::vector<unsigned char> src(static_cast<size_t>(n) + 1);
        for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<unsigned char>(i * 7 + 1);
        auto dst = guarded(static_cast<size_t>(n));
        vk::copy_block(n, src.data(), dst.data() + 4);
        for (int32_t i = 0; i < n; ++i) ASSERT_EQ(dst[4 + i], src[i]) << "n=" << n << " i=" << i;
        expect_guards(dst, static_cast<size_t>(n));
    }
}

TEST(MemoryBlocks, FillsWriteTheirPatternForExactlyNBytes) {
    for (int32_t n : {0, 2, 4, 16, 20, 256, 260, 274}) {
        auto b = guarded(static_cast<size_t>(n));
        // Only the low byte of the value is used: 0x1234AB fills with 0xAB.
        vk::fill_bytes(n, 0x1234AB, b.data() + 4);
        for (int32_t i = 0; i < n; ++i) ASSERT_EQ(b[4 + i], 0xAB);
        expect_guards(b, static_cast<size_t>(n));

        auto w = guarded(static_cast<size_t>(n));
        // Only the low 16 bits are used, stored low byte first as 34 12.
        vk::fill_words(n, 0xFFFF1234u, w.data() + 4);
        for (int32_t i = 0; i < n; ++i) ASSERT_EQ(w[4 + i], i % 2 ? 0x12 : 0x34) << i;
        expect_guards(w, static_cast<size_t>(n));

        // Sizes 2 and 274 would end inside a dword; the next test covers such a tail.
        if (n % 4 == 0) {
            auto d = guarded(static_cast<size_t>(n));
            vk::fill_dwords(n, 0xA1B2C3D4u, d.data() + 4);
            const unsigned char le[4] = {0xD4, 0xC3, 0xB2, 0xA1};
            for (int32_t i = 0; i < n; ++i) ASSERT_EQ(d[4 + i], le[i % 4]) << i;
            expect_guards(d, static_cast<size_t>(n));
        }
    }
}

TEST(MemoryBlocks, OddCountsNeverWritePastTheEnd) {
    auto w = guarded(5);
    vk::fill_words(5, 0x1234, w.data() + 4);
    EXPECT_EQ(w[8], 0x34);
    expect_guards(w, 5);
    auto d = guarded(7);
    vk::fill_dwords(7, 0x11223344u, d.data() + 4);
    EXPECT_EQ(d[8], 0x44);
    // The tail carries on the pattern: the seven bytes are 44 33 22 11 44 33 22, and offset 10 is
    // the last of them.
    EXPECT_EQ(d[10], 0x22);
    expect_guards(d, 7);
    auto neg = guarded(0);
    // A negative count must write nothing.
    vk::fill_bytes(-5, 0, neg.data() + 4);
    expect_guards(neg, 0);
}

TEST(MemoryBlocks, CopyTripletCopiesThreeBytes) {
    const unsigned char src[4] = {1, 2, 3, 4};
    unsigned char dst[4] = {9, 9, 9, 9};
    vk::copy_triplet(src, dst);
    EXPECT_EQ(dst[0], 1);
    EXPECT_EQ(dst[2], 3);
    // The fourth byte stays, so the copy may not be done as one four-byte move.
    EXPECT_EQ(dst[3], 9);
}

}  // namespace
