// The fields of one command as its handler packs and reads them, shared by
// the handlers of the world's commands.
#pragma once

#include "net/game_facts.h"
#include "net/net_session.h"

#include <cstdint>

namespace vk {

// The fields of one command, in payload order. In pack mode each field
// takes the next of chore_params; at the tick it reads the payload back.
class Fields {
public:
    explicit Fields(NetSession& s) : s_(s), pack_(s.ring.chore_mode == CHORE_PACK) {}

    int32_t u8() { return field(1, false); }
    int32_t i8() { return field(1, true); }
    int32_t u16() { return field(2, false); }
    int32_t i16() { return field(2, true); }
    int32_t u32() { return field(4, false); }
    int32_t i32() { return field(4, true); }
    // A constant field (a reserved byte): packed as 0, read and dropped.
    void zero(int32_t bytes) {
        int32_t v = 0;
        s_.chore_field(v, bytes, false, 1);
    }
    // Raw bytes: packed from `from`, read into `to`.
    void bytes(const void* from, void* to, int32_t length) {
        if (pack_) s_.chore_io(const_cast<void*>(from), length, 1, 0);
        else s_.chore_io(to, length, 1, 1);
    }
    // True at the command's tick (after every field was read). A command
    // that arrives while no world is in play (a peer in the lobby, or after
    // the game ended) is refused here: these commands act on the world only.
    bool executing() const {
        if (s_.ring.chore_mode != CHORE_EXECUTE) return false;
        if (g_game_facts.game_in_progress != 0) return true;
        s_.reject_chore();
        return false;
    }

private:
    int32_t field(int32_t bytes, bool is_signed) {
        int32_t v = pack_ && next_ < 6 ? s_.ring.chore_params[next_] : 0;
        ++next_;
        s_.chore_field(v, bytes, is_signed, 1);
        return v;
    }

    NetSession& s_;
    bool pack_;
    int32_t next_ = 0;
};

}  // namespace vk
