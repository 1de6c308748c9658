#include "Keel/Encrypt.h"

#include "Keel/FaultCount.h"

#include "Keel/Secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace Keel {
namespace Encrypt {
namespace {

using detail::TakeFault;

const size_t kHalfKeyLen = 32;
const size_t kTagLen = 16;

std::atomic<int> g_failEncode{0};
std::atomic<int> g_failDecode{0};

void Cleanse(std::string& s)
{
    if (!s.empty())
        OPENSSL_cleanse(&s[0], s.size());
    s.clear();
}

// Holds the 64-byte SIV key (S2V half first, as RFC 5297 orders it) and wipes it after use.
struct SivKey {
    unsigned char bytes[2 * kHalfKeyLen];
    ~SivKey() { OPENSSL_cleanse(bytes, sizeof bytes); }
};

// AES-256-SIV without associated data, on the AES block cipher and the library's counter mode.
// Setting up the library's own SIV cipher costs several microseconds per call (fetches, CMAC
// and CTR set-up), which dominated loading coded columns; here the key schedules, the CMAC
// subkeys and the S2V start value are computed once per key and thread, and a short field
// costs a few block encryptions. The output is the standard construction's, byte for byte.
class SivCodec {
public:
    SivCodec() = default;
    SivCodec(const SivCodec&) = delete;
    SivCodec& operator=(const SivCodec&) = delete;
    ~SivCodec() { Reset(); }

    // Makes key (S2V half first) the codec's key; false leaves the codec unusable.
    bool SetKey(const unsigned char* key)
    {
        if (m_ready && std::memcmp(key, m_key, sizeof m_key) == 0)
            return true;
        Reset();
        m_mac = NewCipher(EVP_aes_256_ecb(), key);
        m_chain = NewCipher(EVP_aes_256_cbc(), key);
        m_ctr = NewCipher(EVP_aes_256_ctr(), key + kHalfKeyLen);
        unsigned char zero[kBlock] = {};
        unsigned char l[kBlock];
        if (!m_mac || !m_chain || !m_ctr || !Encipher(m_mac, zero, l)) {
            Reset();
            return false;
        }
        Double(l, m_k1);
        Double(m_k1, m_k2);
        OPENSSL_cleanse(l, sizeof l);
        // D = CMAC(0^128), the start of S2V for every message.
        if (!Cmac(zero, kBlock, nullptr, m_d)) {
            Reset();
            return false;
        }
        std::memcpy(m_key, key, sizeof m_key);
        m_ready = true;
        return true;
    }

    // out (kTagLen + len bytes) = V || CTR(V, in).
    bool Seal(const unsigned char* in, size_t len, unsigned char* out)
    {
        return m_ready && S2V(in, len, out) && Ctr(out, in, len, out + kTagLen);
    }

    // in = V || C with at least one byte of C; out (len - kTagLen bytes) gets the plain text,
    // which is wiped again when the tag does not match.
    bool Open(const unsigned char* in, size_t len, unsigned char* out)
    {
        if (!m_ready || len <= kTagLen)
            return false;
        const size_t plainLen = len - kTagLen;
        unsigned char check[kTagLen];
        const bool ok =
            Ctr(in, in + kTagLen, plainLen, out) && S2V(out, plainLen, check) && CRYPTO_memcmp(check, in, kTagLen) == 0;
        if (!ok)
            OPENSSL_cleanse(out, plainLen);
        return ok;
    }

private:
    static constexpr size_t kBlock = 16;

    void Reset()
    {
        EVP_CIPHER_CTX_free(m_mac);
        EVP_CIPHER_CTX_free(m_chain);
        EVP_CIPHER_CTX_free(m_ctr);
        m_mac = m_chain = m_ctr = nullptr;
        OPENSSL_cleanse(m_key, sizeof m_key);
        OPENSSL_cleanse(m_k1, sizeof m_k1);
        OPENSSL_cleanse(m_k2, sizeof m_k2);
        OPENSSL_cleanse(m_d, sizeof m_d);
        m_ready = false;
    }

