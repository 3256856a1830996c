// The data kit's stand-in videos. FFmpeg has no encoder for the game's own
// video format, so the stand-ins are MPEG-4 pictures with 16-bit PCM sound in
// a NUT container, written under the ".bik" names the game opens: the game's
// video layer recognises files by their content. Each is tiny (160 x 120,
// 15 frames a second, about 1.5 s): a coloured picture with a white bar
// moving across it, and a steady tone.
//
// The encoder is here in the header (built only with VK_DATAKIT_VIDEO, which
// the kit gets when FFmpeg is there) so that the host tests can make the
// same videos.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#ifdef VK_DATAKIT_VIDEO
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}
#endif

namespace vk::datakit {

struct StandInVideo {
    int32_t width = 160;
    int32_t height = 120;
    int32_t fps = 15;
    int32_t frames = 22;
    uint8_t red = 200, green = 40, blue = 40;  // the picture's colour
    double tone_hz = 440.0;                    // 0: no sound track
};

// Writes the stand-in videos under binks/ (none without VK_DATAKIT_VIDEO).
bool write_video_files(const std::string& data_folder);

#ifdef VK_DATAKIT_VIDEO

namespace video_detail {

struct Encoder {
    AVCodecContext* context = nullptr;
    AVStream* stream = nullptr;
    ~Encoder() { avcodec_free_context(&context); }
};

inline bool drain(AVFormatContext* out, Encoder& e, AVPacket* packet) {
    for (;;) {
        const int r = avcodec_receive_packet(e.context, packet);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) return false;
        av_packet_rescale_ts(packet, e.context->time_base, e.stream->time_base);
        packet->stream_index = e.stream->index;
        if (av_interleaved_write_frame(out, packet) < 0) return false;
    }
}

inline bool open_encoder(AVFormatContext* out, Encoder& e, const char* name) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (codec == nullptr) return false;
    e.stream = avformat_new_stream(out, nullptr);
    e.context = avcodec_alloc_context3(codec);
    return e.stream != nullptr && e.context != nullptr;
}

inline bool start_encoder(AVFormatContext* out, Encoder& e) {
    e.context->thread_count = 1;
    if (out->oformat->flags & AVFMT_GLOBALHEADER) e.context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(e.context, e.context->codec, nullptr) < 0) return false;
    e.stream->time_base = e.context->time_base;
    return avcodec_parameters_from_context(e.stream->codecpar, e.context) >= 0;
}

// RGB to the video's Y, U and V (BT.601, studio range).
inline void yuv(const StandInVideo& v, int r, int g, int b, uint8_t& y, uint8_t& u, uint8_t& w) {
    (void)v;
    y = static_cast<uint8_t>(16 + (66 * r + 129 * g + 25 * b + 128) / 256);
    u = static_cast<uint8_t>(128 + (-38 * r - 74 * g + 112 * b + 128) / 256);
    w = static_cast<uint8_t>(128 + (112 * r - 94 * g - 18 * b + 128) / 256);
}

}  // namespace video_detail

