/*
 * Expands an imploded stream with table lookups instead of walking codes bit by bit. Each turn of
 * the main loop refills the bit buffer, reads one flag bit, then decodes either a literal or a
 * copy from earlier output. The tables are built once from the shared code lists and only read
 * afterwards. Only the end code finishes a stream successfully; running out of input or output is
 * an error.
 */
#include "platform/savedata/explode.h"

#include "platform/savedata/implode_codes.h"

#include <cstring>

namespace vk {
namespace {

using namespace implode_codes;

// Decode tables: indexed by the next (max bits) bits of the stream, each
// entry holds symbol << 4 | code length.
struct DecodeTables {
    uint16_t literal[1 << MAX_LITERAL_BITS];
    uint16_t length[1 << MAX_LENGTH_BITS];
    uint16_t distance[1 << MAX_DISTANCE_BITS];
};

// Codes sit in the low bits of the index, so each one owns every entry whose low bits equal its
// pattern. In a 6-bit table, a 2-bit code with pattern 3 fills entries 3, 7, 11 and so on up to
// 63. The code length must fit the entry's low four bits.
template <int N, int BITS>
void fill(const Code (&code)[N], uint16_t (&table)[1 << BITS]) {
    for (int s = 0; s < N; ++s) {
        const int step = 1 << code[s].bits;
        for (int i = code[s].pattern; i < (1 << BITS); i += step)
            table[i] = static_cast<uint16_t>(s << 4 | code[s].bits);
    }
}

DecodeTables* make_tables() {
    static DecodeTables t;
    const Codes& c = codes();
    fill<LITERAL_SYMBOLS, MAX_LITERAL_BITS>(c.literal, t.literal);
    fill<LENGTH_SYMBOLS, MAX_LENGTH_BITS>(c.length, t.length);
    fill<DISTANCE_SYMBOLS, MAX_DISTANCE_BITS>(c.distance, t.distance);
    return &t;
}

// The static pointer makes the first call build the tables and later calls reuse them.
const DecodeTables& tables() {
    static const DecodeTables* t = make_tables();
    return *t;
}

// Low-bit-first reader. Bits above `count` in `buf` are either zero or the
// true next bits of the input, so a table lookup may peek past `count`; the
// caller checks that the code it found is no longer than `count`.
struct BitReader {
    const uint8_t* p;
    const uint8_t* end;
    uint64_t buf = 0;
    unsigned count = 0;

    void refill() {
        if (end - p >= 8) {
            uint64_t w = 0;
            for (int i = 7; i >= 0; --i) w = w << 8 | p[i];
            buf |= w << count;
            // Counts only the whole bytes that fit. With count = 13, p moves (63 - 13) >> 3 = 6
            // bytes and count becomes 13 | 56 = 61. The 3 bits loaded above that are read again by
            // the next refill, where the OR puts the same values in the same places.
            p += (63 - count) >> 3;
            count |= 56;
        } else {
            while (count <= 56 && p < end) {
                buf |= static_cast<uint64_t>(*p++) << count;
                count += 8;
            }
        }
    }
    void drop(unsigned n) {
        buf >>= n;
        count -= n;
    }
};

}  // namespace

int32_t explode(const uint8_t* in, size_t in_len, uint8_t* out, size_t out_cap, size_t* out_len) {
    size_t pos = 0;
    int32_t result = EXPLODE_OK;
    const DecodeTables& t = tables();

    // Set before the header checks, so a refused header reports zero bytes.
    if (out_len) *out_len = 0;
    if (in_len < 2) return EXPLODE_INPUT_ENDED;
    const unsigned literal_mode = in[0];
    const unsigned dict_bits = in[1];
    if (literal_mode > 1) return EXPLODE_BAD_LITERAL_MODE;
    if (dict_bits < 4 || dict_bits > 6) return EXPLODE_BAD_DICTIONARY;

    BitReader r{in + 2, in + in_len};
    for (;;) {
        r.refill();
        if (r.count < 1) {
            result = EXPLODE_INPUT_ENDED;
            break;
        }
        const bool copy = r.buf & 1;
        r.drop(1);
        if (!copy) {
            unsigned literal;
            if (literal_mode) {
                const unsigned e = t.literal[r.buf & ((1u << MAX_LITERAL_BITS) - 1)];
                if ((e & 15) > r.count) {
                    result = EXPLODE_INPUT_ENDED;
                    break;
                }
                r.drop(e & 15);
                literal = e >> 4;
            } else {
                if (r.count < 8) {
                    result = EXPLODE_INPUT_ENDED;
                    break;
                }
                literal = r.buf & 255;
                r.drop(8);
            }
            if (pos >= out_cap) {
                result = EXPLODE_OUTPUT_FULL;
                break;
            }
            out[pos++] = static_cast<uint8_t>(literal);
            continue;
        }

        unsigned e = t.length[r.buf & ((1u << MAX_LENGTH_BITS) - 1)];
        // Near the end of the input the peeked bits may be padding zeros; a code longer than count
        // was matched on them and must not be used.
        if ((e & 15) > r.count) {
            result = EXPLODE_INPUT_ENDED;
            break;
        }
        r.drop(e & 15);
        const unsigned symbol = e >> 4;
        const unsigned extra = LENGTH_EXTRA[symbol];
        if (extra > r.count) {
            result = EXPLODE_INPUT_ENDED;
            break;
        }
        const size_t len = LENGTH_BASE[symbol] + (r.buf & ((1u << extra) - 1));
        r.drop(extra);
        // The end code carries no distance, so the loop must leave before reading one.
        if (len == END_LENGTH) break;

        // Two-byte copies keep just 2 low distance bits, whatever the dictionary size.
        const unsigned low_bits = len == 2 ? 2 : dict_bits;
        e = t.distance[r.buf & ((1u << MAX_DISTANCE_BITS) - 1)];
        if ((e & 15) + low_bits > r.count) {
            result = EXPLODE_INPUT_ENDED;
            break;
        }
        r.drop(e & 15);
        // The stored distance is one less than the real one: symbol 3 with 6 low bits holding 5
        // gives (3 << 6 | 5) + 1 = 198.
        const size_t dist = ((static_cast<size_t>(e >> 4) << low_bits) | (r.buf & ((1u << low_bits) - 1))) + 1;
        r.drop(low_bits);
        // A copy may not reach back before the first output byte; this also rejects any copy at
        // pos = 0.
        if (dist > pos) {
            result = EXPLODE_BAD_DISTANCE;
            break;
        }
        if (len > out_cap - pos) {
            result = EXPLODE_OUTPUT_FULL;
            break;
        }
        uint8_t* d = out + pos;
        const uint8_t* s = d - dist;
        if (dist >= len) {
            std::memcpy(d, s, len);
        } else if (dist == 1) {
            std::memset(d, *s, len);
        } else {
            // The copy overlaps itself: repeat the pattern in growing pieces,
            // each piece reading only bytes already written.
            size_t done = 0;
            // s stays fixed while the readable stretch grows. With dist = 3 and len = 10 the
            // pieces are 3, 6 and 1 bytes; done is a multiple of dist before each piece, so the
            // pattern stays in step.
            while (done < len) {
                size_t n = done + dist;
                if (n > len - done) n = len - done;
                std::memcpy(d + done, s, n);
                done += n;
            }
        }
        pos += len;
    }
    // Reported after a failure too, so the caller knows how much of out was written.
    if (out_len) *out_len = pos;
    return result;
}

}  // namespace vk
