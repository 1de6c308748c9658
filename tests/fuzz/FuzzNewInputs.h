#pragma once

// New inputs for a fuzz target, built by gcc as a plain program (libFuzzer needs clang): a
// bounded number of inputs mutated from the kept ones with a generator seeded from the commit
// under test, so that each commit tries inputs of its own and a red run is repeated from the
// seed it printed. DOORWARD_FUZZ_SEED sets the seed, DOORWARD_FUZZ_RUNS the inputs per share.
// An input that makes the target fail (a trap, a sanitizer report) is written to a file whose
// name the run prints, to be added to the target's kept inputs.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace DoorwardTest {
namespace Fuzz {

// The parsers log every input they refuse: thousands of refused inputs would bury a failure's
// report and slow the run. Set before main, ahead of the first log line.
inline const bool kQuietLogs = [] { return ::setenv("DOORWARD_LOG_LEVEL", "off", 0) == 0; }();

// The new inputs of one run are cut into this many shares, each a test case of its own, so that
// ctest runs them side by side and no case comes near its time limit on a loaded machine.
constexpr int kShares = 4;

// The seed of this run: DOORWARD_FUZZ_SEED, else the first 16 hex digits of the commit under
// test, else (no git) one drawn now; always printed.
inline uint64_t Seed()
{
    static const uint64_t seed = [] {
        bool ok = false;
        const uint64_t given = qEnvironmentVariable("DOORWARD_FUZZ_SEED").toULongLong(&ok, 0);
        if (ok)
            return given;
        QProcess git;
        git.start(QStringLiteral("git"), {QStringLiteral("-C"), QStringLiteral(DOORWARD_TEST_DATA_DIR),
                                          QStringLiteral("rev-parse"), QStringLiteral("HEAD")});
        if (git.waitForFinished(30000) && git.exitStatus() == QProcess::NormalExit && git.exitCode() == 0) {
            const uint64_t commit = git.readAllStandardOutput().trimmed().left(16).toULongLong(&ok, 16);
            if (ok)
                return commit;
        }
        return (uint64_t(std::random_device()()) << 32) | std::random_device()();
    }();
    return seed;
}

inline int RunsPerShare(int byDefault)
{
    bool ok = false;
    const int runs = qEnvironmentVariableIntValue("DOORWARD_FUZZ_RUNS", &ok);
    return ok && runs >= 0 ? runs : byDefault;
}

// The input being tried, for the failure handlers: written with plain system calls, as a
// handler may run after a trap.
struct Current {
    const char* data = nullptr;
    size_t size = 0;
    char path[512] = {};
    char note[4096] = {};
};
inline Current& Trying()
{
    static Current current;
    return current;
}

inline void WriteTried()
{
    const Current& c = Trying();
    if (!c.data || !c.path[0])
        return;
    const int fd = ::open(c.path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        size_t done = 0;
        while (done < c.size) {
            const ssize_t n = ::write(fd, c.data + done, c.size - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        ::close(fd);
    }
    const ssize_t ignored = ::write(STDERR_FILENO, c.note, std::strlen(c.note));
    (void)ignored;
}

inline void OnFatalSignal(int signal)
{
    WriteTried();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Catches the target's traps and the sanitizers' reports while it lives.
class CFailureCatcher {
public:
    CFailureCatcher()
    {
        for (int s : {SIGILL, SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGTRAP})
            ::signal(s, OnFatalSignal);
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback(WriteTried);
#endif
    }
    ~CFailureCatcher()
    {
        for (int s : {SIGILL, SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGTRAP})
            ::signal(s, SIG_DFL);
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback(nullptr);
#endif
        Trying() = Current();
    }
};

// Texts that parsers of markup and archives take apart: markup signs, numbers at their limits
// and the signatures of zip records.
inline const std::vector<QByteArray>& Tokens()
{
    static const std::vector<QByteArray> tokens = {
        "<",          ">",          "</",         "/>",       "=\"",         "\"",          "&amp;",
        "&#x0;",      "&#x",        "&#",         ";",        "<![CDATA[",   "]]>",         "<?xml version=\"1.0\"?>",
        "<!--",       "-->",        "0",          "-1",       "4294967295",  "-2147483648", "9223372036854775807",
        "1e999",      "..",         "../",        "/",        "\\",          "C:",          QByteArray("\0", 1),
        "PK\x01\x02", "PK\x03\x04", "PK\x05\x06", "\xff\xff", "\xef\xbb\xbf"};
    return tokens;
}

// One mutation of bytes, drawn from random: a bit flipped, a byte set, bytes cut out, copied,
// put in or swapped, a token put in, or a piece of another kept input spliced in.
inline void MutateOnce(QByteArray& bytes, const std::vector<QByteArray>& kept, std::mt19937_64& random)
{
    const auto below = [&random](int n) { return n <= 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(n)); };
    const int size = bytes.size();
    switch (below(8)) {
    case 0:
        if (size > 0) {
            const int at = below(size);
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << below(8)));
        }
        break;
    case 1:
        if (size > 0)
            bytes[below(size)] = static_cast<char>(below(256));
        break;
    case 2:
        if (size > 0) {
            const int at = below(size);
            bytes.remove(at, 1 + below(std::min(size - at, 64)));
        }
        break;
    case 3:
        if (size > 0) {
            const int from = below(size);
            const QByteArray piece = bytes.mid(from, 1 + below(std::min(size - from, 64)));
            bytes.insert(below(size + 1), piece);
        }
        break;
    case 4: {
        QByteArray fresh;
        for (int i = 1 + below(8); i > 0; --i)
            fresh += static_cast<char>(below(256));
        bytes.insert(below(size + 1), fresh);
        break;
    }
    case 5: {
        const QByteArray& token = Tokens()[static_cast<size_t>(below(static_cast<int>(Tokens().size())))];
        bytes.insert(below(size + 1), token);
        break;
    }
    case 6:
        if (size > 1) {
            const int a = below(size);
            const int b = below(size);
            const char first = bytes.at(a);
            bytes[a] = bytes.at(b);
            bytes[b] = first;
        }
        break;
    default: {
        const QByteArray& other = kept[static_cast<size_t>(below(static_cast<int>(kept.size())))];
        if (!other.isEmpty()) {
            const int from = below(other.size());
            bytes.insert(below(size + 1), other.mid(from, 1 + below(other.size() - from)));
        }
        break;
    }
    }
}

inline std::vector<QByteArray> KeptInputs(std::initializer_list<const char*> folders)
{
    std::vector<QByteArray> kept;
    for (const char* dir : folders) {
        const QDir folder(QStringLiteral(DOORWARD_TEST_DATA_DIR) + QString::fromLatin1(dir));
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                kept.push_back(file.readAll());
        }
    }
    return kept;
}

