/*
 * Checks the field coding done by Base64AndAESEncode and AESBase64Decode: equal texts give equal
 * codes under one key, and a code that was altered or made under another key is refused. A code is
 * Base64 of a 16-byte tag followed by cipher text as long as the plain text, and OpenSSL's SIV
 * cipher serves as the yardstick. The key comes from the innermost CAESParamsSetRAII scope of the
 * calling thread, else from DOORWARD_FIELD_KEY, else from the installation's key file.
 * Environment, home folder and fault hooks are state shared across the process, so the fixture
 * puts them in a known condition around each test.
 */
#include "Keel/Encrypt.h"
#include "Keel/TestingUtil.h"

#include "TempHome.h"

#include <QByteArray>
#include <openssl/evp.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace {

using namespace Keel::Encrypt;

// The bytes differ on each run, so checks built on them must hold for arbitrary values, zero bytes
// included.
std::string RandomBytes(size_t n)
{
    static std::random_device rd;
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rd() & 0xFF);
    return s;
}

// The two 32-byte halves are drawn independently. Together they make up the 64 bytes that
// AES-256-SIV takes as its key.
AESParams RandomParams()
{
    AESParams p;
    p.key = RandomBytes(32);
    p.macKey = RandomBytes(32);
    return p;
}

std::string ToBase64(const std::string& raw)
{
    return QByteArray(raw.data(), static_cast<int>(raw.size())).toBase64().toStdString();
}

// Qt's default decoding skips characters outside the alphabet, so this helper serves to look
// inside codes already expected to be well formed, not to judge whether a text is valid.
std::string FromBase64(const std::string& text)
{
    const QByteArray raw = QByteArray::fromBase64(QByteArray::fromStdString(text));
    return std::string(raw.constData(), static_cast<size_t>(raw.size()));
}

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // The unsigned type matters: a byte such as 0xE5 held in a signed char would be negative and
    // index outside the digits. Here it gives 14 and 5, "e5".
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// A failed encode is recorded against the running test but does not stop it; the caller then gets
// whatever the encoder left in the string.
std::string Encode(const std::string& plain)
{
    std::string out;
    EXPECT_TRUE(Base64AndAESEncode(out, plain));
    return out;
}

// Each test gets its own installation (a fresh key file) and no key from the environment.
class EncryptTest : public DoorwardTest::CTempHomeTest {
protected:
    void SetUp() override
    {
        // The value is copied before the variable is removed, because the pointer from getenv may
        // not outlive a change to the environment.
        const char* env = std::getenv("DOORWARD_FIELD_KEY");
        m_hadEnv = env != nullptr;
        if (env)
            m_oldEnv = env;
        unsetenv("DOORWARD_FIELD_KEY");
    }
    // Some tests set the variable themselves, so it has to be removed again when it was absent at
    // the start. Resetting the hooks keeps a fault that was armed but not used up from hitting the
    // next test.
    void TearDown() override
    {
        if (m_hadEnv)
            setenv("DOORWARD_FIELD_KEY", m_oldEnv.c_str(), 1);
        else
            unsetenv("DOORWARD_FIELD_KEY");
        Keel::Testing::ResetUtilHooks();
    }

private:
    // Tells a variable that was absent from one that was set but empty; m_oldEnv is empty in both
    // cases.
    bool m_hadEnv = false;
    std::string m_oldEnv;
};

