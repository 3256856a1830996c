/*
 * Decodes a video file through the FFmpeg libraries into 16-bit pixel pictures and interleaved
 * stereo 16-bit sound. The factory hands out a decoder only once its whole set-up has succeeded.
 * From then on, each request for a picture reads packets until the video decoder yields one, and
 * the sound packets met on the way are decoded, resampled and queued until the caller takes them.
 * A sticky failure flag ends the playback, and only a successful rewind clears it. Trouble in the
 * sound costs only sound, while trouble in the pictures ends the video.
 */
#include "platform/video/host/ffmpeg_video.h"

#include "platform/host_interface.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

namespace vk {

namespace {

// Only plain files, and only containers that never name other files or
// addresses inside them.
constexpr const char* PROTOCOLS = "file";
constexpr const char* CONTAINERS = "bink,binka,nut,matroska,webm,avi";
// Counted in single 16-bit samples, not in left and right pairs, hence the factor 2.
constexpr size_t SOUND_QUEUE_MAX = static_cast<size_t>(AUDIO_RATE) * 2 * 8;  // 8 s not yet taken
constexpr int32_t SOUND_RATE_MAX = 384000;
constexpr int32_t SOUND_CHANNELS_MAX = 16;
// Bounds the turns of the loop in decode_next_frame, so a file whose packets never give a picture
// still comes to an end.
constexpr int32_t PACKETS_PER_FRAME_MAX = 100000;
constexpr int32_t DEFAULT_RATE = 15;

class FfmpegVideo : public VideoDecoder {
public:
    // Runs on half-opened objects too: open may return false at any step, and each of these calls
    // accepts a member that is still null or zeroed.
    ~FfmpegVideo() override {
        sws_freeContext(sws_);
        swr_free(&swr_);
        av_frame_free(&frame_);
        av_frame_free(&sound_frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&video_);
        avcodec_free_context(&audio_);
        avformat_close_input(&format_);
        av_channel_layout_uninit(&swr_layout_);
    }

    // After false the object is fit only for destruction; what was allocated so far stays in the
    // members for the destructor.
    bool open(const char* path, uint32_t pixel_format, bool with_sound);

    int32_t width() const override { return width_; }
    int32_t height() const override { return height_; }
    int32_t rate_num() const override { return rate_num_; }
    int32_t rate_den() const override { return rate_den_; }
    bool decode_next_frame() override;
    // Rows follow each other without padding, width_ pixels each. The picture is black until the
    // first decoding, is overwritten by the next one, and stays as it was when a decoding fails.
    const uint16_t* frame() const override { return pixels_.data(); }
    // Appends to what the caller's vector already holds, and makes room in the queue, which
    // drain_sound stops filling at its limit.
    void take_sound(std::vector<int16_t>& out) override {
        out.insert(out.end(), sound_.begin(), sound_.end());
        sound_.clear();
    }
    bool rewind() override;

private:
    bool open_decoder(int32_t index, AVCodecContext*& context);
    bool convert_picture(const AVFrame* f);
    void drain_sound();
    bool prepare_resampler(const AVFrame* f);
    void drop_sound();