    // A context keyed once: the S2V half as the bare block cipher and in CBC mode, the CTR half
    // in counter mode.
    static EVP_CIPHER_CTX* NewCipher(const EVP_CIPHER* type, const unsigned char* key)
    {
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        if (ctx && EVP_EncryptInit_ex2(ctx, type, key, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_set_padding(ctx, 0) == 1)
            return ctx;
        EVP_CIPHER_CTX_free(ctx);
        return nullptr;
    }

    static bool Encipher(EVP_CIPHER_CTX* ctx, const unsigned char* in, unsigned char* out)
    {
        int len = 0;
        return EVP_EncryptUpdate(ctx, out, &len, in, static_cast<int>(kBlock)) == 1 && len == static_cast<int>(kBlock);
    }

    // Multiplication by x in GF(2^128).
    static void Double(const unsigned char* in, unsigned char* out)
    {
        const unsigned char carry = in[0] & 0x80;
        for (size_t i = 0; i + 1 < kBlock; ++i)
            out[i] = static_cast<unsigned char>((in[i] << 1) | (in[i + 1] >> 7));
        out[kBlock - 1] = static_cast<unsigned char>(in[kBlock - 1] << 1);
        if (carry)
            out[kBlock - 1] ^= 0x87;
    }

    // CMAC under the S2V half of m (len bytes), with endMask (16 bytes, len >= 16) XORed onto
    // its last 16 bytes when given.
    bool Cmac(const unsigned char* m, size_t len, const unsigned char* endMask, unsigned char* out) const
    {
        const size_t blocks = len == 0 ? 1 : (len + kBlock - 1) / kBlock;
        const bool complete = len != 0 && len % kBlock == 0;
        unsigned char x[kBlock] = {};
        unsigned char block[kBlock];
        // The blocks before the last two, which neither the subkey nor the end mask touch, are
        // a plain CBC chain from zero: one call of the library's CBC mode.
        const size_t chained = blocks > 2 ? blocks - 2 : 0;
        bool ok = chained == 0 || Chain(m, chained * kBlock, x);
        for (size_t b = chained; b < blocks && ok; ++b) {
            const size_t at = b * kBlock;
            const size_t n = std::min(kBlock, len - at);
            std::memcpy(block, m + at, n);
            if (n < kBlock) {
                block[n] = 0x80;
                std::memset(block + n + 1, 0, kBlock - n - 1);
            }
            if (endMask) {
                for (size_t i = 0; i < n; ++i) {
                    const size_t pos = at + i;
                    if (pos + kBlock >= len)
                        block[i] ^= endMask[pos + kBlock - len];
                }
            }
            if (b + 1 == blocks) {
                const unsigned char* sub = complete ? m_k1 : m_k2;
                for (size_t i = 0; i < kBlock; ++i)
                    block[i] ^= sub[i];
            }
            for (size_t i = 0; i < kBlock; ++i)
                x[i] ^= block[i];
            ok = Encipher(m_mac, x, x);
        }
        if (ok)
            std::memcpy(out, x, kBlock);
        OPENSSL_cleanse(block, sizeof block);
        OPENSSL_cleanse(x, sizeof x);
        return ok;
    }

    // x = the last block of the CBC encryption of m (len a multiple of the block) from a zero IV.
    bool Chain(const unsigned char* m, size_t len, unsigned char* x) const
    {
        static const unsigned char zero[kBlock] = {};
        unsigned char scratch[512];
        bool ok = EVP_EncryptInit_ex2(m_chain, nullptr, nullptr, zero, nullptr) == 1;
        for (size_t at = 0; at < len && ok; at += sizeof scratch) {
            const int n = static_cast<int>(std::min(sizeof scratch, len - at));
            int written = 0;
            ok = EVP_EncryptUpdate(m_chain, scratch, &written, m + at, n) == 1 && written == n;
            if (ok && at + static_cast<size_t>(n) == len)
                std::memcpy(x, scratch + n - kBlock, kBlock);
        }
        OPENSSL_cleanse(scratch, sizeof scratch);
        return ok;
    }

    // S2V of the one string p: the synthetic IV.
    bool S2V(const unsigned char* p, size_t len, unsigned char* v) const
    {
        if (len >= kBlock)
            return Cmac(p, len, m_d, v);
        unsigned char t[kBlock];
        Double(m_d, t);
        for (size_t i = 0; i < kBlock; ++i)
            t[i] ^= i < len ? p[i] : (i == len ? 0x80 : 0);
        const bool ok = Cmac(t, kBlock, nullptr, v);
        OPENSSL_cleanse(t, sizeof t);
        return ok;
    }

    // Counter mode under the CTR half from V with its two marked bits cleared, in one call of
    // the library's counter mode (its 128-bit big-endian increment is the one SIV uses); in
    // and out may be the same buffer.
    bool Ctr(const unsigned char* iv, const unsigned char* in, size_t len, unsigned char* out) const
    {
        unsigned char counter[kBlock];
        std::memcpy(counter, iv, kBlock);
        counter[8] &= 0x7F;
        counter[12] &= 0x7F;
        int written = 0;
        // A new IV restarts the stream on the keyed context; the key schedule is kept.
        const bool ok = EVP_EncryptInit_ex2(m_ctr, nullptr, nullptr, counter, nullptr) == 1 &&
                        EVP_EncryptUpdate(m_ctr, out, &written, in, static_cast<int>(len)) == 1 &&
                        written == static_cast<int>(len);
        OPENSSL_cleanse(counter, sizeof counter);
        return ok;
    }

    EVP_CIPHER_CTX* m_mac = nullptr;
    EVP_CIPHER_CTX* m_chain = nullptr; // the S2V half in CBC mode, for long messages
    EVP_CIPHER_CTX* m_ctr = nullptr;
    unsigned char m_key[2 * kHalfKeyLen] = {};
    unsigned char m_k1[kBlock] = {};
    unsigned char m_k2[kBlock] = {};
    unsigned char m_d[kBlock] = {};
    bool m_ready = false;
};

// Parameters made current on a thread, with the codec for their key, made on first use.
struct CurrentEntry {
    AESParams params;
    std::unique_ptr<SivCodec> codec;