TEST_F(EncryptTest, CodingIsDeterministicAndReadsBack)
{
    struct Row {
        const char* name;
        std::string plain;
    };
    // The binary row states its length because a plain literal would end at its first zero byte.
    const Row rows[] = {
        {"empty", ""},
        {"one byte", "1"},
        {"phone", "13800138000"},
        {"mail", "someone@example.org"},
        {"utf-8", "\xE5\xBC\xA0\xE4\xB8\x89"},
        {"binary with zeros", std::string("\x00\x01\x00\xFF", 4)},
        {"fingerprint-sized", RandomBytes(1024)},
    };
    std::set<std::string> codes;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string first = Encode(row.plain), second = Encode(row.plain);
        EXPECT_EQ(first, second);
        // An empty text is coded as an empty string, with no tag at all. For others the size is
        // rounded up to whole groups of three bytes: the 11-byte phone number makes 27 bytes with
        // its tag, and (27 + 2) / 3 * 4 is 36 characters.
        if (row.plain.empty()) {
            EXPECT_EQ(first, "");
        } else {
            // Standard Base64 of a 16-byte tag and a cipher text as long as the plain text.
            EXPECT_EQ(first.size(), (16 + row.plain.size() + 2) / 3 * 4);
            EXPECT_EQ(first.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                      std::string::npos);
            EXPECT_EQ(FromBase64(first).size(), 16 + row.plain.size());
            // Under a random key a short cipher text equals its plain text by chance (one byte:
            // once in 256 runs), so only texts of four bytes and more are checked for it.
            if (row.plain.size() >= 4) {
                EXPECT_NE(FromBase64(first).substr(16), row.plain) << "the text must be enciphered, not only coded";
            }
        }
        // The old content shows that decoding replaces the output, for the empty text too.
        std::string back = "stale";
        EXPECT_TRUE(AESBase64Decode(back, first));
        EXPECT_EQ(back, row.plain);
        codes.insert(first);
    }
    EXPECT_EQ(codes.size(), sizeof rows / sizeof rows[0]) << "different texts must give different codes";
}

// The library's own AES-256-SIV is the reference: codes written by either must read back with
// the other, so every length around the block edges is compared byte for byte.
std::string ReferenceSeal(const AESParams& p, const std::string& plain)
{
    // SIV expects the authentication half first and the encryption half second. Swapping the two
    // copies would still run but give different codes.
    unsigned char key[64];
    std::memcpy(key, p.macKey.data(), 32);
    std::memcpy(key + 32, p.key.data(), 32);
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-256-SIV", nullptr);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // The tag takes the first 16 bytes and the cipher text follows, the same layout the encoder
    // uses before Base64.
    std::string out(16 + plain.size(), '\0');
    unsigned char* o = reinterpret_cast<unsigned char*>(&out[0]);
    int len = 0, fin = 0;
    // The chain stops at the first step that fails, so no call gets a null cipher or context. The
    // tag is fetched last, because it is complete only after the final step.
    const bool ok = cipher && ctx && EVP_EncryptInit_ex2(ctx, cipher, key, nullptr, nullptr) == 1 &&
                    EVP_EncryptUpdate(ctx, o + 16, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                                      static_cast<int>(plain.size())) == 1 &&
                    EVP_EncryptFinal_ex(ctx, o + 16 + len, &fin) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_GET_TAG, 16, o) == 1;
    EVP_CIPHER_CTX_free(ctx);
    EVP_CIPHER_free(cipher);
    // An empty result means failure and cannot be mistaken for a code, since a successful one has
    // at least the 16 bytes of its tag.
    return ok ? out : std::string();
}

