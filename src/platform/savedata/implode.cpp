/*
 * Turns a byte buffer into an implode bit stream in one forward pass. At each position the main
 * loop looks for the longest earlier match, emits a copy or a single literal, then enters the
 * bytes it passed into the look-up tables. Those tables hold positions in the input, so nothing
 * already written is read back. Search comes before insertion, so a position is not offered as its
 * own match.
 */
#include "platform/savedata/implode.h"

#include "platform/savedata/implode_codes.h"

#include <cstring>
#include <memory>

namespace vk {
namespace {

using namespace implode_codes;

constexpr int HASH_BITS = 15;
constexpr uint32_t HASH_SIZE = 1u << HASH_BITS;
// Bounds the candidates tried per position: a larger value can find longer copies at the cost of
// time, and the stream stays valid either way.
constexpr int MAX_CHAIN = 48;
constexpr int32_t NONE = -1;

// Low-bit-first writer appending to a byte vector.
struct BitWriter {
    std::vector<uint8_t>& out;
    uint64_t buf = 0;
    unsigned count = 0;

    // Between calls fewer than 8 bits wait in `buf`. `bits` must be zero above its low `n` bits,
    // or the excess would be ORed into the next item.
    void put(uint32_t bits, unsigned n) {
        buf |= static_cast<uint64_t>(bits) << count;
        count += n;
        while (count >= 8) {
            out.push_back(static_cast<uint8_t>(buf));
            buf >>= 8;
            count -= 8;
        }
    }
    void finish() {
        if (count > 0) out.push_back(static_cast<uint8_t>(buf));
        buf = 0;
        count = 0;
    }
};

// Needs three readable bytes at `p`. Different triples can share a hash, so the caller compares
// the bytes themselves.
uint32_t hash3(const uint8_t* p) {
    const uint32_t v =
        static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
    return (v * 2654435761u) >> (32 - HASH_BITS);
}

}  // namespace

// The added 4 bytes leave room for the 16-bit end code. For 100 bytes: 2 + 1407 / 8 + 4 = 181.
size_t implode_bound(size_t in_len) { return 2 + (in_len * 14 + 7) / 8 + 4; }

int32_t implode(const uint8_t* in, size_t in_len, int literal_mode, int dict_bits, std::vector<uint8_t>& out) {
    if (literal_mode != 0 && literal_mode != 1) return IMPLODE_BAD_LITERAL_MODE;
    if (dict_bits < 4 || dict_bits > 6) return IMPLODE_BAD_DICTIONARY;

    const Codes& c = codes();
    out.reserve(out.size() + in_len / 2 + 16);
    out.push_back(static_cast<uint8_t>(literal_mode));
    out.push_back(static_cast<uint8_t>(dict_bits));
    BitWriter w{out};

    const size_t window = size_t{64} << dict_bits;
    const size_t window_mask = window - 1;
    // The chains are read through plain pointers: a whole saved game passes
    // through here, and an unoptimised or instrumented build would call an
    // accessor for every look-up.
    const std::unique_ptr<int32_t[]> head_room(new int32_t[HASH_SIZE]);
    const std::unique_ptr<int32_t[]> prev_room(new int32_t[window]);
    // One slot per byte pair, so a hit is exact, but only the newest position of a pair is kept.
    const std::unique_ptr<int32_t[]> head2_room(new int32_t[65536]);
    int32_t* const head = head_room.get();
    int32_t* const prev = prev_room.get();
    int32_t* const head2 = head2_room.get();
    for (uint32_t i = 0; i < HASH_SIZE; ++i) head[i] = NONE;
    for (size_t i = 0; i < window; ++i) prev[i] = NONE;
    for (uint32_t i = 0; i < 65536; ++i) head2[i] = NONE;

    // Links position `p` in front of the older ones with its hash; the old head must be saved in
    // `prev` before it is replaced. The last two positions have too few bytes for one or both
    // tables.
    auto insert = [&](size_t p) {
        if (p + 3 <= in_len) {
            const uint32_t h = hash3(in + p);
            prev[p & window_mask] = head[h];
            head[h] = static_cast<int32_t>(p);
        }
        if (p + 2 <= in_len) head2[in[p] | in[p + 1] << 8] = static_cast<int32_t>(p);
    };
    auto put_code = [&](const Code& code) { w.put(code.pattern, code.bits); };
    auto put_length = [&](size_t len) {
        // Symbol 0 stands for 3 and symbol 1 for 2; from symbol 2 on the
        // bases rise.
        int s = len == 2 ? 1 : 0;
        // Finds the highest base not above `len`: 20 gives symbol 10 (base 16) and the value 4 in
        // 3 extra bits.
        if (len > 3) {
            s = LENGTH_SYMBOLS - 1;
            while (LENGTH_BASE[s] > len) --s;
        }
        w.put(1, 1);
        put_code(c.length[s]);
        if (LENGTH_EXTRA[s]) w.put(static_cast<uint32_t>(len - LENGTH_BASE[s]), LENGTH_EXTRA[s]);
    };

    size_t pos = 0;
    while (pos < in_len) {
        size_t best_len = 0, best_dist = 0;
        const size_t max_len = in_len - pos < static_cast<size_t>(MAX_MATCH) ? in_len - pos : MAX_MATCH;
        if (max_len >= 3) {
            int32_t cand = head[hash3(in + pos)];
            for (int chain = 0; chain < MAX_CHAIN && cand != NONE; ++chain) {
                const size_t cp = static_cast<size_t>(cand);
                if (pos - cp > window) break;
                // A longer match must also agree at offset `best_len`, so testing that byte first
                // rejects most losers cheaply.
                if (in[cp + best_len] == in[pos + best_len] && in[cp] == in[pos]) {
                    // The match may run past `pos` into itself: in "aaaaa" the second byte starts
                    // a copy of length 4 at distance 1.
                    size_t l = 0;
                    while (l < max_len && in[cp + l] == in[pos + l]) ++l;
                    if (l > best_len) {
                        best_len = l;
                        best_dist = pos - cp;
                        if (l == max_len) break;
                    }
                }
                const int32_t next = prev[cp & window_mask];
                if (next >= cand) break;  // slot reused by a newer position
                cand = next;
            }
        }
        if (best_len < 3 && max_len >= 2) {
            // A hash collision can leave a match of 1 or 2 bytes here. It is dropped, since a
            // two-byte copy has only 2 low distance bits: 64 symbols * 4 = 256.
            best_len = 0;
            const int32_t cand = head2[in[pos] | in[pos + 1] << 8];
            if (cand != NONE && pos - static_cast<size_t>(cand) <= 256) {
                best_len = 2;
                best_dist = pos - static_cast<size_t>(cand);
            }
        }
        if (best_len >= 2) {
            put_length(best_len);
            const unsigned low_bits = best_len == 2 ? 2u : static_cast<unsigned>(dict_bits);
            // Distances are sent less one. With 4 dictionary bits, distance 100 gives d = 99:
            // symbol 6, low bits 3.
            const size_t d = best_dist - 1;
            put_code(c.distance[d >> low_bits]);
            w.put(static_cast<uint32_t>(d & ((size_t{1} << low_bits) - 1)), low_bits);
            // Positions inside the copy are entered too, so later matches can start there.
            for (size_t k = 0; k < best_len; ++k) insert(pos + k);
            pos += best_len;
        } else {
            w.put(0, 1);
            if (literal_mode) put_code(c.literal[in[pos]]);
            else w.put(in[pos], 8);
            insert(pos);
            ++pos;
        }
    }
    // Sent for empty input too, and no distance follows it.
    put_length(END_LENGTH);
    w.finish();
    return IMPLODE_OK;
}

}  // namespace vk