// The video as a NUT file image; false when FFmpeg could not encode it.
inline bool encode_stand_in_video(const StandInVideo& v, std::vector<uint8_t>& file) {
    using namespace video_detail;
    file.clear();
    if (v.width < 16 || v.height < 16 || (v.width & 1) || (v.height & 1) || v.fps < 1 || v.frames < 1) return false;
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "nut", nullptr) < 0) return false;
    bool ok = avio_open_dyn_buf(&out->pb) >= 0;
    Encoder picture, sound;
    AVFrame* frame = av_frame_alloc();
    AVFrame* samples = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    const bool with_sound = v.tone_hz > 0;
    const int32_t rate = 22050;
    const int32_t per_frame = rate / v.fps;
    ok = ok && frame && samples && packet && open_encoder(out, picture, "mpeg4") &&
         (!with_sound || open_encoder(out, sound, "pcm_s16le"));
    if (ok) {
        AVCodecContext* c = picture.context;
        c->width = v.width;
        c->height = v.height;
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        c->time_base = AVRational{1, v.fps};
        c->framerate = AVRational{v.fps, 1};
        c->gop_size = v.fps;
        c->bit_rate = 200000;
        ok = start_encoder(out, picture);
    }
    if (ok && with_sound) {
        AVCodecContext* c = sound.context;
        c->sample_fmt = AV_SAMPLE_FMT_S16;
        c->sample_rate = rate;
        av_channel_layout_default(&c->ch_layout, 1);
        c->time_base = AVRational{1, rate};
        ok = start_encoder(out, sound);
    }
    ok = ok && avformat_write_header(out, nullptr) >= 0;
    if (ok) {
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = v.width;
        frame->height = v.height;
        ok = av_frame_get_buffer(frame, 0) >= 0;
    }
    if (ok && with_sound) {
        samples->format = AV_SAMPLE_FMT_S16;
        samples->sample_rate = rate;
        samples->nb_samples = per_frame;
        av_channel_layout_default(&samples->ch_layout, 1);
        ok = av_frame_get_buffer(samples, 0) >= 0;
    }
    uint8_t y0, u0, v0, y1, u1, v1;
    yuv(v, v.red, v.green, v.blue, y0, u0, v0);
    yuv(v, 255, 255, 255, y1, u1, v1);
    for (int32_t i = 0; ok && i < v.frames; ++i) {
        ok = av_frame_make_writable(frame) >= 0;
        // A white bar, a tenth of the width, moves from left to right.
        const int32_t bar = v.width / 10;
        const int32_t bar_x = (v.width - bar) * i / (v.frames > 1 ? v.frames - 1 : 1);
        for (int32_t y = 0; ok && y < v.height; ++y) {
            uint8_t* row = frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0];
            for (int32_t x = 0; x < v.width; ++x) row[x] = (x >= bar_x && x < bar_x + bar) ? y1 : y0;
        }
        for (int32_t y = 0; ok && y < v.height / 2; ++y) {
            uint8_t* ru = frame->data[1] + static_cast<ptrdiff_t>(y) * frame->linesize[1];
            uint8_t* rv = frame->data[2] + static_cast<ptrdiff_t>(y) * frame->linesize[2];
            for (int32_t x = 0; x < v.width / 2; ++x) {
                const bool in_bar = 2 * x >= bar_x && 2 * x < bar_x + bar;
                ru[x] = in_bar ? u1 : u0;
                rv[x] = in_bar ? v1 : v0;
            }
        }
        frame->pts = i;
        ok = ok && avcodec_send_frame(picture.context, frame) >= 0 && drain(out, picture, packet);
        if (ok && with_sound) {
            ok = av_frame_make_writable(samples) >= 0;
            auto* s = reinterpret_cast<int16_t*>(samples->data[0]);
            for (int32_t k = 0; ok && k < per_frame; ++k) {
                const double t = static_cast<double>(static_cast<int64_t>(i) * per_frame + k) / rate;
                s[k] = static_cast<int16_t>(std::lround(8000.0 * std::sin(2 * 3.14159265358979 * v.tone_hz * t)));
            }
            samples->pts = static_cast<int64_t>(i) * per_frame;
            ok = ok && avcodec_send_frame(sound.context, samples) >= 0 && drain(out, sound, packet);
        }
    }
    if (ok) ok = avcodec_send_frame(picture.context, nullptr) >= 0 && drain(out, picture, packet);
    if (ok && with_sound) ok = avcodec_send_frame(sound.context, nullptr) >= 0 && drain(out, sound, packet);
    if (ok) ok = av_write_trailer(out) >= 0;
    uint8_t* bytes = nullptr;
    const int size = out->pb != nullptr ? avio_close_dyn_buf(out->pb, &bytes) : 0;
    out->pb = nullptr;
    if (ok && size > 0) file.assign(bytes, bytes + size);
    av_free(bytes);
    av_packet_free(&packet);
    av_frame_free(&samples);
    av_frame_free(&frame);
    avformat_free_context(out);
    return ok && !file.empty();
}

#endif  // VK_DATAKIT_VIDEO

}  // namespace vk::datakit