    ~CurrentEntry()
    {
        Cleanse(params.key);
        Cleanse(params.macKey);
    }
    CurrentEntry(const AESParams& p) : params(p) {}
    CurrentEntry(CurrentEntry&&) = default;
    CurrentEntry& operator=(CurrentEntry&&) = default;
};

// What coding keeps per thread (one thread-local, looked up once per call): the parameters
// made current by CAESParamsSetRAII or CCurrentParamsHold, innermost last, so a background job
// coding under other parameters never changes what another thread writes; the codec of the
// installation's key; and a buffer for decoded cipher texts, so decoding a column does not
// allocate per value.
struct ThreadState {
    std::vector<CurrentEntry> current;
    SivCodec installationCodec;
    std::vector<unsigned char> raw;
};

ThreadState& State()
{
    thread_local ThreadState state;
    return state;
}

// The codec of the thread's current key; null when that key is unusable.
SivCodec* CurrentCodec(ThreadState& st)
{
    SivKey key;
    if (st.current.empty()) {
        // The installation's key, looked up each time: the data folder may change.
        std::string field = Secrets::GetFieldKey();
        const bool usable = field.size() == sizeof key.bytes;
        if (usable)
            std::memcpy(key.bytes, field.data(), sizeof key.bytes);
        Cleanse(field);
        return usable && st.installationCodec.SetKey(key.bytes) ? &st.installationCodec : nullptr;
    }
    CurrentEntry& entry = st.current.back();
    if (entry.codec)
        return entry.codec.get();
    const AESParams& p = entry.params;
    if (p.key.size() != kHalfKeyLen || p.macKey.size() != kHalfKeyLen)
        return nullptr;
    std::memcpy(key.bytes, p.macKey.data(), kHalfKeyLen);
    std::memcpy(key.bytes + kHalfKeyLen, p.key.data(), kHalfKeyLen);
    std::unique_ptr<SivCodec> codec(new SivCodec);
    if (!codec->SetKey(key.bytes))
        return nullptr;
    entry.codec = std::move(codec);
    return entry.codec.get();
}

// Standard Base64, padded, without line breaks: the library's block coder.
std::string Base64Encode(const unsigned char* data, size_t len)
{
    std::string out(4 * ((len + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]), data, static_cast<int>(len));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Only the encoder's own form is accepted: whole quanta, padding only at the end, no other
// characters, and unused bits zero, so each byte string has exactly one accepted text.
bool Base64DecodeStrict(std::string_view in, std::vector<unsigned char>& out)
{
    out.clear();
    if (in.empty() || in.size() % 4 != 0)
        return false;
    size_t pad = 0;
    if (in[in.size() - 1] == '=')
        pad = in[in.size() - 2] == '=' ? 2 : 1;
    out.resize(in.size() / 4 * 3 - pad);
    unsigned char* o = out.data();
    for (size_t i = 0; i < in.size(); i += 4) {
        const bool last = i + 4 == in.size();
        const size_t used = last ? 4 - pad : 4;
        unsigned v = 0;
        for (size_t k = 0; k < 4; ++k) {
            int d = 0;
            if (k < used) {
                d = Base64Value(in[i + k]);
                if (d < 0)
                    return false;
            }
            v = (v << 6) | static_cast<unsigned>(d);
        }
        *o++ = static_cast<unsigned char>(v >> 16);
        if (used >= 3)
            *o++ = static_cast<unsigned char>(v >> 8);
        if (used == 4)
            *o++ = static_cast<unsigned char>(v);
        if ((used == 2 && (v & 0xFFFF)) || (used == 3 && (v & 0xFF)))
            return false; // bits beyond the last byte must be zero
    }
    return true;
}

} // namespace

AESParams GetDefaultAESParams()
{
    AESParams p;
    std::string key = Secrets::GetFieldKey();
    if (key.size() == 2 * kHalfKeyLen) {
        p.macKey = key.substr(0, kHalfKeyLen);
        p.key = key.substr(kHalfKeyLen);
    }
    Cleanse(key);
    return p;
}

CAESParamsSetRAII::CAESParamsSetRAII(const AESParams& params)
{
    State().current.emplace_back(params);
}

CAESParamsSetRAII::~CAESParamsSetRAII()
{
    ThreadState& st = State();
    if (!st.current.empty())
        st.current.pop_back();
}

CCurrentParamsHold::CCurrentParamsHold() : m_pushed(State().current.empty())
{
    // With parameters already current there is nothing to look up.
    if (m_pushed)
        State().current.emplace_back(GetDefaultAESParams());
}

CCurrentParamsHold::~CCurrentParamsHold()
{
    ThreadState& st = State();
    if (m_pushed && !st.current.empty())
        st.current.pop_back();
}

bool Base64AndAESEncode(std::string& out, const std::string& in)
{
    out.clear();
    if (TakeFault(g_failEncode))
        return false;
    SivCodec* codec = CurrentCodec(State());
    if (!codec)
        return false;
    if (in.empty())
        return true;
    if (in.size() > static_cast<size_t>(INT_MAX) - kTagLen)
        return false;
    std::vector<unsigned char> buf(kTagLen + in.size());
    const bool ok = codec->Seal(reinterpret_cast<const unsigned char*>(in.data()), in.size(), buf.data());
    if (ok)
        out = Base64Encode(buf.data(), buf.size());
    return ok;
}

bool AESBase64Decode(std::string& out, std::string_view in)
{
    out.clear();
    if (TakeFault(g_failDecode))
        return false;
    ThreadState& st = State();
    SivCodec* codec = CurrentCodec(st);
    if (!codec)
        return false;
    if (in.empty())
        return true;
    std::vector<unsigned char>& raw = st.raw;
    // An empty plain text codes to "", so a valid code carries at least one byte after the tag.
    if (!Base64DecodeStrict(in, raw) || raw.size() <= kTagLen || raw.size() > static_cast<size_t>(INT_MAX))
        return false;
    out.resize(raw.size() - kTagLen);
    if (!codec->Open(raw.data(), raw.size(), reinterpret_cast<unsigned char*>(&out[0]))) {
        out.clear();
        return false;
    }
    return true;
}

} // namespace Encrypt

namespace Testing {

void FailNextEncode(int count)
{
    Encrypt::g_failEncode.store(count > 0 ? count : 0);
}

void FailNextDecode(int count)
{
    Encrypt::g_failDecode.store(count > 0 ? count : 0);
}

} // namespace Testing
} // namespace Keel