// The reference itself is the construction of RFC 5297: its deterministic example (A.1, with
// associated data, on the 128-bit variant) comes out byte for byte.
TEST_F(EncryptTest, TheReferenceMeetsTheRfcExample)
{
    // The key is 32 bytes long although the cipher is the 128-bit one, because SIV uses two keys
    // of 16 bytes each.
    const QByteArray key = QByteArray::fromHex("fffefdfcfbfaf9f8f7f6f5f4f3f2f1f0f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");
    const QByteArray ad = QByteArray::fromHex("101112131415161718191a1b1c1d1e1f2021222324252627");
    const QByteArray plain = QByteArray::fromHex("112233445566778899aabbccddee");
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-128-SIV", nullptr);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    unsigned char tag[16];
    std::string out(static_cast<size_t>(plain.size()), '\0');
    int len = 0, fin = 0;
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    // The first update has no output buffer, which marks its input as associated data: it goes
    // into the tag but yields no cipher text. It must come before the plain text.
    const bool ok =
        cipher && ctx && EVP_EncryptInit_ex2(ctx, cipher, k, nullptr, nullptr) == 1 &&
        EVP_EncryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(ad.constData()), ad.size()) == 1 &&
        EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(&out[0]), &len,
                          reinterpret_cast<const unsigned char*>(plain.constData()), plain.size()) == 1 &&
        EVP_EncryptFinal_ex(ctx, nullptr, &fin) == 1 && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_GET_TAG, 16, tag) == 1;
    EVP_CIPHER_CTX_free(ctx);
    EVP_CIPHER_free(cipher);
    ASSERT_TRUE(ok);
    // Tag and cipher text are joined in that order: 16 + 14 bytes, so 60 hex digits.
    EXPECT_EQ(
        "85632d07c6e8f37f950acd320a2ecc9340c02b9690c4dc04daef7f6afe5c",
        (QByteArray(reinterpret_cast<const char*>(tag), 16) + QByteArray::fromStdString(out)).toHex().toStdString());
}

TEST_F(EncryptTest, CodesAreTheStandardConstructionAtEveryLength)
{
    for (int round = 0; round < 3; ++round) {
        const AESParams params = RandomParams();
        // The scope hands Encode and the decoder the same keys that ReferenceSeal receives as an
        // argument.
        CAESParamsSetRAII scope(params);
        // The step from 15 to 16 matters most, as SIV pads a last part shorter than one block and
        // treats longer texts differently. The other lengths sit around multiples of the block
        // size, and a few are well away from them.
        for (size_t n : {1,  2,  7,  15,  16,  17,  31,  32,  33,  47,   48,   49,
                         63, 64, 65, 100, 255, 256, 511, 512, 513, 1000, 1024, 4099}) {
            SCOPED_TRACE(n);
            const std::string plain = RandomBytes(n);
            const std::string reference = ReferenceSeal(params, plain);
            // Without a reference the comparisons below would say nothing about the encoder, so
            // the test stops here.
            ASSERT_FALSE(reference.empty());
            EXPECT_EQ(Hex(FromBase64(Encode(plain))), Hex(reference));
            std::string back;
            // The opposite direction: a code built by the library must be readable too.
            EXPECT_TRUE(AESBase64Decode(back, ToBase64(reference)));
            EXPECT_EQ(back, plain);
        }
    }
}