    AVFormatContext* format_ = nullptr;
    AVCodecContext* video_ = nullptr;
    AVCodecContext* audio_ = nullptr;
    int32_t video_index_ = -1;
    int32_t audio_index_ = -1;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVFrame* sound_frame_ = nullptr;
    SwsContext* sws_ = nullptr;
    SwrContext* swr_ = nullptr;
    // The input layout, rate and format that swr_ was built for. prepare_resampler compares them
    // with each sound frame; the layout may own memory, so it is released before it is replaced.
    AVChannelLayout swr_layout_{};
    int32_t swr_rate_ = 0;
    int32_t swr_format_ = -1;
    AVPixelFormat out_format_ = AV_PIX_FMT_RGB565LE;
    int32_t width_ = 0, height_ = 0;
    int32_t rate_num_ = DEFAULT_RATE, rate_den_ = 1;
    // Set once reading has ended and the decoders were told to give out what they still hold;
    // after that no packet is read until a rewind.
    bool input_done_ = false;
    bool failed_ = false;
    std::vector<uint16_t> pixels_;
    // The scaler's output: rows of a pitch rounded up to 64 bytes with room
    // to spare, since its vector code writes whole blocks past the end of a
    // row whose width is not such a multiple; the frame is copied out of it.
    std::vector<uint8_t> scaled_;
    int32_t scaled_pitch_ = 0;
    std::vector<int16_t> sound_;
};

bool size_in_range(int w, int h) { return w >= 1 && h >= 1 && w <= VIDEO_MAX_WIDTH && h <= VIDEO_MAX_HEIGHT; }

// The pixels a decoder may allocate a picture of a w x h video with: a
// square of twice its longer side and a margin, room for the rounding of its
// buffers to whole blocks, aligned rows and their edges.
int64_t picture_pixels_allowed(int w, int h) {
    // For 640 x 480: 2 * 640 + 256 = 1536, and 1536 * 1536 = 2,359,296 pixels, against 307,200 in
    // the picture itself. The sum is done in 64 bits so that the square cannot overflow an int.
    const int64_t side = 2 * int64_t{std::max(w, h)} + 256;
    return side * side;
}

// Needs width_ and height_ set before a video stream is opened, as the pixel limit comes from
// them. On failure the context may be left allocated in the caller's member: open frees it for
// sound, the destructor for video.
bool FfmpegVideo::open_decoder(int32_t index, AVCodecContext*& context) {
    const AVCodecParameters* par = format_->streams[index]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (codec == nullptr) return false;
    context = avcodec_alloc_context3(codec);
    if (context == nullptr || avcodec_parameters_to_context(context, par) < 0) return false;
    context->thread_count = 1;
    // No picture larger than the video says it is: the decoder refuses one
    // before it allocates for it.
    if (par->codec_type == AVMEDIA_TYPE_VIDEO) context->max_pixels = picture_pixels_allowed(width_, height_);
    return avcodec_open2(context, codec, nullptr) >= 0;
}

bool FfmpegVideo::open(const char* path, uint32_t pixel_format, bool with_sound) {
    out_format_ = pixel_format == PIXEL_FORMAT_555 ? AV_PIX_FMT_RGB555LE : AV_PIX_FMT_RGB565LE;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", PROTOCOLS, 0);
    av_dict_set(&options, "format_whitelist", CONTAINERS, 0);
    const int opened = avformat_open_input(&format_, path, nullptr, &options);
    // Opening leaves in the dictionary the entries it did not use, so it is freed whether or not
    // the file opened.
    av_dict_free(&options);
    if (opened < 0) {
        format_ = nullptr;
        return false;
    }
    // The probe's decoders, too, take no picture larger than its stream says
    // (nor, when it says nothing, than the largest the game plays).
    std::vector<AVDictionary*> probe_options(format_->nb_streams, nullptr);
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
        const AVCodecParameters* par = format_->streams[i]->codecpar;
        if (par->codec_type != AVMEDIA_TYPE_VIDEO) continue;
        const int64_t most = size_in_range(par->width, par->height)
                                 ? picture_pixels_allowed(par->width, par->height)
                                 : picture_pixels_allowed(VIDEO_MAX_WIDTH, VIDEO_MAX_HEIGHT);
        av_dict_set_int(&probe_options[i], "max_pixels", most, 0);
    }
    const int probed = avformat_find_stream_info(format_, probe_options.empty() ? nullptr : probe_options.data());
    // Goes over the vector, not over nb_streams, since probing can find further streams and raise
    // that count beyond the entries made here.
    for (AVDictionary*& d : probe_options) av_dict_free(&d);
    if (probed < 0) return false;
    video_index_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video_index_ < 0) return false;
    AVStream* stream = format_->streams[video_index_];
    // The size is checked before anything is allocated for it.
    if (!size_in_range(stream->codecpar->width, stream->codecpar->height)) return false;
    width_ = stream->codecpar->width;
    height_ = stream->codecpar->height;
    if (!open_decoder(video_index_, video_)) return false;
    if (with_sound) {
        // Passing the video's index prefers a sound track that belongs with it. Having no track,
        // or one that cannot be opened, leaves a silent video and is no failure.
        audio_index_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, video_index_, nullptr, 0);
        if (audio_index_ >= 0 && !open_decoder(audio_index_, audio_)) {
            avcodec_free_context(&audio_);
            audio_index_ = -1;
        }
    }
    // Packets of the other streams are then dropped inside av_read_frame. Without sound wanted,
    // audio_index_ is still -1, so the sound tracks are discarded as well.
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
        if (static_cast<int32_t>(i) != video_index_ && static_cast<int32_t>(i) != audio_index_)
            format_->streams[i]->discard = AVDISCARD_ALL;
    }

    AVRational rate = av_guess_frame_rate(format_, stream, nullptr);
    if (rate.num <= 0 || rate.den <= 0) rate = AVRational{DEFAULT_RATE, 1};
    // The product is taken in 64 bits, as a large denominator could overflow an int. Below one
    // picture a second the rate is raised: 1/2 becomes 1/1, while 30000/1001 passes the lower
    // bound unchanged.
    if (rate.num > int64_t{VIDEO_MAX_RATE} * rate.den) rate = AVRational{VIDEO_MAX_RATE, 1};
    if (rate.num < rate.den) rate = AVRational{1, 1};
    rate_num_ = rate.num;
    rate_den_ = rate.den;

    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    sound_frame_ = av_frame_alloc();
    if (packet_ == nullptr || frame_ == nullptr || sound_frame_ == nullptr) return false;
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    // Bytes, two per pixel, rounded up to a multiple of 64: a width of 100 gives (200 + 63) & ~63
    // = 256, and a width of 640 stays at 1280. The spare row and 64 bytes below take what is
    // written past the last row.
    scaled_pitch_ = (width_ * 2 + 63) & ~63;
    scaled_.assign(static_cast<size_t>(scaled_pitch_) * static_cast<size_t>(height_ + 1) + 64, 0);
    return true;
}

