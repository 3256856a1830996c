/*
 * Pins the IMA ADPCM codec down with exact arithmetic on a small block, a table of byte and sample
 * counts, a sine sent through the encoder and back, and a block with a bad header. The round trip
 * sizes its output by the predicted sample count and then requires the decoder to return that same
 * number.
 */
#include "platform/sound/ima_adpcm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace vk {
namespace {

TEST(ImaAdpcm, DecodesAHandMadeBlock) {
    // Header: first sample 0, step index 0; codes 7, 7, then 15 (8 + 7).
    uint8_t block[6] = {0x00, 0x00, 0x00, 0x00, 0x77, 0x0F};
    int16_t out[5] = {};
    ASSERT_EQ(ima_samples_for_bytes(6), 5);
    ASSERT_EQ(ima_decode(block, 6, out), 5);
    // Step 7: 7/8 + 7 + 7/2 + 7/4 = 0 + 7 + 3 + 1 = 11; the index moves to 8 (step 16).
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 11);
    // Step 16: 2 + 16 + 8 + 4 = 30; index 16 (step 34).
    EXPECT_EQ(out[2], 41);
    // Code 15 takes 34/8 + 34 + 17 + 8 = 63 away; index 24 (step 73);
    // code 0 then adds 73/8 = 9.
    EXPECT_EQ(out[3], 41 - 63);
    EXPECT_EQ(out[4], 41 - 63 + 9);
}

// A whole block has 4 header bytes, which yield one sample, and 508 bytes of two codes each: 1 + 2
// * 508 = 1017. A tail shorter than a header adds nothing (513), and a bare header adds one sample
// (516).
TEST(ImaAdpcm, SampleCountsOfWholeAndShortBlocks) {
    const struct {
        int64_t bytes, samples;
    } cases[] = {
        {0, 0}, {3, 0}, {4, 1}, {5, 3}, {512, 1017}, {513, 1017}, {516, 1018}, {1024, 2034}, {65536, 128 * 1017}};
    for (const auto& c : cases) EXPECT_EQ(ima_samples_for_bytes(c.bytes), c.samples) << c.bytes;
}

TEST(ImaAdpcm, EncodedToneDecodesCloseToTheOriginal) {
    std::vector<int16_t> tone(3 * IMA_BLOCK_SAMPLES + 100);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(12000 * std::sin(static_cast<double>(i) * 0.05));
    std::vector<uint8_t> file;
    int32_t index = 0;
    for (size_t at = 0; at < tone.size(); at += IMA_BLOCK_SAMPLES) {
        const int32_t count = static_cast<int32_t>(std::min<size_t>(IMA_BLOCK_SAMPLES, tone.size() - at));
        uint8_t block[IMA_BLOCK_BYTES];
        const int32_t bytes = ima_encode_block(tone.data() + at, count, index, block);
        EXPECT_EQ(bytes, count == IMA_BLOCK_SAMPLES ? IMA_BLOCK_BYTES : 4 + count / 2);
        // The cast keeps a negative first sample comparable with the two unsigned bytes.
        EXPECT_EQ(block[0] | (block[1] << 8), static_cast<uint16_t>(tone[at]));
        EXPECT_EQ(block[3], 0);
        file.insert(file.end(), block, block + bytes);
    }
    // The last 100 samples take 4 + 50 bytes, which decode to 101, so the result is one sample
    // longer than the tone.
    std::vector<int16_t> back(static_cast<size_t>(ima_samples_for_bytes(static_cast<int64_t>(file.size()))));
    ASSERT_GE(back.size(), tone.size());
    ASSERT_EQ(ima_decode(file.data(), static_cast<int64_t>(file.size()), back.data()),
              static_cast<int64_t>(back.size()));
    double error = 0;
    for (size_t i = 0; i < tone.size(); ++i) error += std::abs(back[i] - tone[i]);
    EXPECT_LT(error / static_cast<double>(tone.size()), 120.0);
}

TEST(ImaAdpcm, DamagedStepIndexIsReadAsTheLargest) {
    uint8_t block[IMA_BLOCK_BYTES];
    std::memset(block, 0x77, sizeof block);
    block[0] = block[1] = 0;
    block[2] = 200;  // past the table
    std::vector<int16_t> out(IMA_BLOCK_SAMPLES);
    ASSERT_EQ(ima_decode(block, IMA_BLOCK_BYTES, out.data()), IMA_BLOCK_SAMPLES);
    // Code 7 at step 32767 adds 4095 + 32767 + 16383 + 8191 = 61436, well past 16 bits.
    EXPECT_EQ(out[1], 32767);  // the largest step, clamped to the sample range
}

}  // namespace
}  // namespace vk
