/*
 * Plays speaker messages one at a time, with a fixed array holding those that wait. Both public
 * push functions go through push, which either stores the message or sets the current text and
 * calls message_queue_start to launch its video and speech. message_box_should_close decides
 * whether the box is finished, and message_queue_next then ends the message and starts the first
 * waiting one. The state is shared in g_message_queue; names are copied into it, but texts are
 * kept as bare pointers and must outlive their wait and display.
 */
#include "missions/message_queue.h"

#include "missions/message_library.h"
#include "net/game_notices.h"
#include "platform/display/display.h"
#include "platform/files/file_paths.h"
#include "platform/host_interface.h"
#include "platform/sound/sound_system.h"
#include "platform/video/video_player.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace vk {

MessageQueue g_message_queue;

namespace {

constexpr char EMPTY_NARROW[] = "";

// The announcement speech of each speaker class.
constexpr const char* ANNOUNCEMENT_SPEECH[] = {
    "general_message4.wav", "general_message5.wav", "general_message6.wav", "general_message7.wav",
    "general_message3.wav", "general_message8.wav", "general_message1.wav",
};

// The portrait video's place in the control panel, from the layout origin.
constexpr int32_t MESSAGE_VIDEO_X = 571;
constexpr int32_t MESSAGE_VIDEO_Y = 465;
// The video owner of the game views' panel.
constexpr int32_t PANEL_VIDEO_OWNER = 1;
// The second speech stream, stopped with the first when a message speaks.
constexpr int32_t SPEECH_STREAM_SECOND = 4;

int32_t now_ms() { return host() != nullptr ? static_cast<int32_t>(host()->millis()) : 0; }

// A null name becomes an empty one, meaning no video or no speech; longer names are cut to 99
// characters.
void copy_name(char (&to)[MESSAGE_NAME_SIZE], const char* from) {
    std::snprintf(to, sizeof to, "%s", from != nullptr ? from : "");
}

void push(const void* text, int32_t narrow, const char* video, const char* speech) {
    if (text == nullptr) return;
    MessageQueue& q = g_message_queue;
    if (q.playing != 0) {
        if (q.pending_count < 0 || q.pending_count >= MESSAGE_QUEUE_PENDING) {
            ++q.dropped;
            return;
        }
        const int32_t i = q.pending_count++;
        q.pending_text[i] = text;
        q.pending_narrow[i] = narrow;
        copy_name(q.pending_video[i], video);
        copy_name(q.pending_speech[i], speech);
        return;
    }
    // message_queue_start takes only the names, so the text and its width flag must be in place
    // first.
    q.text = text;
    q.narrow_text = narrow;
    message_queue_start(video, speech);
}

}  // namespace

void message_queue_push(const char* text, const char* video, const char* speech) { push(text, 1, video, speech); }

void message_queue_push_wide(const char16_t* text, const char* video, const char* speech) {
    push(text, 0, video, speech);
}

const char* message_announcement_speech(int32_t speaker_class) {
    // The table's length sets the range, so class -1 of a speaker without an announcement gives
    // nullptr and message_announce queues nothing.
    if (speaker_class < 0 || speaker_class >= static_cast<int32_t>(std::size(ANNOUNCEMENT_SPEECH))) return nullptr;
    return ANNOUNCEMENT_SPEECH[speaker_class];
}

void message_announce(int32_t n) {
    const char* speech = message_announcement_speech(g_message_library.speaker_class(n));
    if (speech != nullptr) message_queue_push(EMPTY_NARROW, "", speech);
}

void message_video_name(int32_t n, char (&out)[MESSAGE_NAME_SIZE]) {
    const MessageLibrary& lib = g_message_library;
    const int32_t kind = lib.speaker_kind(n);
    const int32_t number = lib.video_number(n);
    // The number is not padded as it is in speech names: tutor video 3 is "tutor3.bik".
    if (number != 0 && kind > 0 && kind < SPEAKER_KINDS)
        std::snprintf(out, sizeof out, "%s%d.bik", SPEAKER_NAME_TABLE[kind], number);
    else copy_name(out, MESSAGE_DEFAULT_VIDEO);
}

void message_play(int32_t n) {
    char speech[MESSAGE_NAME_SIZE];
    std::snprintf(speech, sizeof speech, "%s.wav", g_message_library.message_speech_name(n));
    FilePaths& f = g_file_paths;
    // An empty speech name makes message_queue_start skip the sound, while the text and video
    // still go ahead.
    if (!f.make_data_path(FOLDER_SPEECH, speech) || !f.file_exists()) speech[0] = 0;
    char video[MESSAGE_NAME_SIZE];
    message_video_name(n, video);
    message_queue_push_wide(g_message_library.message_text(n), video, speech);
}