// Scales into scaled_ first and copies to pixels_ only after full success, so a failure leaves the
// previous picture whole. The size is checked again here because a stream can change it between
// pictures.
bool FfmpegVideo::convert_picture(const AVFrame* f) {
    if (!size_in_range(f->width, f->height) || f->format < 0) return false;
    // Pictures of another size than the video's are scaled to it.
    sws_ = sws_getCachedContext(sws_, f->width, f->height, static_cast<AVPixelFormat>(f->format), width_, height_,
                                out_format_, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (sws_ == nullptr) return false;
    uint8_t* planes[4] = {scaled_.data(), nullptr, nullptr, nullptr};
    int pitches[4] = {scaled_pitch_, 0, 0, 0};
    if (sws_scale(sws_, f->data, f->linesize, 0, f->height, planes, pitches) != height_) return false;
    for (int32_t y = 0; y < height_; ++y)
        std::memcpy(pixels_.data() + static_cast<size_t>(y) * width_,
                    scaled_.data() + static_cast<size_t>(y) * scaled_pitch_, static_cast<size_t>(width_) * 2);
    return true;
}

// Freeing also nulls audio_, which is what drain_sound and decode_next_frame test, so later sound
// packets are skipped. Sound already queued can still be taken, and a rewind does not bring the
// track back.
void FfmpegVideo::drop_sound() {
    avcodec_free_context(&audio_);
    audio_index_ = -1;
}

// Makes swr_ fit the frame, rebuilding it only when rate, format or layout differ from the last
// one. A layout with a channel count but no order is replaced by the default for that count, so
// two unnamed channels count as stereo.
bool FfmpegVideo::prepare_resampler(const AVFrame* f) {
    if (f->sample_rate < 1 || f->sample_rate > SOUND_RATE_MAX || f->format < 0 || f->ch_layout.nb_channels < 1 ||
        f->ch_layout.nb_channels > SOUND_CHANNELS_MAX)
        return false;
    AVChannelLayout in{};
    if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&in, f->ch_layout.nb_channels);
    } else if (av_channel_layout_copy(&in, &f->ch_layout) < 0) {
        return false;
    }
    if (swr_ != nullptr && swr_rate_ == f->sample_rate && swr_format_ == f->format &&
        av_channel_layout_compare(&swr_layout_, &in) == 0) {
        av_channel_layout_uninit(&in);
        return true;
    }
    swr_free(&swr_);
    AVChannelLayout stereo{};
    av_channel_layout_default(&stereo, 2);
    bool ok = swr_alloc_set_opts2(&swr_, &stereo, AV_SAMPLE_FMT_S16, AUDIO_RATE, &in,
                                  static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr) >= 0;
    // A mono track plays on both sides as recorded, as the music does.
    if (ok && in.nb_channels == 1) {
        const double both_sides[2] = {1.0, 1.0};
        // The matrix has one row per output side and one column per input channel, hence a stride
        // of 1. It has to be set before swr_init.
        ok = swr_set_matrix(swr_, both_sides, 1) >= 0;
    }
    ok = ok && swr_init(swr_) >= 0;
    av_channel_layout_uninit(&stereo);
    av_channel_layout_uninit(&swr_layout_);
    swr_layout_ = in;  // takes over what `in` holds
    swr_rate_ = f->sample_rate;
    swr_format_ = f->format;
    // With swr_ null the reuse test above cannot match, so the next frame tries afresh although
    // its values were recorded.
    if (!ok) swr_free(&swr_);
    return ok;
}

