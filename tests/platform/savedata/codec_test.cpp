// CRC-32, explode/implode, compressed blocks and the byte-run codec.
#include "platform/savedata/byte_run.h"
#include "platform/savedata/chunk_block.h"
#include "platform/savedata/crc32.h"
#include "platform/savedata/explode.h"
#include "platform/savedata/implode.h"
#include "platform/savedata/implode_codes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace vk {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Takes raw generator output instead of a library distribution, because the standard fixes the
// sequence of mt19937 for a given seed. The bytes are therefore the same on every platform. A
// small alphabet gives data with many short repeats: 3 leaves only the values 0, 1 and 2.
Bytes random_bytes(size_t n, uint32_t seed, int alphabet = 256) {
    std::mt19937 gen(seed);
    Bytes b(n);
    for (auto& x : b) x = static_cast<uint8_t>(gen() % static_cast<uint32_t>(alphabet));
    return b;
}

// Explodes into a buffer of `cap` bytes; returns the result code.
int32_t explode_into(const Bytes& in, size_t cap, Bytes& out) {
    // The buffer has exactly `cap` bytes, so a write past the cap would leave the allocation.
    // Afterwards it is trimmed to the count explode reported, which lets callers read the produced
    // length from out.size() even when the result is an error.
    out.assign(cap, 0);
    size_t n = 0;
    const int32_t r = explode(in.data(), in.size(), out.data(), cap, &n);
    out.resize(n);
    return r;
}

TEST(Crc32, CheckValueAndContinuation) {
    const std::string s = "123456789";
    EXPECT_EQ(crc32_bytes(s.data(), s.size()), 0xCBF43926u);
    const uint32_t part = crc32_bytes(s.data(), 4);
    // The third argument carries the CRC of the bytes before, so the digits "1234" and then
    // "56789" must give the value of the whole string in one pass.
    EXPECT_EQ(crc32_bytes(s.data() + 4, 5, part), 0xCBF43926u);
    EXPECT_EQ(crc32_bytes(nullptr, 0), 0u);
}

// Every prefix code of the format is complete: the Kraft sum is exactly 1,
// so a wrong length in the compact tables shows here.
TEST(ImplodeCodes, CodesAreCompleteAndPrefixFree) {
    const auto& c = implode_codes::codes();
    // A failed ASSERT inside this lambda returns from the lambda only, so the other two tables are
    // still checked.
    auto check = [](const implode_codes::Code* code, int n) {
        uint64_t kraft = 0;
        for (int i = 0; i < n; ++i) {
            ASSERT_GT(code[i].bits, 0);
            // The sum is scaled by 2^16 to stay in integers: a code of b bits adds 2^(16-b), so a
            // 1-bit code adds 32768 and a 2-bit code 16384. This needs code lengths of at most 16.
            kraft += uint64_t{1} << (16 - code[i].bits);
        }
        EXPECT_EQ(kraft, uint64_t{1} << 16);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // Only a code that is no longer than the other can be its prefix. The pair with i
                // longer is met again with i and j exchanged, and codes of equal length are
                // compared both ways, which also proves them distinct.
                if (i == j || code[i].bits > code[j].bits) continue;
                // Patterns are sent lowest bit first, so a prefix sits in the low bits. For a
                // 3-bit code the mask is 7, and the low three bits of the longer pattern are
                // compared.
                const uint32_t mask = (1u << code[i].bits) - 1;
                EXPECT_NE(code[i].pattern, code[j].pattern & mask) << i << " prefixes " << j;
            }
    };
    check(c.literal, 256);
    check(c.length, 16);
    check(c.distance, 64);
}

