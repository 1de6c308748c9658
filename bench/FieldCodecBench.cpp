// The field codec (AES-256-SIV, Base64-coded) on cells of 16 bytes to 1 KB (fingerprint
// templates are about 1 KB), against the library's own AES-256-SIV doing the same work: the
// cipher fetched once, a context set up per cell as SIV needs, and the library's Base64.

#include "Keel/Encrypt.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Keel::Encrypt::AESParams;

// One 64-byte draw is cut in two: bytes 0 to 31 become macKey, bytes 32 to 63 become key. The
// explicit length in assign matters, since random bytes may include zeros that would end a plain C
// string.
AESParams RandomParams()
{
    unsigned char bytes[64];
    RAND_bytes(bytes, sizeof bytes);
    AESParams p;
    p.macKey.assign(reinterpret_cast<const char*>(bytes), 32);
    p.key.assign(reinterpret_cast<const char*>(bytes + 32), 32);
    return p;
}

// The text is raw bytes, zeros included, so its length must come from size().
std::string RandomText(size_t n)
{
    std::string s(n, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(&s[0]), static_cast<int>(n));
    return s;
}

// The cipher, the context and the scratch buffer live as long as the object, so the timed loops
// pay for neither the fetch nor a new context. The key is set again in each call, by the init.
class CLibrarySiv {
public:
    explicit CLibrarySiv(const AESParams& p)
        : m_cipher(EVP_CIPHER_fetch(nullptr, "AES-256-SIV", nullptr)), m_ctx(EVP_CIPHER_CTX_new())
    {
        // SIV takes a double-length key: the first half authenticates, the second encrypts.
        // Swapping the halves would give other output than the same parameters should.
        std::memcpy(m_key, p.macKey.data(), 32);
        std::memcpy(m_key + 32, p.key.data(), 32);
    }
    ~CLibrarySiv()
    {
        EVP_CIPHER_CTX_free(m_ctx);
        EVP_CIPHER_free(m_cipher);
    }

    // Base64 of tag || cipher text.
    bool Encode(const std::string& in, std::string& out)
    {
        // The tag is known once the text has been encrypted, yet it stands first, so 16 bytes are
        // left free for it and the cipher text starts behind them.
        m_raw.resize(16 + in.size());
        int len = 0, fin = 0;
        if (EVP_EncryptInit_ex2(m_ctx, m_cipher, m_key, nullptr, nullptr) != 1 ||
            EVP_EncryptUpdate(m_ctx, m_raw.data() + 16, &len, reinterpret_cast<const unsigned char*>(in.data()),
                              static_cast<int>(in.size())) != 1 ||
            EVP_EncryptFinal_ex(m_ctx, m_raw.data() + 16 + len, &fin) != 1 ||
            EVP_CIPHER_CTX_ctrl(m_ctx, EVP_CTRL_AEAD_GET_TAG, 16, m_raw.data()) != 1)
            return false;
        // For a 16-byte cell the raw size is 32, which gives 4 * (34 / 3) = 44 characters; the
        // extra one takes the zero that EVP_EncodeBlock appends, and the second resize cuts it off
        // again.
        out.resize(4 * ((m_raw.size() + 2) / 3) + 1);
        const int n =
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]), m_raw.data(), static_cast<int>(m_raw.size()));
        out.resize(static_cast<size_t>(n));
        return true;
    }

    bool Decode(const std::string& in, std::string& out)
    {
        m_raw.resize(in.size() / 4 * 3);
        int n = EVP_DecodeBlock(m_raw.data(), reinterpret_cast<const unsigned char*>(in.data()),
                                static_cast<int>(in.size()));
        // A failed decode gives -1. Good results are multiples of 3, so the smallest to pass is
        // 18, from 24 characters, and the look at the last two below stays inside the string.
        if (n < 17)
            return false;
        // EVP_DecodeBlock counts padding as bytes. The 44 characters of a 16-byte cell give 33;
        // one '=' brings that to 32, and 16 without the tag.
        n -= static_cast<int>(std::count(in.end() - 2, in.end(), '='));
        out.resize(static_cast<size_t>(n) - 16);
        int len = 0, fin = 0;
        // SIV checks the tag while it decrypts, so the tag must be set before the update.
        return EVP_DecryptInit_ex2(m_ctx, m_cipher, m_key, nullptr, nullptr) == 1 &&
               EVP_CIPHER_CTX_ctrl(m_ctx, EVP_CTRL_AEAD_SET_TAG, 16, m_raw.data()) == 1 &&
               EVP_DecryptUpdate(m_ctx, reinterpret_cast<unsigned char*>(&out[0]), &len, m_raw.data() + 16, n - 16) ==
                   1 &&
               EVP_DecryptFinal_ex(m_ctx, nullptr, &fin) == 1;
    }

private:
    EVP_CIPHER* m_cipher;
    EVP_CIPHER_CTX* m_ctx;
    unsigned char m_key[64];
    std::vector<unsigned char> m_raw;
};

void BM_CodecEncode(benchmark::State& state)
{
    const AESParams params = RandomParams();
    // The codec calls take no key; the parameters reach them through this scope, which must stay
    // alive for the whole loop.
    Keel::Encrypt::CAESParamsSetRAII scope(params);
    const std::string plain = RandomText(static_cast<size_t>(state.range(0)));
    std::string code;
    for (auto _ : state) {
        if (!Keel::Encrypt::Base64AndAESEncode(code, plain))
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(code.data());
    }
    // Plain bytes are counted here and in the decode runs too, so the rates compare directly.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_LibraryEncode(benchmark::State& state)
{
    CLibrarySiv siv(RandomParams());
    const std::string plain = RandomText(static_cast<size_t>(state.range(0)));
    std::string code;
    for (auto _ : state) {
        if (!siv.Encode(plain, code))
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(code.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_CodecDecode(benchmark::State& state)
{
    const AESParams params = RandomParams();
    Keel::Encrypt::CAESParamsSetRAII scope(params);
    std::string code, back;
    Keel::Encrypt::Base64AndAESEncode(code, RandomText(static_cast<size_t>(state.range(0))));
    for (auto _ : state) {
        if (!Keel::Encrypt::AESBase64Decode(back, code))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_LibraryDecode(benchmark::State& state)
{
    const AESParams params = RandomParams();
    CLibrarySiv siv(params);
    std::string code, back;
    siv.Encode(RandomText(static_cast<size_t>(state.range(0))), code);
    for (auto _ : state) {
        if (!siv.Decode(code, back))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_CodecEncode)->Arg(16)->Arg(64)->Arg(1024);
BENCHMARK(BM_LibraryEncode)->Arg(16)->Arg(64)->Arg(1024);
BENCHMARK(BM_CodecDecode)->Arg(16)->Arg(64)->Arg(1024);
BENCHMARK(BM_LibraryDecode)->Arg(16)->Arg(64)->Arg(1024);

BENCHMARK_MAIN();