void FfmpegVideo::drain_sound() {
    while (audio_ != nullptr && avcodec_receive_frame(audio_, sound_frame_) == 0) {
        if (prepare_resampler(sound_frame_)) {
            // An upper bound per channel, so the queue grows by twice as many values and is cut
            // back to what was written. With 100 values queued, room 1030 and 1024 converted, it
            // grows to 2160 and ends at 2148.
            const int room = swr_get_out_samples(swr_, sound_frame_->nb_samples);
            // Sound nobody takes is not kept without bound.
            if (room > 0 && sound_.size() + 2 * static_cast<size_t>(room) <= SOUND_QUEUE_MAX) {
                const size_t at = sound_.size();
                sound_.resize(at + 2 * static_cast<size_t>(room));
                // Taken after the resize, which may move the queue's memory.
                uint8_t* out = reinterpret_cast<uint8_t*>(sound_.data() + at);
                const int got = swr_convert(swr_, &out, room, const_cast<const uint8_t**>(sound_frame_->extended_data),
                                            sound_frame_->nb_samples);
                sound_.resize(at + 2 * static_cast<size_t>(got > 0 ? got : 0));
            }
        }
        av_frame_unref(sound_frame_);
    }
}

bool FfmpegVideo::decode_next_frame() {
    if (failed_) return false;
    for (int32_t guard = 0; guard < PACKETS_PER_FRAME_MAX; ++guard) {
        // The decoder is asked before anything is read, since one packet can yield several
        // pictures. Only EAGAIN, its request for more input, leads on to the next packet.
        int r = avcodec_receive_frame(video_, frame_);
        if (r == 0) {
            const bool ok = convert_picture(frame_);
            av_frame_unref(frame_);
            failed_ = !ok;
            return ok;
        }
        // The end, or a decoding error: the video ends here.
        if (r != AVERROR(EAGAIN) || input_done_) break;
        r = av_read_frame(format_, packet_);
        if (r < 0) {
            input_done_ = true;
            // A null packet starts the draining: pictures the decoder held back come out on the
            // following turns, until it reports the end and the loop breaks. A read error is
            // treated like the end of the file.
            avcodec_send_packet(video_, nullptr);
            if (audio_ != nullptr && avcodec_send_packet(audio_, nullptr) >= 0) drain_sound();
            continue;
        }
        if (packet_->stream_index == video_index_) {
            r = avcodec_send_packet(video_, packet_);
            av_packet_unref(packet_);
            if (r < 0 && r != AVERROR(EAGAIN)) break;
        } else {
            if (packet_->stream_index == audio_index_ && audio_ != nullptr) {
                // A sound track that fails to decode goes quiet; the pictures go on.
                if (avcodec_send_packet(audio_, packet_) >= 0) {
                    drain_sound();
                } else {
                    drop_sound();
                }
            }
            av_packet_unref(packet_);
        }
    }
    // Reached by a break or by running out of turns. Further calls then return false at once.
    failed_ = true;
    return false;
}

// Flushing drops what the decoders hold from the old position and takes them out of draining;
// without it they would go on reporting the end. If the seek fails, the flags stay, so a video
// that had ended remains ended.
bool FfmpegVideo::rewind() {
    const int64_t start = format_->start_time != AV_NOPTS_VALUE ? format_->start_time : 0;
    if (av_seek_frame(format_, -1, start, AVSEEK_FLAG_BACKWARD) < 0) return false;
    avcodec_flush_buffers(video_);
    if (audio_ != nullptr) avcodec_flush_buffers(audio_);
    input_done_ = false;
    failed_ = false;
    return true;
}

class FfmpegVideoDecoders : public VideoDecoderFactory {
public:
    // The level is global to FFmpeg's logging, not to this object: below fatal, its messages are
    // silenced for the whole process.
    FfmpegVideoDecoders() { av_log_set_level(AV_LOG_FATAL); }

    // The caller owns the decoder. Null stands for any failure, and a half-opened one is destroyed
    // on the way out.
    std::unique_ptr<VideoDecoder> open(const char* path, uint32_t pixel_format, bool with_sound) override {
        if (path == nullptr || path[0] == '\0') return nullptr;
        auto video = std::make_unique<FfmpegVideo>();
        if (!video->open(path, pixel_format, with_sound)) return nullptr;
        return video;
    }
};

}  // namespace

// Built on the first call and kept until the program ends; the caller must not delete it.
VideoDecoderFactory* ffmpeg_video_decoders() {
    static FfmpegVideoDecoders decoders;
    return &decoders;
}

}  // namespace vk
