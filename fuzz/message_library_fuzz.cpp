// libFuzzer harness of the message library reader (valdremark.mlb): the
// input is the whole file, read as the game reads it at start-up (from the
// data folder). Every slot is then asked for its text, speaker, speech and
// video numbers and speech file name: a kept file's texts end inside the
// library, a refused file leaves every slot empty.
// Seeds: the data kit's valdremark.mlb, whole and cut short.
#include "fuzz_support.h"

#include "missions/message_library.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace vk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MessageLibrary* library = [] {
        fuzz::enter_scratch_data_folder({});
        return new MessageLibrary();
    }();
    MessageLibrary& m = *library;
    fuzz::write_file(MESSAGE_LIBRARY_FILE, data, size);
    const bool kept = m.load();
    if (!kept && m.entry_count() != 0) std::abort();
    if (m.entry_count() < 0 || m.entry_count() > MESSAGE_SLOTS) std::abort();
    size_t total = 0;
    for (int32_t n = -1; n <= MESSAGE_SLOTS; ++n) {
        const char16_t* text = m.message_text(n);
        if (text == nullptr) std::abort();
        size_t length = 0;
        while (text[length] != 0) ++length;  // must end inside the pool
        total += length;
        const int32_t kind = m.speaker_kind(n);
        if (kind < 0 || kind >= SPEAKER_KINDS) std::abort();
        if (!kept && (kind != 0 || length != 0)) std::abort();
        if (std::strlen(m.message_speech_name(n)) >= 48) std::abort();
        const int32_t c = m.speaker_class(n);
        if (c < -1 || c > 6) std::abort();
        m.speech_number(n);
        m.video_number(n);
    }
    if (total > size) std::abort();  // no text is longer than the file
    return 0;
}
