#include "Keel/Encrypt.h"

#include "Keel/Secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace Keel {
namespace Encrypt {
namespace {

const size_t kHalfKeyLen = 32;
const size_t kTagLen = 16;

std::atomic<int> g_failEncode{0};
std::atomic<int> g_failDecode{0};

bool TakeFault(std::atomic<int>& counter)
{
    int n = counter.load();
    while (n > 0) {
        if (counter.compare_exchange_weak(n, n - 1))
            return true;
    }
    return false;
}

// Parameters made current by CAESParamsSetRAII, innermost last. Per thread, so a background
// job coding under other parameters never changes what another thread writes.
thread_local std::vector<AESParams> t_current;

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

bool CurrentKey(SivKey& key)
{
    AESParams p = t_current.empty() ? GetDefaultAESParams() : t_current.back();
    const bool usable = p.key.size() == kHalfKeyLen && p.macKey.size() == kHalfKeyLen;
    if (usable) {
        std::memcpy(key.bytes, p.macKey.data(), kHalfKeyLen);
        std::memcpy(key.bytes + kHalfKeyLen, p.key.data(), kHalfKeyLen);
    }
    Cleanse(p.key);
    Cleanse(p.macKey);
    return usable;
}

const EVP_CIPHER* Cipher()
{
    struct Holder {
        EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-256-SIV", nullptr);
        ~Holder() { EVP_CIPHER_free(cipher); }
    };
    static Holder holder;
    return holder.cipher;
}

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Encode(const unsigned char* data, size_t len)
{
    std::string out;
    out.reserve((len + 2) / 3 * 4);
    for (size_t i = 0; i < len; i += 3) {
        const unsigned v = (data[i] << 16) | (i + 1 < len ? data[i + 1] << 8 : 0) | (i + 2 < len ? data[i + 2] : 0);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < len ? kAlphabet[(v >> 6) & 63] : '=';
        out += i + 2 < len ? kAlphabet[v & 63] : '=';
    }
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
bool Base64DecodeStrict(const std::string& in, std::vector<unsigned char>& out)
{
    out.clear();
    if (in.empty() || in.size() % 4 != 0)
        return false;
    size_t pad = 0;
    if (in[in.size() - 1] == '=')
        pad = in[in.size() - 2] == '=' ? 2 : 1;
    out.reserve(in.size() / 4 * 3);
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
        out.push_back(static_cast<unsigned char>(v >> 16));
        if (used >= 3)
            out.push_back(static_cast<unsigned char>(v >> 8));
        if (used == 4)
            out.push_back(static_cast<unsigned char>(v));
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
    t_current.push_back(params);
}

CAESParamsSetRAII::~CAESParamsSetRAII()
{
    if (t_current.empty())
        return;
    Cleanse(t_current.back().key);
    Cleanse(t_current.back().macKey);
    t_current.pop_back();
}

bool Base64AndAESEncode(std::string& out, const std::string& in)
{
    out.clear();
    if (TakeFault(g_failEncode))
        return false;
    SivKey key;
    if (!CurrentKey(key))
        return false;
    if (in.empty())
        return true;
    const EVP_CIPHER* cipher = Cipher();
    if (!cipher || in.size() > static_cast<size_t>(INT_MAX) - kTagLen)
        return false;
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    std::vector<unsigned char> buf(kTagLen + in.size());
    int len = 0, fin = 0;
    const bool ok = ctx && EVP_EncryptInit_ex2(ctx.get(), cipher, key.bytes, nullptr, nullptr) == 1 &&
                    EVP_EncryptUpdate(ctx.get(), buf.data() + kTagLen, &len,
                                      reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size())) == 1 &&
                    EVP_EncryptFinal_ex(ctx.get(), buf.data() + kTagLen + len, &fin) == 1 &&
                    static_cast<size_t>(len + fin) == in.size() &&
                    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_AEAD_GET_TAG, static_cast<int>(kTagLen), buf.data()) == 1;
    if (ok)
        out = Base64Encode(buf.data(), buf.size());
    return ok;
}

bool AESBase64Decode(std::string& out, const std::string& in)
{
    out.clear();
    if (TakeFault(g_failDecode))
        return false;
    SivKey key;
    if (!CurrentKey(key))
        return false;
    if (in.empty())
        return true;
    std::vector<unsigned char> raw;
    // An empty plain text codes to "", so a valid code carries at least one byte after the tag.
    if (!Base64DecodeStrict(in, raw) || raw.size() <= kTagLen || raw.size() > static_cast<size_t>(INT_MAX))
        return false;
    const EVP_CIPHER* cipher = Cipher();
    if (!cipher)
        return false;
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    const int ctLen = static_cast<int>(raw.size() - kTagLen);
    std::vector<unsigned char> plain(static_cast<size_t>(ctLen) + 1);
    int len = 0, fin = 0;
    const bool ok =
        ctx && EVP_DecryptInit_ex2(ctx.get(), cipher, key.bytes, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_AEAD_SET_TAG, static_cast<int>(kTagLen), raw.data()) == 1 &&
        EVP_DecryptUpdate(ctx.get(), plain.data(), &len, raw.data() + kTagLen, ctLen) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), plain.data() + len, &fin) == 1 && len + fin == ctLen;
    if (ok)
        out.assign(reinterpret_cast<const char*>(plain.data()), static_cast<size_t>(ctLen));
    OPENSSL_cleanse(plain.data(), plain.size());
    return ok;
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