// Builds an input from random alone, for a target that knows the shape of what it looks for.
using BuildInput = QByteArray (*)(std::mt19937_64& random);

// Runs share number `share` of the run's new inputs through the target; keepIn names the folder
// (under the test data folder) where a failing input belongs. With build, every other input
// starts from a built one (and is mutated less) in place of a kept one. Returns the inputs tried.
inline int RunNewInputs(const char* target, std::initializer_list<const char*> folders, const char* keepIn, int share,
                        int runs, BuildInput build = nullptr)
{
    const std::vector<QByteArray> kept = KeptInputs(folders);
    if (kept.empty()) {
        ADD_FAILURE() << "no kept inputs for " << target;
        return 0;
    }
    const uint64_t seed = Seed();
    std::printf("fuzz %s: seed 0x%016llx, share %d of %d, %d new inputs (repeat with DOORWARD_FUZZ_SEED=0x%016llx)\n",
                target, static_cast<unsigned long long>(seed), share + 1, kShares, runs,
                static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    // Each share and each input has a generator of its own: one input is made again from the
    // seed, its share and its number alone.
    std::seed_seq shareSeed{uint32_t(seed >> 32), uint32_t(seed), uint32_t(share)};
    std::mt19937_64 shareRandom(shareSeed);
    const std::string folder = QDir::tempPath().toStdString();
    CFailureCatcher catcher;
    for (int run = 0; run < runs; ++run) {
        std::mt19937_64 random(shareRandom());
        const bool built = build && random() % 2 == 0;
        QByteArray bytes = built ? build(random) : kept[random() % kept.size()];
        for (int n = built ? static_cast<int>(random() % 3) : 1 + static_cast<int>(random() % 8); n > 0; --n)
            MutateOnce(bytes, kept, random);
        if (bytes.size() > 64 * 1024)
            bytes.truncate(64 * 1024);
        Current& c = Trying();
        c.data = bytes.constData();
        c.size = static_cast<size_t>(bytes.size());
        std::snprintf(c.path, sizeof c.path, "%s/fuzz-%s-%016llx-%d-%d", folder.c_str(), target,
                      static_cast<unsigned long long>(seed), share, run);
        std::snprintf(c.note, sizeof c.note,
                      "\nfuzz %s: input %d of share %d of seed 0x%016llx made the target fail; it is in %.511s: add it "
                      "to tests/data/%s/\n",
                      target, run, share + 1, static_cast<unsigned long long>(seed), c.path, keepIn);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    }
    return runs;
}

} // namespace Fuzz
} // namespace DoorwardTest
