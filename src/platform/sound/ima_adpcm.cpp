/*
 * Converts between 16-bit samples and 4-bit IMA ADPCM blocks, with Channel as the state both
 * directions share. The decoder feeds it the stored codes; the encoder picks a code and then feeds
 * it that same code, so both sides hold the same predictor and step index after each sample and
 * rounding errors do not pile up. A block's header sets this state afresh, so a block decodes
 * without the ones before it.
 */
#include "platform/sound/ima_adpcm.h"

namespace vk {

namespace {

constexpr int16_t STEP_TABLE[IMA_STEP_INDEX_MAX + 1] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

constexpr int8_t INDEX_TABLE[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

struct Channel {
    int32_t predictor;
    int32_t index;

    // Applies one code; returns the new sample.
    int16_t step(int32_t code) {
        const int32_t step = STEP_TABLE[index];
        // Each term is cut off on its own, and encoder and decoder must round alike. At index 0
        // the step is 7, so code 7 gives 0 + 7 + 3 + 1 = 11, where 7 * 15 / 8 in one go would give
        // 13.
        int32_t diff = step >> 3;
        if (code & 4) diff += step;
        if (code & 2) diff += step >> 1;
        if (code & 1) diff += step >> 2;
        predictor += (code & 8) ? -diff : diff;
        if (predictor > 32767) predictor = 32767;
        if (predictor < -32768) predictor = -32768;
        index += INDEX_TABLE[code & 15];
        // Keeps the next STEP_TABLE lookup inside the table.
        if (index < 0) index = 0;
        if (index > IMA_STEP_INDEX_MAX) index = IMA_STEP_INDEX_MAX;
        return static_cast<int16_t>(predictor);
    }
};

int64_t block_samples(int64_t bytes) {
    if (bytes < IMA_BLOCK_HEADER_BYTES) return 0;
    return 1 + (bytes - IMA_BLOCK_HEADER_BYTES) * 2;
}

}  // namespace

int64_t ima_samples_for_bytes(int64_t bytes) {
    if (bytes <= 0) return 0;
    // 1,000 bytes are one full block and 488 bytes over: 1,017 + 1 + 484 * 2 = 1,986 samples.
    return (bytes / IMA_BLOCK_BYTES) * IMA_BLOCK_SAMPLES + block_samples(bytes % IMA_BLOCK_BYTES);
}

int64_t ima_decode(const uint8_t* data, int64_t bytes, int16_t* out) {
    int64_t written = 0;
    while (bytes >= IMA_BLOCK_HEADER_BYTES) {
        const int64_t size = bytes < IMA_BLOCK_BYTES ? bytes : IMA_BLOCK_BYTES;
        Channel ch;
        ch.predictor = static_cast<int16_t>(static_cast<uint16_t>(data[0] | (data[1] << 8)));
        ch.index = data[2] > IMA_STEP_INDEX_MAX ? IMA_STEP_INDEX_MAX : data[2];
        out[written++] = static_cast<int16_t>(ch.predictor);
        for (int64_t i = IMA_BLOCK_HEADER_BYTES; i < size; ++i) {
            out[written++] = ch.step(data[i] & 15);
            out[written++] = ch.step(data[i] >> 4);
        }
        data += size;
        bytes -= size;
    }
    return written;
}

int32_t ima_encode_block(const int16_t* samples, int32_t count, int32_t& step_index, uint8_t* block) {
    if (count < 1) return 0;
    if (count > IMA_BLOCK_SAMPLES) count = IMA_BLOCK_SAMPLES;
    if (step_index < 0) step_index = 0;
    if (step_index > IMA_STEP_INDEX_MAX) step_index = IMA_STEP_INDEX_MAX;
    Channel ch{samples[0], step_index};
    block[0] = static_cast<uint8_t>(samples[0] & 0xFF);
    block[1] = static_cast<uint8_t>((static_cast<uint16_t>(samples[0]) >> 8) & 0xFF);
    block[2] = static_cast<uint8_t>(step_index);
    block[3] = 0;
    int32_t at = IMA_BLOCK_HEADER_BYTES;
    for (int32_t i = 1; i < count; ++i) {
        // The code whose decoded step lands nearest the sample.
        const int32_t step = STEP_TABLE[ch.index];
        int32_t diff = samples[i] - ch.predictor;
        int32_t code = 0;
        if (diff < 0) {
            code = 8;
            diff = -diff;
        }
        if (diff >= step) {
            code |= 4;
            diff -= step;
        }
        if (diff >= step >> 1) {
            code |= 2;
            diff -= step >> 1;
        }
        if (diff >= step >> 2) code |= 1;
        // Follows what the decoder will have reached, so the next difference is measured from the
        // decoded sample, not from the true one.
        ch.step(code);
        if ((i - 1) % 2 == 0) {
            // Overwrites the whole byte, so the next code can be ORed into a clear high half.
            block[at] = static_cast<uint8_t>(code);
        } else {
            block[at] = static_cast<uint8_t>(block[at] | (code << 4));
            ++at;
        }
    }
    // Counts a last byte that has just its low half in use: 4 samples make 3 codes in 2 bytes, 6
    // bytes with the header.
    if ((count - 1) % 2 == 1) ++at;
    step_index = ch.index;
    return at;
}

}  // namespace vk
