// MD5, two-key Triple DES (ECB, PKCS#7) and Base64 through OpenSSL's EVP interface.
// Two-key Triple DES is run as three-key DES-EDE3 with the key K1 K2 K1, which is the
// same cipher and is served by OpenSSL 3's default provider (no legacy provider needed).
// libcrypto is loaded when the first leaderboard request is signed, not when the game
// starts: linking it at the start cost the window's first paint about 2 ms.
#include "platform/openssl/OpenSslCipher.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include <openssl/evp.h>

#include "platform/LoadedLibrary.h"

namespace zel {

namespace {

// The functions taken from the library, each as X(member, symbol): the table and its
// look-ups are made from this one list.
#define LIBCRYPTO_FUNCTIONS(X) \
    X(CIPHER_CTX_new, EVP_CIPHER_CTX_new) \
    X(CIPHER_CTX_free, EVP_CIPHER_CTX_free) \
    X(CIPHER_CTX_set_padding, EVP_CIPHER_CTX_set_padding) \
    X(CipherInit_ex, EVP_CipherInit_ex) \
    X(CipherUpdate, EVP_CipherUpdate) \
    X(CipherFinal_ex, EVP_CipherFinal_ex) \
    X(des_ede3_ecb, EVP_des_ede3_ecb) \
    X(Digest, EVP_Digest) \
    X(md5, EVP_md5) \
    X(EncodeBlock, EVP_EncodeBlock) \
    X(DecodeBlock, EVP_DecodeBlock)

// libcrypto's functions, looked up once in the library.
struct Crypto {
    LIBCRYPTO_FUNCTIONS(ZEL_LIBRARY_MEMBER)
    bool ok = false;
};

// The library is never unloaded: what it hands out outlives every caller.
const Crypto& Evp() {
    static const Crypto crypto = ZEL_LOAD_LIBRARY(Crypto, "libcrypto.so.3", LIBCRYPTO_FUNCTIONS);
    return crypto;
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { Evp().CIPHER_CTX_free(c); }
};

std::optional<std::string> RunDes(bool encrypt, const std::string& key16, const std::string& in) {
    const Crypto& evp = Evp();
    if (key16.size() != 16 || !evp.ok) return std::nullopt;
    unsigned char key[24];
    for (int i = 0; i < 16; ++i) key[i] = static_cast<unsigned char>(key16[i]);
    for (int i = 0; i < 8; ++i) key[16 + i] = key[i];
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(evp.CIPHER_CTX_new());
    if (!ctx || evp.CipherInit_ex(ctx.get(), evp.des_ede3_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    evp.CIPHER_CTX_set_padding(ctx.get(), 1);
    std::vector<unsigned char> out(in.size() + 16);
    int len = 0, tail = 0;
    if (evp.CipherUpdate(ctx.get(), out.data(), &len, reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1)
        return std::nullopt;
    if (evp.CipherFinal_ex(ctx.get(), out.data() + len, &tail) != 1) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(len + tail));
}

}  // namespace

std::array<std::uint8_t, 16> OpenSslCipher::Md5(const std::string& bytes) const {
    std::array<std::uint8_t, 16> out{};
    unsigned int len = 0;
    const Crypto& evp = Evp();
    if (!evp.ok || evp.Digest(bytes.data(), bytes.size(), out.data(), &len, evp.md5(), nullptr) != 1 || len != 16)
        throw std::runtime_error("MD5 is not available from OpenSSL");
    return out;
}

std::string OpenSslCipher::TripleDesEncrypt(const std::string& key16, const std::string& plain) const {
    auto out = RunDes(true, key16, plain);
    if (!out) throw std::runtime_error("Triple DES is not available from OpenSSL");
    return *out;
}

std::optional<std::string> OpenSslCipher::TripleDesDecrypt(const std::string& key16, const std::string& cipher) const {
    if (cipher.empty() || cipher.size() % 8 != 0) return std::nullopt;
    return RunDes(false, key16, cipher);
}

std::string OpenSslCipher::Base64Encode(const std::string& bytes) const {
    const Crypto& evp = Evp();
    if (!evp.ok) throw std::runtime_error("Base64 is not available from OpenSSL");
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = evp.EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<std::string> OpenSslCipher::Base64Decode(const std::string& text) const {
    // EVP_DecodeBlock skips neither padding nor stray characters sensibly on its own: check
    // the shape first (whole quads, '=' only at the end), then strip what the padding added.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t pad = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (c == '=') {
            if (i + 2 < text.size()) return std::nullopt;
            ++pad;
        } else if (!(alnum || c == '+' || c == '/') || pad > 0) {
            return std::nullopt;
        }
    }
    if (text.empty()) return std::string();
    const Crypto& evp = Evp();
    if (!evp.ok) return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    const int n = evp.DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0 || static_cast<std::size_t>(n) < pad) return std::nullopt;
    out.resize(static_cast<std::size_t>(n) - pad);
    return out;
}

}  // namespace zel