TEST(Explode, ReferenceVector) {
    // Literal mode 0 and dictionary 4, then packed bits read from the low end of each byte. The
    // first item is a 0 flag and eight bits giving 65, 'A'; the second gives 73, 'I'. A copy that
    // overlaps its own output supplies the other 11 of the 13 bytes.
    const Bytes in = {0x00, 0x04, 0x82, 0x24, 0x25, 0x8f, 0x80, 0x7f};
    Bytes out;
    ASSERT_EQ(explode_into(in, 100, out), EXPLODE_OK);
    EXPECT_EQ(std::string(out.begin(), out.end()), "AIAIAIAIAIAIA");
    // One byte short of room: refused at the cap, nothing written past it.
    EXPECT_EQ(explode_into(in, 12, out), EXPLODE_OUTPUT_FULL);
    EXPECT_LE(out.size(), 12u);
    // Every shorter prefix of the stream ends before the end code.
    for (size_t n = 0; n < in.size(); ++n) {
        Bytes cut(in.begin(), in.begin() + static_cast<long>(n));
        EXPECT_EQ(explode_into(cut, 100, out), EXPLODE_INPUT_ENDED) << n;
    }
}

// A hand-made stream: header, then items written with the format's codes.
struct StreamBuilder {
    Bytes out;
    // Bits waiting for a full byte, the oldest at bit 0. After each put fewer than 8 remain, so a
    // further 32 bits always fit in the 64.
    uint64_t buf = 0;
    unsigned count = 0;
    StreamBuilder(uint8_t mode, uint8_t dict) : out{mode, dict} {}
    // Appends the low n bits of v, lowest first. v must not have bits above n, since they are not
    // masked off and would spoil the next item. Example: literal 'x' (0x78) after a 0 flag makes
    // buf 0xF0 with 9 bits, so 0xF0 goes out and one 0 bit stays.
    void put(uint32_t v, unsigned n) {
        buf |= uint64_t{v} << count;
        count += n;
        while (count >= 8) {
            out.push_back(static_cast<uint8_t>(buf));
            buf >>= 8;
            count -= 8;
        }
    }
    void code(const implode_codes::Code& c) { put(c.pattern, c.bits); }
    // The byte goes out as eight plain bits, which is right for literal mode 0 only; a builder
    // made with mode 1 would need the literal codes here.
    void literal(uint8_t b) { put(0, 1), put(b, 8); }
    // Copy of length 3 (symbol 0) at distance d (dictionary bits 4).
    void copy3(uint32_t d) {
        // The distance is split as d - 1: the upper part picks one of 64 codes and the low 4 bits
        // follow as they are, so d runs from 1 to 1024. Distance 17 gives 16, hence code 1 and low
        // bits 0.
        put(1, 1);
        code(implode_codes::codes().length[0]);
        code(implode_codes::codes().distance[(d - 1) >> 4]);
        put((d - 1) & 15, 4);
    }
    // The end marker is written as a copy with the last length symbol and all eight extra bits
    // set; no distance follows it.
    void end() {
        put(1, 1);
        code(implode_codes::codes().length[15]);
        put(255, 8);
    }
    Bytes finish() {
        // Pads the last byte with zero bits. The pending bits are not cleared, so this must be the
        // last call on a builder.
        if (count) out.push_back(static_cast<uint8_t>(buf));
        return out;
    }
};

TEST(Explode, HostileStreamsAreRefused) {
    Bytes out;
    StreamBuilder ok(0, 4);
    ok.literal('x');
    ok.copy3(1);
    ok.end();
    const Bytes good = ok.finish();
    // One literal and a copy of 3 at distance 1 make four bytes: the copy reads bytes it has
    // itself just written. This proves the builder sound before its faulty streams are trusted to
    // fail for the intended reason.
    ASSERT_EQ(explode_into(good, 10, out), EXPLODE_OK);
    EXPECT_EQ(std::string(out.begin(), out.end()), "xxxx");

    StreamBuilder before_start(0, 4);
    before_start.literal('x');
    before_start.copy3(2);  // reaches one byte before the output
    before_start.end();
    StreamBuilder first_copy(0, 4);
    first_copy.copy3(1);
    first_copy.end();

    // The bad-header cases carry the body of the reference vector, so the one changed header byte
    // is the only fault. "no end code" drops two bytes, which takes the marker's last eight bits
    // with it whatever the padding.
    struct Case {
        const char* name;
        Bytes in;
        int32_t expect;
    } cases[] = {
        {"empty", {}, EXPLODE_INPUT_ENDED},
        {"header only", {0, 4}, EXPLODE_INPUT_ENDED},
        {"literal mode 2", {2, 4, 0x82, 0x24, 0x25, 0x8f, 0x80, 0x7f}, EXPLODE_BAD_LITERAL_MODE},
        {"dictionary 3", {0, 3, 0x82, 0x24, 0x25, 0x8f, 0x80, 0x7f}, EXPLODE_BAD_DICTIONARY},
        {"dictionary 7", {0, 7, 0x82, 0x24, 0x25, 0x8f, 0x80, 0x7f}, EXPLODE_BAD_DICTIONARY},
        {"distance before start", before_start.finish(), EXPLODE_BAD_DISTANCE},
        {"copy with no output", first_copy.finish(), EXPLODE_BAD_DISTANCE},
        {"no end code", Bytes(good.begin(), good.end() - 2), EXPLODE_INPUT_ENDED},
    };
    for (const Case& c : cases) EXPECT_EQ(explode_into(c.in, 64, out), c.expect) << c.name;
}

