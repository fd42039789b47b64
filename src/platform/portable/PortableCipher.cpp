// MD5 (RFC 1321), DES (FIPS 46-3) run as encrypt-decrypt-encrypt with the keys K1 K2 K1,
// and Base64 (RFC 4648), written out for the page. DES works bit by bit on 64-bit words
// through its permutation tables; the leaderboard's texts are short, so clarity wins.
#include "platform/portable/PortableCipher.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace zel {

namespace {

// ---- MD5 ----

std::uint32_t Rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Mixes one 64-byte block into the running state `h`. The caller must have 64 readable bytes at
// `p`; Md5 passes either whole blocks of the message or its padded tail.
void Md5Block(std::uint32_t h[4], const unsigned char* p) {
    static const int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                   5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                   4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                   6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    // Filled once, on the first call. The sine takes radians and its absolute value stays below 1,
    // so the product with 2^32 always fits in 32 bits.
    static const auto kSine = [] {
        std::array<std::uint32_t, 64> k{};
        for (int i = 0; i < 64; ++i) k[i] = static_cast<std::uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
        return k;
    }();
    std::uint32_t m[16];
    // The words are assembled byte by byte in little-endian order, which gives the same digest on
    // any host and needs no aligned input.
    for (int i = 0; i < 16; ++i)
        m[i] = static_cast<std::uint32_t>(p[4 * i]) | static_cast<std::uint32_t>(p[4 * i + 1]) << 8 |
               static_cast<std::uint32_t>(p[4 * i + 2]) << 16 | static_cast<std::uint32_t>(p[4 * i + 3]) << 24;
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    // Four rounds of 16 steps; each has its own mixing function and its own order of reading the
    // words. At i = 16 the index is (5 * 16 + 1) % 16 = 1, at i = 32 it is 101 % 16 = 5, and at i
    // = 48 it is 336 % 16 = 0.
    for (int i = 0; i < 64; ++i) {
        std::uint32_t f;
        int g;
        if (i < 16) f = (b & c) | (~b & d), g = i;
        else if (i < 32) f = (d & b) | (~d & c), g = (5 * i + 1) % 16;
        else if (i < 48) f = b ^ c ^ d, g = (3 * i + 5) % 16;
        else f = c ^ (b | ~d), g = (7 * i) % 16;
        const std::uint32_t next = b + Rotl(a + f + kSine[i] + m[g], kShift[i]);
        // The order of these assignments matters: each variable is read before it is overwritten,
        // and `next` was computed from the old four.
        a = d, d = c, c = b, b = next;
    }
    // The state from before the block is added back, so h[] must stay untouched during the 64
    // steps.
    h[0] += a, h[1] += b, h[2] += c, h[3] += d;
}

// ---- DES ----

// Table entries count bits from 1 at the most significant end of a `width`-bit input.
std::uint64_t Permute(std::uint64_t in, int width, const unsigned char* table, int n) {
    std::uint64_t out = 0;
    // Output bits are pushed in from the right, so the result is `n` bits wide and right-aligned.
    // With width 64, entry 1 shifts by 63 and picks the top bit, and entry 58 shifts by 6. An
    // entry may occur twice, which is how a table can widen its input.
    for (int i = 0; i < n; ++i) out = (out << 1) | ((in >> (width - table[i])) & 1);
    return out;
}

const unsigned char kIp[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                               62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                               57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                               61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
// The inverse of kIp: its first entry is 40, and the 40th entry of kIp is 1. The two must be
// changed together or not at all.
const unsigned char kFp[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                               38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                               36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                               34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
// Widens 32 bits to 48 by reading the bits at the edges of each group of four twice, the ends
// wrapping round to each other.
const unsigned char kE[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                              12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                              22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
const unsigned char kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                              2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
// The entries run over 64-bit key positions but skip 8, 16, 24 and so on up to 64, so the lowest
// bit of each key byte has no effect on the cipher.
const unsigned char kPc1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                                35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                                46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
const unsigned char kPc2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                                26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                                51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
// The steps add up to 28, the width of a key half, so after round 16 both halves are back where
// they began.
const unsigned char kRotations[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
// One table for each six-bit group, stored as four rows of 16; Feistel works out the row and the
// column.
const unsigned char kSbox[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7, 0, 15, 7,  4,  14, 2,  13, 1,  10, 6, 12, 11,
     9,  5,  3,  8, 4,  1,  14, 8,  13, 6,  2,  11, 15, 12, 9, 7, 3, 10, 5,  0,  15, 12, 8,  2,  4,  9, 1,  7,
     5,  11, 3,  14, 10, 0, 6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0, 5,  10, 3,  13, 4, 7,  15, 2,  8,  14, 12, 0,
     1,  10, 6,  9,  11, 5,  0,  14, 7,  11, 10, 4,  13, 1, 5,  8,  12, 6,  9, 3,  2,  15, 13, 8,  10, 1,
     3,  15, 4,  2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,  13, 7,  0, 9,  3,  4,  6,  10, 2,  8,
     5,  14, 12, 11, 15, 1, 13, 6,  4,  9,  8,  15, 3,  0,  11, 1,  2,  12, 5, 10, 14, 7,  1,  10, 13, 0,
     6,  9,  8,  7,  4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3,  0,  6,  9,  10, 1,  2, 8,  5,  11, 12, 4,  15, 13, 8,  11, 5,  6,  15, 0, 3,  4,  7,
     2,  12, 1,  10, 14, 9,  10, 6,  9,  0, 12, 11, 7,  13, 15, 1,  3,  14, 5,  2,  8,  4,  3, 15, 0,  6,
     10, 1,  13, 8,  9,  4,  5,  11, 12, 7, 2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6,  8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,  13, 1,  5, 0,
     15, 10, 3,  9,  8,  6,  4,  2,  1, 11, 10, 13, 7, 8,  15, 9,  12, 5,  6,  3,  0,  14, 11, 8,  12, 7,
     1,  14, 2,  13, 6,  15, 0,  9,  10, 4, 5,  3},
    {12, 1,  10, 15, 9,  2,  6,  8,  0,  13, 3,  4,  14, 7,  5,  11, 10, 15, 4, 2,  7,  12, 9,  5, 6, 1,
     13, 14, 0,  11, 3,  8,  9,  14, 15, 5,  2,  8,  12, 3,  7,  0,  4,  10, 1, 13, 11, 6,  4,  3, 2, 12,
     9,  5,  15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0,  8,  13, 3,  12, 9,  7,  5,  10, 6, 1,  13, 0,  11, 7, 4,  9,  1,  10, 14, 3,
     5,  12, 2,  15, 8,  6,  1,  4,  11, 13, 12, 3,  7,  14, 10, 15, 6,  8, 0,  5, 9,  2,  6,  11, 13, 8,
     1,  4,  10, 7,  9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2,  8,  4,  6, 15, 11, 1,  10, 9,  3,  14, 5,  0,  12, 7,  1,  15, 13, 8,  10, 3,  7,  4,  12, 5,
     6,  11, 0,  14, 9, 2,  7,  11, 4,  1,  9,  12, 14, 2,  0,  6,  10, 13, 15, 3,  5,  8,  2,  1,  14, 7,
     4,  10, 8,  13, 15, 12, 9,  0,  3,  5,  6,  11},
};

struct DesKey {
    std::uint64_t rounds[16];  // 48-bit round keys
};

// Reads 8 bytes at `k`, the first one as the most significant, and derives the 16 round keys.
// Decryption uses the same schedule in reverse, so one DesKey serves both directions.
DesKey MakeDesKey(const unsigned char* k) {
    std::uint64_t key = 0;
    for (int i = 0; i < 8; ++i) key = (key << 8) | k[i];
    const std::uint64_t cd = Permute(key, 64, kPc1, 56);
    // The 56 selected bits split into two 28-bit halves held in 32-bit words; the mask clears the
    // four spare bits.
    std::uint32_t c = static_cast<std::uint32_t>(cd >> 28) & 0xFFFFFFF, d = static_cast<std::uint32_t>(cd) & 0xFFFFFFF;
    DesKey out{};
    for (int r = 0; r < 16; ++r) {
        for (int s = 0; s < kRotations[r]; ++s) {
            // A rotation within 28 bits: the bit leaving at the top comes back at the bottom, and
            // the mask drops its copy at bit 28. The halves carry over from round to round, so the
            // rounds must be made in order.
            c = ((c << 1) | (c >> 27)) & 0xFFFFFFF;
            d = ((d << 1) | (d >> 27)) & 0xFFFFFFF;
        }
        out.rounds[r] = Permute((static_cast<std::uint64_t>(c) << 28) | d, 56, kPc2, 48);
    }
    return out;
}

std::uint32_t Feistel(std::uint32_t r, std::uint64_t roundKey) {
    const std::uint64_t x = Permute(r, 32, kE, 48) ^ roundKey;
    std::uint32_t s = 0;
    for (int i = 0; i < 8; ++i) {
        // Groups are taken from the top of the 48 bits: the shift is 42 for i = 0 and 0 for i = 7.
        const unsigned six = static_cast<unsigned>(x >> (42 - 6 * i)) & 0x3F;
        // The outer two bits choose the row and the middle four the column. For 011011 the row is
        // 01 = 1 and the column 1101 = 13, so entry 1 * 16 + 13 = 29 is read.
        const unsigned row = ((six >> 4) & 2) | (six & 1), column = (six >> 1) & 0xF;
        s = (s << 4) | kSbox[i][row * 16 + column];
    }
    return static_cast<std::uint32_t>(Permute(s, 32, kP, 32));
}

// Runs one block through the 16 rounds. Encryption and decryption differ only in the order of the
// round keys, first to last or last to first.
std::uint64_t DesBlock(std::uint64_t block, const DesKey& key, bool decrypt) {
    const std::uint64_t x = Permute(block, 64, kIp, 64);
    std::uint32_t l = static_cast<std::uint32_t>(x >> 32), r = static_cast<std::uint32_t>(x);
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t next = l ^ Feistel(r, key.rounds[decrypt ? 15 - i : i]);
        l = r, r = next;
    }
    // The halves are joined the other way round, `r` on top. This undoes the last round's swap and
    // is what lets the same routine decrypt.
    return Permute((static_cast<std::uint64_t>(r) << 32) | l, 64, kFp, 64);
}

// Encrypt: E(K1) D(K2) E(K1); decrypt: D(K1) E(K2) D(K1). `in` is whole blocks.
std::string RunTripleDes(const std::string& key16, const std::string& in, bool decrypt) {
    const auto* k = reinterpret_cast<const unsigned char*>(key16.data());
    // The key is read without a length check; both callers have made sure of its 16 bytes.
    const DesKey k1 = MakeDesKey(k), k2 = MakeDesKey(k + 8);
    std::string out(in.size(), '\0');
    for (std::size_t at = 0; at < in.size(); at += 8) {
        std::uint64_t b = 0;
        for (int i = 0; i < 8; ++i) b = (b << 8) | static_cast<unsigned char>(in[at + i]);
        // The middle stage runs in the opposite direction to the outer two. With equal key halves
        // the first two stages cancel out and plain single DES remains.
        b = DesBlock(DesBlock(DesBlock(b, k1, decrypt), k2, !decrypt), k1, decrypt);
        // Bytes go out from the last to the first because `b` gives up its lowest byte each time;
        // this matches the most-significant-first reading above.
        for (int i = 7; i >= 0; --i, b >>= 8) out[at + i] = static_cast<char>(b & 0xFF);
    }
    return out;
}

// ---- Base64 ----

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives the 0 to 63 value of a Base64 character, or -1 for any other. '=' is also -1, so padding
// in a wrong place makes Base64Decode fail.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::array<std::uint8_t, 16> PortableCipher::Md5(const std::string& bytes) const {
    std::uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t at = 0;
    for (; at + 64 <= n; at += 64) Md5Block(h, p + at);
    // The tail, a 0x80 byte, zeros, and the length in bits (little-endian) end the message.
    unsigned char tail[128] = {};
    // Between 0 and 63 bytes are left over. The memcpy is skipped at 0, when an empty string has
    // nothing to copy.
    const std::size_t rest = n - at;
    if (rest) std::memcpy(tail, p + at, rest);
    tail[rest] = 0x80;
    // The 0x80 byte and the 8-byte length must fit behind the rest: 55 + 1 + 8 = 64 fits one
    // block, while a rest of 56 needs a second.
    const std::size_t tailSize = rest < 56 ? 64 : 128;
    const std::uint64_t bits = static_cast<std::uint64_t>(n) * 8;
    for (int i = 0; i < 8; ++i) tail[tailSize - 8 + i] = static_cast<unsigned char>(bits >> (8 * i));
    for (std::size_t t = 0; t < tailSize; t += 64) Md5Block(h, tail + t);
    std::array<std::uint8_t, 16> out{};
    // Each state word is written lowest byte first, so h[0] fills out[0] to out[3].
    for (int i = 0; i < 16; ++i) out[i] = static_cast<std::uint8_t>(h[i / 4] >> (8 * (i % 4)));
    return out;
}

std::string PortableCipher::TripleDesEncrypt(const std::string& key16, const std::string& plain) const {
    if (key16.size() != 16) throw std::invalid_argument("Triple DES needs a 16-byte key");
    // Padding is always added, 1 to 8 bytes that each hold their own count: 5 bytes of text get
    // three bytes of 3, and 8 bytes get eight bytes of 8. An empty text therefore becomes one
    // block.
    const std::size_t pad = 8 - plain.size() % 8;
    return RunTripleDes(key16, plain + std::string(pad, static_cast<char>(pad)), false);
}

std::optional<std::string> PortableCipher::TripleDesDecrypt(const std::string& key16, const std::string& cipher) const {
    // The empty check also protects plain.back() below, and whole blocks are what RunTripleDes
    // needs.
    if (key16.size() != 16 || cipher.empty() || cipher.size() % 8 != 0) return std::nullopt;
    std::string plain = RunTripleDes(key16, cipher, true);
    // The last byte says how many to remove. It must be 1 to 8 and each removed byte must repeat
    // it; otherwise there is no result.
    const std::size_t pad = static_cast<unsigned char>(plain.back());
    if (pad < 1 || pad > 8) return std::nullopt;
    for (std::size_t i = plain.size() - pad; i < plain.size(); ++i)
        if (static_cast<unsigned char>(plain[i]) != pad) return std::nullopt;
    plain.resize(plain.size() - pad);
    return plain;
}

std::string PortableCipher::Base64Encode(const std::string& bytes) const {
    std::string out;
    out.reserve(4 * ((bytes.size() + 2) / 3));
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 3; ++k)
            v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // `n` input bytes give n + 1 characters and the rest become '='. The single byte 0x41
        // makes v = 0x410000, whose sextets 16 and 16 are written as "QQ==".
        for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kAlphabet[(v >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return out;
}

std::optional<std::string> PortableCipher::Base64Decode(const std::string& text) const {
    // Whole groups of four, '=' only as the last one or two characters.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t pad = 0;
    while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t at = i + k;
            // Padding positions count as zero bits, so the last group still yields three bytes.
            // "QQ==" gives 41 00 00, and the resize below cuts the two extra bytes.
            const int s = at >= text.size() - pad ? 0 : Sextet(text[at]);
            if (s < 0) return std::nullopt;
            v = (v << 6) | static_cast<std::uint32_t>(s);
        }
        for (int k = 0; k < 3; ++k) out += static_cast<char>((v >> (16 - 8 * k)) & 0xFF);
    }
    out.resize(out.size() - pad);
    return out;
}

}  // namespace zel
