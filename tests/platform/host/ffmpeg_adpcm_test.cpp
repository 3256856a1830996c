// The music decoder against FFmpeg's IMA ADPCM (WAV) decoder, block by block.
//
// The two differ only in rounding: the music decoder adds step/8 plus the
// step's halves selected by the code bits (the reference form of IMA ADPCM,
// as SDL's WAV loader decodes it), while FFmpeg computes
// ((2 x code + 1) x step) / 8 in one product. Both share the header sample
// and the step-index walk, so a block's samples stay within a few steps'
// rounding of each other and never drift apart.
#include "platform/sound/ima_adpcm.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vk {
namespace {

std::vector<int16_t> ffmpeg_decode(const std::vector<uint8_t>& file) {
    std::vector<int16_t> out;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_ADPCM_IMA_WAV);
    if (codec == nullptr) return out;
    AVCodecContext* c = avcodec_alloc_context3(codec);
    av_channel_layout_default(&c->ch_layout, 1);
    c->sample_rate = 22050;
    c->block_align = IMA_BLOCK_BYTES;
    c->bits_per_coded_sample = 4;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    if (avcodec_open2(c, codec, nullptr) >= 0) {
        for (size_t at = 0; at + IMA_BLOCK_BYTES <= file.size(); at += IMA_BLOCK_BYTES) {
            if (av_new_packet(packet, IMA_BLOCK_BYTES) < 0) break;
            std::memcpy(packet->data, file.data() + at, IMA_BLOCK_BYTES);
            const int sent = avcodec_send_packet(c, packet);
            av_packet_unref(packet);
            if (sent < 0) break;
            while (avcodec_receive_frame(c, frame) == 0) {
                EXPECT_EQ(frame->format, AV_SAMPLE_FMT_S16P);
                const auto* s = reinterpret_cast<const int16_t*>(frame->data[0]);
                out.insert(out.end(), s, s + frame->nb_samples);
                av_frame_unref(frame);
            }
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&c);
    return out;
}

std::vector<uint8_t> encode(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> file;
    int32_t index = 0;
    for (size_t at = 0; at < samples.size(); at += IMA_BLOCK_SAMPLES) {
        uint8_t block[IMA_BLOCK_BYTES];
        const int32_t n = ima_encode_block(samples.data() + at, IMA_BLOCK_SAMPLES, index, block);
        file.insert(file.end(), block, block + n);
    }
    return file;
}

TEST(FfmpegAdpcm, MusicBlocksDecodeAsFfmpegsImaDecoderDoesWithinRounding) {
    // A loud two-tone signal and a block of noise-like codes with every step index.
    std::vector<int16_t> tone(6 * IMA_BLOCK_SAMPLES);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(12000 * std::sin(i * 0.05) + 3000 * std::sin(i * 0.31));
    std::vector<uint8_t> file = encode(tone);
    std::vector<uint8_t> wild(IMA_BLOCK_BYTES);
    for (size_t i = 4; i < wild.size(); ++i) wild[i] = static_cast<uint8_t>(i * 37 + 11);
    wild[0] = 0x34;
    wild[1] = 0x12;
    wild[2] = 40;
    file.insert(file.end(), wild.begin(), wild.end());
    const size_t blocks = file.size() / IMA_BLOCK_BYTES;

    std::vector<int16_t> ours(static_cast<size_t>(ima_samples_for_bytes(static_cast<int64_t>(file.size()))));
    ASSERT_EQ(ima_decode(file.data(), static_cast<int64_t>(file.size()), ours.data()),
              static_cast<int64_t>(blocks * IMA_BLOCK_SAMPLES));
    const std::vector<int16_t> theirs = ffmpeg_decode(file);
    ASSERT_EQ(theirs.size(), ours.size()) << "1,017 samples a block on both sides";

    for (size_t b = 0; b < blocks; ++b) {
        const size_t first = b * IMA_BLOCK_SAMPLES;
        EXPECT_EQ(ours[first], theirs[first]) << "the header sample of block " << b;
        int max_diff = 0;
        double sum_diff = 0;
        for (size_t i = first; i < first + IMA_BLOCK_SAMPLES; ++i) {
            const int d = std::abs(ours[i] - theirs[i]);
            max_diff = std::max(max_diff, d);
            sum_diff += d;
        }
        // Measured: at most 23 apart, 12.6 on average, on a signal of +-15,000.
        EXPECT_LE(max_diff, 48) << "block " << b;
        EXPECT_LT(sum_diff / IMA_BLOCK_SAMPLES, 16.0) << "block " << b;
    }
}

}  // namespace
}  // namespace vk