TEST(Implode, RoundTripsEveryModeAndDictionary) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "The lord's granary holds " + std::to_string(i * 37) + " loaves of bread.\n";
    Bytes long_runs(20000, 0);
    for (size_t i = 5000; i < 9000; ++i) long_runs[i] = static_cast<uint8_t>(i % 7);
    // The second half repeats bytes from 3000 back. Dictionary 4 reaches only 1024 back, so the
    // same input has to be packed with and without that match in range.
    Bytes far_repeat = random_bytes(3000, 5);
    far_repeat.insert(far_repeat.end(), far_repeat.begin(), far_repeat.begin() + 1500);

    const struct {
        const char* name;
        Bytes data;
    } inputs[] = {
        {"empty", {}},
        {"one byte", {0x5A}},
        {"two bytes", {1, 2}},
        {"run", Bytes(1000, 0xAB)},
        {"long runs", long_runs},
        {"random", random_bytes(6000, 1234)},
        {"small alphabet", random_bytes(6000, 99, 3)},
        {"text", bytes_of(text)},
        {"repeat 3000 back", far_repeat},
    };
    for (const auto& input : inputs)
        for (int mode = 0; mode <= 1; ++mode)
            for (int dict = 4; dict <= 6; ++dict) {
                Bytes packed;
                ASSERT_EQ(implode(input.data.data(), input.data.size(), mode, dict, packed), IMPLODE_OK);
                EXPECT_LE(packed.size(), implode_bound(input.data.size()));
                Bytes out;
                // One byte more room than the data needs: a decoder that produced an extra byte
                // would still return EXPLODE_OK, and the comparison below would then show the
                // wrong length.
                ASSERT_EQ(explode_into(packed, input.data.size() + 1, out), EXPLODE_OK)
                    << input.name << " mode " << mode << " dict " << dict;
                EXPECT_EQ(out, input.data) << input.name << " mode " << mode << " dict " << dict;
            }
    // Repetitive input shrinks, and implode refuses modes the format lacks.
    Bytes packed;
    ASSERT_EQ(implode(long_runs.data(), long_runs.size(), 1, 6, packed), IMPLODE_OK);
    EXPECT_LT(packed.size(), long_runs.size() / 4);
    EXPECT_EQ(implode(long_runs.data(), 10, 2, 6, packed), IMPLODE_BAD_LITERAL_MODE);
    EXPECT_EQ(implode(long_runs.data(), 10, 0, 7, packed), IMPLODE_BAD_DICTIONARY);
}

// Corrupted streams never write past the cap or read past the input (the
// sanitizer build watches), whatever result they give.
TEST(Explode, CorruptedStreamsStayInBounds) {
    const Bytes src = bytes_of(std::string(300, 'q') + "castle keep gatehouse " + std::string(200, 'w'));
    Bytes packed;
    ASSERT_EQ(implode(src.data(), src.size(), 1, 4, packed), IMPLODE_OK);
    std::mt19937 gen(7);
    for (int trial = 0; trial < 400; ++trial) {
        Bytes bad = packed;
        // Starting at 2 keeps the two header bytes whole, since a damaged header would end most
        // trials before the packed bits were read.
        const size_t at = 2 + gen() % (bad.size() - 2);
        bad[at] ^= static_cast<uint8_t>(1u << (gen() % 8));
        if (trial % 3 == 0) bad.resize(2 + gen() % (bad.size() - 2));
        // Cutting `bad` with resize keeps its old allocation, so a read past the new end would go
        // unnoticed there. The fresh copy gives the sanitizer a true end to watch.
        Bytes exact(bad.begin(), bad.end());  // no slack after the input
        Bytes out(src.size());
        size_t n = 0;
        // The result code is ignored on purpose: a flipped bit inside a literal can still decode
        // to a complete stream of wrong bytes.
        explode(exact.data(), exact.size(), out.data(), out.size(), &n);
        EXPECT_LE(n, out.size());
    }
}