TEST_F(EncryptTest, EveryTextTheEncoderDidNotProduceFails)
{
    const std::string plain = "secret"; // 6 bytes: the code ends with "=="
    const std::string code = Encode(plain);
    const std::string raw = FromBase64(code);
    // 16 tag bytes and 6 text bytes make 22, one more than a multiple of three. That leftover byte
    // is what produces the "==", which the padding rows and the unused-bits row rely on.
    ASSERT_EQ(raw.size(), 22u);
    ASSERT_EQ(code.substr(code.size() - 2), "==");

    // Changes one bit in the raw bytes and codes them again, so the text stays proper Base64 and
    // just the tag check can refuse it. Byte 0 lies in the tag, byte 21 is the last of the cipher
    // text.
    auto flip = [&](size_t at, int bit) {
        std::string r = raw;
        r[at] = static_cast<char>(r[at] ^ bit);
        return ToBase64(r);
    };
    // The character before "==" carries 2 bits of data and 4 unused bits; setting an unused
    // one gives a different text that lax decoders read as the same bytes.
    std::string nonCanonical = code;
    {
        static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        char& c = nonCanonical[nonCanonical.size() - 3];
        // Flips the lowest of the character's six bits, which is one of the four unused ones. In a
        // proper code those four are zero, so the index goes up by one, for example from 'Q' (16)
        // to 'R' (17).
        c = alphabet[alphabet.find(c) ^ 1];
    }
    AESParams other = RandomParams();
    std::string foreignKeyCode;
    {
        CAESParamsSetRAII scope(other);
        foreignKeyCode = Encode(plain);
    }

    struct Row {
        const char* name;
        std::string text;
    };
    // Some rows are proper Base64 with the wrong content and must fail on length or tag; others
    // are malformed text that a tolerant decoder might repair into the right bytes. A tag alone is
    // refused as well, because the encoder writes an empty text as an empty code. Blanks and line
    // breaks are not skipped.
    const Row rows[] = {
        {"flipped bit in the tag", flip(0, 0x01)},
        {"flipped bit in the cipher text", flip(21, 0x80)},
        {"last byte cut off", ToBase64(raw.substr(0, raw.size() - 1))},
        {"last four characters cut off", code.substr(0, code.size() - 4)},
        {"tag alone", ToBase64(raw.substr(0, 16))},
        {"a byte appended", ToBase64(raw + "x")},
        {"tag and cipher text swapped", ToBase64(raw.substr(16) + raw.substr(0, 16))},
        {"foreign Base64 of the right length", ToBase64(RandomBytes(22))},
        {"valid Base64 of a wrong length", "QUJD"},
        {"coded under another key", foreignKeyCode},
        {"not Base64 at all", "not base64!"},
        {"a character outside the alphabet", "*" + code.substr(1)},
        {"URL-safe alphabet", std::string(code).replace(0, 1, "-")},
        {"line break inside", code.substr(0, 8) + "\n" + code.substr(8)},
        {"trailing blank", code + " "},
        {"padding missing", code.substr(0, code.size() - 2)},
        {"padding in the middle", code.substr(0, 4) + "==" + code.substr(6)},
        {"unused bits set", nonCanonical},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + ": " + row.text);
        // A row equal to the good code would prove nothing by failing.
        ASSERT_NE(row.text, code);
        std::string out = "stale";
        EXPECT_FALSE(AESBase64Decode(out, row.text));
        EXPECT_EQ(out, "") << "a failed decode must not hand out any text";
    }
    std::string out;
    // The unchanged code still decodes, so the failures above come from the changes and not from a
    // lost key.
    EXPECT_TRUE(AESBase64Decode(out, code));
    EXPECT_EQ(out, plain);
}

TEST_F(EncryptTest, ParametersAreScopedPerThreadAndKeysDiffer)
{
    const std::string plain = "card-password-4711";
    const std::string byDefault = Encode(plain);
    const AESParams a = RandomParams(), b = RandomParams();
    std::string underA, underB, inOtherThread;
    {
        // Scopes nest like a stack: a, then b inside it, then a again, then the installation's own
        // parameters once the outer block ends.
        CAESParamsSetRAII scopeA(a);
        underA = Encode(plain);
        {
            CAESParamsSetRAII scopeB(b);
            underB = Encode(plain);
            std::string out = "stale";
            EXPECT_FALSE(AESBase64Decode(out, underA)) << "a text coded under one key must fail under another";
            EXPECT_EQ(out, "");
        }
        EXPECT_EQ(Encode(plain), underA) << "the inner scope must give the outer parameters back";
        // The worker starts while scope a is active here, and must not inherit it.
        std::thread worker([&] { inOtherThread = Encode(plain); });
        worker.join();
    }
    EXPECT_NE(underA, underB);
    EXPECT_NE(underA, byDefault);
    EXPECT_EQ(inOtherThread, byDefault) << "another thread keeps the installation's parameters";
    EXPECT_EQ(Encode(plain), byDefault);

    // Half keys that differ in only one half must give different codes too.
    AESParams onlyMacChanged = a;
    // The encryption half stays that of a, so a code equal to underA would mean that the MAC half
    // is ignored.
    onlyMacChanged.macKey = b.macKey;
    CAESParamsSetRAII scope(onlyMacChanged);
    EXPECT_NE(Encode(plain), underA);
}