void message_queue_start(const char* video, const char* speech) {
    MessageQueue& q = g_message_queue;
    // The names may be a waiting entry's own: copied through a scratch.
    char v[MESSAGE_NAME_SIZE], s[MESSAGE_NAME_SIZE];
    copy_name(v, video);
    copy_name(s, speech);
    std::memcpy(q.video, v, sizeof v);
    std::memcpy(q.speech, s, sizeof s);
    const Display& d = g_display;
    const bool with_video = q.video[0] != 0;
    // The box and the panel's portrait are the interface's.
    post_game_notice(NOTICE_SPEAKER_BOX, with_video ? 1 : 0);
    if (with_video)
        video_open(MESSAGE_VIDEO_CHANNEL, q.video, VIDEO_PLAY_ONCE, 0, d.game_origin_x + MESSAGE_VIDEO_X,
                   d.game_origin_y + MESSAGE_VIDEO_Y, PANEL_VIDEO_OWNER);
    if (q.speech[0] != 0) {
        FilePaths& f = g_file_paths;
        if (f.make_data_path(FOLDER_SPEECH, q.speech)) {
            char path[FILE_PATH_SIZE];
            std::snprintf(path, sizeof path, "%s", f.current_path());
            stop_stream(MESSAGE_SPEECH_STREAM);
            stop_stream(SPEECH_STREAM_SECOND);
            play_on_speech_stream(path, static_cast<int32_t>(PLAY_DUCK_MUSIC));
        }
        // Cleared only for a message with speech, the one case in which message_box_should_close
        // reads it.
        q.speech_done = 0;
        // Either may have failed to start, so the hold is asked for only when both are running.
        if (with_video && video_channel_open(MESSAGE_VIDEO_CHANNEL) && stream_playing(MESSAGE_SPEECH_STREAM))
            video_hold_channel(MESSAGE_VIDEO_CHANNEL, MESSAGE_SPEECH_STREAM);
    }
    q.playing = 1;
    q.start_ms = now_ms();
}

int32_t message_queue_next() {
    MessageQueue& q = g_message_queue;
    if (q.video[0] != 0) video_close(MESSAGE_VIDEO_CHANNEL);
    q.video[0] = 0;
    q.speech[0] = 0;
    q.text = nullptr;
    q.playing = 0;
    if (q.pending_count <= 0) {
        q.pending_count = 0;
        return 0;
    }
    const int32_t n = q.pending_count > MESSAGE_QUEUE_PENDING ? MESSAGE_QUEUE_PENDING : q.pending_count;
    q.text = q.pending_text[0];
    q.narrow_text = q.pending_narrow[0];
    char video[MESSAGE_NAME_SIZE], speech[MESSAGE_NAME_SIZE];
    // Taken out before the shift below overwrites slot 0.
    std::memcpy(video, q.pending_video[0], sizeof video);
    std::memcpy(speech, q.pending_speech[0], sizeof speech);
    for (int32_t i = 1; i < n; ++i) {
        q.pending_text[i - 1] = q.pending_text[i];
        q.pending_narrow[i - 1] = q.pending_narrow[i];
        std::memcpy(q.pending_video[i - 1], q.pending_video[i], MESSAGE_NAME_SIZE);
        std::memcpy(q.pending_speech[i - 1], q.pending_speech[i], MESSAGE_NAME_SIZE);
    }
    // With three waiting, entries 1 and 2 have moved to 0 and 1, and the count becomes 2.
    q.pending_count = n - 1;
    message_queue_start(video, speech);
    return 1;
}

void message_queue_clear() {
    MessageQueue& q = g_message_queue;
    // Ending the playing message starts the first waiting one, which keeps playing: with one shown
    // and three waiting, one is left and two are dropped. Calling message_queue_drop_pending
    // before message_queue_next ends with none playing.
    if (q.playing != 0) message_queue_next();
    q.pending_count = 0;
}

void message_queue_drop_pending() { g_message_queue.pending_count = 0; }

bool message_box_should_close(int32_t now, int32_t text_width, bool video_playing, bool speech_playing,
                              bool speech_on) {
    MessageQueue& q = g_message_queue;
    // Noted before the minimum-time test, so a speech that ends early still counts; it stays set
    // until the next message with speech starts.
    if (!speech_playing) q.speech_done = 1;
    // At exactly 10000 ms the box still stays; from 10001 ms, or at once when the text has no
    // width, the tests below decide.
    const bool min_time = now - q.start_ms <= MESSAGE_MIN_SHOW_MS && text_width > 0;
    if (min_time) return false;
    // A message with a video closes on the video's end alone; the speech is looked at only when
    // there is no video.
    if (q.video[0] != 0) return !video_playing;
    if (q.speech[0] != 0) return !(speech_on && q.speech_done == 0);
    return true;
}

}  // namespace vk