TEST(ChunkBlock, PacksAndUnpacksWithChecks) {
    const Bytes raw = random_bytes(5000, 3, 16);
    Bytes block;
    ASSERT_TRUE(pack_block(raw.data(), raw.size(), block));
    ChunkDecompressor d;
    Bytes target(raw.size());
    EXPECT_EQ(d.unpack_block(block.data(), block.size(), target.data(), target.size()), 5000);
    EXPECT_EQ(target, raw);
    EXPECT_EQ(d.crc, crc32_bytes(raw.data(), raw.size()));
    EXPECT_EQ(d.packed_size + BLOCK_HEAD_SIZE, block.size());

    Bytes bad_crc = block;
    // The block head is three little-endian words: raw size at 0, packed size at 4, CRC of the raw
    // bytes at 8. Each copy below damages one of them. 5000 is 0x1388, so lowering its first byte
    // gives 4999 without a borrow.
    bad_crc[8] ^= 1;
    Bytes bad_raw = block;
    bad_raw[0] = static_cast<uint8_t>(bad_raw[0] - 1);  // raw size one less than the stream gives
    Bytes bad_packed = block;
    bad_packed[4] = static_cast<uint8_t>(bad_packed[4] + 1);  // packed size past the block
    const struct {
        const char* name;
        Bytes block;
        size_t target_size;
        int64_t expect;
    } cases[] = {
        {"crc", bad_crc, raw.size(), BLOCK_BAD_CRC},
        {"raw size short", bad_raw, raw.size(), BLOCK_BAD_STREAM},
        {"packed past block", bad_packed, raw.size(), BLOCK_TRUNCATED},
        {"head cut", Bytes(block.begin(), block.begin() + 11), raw.size(), BLOCK_TRUNCATED},
        {"stream cut", Bytes(block.begin(), block.end() - 1), raw.size(), BLOCK_TRUNCATED},
        {"target too small", block, raw.size() - 1, BLOCK_TOO_LARGE},
    };
    for (const auto& c : cases) {
        Bytes t(c.target_size);
        EXPECT_EQ(d.unpack_block(c.block.data(), c.block.size(), t.data(), t.size()), c.expect) << c.name;
    }
}

Bytes pack(const Bytes& src) {
    Bytes out(rle_pack_bound(src.size()));
    // rle_pack returns the whole packed length, head included, or 0 when the output is too small.
    // An empty result from this helper therefore means failure, as even empty input gives the
    // 8-byte head.
    const uint32_t n = rle_pack(src.data(), out.data(), src.size(), out.size());
    out.resize(n);
    return out;
}