TEST_F(EncryptTest, DefaultParametersComeFromTheFieldKey)
{
    // 64 raw bytes become 128 hex digits in the variable. The first 32 bytes are the MAC half and
    // the rest the encryption half.
    const std::string fieldKey = RandomBytes(64);
    setenv("DOORWARD_FIELD_KEY", Hex(fieldKey).c_str(), 1);
    const AESParams params = GetDefaultAESParams();
    EXPECT_EQ(params.macKey, fieldKey.substr(0, 32));
    EXPECT_EQ(params.key, fieldKey.substr(32));

    const std::string plain = "110101199003077777";
    const std::string byDefault = Encode(plain);
    {
        CAESParamsSetRAII scope(params);
        EXPECT_EQ(Encode(plain), byDefault);
    }

    // Another installation's key cannot read it.
    setenv("DOORWARD_FIELD_KEY", Hex(RandomBytes(64)).c_str(), 1);
    // The new value counts from the next call on, so a key used earlier in the process may not be
    // kept in its place.
    std::string out;
    EXPECT_FALSE(AESBase64Decode(out, byDefault));

    // Without the key file's or the environment's key there is no coding at all.
    struct Row {
        const char* name;
        std::string env;
    };
    // The first row has the right length and fails on its digits alone; the second has proper
    // digits but half the length. A variable that is set but empty is also an error and does not
    // fall back to the key file.
    const Row unusable[] = {{"not hex", std::string(128, 'z')}, {"too short", Hex(RandomBytes(32))}, {"empty", ""}};
    for (const Row& row : unusable) {
        SCOPED_TRACE(row.name);
        setenv("DOORWARD_FIELD_KEY", row.env.c_str(), 1);
        EXPECT_TRUE(GetDefaultAESParams().key.empty());
        std::string coded = "stale";
        EXPECT_FALSE(Base64AndAESEncode(coded, plain));
        EXPECT_EQ(coded, "");
        // With a key, the empty text succeeds and also gives "". Here just the return value tells
        // the two cases apart.
        EXPECT_FALSE(Base64AndAESEncode(coded, ""));
        std::string decoded = "stale";
        EXPECT_FALSE(AESBase64Decode(decoded, byDefault));
        EXPECT_EQ(decoded, "");
    }
}

TEST_F(EncryptTest, TheInstallationKeyFileKeepsCodesReadable)
{
    const std::string plain = "13900001111";
    const std::string first = Encode(plain);
    EXPECT_EQ(Encode(plain), first);
    {
        // While this second home exists, the coding uses its key file and so another key. When the
        // block ends the first home is current again, and the old code must be readable with the
        // key kept there.
        DoorwardTest::CTempHome otherInstallation;
        std::string out;
        EXPECT_FALSE(AESBase64Decode(out, first));
        EXPECT_NE(Encode(plain), first);
    }
    std::string out;
    EXPECT_TRUE(AESBase64Decode(out, first));
    EXPECT_EQ(out, plain);
}

TEST_F(EncryptTest, FaultHooksFailTheNextCalls)
{
    // The code is made before the fault is armed, as encoding afterwards would use the fault up.
    const std::string code = Encode("x");
    Keel::Testing::FailNextEncode();
    std::string out = "stale";
    EXPECT_FALSE(Base64AndAESEncode(out, "x"));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(Base64AndAESEncode(out, "x"));
    EXPECT_EQ(out, code);

    // The count says how many calls fail. Both must also clear the output, and the third works
    // without any reset.
    Keel::Testing::FailNextDecode(2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        out = "stale";
        EXPECT_FALSE(AESBase64Decode(out, code));
        EXPECT_EQ(out, "");
    }
    EXPECT_TRUE(AESBase64Decode(out, code));
    EXPECT_EQ(out, "x");
}

} // namespace