TEST(ByteRun, PacksByTheRules) {
    const Bytes aaab = pack(bytes_of("aaab"));
    // The head holds the total length and the raw length. Each packet starts with a little-endian
    // word: count minus 1 in the low 15 bits, bit 15 set for a literal. Here 0x0002 'a' is a run
    // of 3 and 0x8000 'b' a literal of 1, so 8 + 3 + 3 = 14 bytes.
    EXPECT_EQ(aaab, (Bytes{14, 0, 0, 0, 4, 0, 0, 0, 0x02, 0x00, 'a', 0x00, 0x80, 'b'}));
    const Bytes ab = pack(bytes_of("ab"));
    EXPECT_EQ(ab, (Bytes{12, 0, 0, 0, 2, 0, 0, 0, 0x01, 0x80, 'a', 'b'}));
    const Bytes same = pack(Bytes(40000, 'z'));
    // A long run is split at 32767: 0x7FFE stands for 32767 bytes and 0x1C40 for 7233, together
    // 40000.
    EXPECT_EQ(same, (Bytes{14, 0, 0, 0, 0x40, 0x9C, 0, 0, 0xFE, 0x7F, 'z', 0x40, 0x1C, 'z'}));
    EXPECT_EQ(pack({}), (Bytes{8, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ByteRun, UnpackGivesTheInputBack) {
    Bytes worst;
    // Each group of four becomes a 3-byte run packet and a 3-byte literal packet, six bytes for
    // four. The fourth byte lies between 10 and 209, so it never joins the sevens.
    for (int i = 0; i < 1000; ++i) worst.insert(worst.end(), {7, 7, 7, static_cast<uint8_t>(10 + i % 200)});
    Bytes long_literal = random_bytes(70000, 11);
    const Bytes inputs[] = {bytes_of("aaab"), bytes_of("ab"),           Bytes(40000, 'z'), Bytes{}, worst,
                            long_literal,     random_bytes(5000, 2, 2), bytes_of("aab")};
    for (const Bytes& in : inputs) {
        const Bytes packed = pack(in);
        ASSERT_FALSE(packed.empty());
        EXPECT_LE(packed.size(), rle_pack_bound(in.size()));
        // Three guard bytes follow the room given to rle_unpack; the first must still be 0xEE
        // after unpacking.
        Bytes out(in.size() + 3, 0xEE);
        ASSERT_EQ(rle_unpack(packed.data(), packed.size(), out.data(), in.size()), static_cast<int64_t>(in.size()));
        EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<long>(in.size())), in);
        EXPECT_EQ(out[in.size()], 0xEE);
    }
    // The worst case reaches the bound's 3-for-2 growth, and a short output buffer is refused.
    EXPECT_EQ(pack(worst).size(), 8 + 6000u);
    Bytes small(10);
    EXPECT_EQ(rle_pack(worst.data(), small.data(), worst.size(), small.size()), 0u);
}

TEST(ByteRun, HostileStreamsAreRefused) {
    const Bytes good = pack(bytes_of("aaab"));  // 14: run of 3, literal of 1
    auto with = [&](size_t at, uint8_t v) {
        Bytes b = good;
        b[at] = v;
        return b;
    };
    // The head is raised to 15 to match the added byte, so the length check passes and the fault
    // is found only once the 4 raw bytes are complete with input left over.
    Bytes trailing = good;
    trailing.push_back(0);
    trailing[0] = 15;
    const struct {
        const char* name;
        Bytes in;
        size_t cap;
        int64_t expect;
    } cases[] = {
        {"shorter than head", Bytes(good.begin(), good.begin() + 7), 100, RLE_BAD_HEAD},
        {"head says longer", with(0, 15), 100, RLE_BAD_HEAD},
        {"cut input, head unchanged", Bytes(good.begin(), good.end() - 1), 100, RLE_BAD_HEAD},
        {"raw larger than output", good, 3, RLE_OUTPUT_SMALL},
        {"run past raw length", with(8, 0x05), 100, RLE_PAST_RAW},
        {"literal past input",
         [&] {
             // The second packet becomes a literal of 4 with one raw byte still to come and one
             // byte of input left. Both limits are broken, and the raw length is the one reported.
             Bytes b = with(11, 0x03);
             b[12] = 0x80;
             return b;
         }(),
         100, RLE_PAST_RAW},
        {"raw longer than packets", with(4, 9), 100, RLE_INPUT_ENDED},
        {"bytes after the raw length", trailing, 100, RLE_BAD_HEAD},
    };
    for (const auto& c : cases) {
        Bytes out(c.cap);
        EXPECT_EQ(rle_unpack(c.in.data(), c.in.size(), out.data(), out.size()), c.expect) << c.name;
    }
    // A literal packet that claims more bytes than the input holds.
    Bytes lit = pack(bytes_of("ab"));
    // Raw length 40 admits the literal of 33 and the output of 64 holds it, so only the input,
    // with its two literal bytes, can be what runs out.
    lit[4] = 40;    // raw 40
    lit[8] = 0x20;  // literal of 33
    Bytes out(64);
    EXPECT_EQ(rle_unpack(lit.data(), lit.size(), out.data(), out.size()), RLE_INPUT_ENDED);
}

}  // namespace
}  // namespace vk
