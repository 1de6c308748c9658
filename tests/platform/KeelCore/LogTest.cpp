#include "Keel/Log.h"
#include "Keel/TestingCore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using Keel::details::LogLevel;
using Keel::Testing::LogCapture;

namespace {

// Logs one line at the level and returns the line of the call.
struct CLogSite {
    static int EmitAtLevel(LogLevel level, const char* logger)
    {
        // Each log call and its return share a line, so __LINE__ is the call's line.
        // clang-format off
        switch (level) {
        case LogLevel::Debug:
            KLOG_DEBUG(logger, "entry %d of %s", 1, "debug"); return __LINE__;
        case LogLevel::Info:
            KLOG_INFO(logger, "entry %d of %s", 2, "info"); return __LINE__;
        case LogLevel::Warn:
            KLOG_WARN(logger, "entry %d of %s", 3, "warn"); return __LINE__;
        case LogLevel::Error:
            KLOG_ERROR(logger, "entry %d of %s", 4, "error"); return __LINE__;
        case LogLevel::Fatal:
            KLOG_FATAL(logger, "entry %d of %s", 5, "fatal"); return __LINE__;
        case LogLevel::Off:
            break;
        }
        // clang-format on
        return -1;
    }
};

// Replaces the process logger by one built under the given environment value.
class CLoggerUnderLevel {
public:
    explicit CLoggerUnderLevel(const char* value)
    {
        const char* old = std::getenv("DOORWARD_LOG_LEVEL");
        m_hadOld = old != nullptr;
        if (old)
            m_old = old;
        if (value)
            setenv("DOORWARD_LOG_LEVEL", value, 1);
        else
            unsetenv("DOORWARD_LOG_LEVEL");
        Keel::Testing::ResetSingleton<Keel::details::CLog>();
    }
    ~CLoggerUnderLevel()
    {
        if (m_hadOld)
            setenv("DOORWARD_LOG_LEVEL", m_old.c_str(), 1);
        else
            unsetenv("DOORWARD_LOG_LEVEL");
        Keel::Testing::ResetSingleton<Keel::details::CLog>();
    }

private:
    bool m_hadOld = false;
    std::string m_old;
};

} // namespace

TEST(KeelLogTest, CaptureRecordsLevelNameAndSourceLocationOfEveryLevel)
{
    struct Row {
        LogLevel level;
        const char* logger;
        const char* text;
    };
    const Row rows[] = {
        {LogLevel::Debug, "ACC", "entry 1 of debug"},  {LogLevel::Info, "GANTRY", "entry 2 of info"},
        {LogLevel::Warn, "Gantry", "entry 3 of warn"}, {LogLevel::Error, "quillby", "entry 4 of error"},
        {LogLevel::Fatal, "err", "entry 5 of fatal"},
    };
    // Output off: a capture still sees every level.
    CLoggerUnderLevel quiet("off");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        LogCapture capture;
        const int line = CLogSite::EmitAtLevel(row.level, row.logger);
        const auto entries = capture.Entries();
        ASSERT_EQ(entries.size(), 1u);
        const auto& e = entries[0];
        EXPECT_EQ(e.level, row.level);
        EXPECT_EQ(e.logger, row.logger) << "names are kept as given, case included";
        EXPECT_EQ(e.text, row.text);
        EXPECT_EQ(e.line, line);
        EXPECT_NE(e.file.find("LogTest.cpp"), std::string::npos) << e.file;
        EXPECT_NE(e.function.find("CLogSite::EmitAtLevel"), std::string::npos) << e.function;
    }
}

TEST(KeelLogTest, MessageIsCutToTheFormatBuffer)
{
    struct Row {
        size_t length;
        size_t kept;
    };
    const size_t max = Keel::details::CLog::kBufferSize - 1;
    const Row rows[] = {{0, 0}, {1, 1}, {max - 1, max - 1}, {max, max}, {max + 1, max}, {5000, max}, {20000, max}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.length);
        std::string text;
        for (size_t i = 0; i < row.length; ++i)
            text.push_back(static_cast<char>('a' + i % 26));
        LogCapture capture;
        KLOG_DEBUG("ACC", "%s", text.c_str());
        const auto entries = capture.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].text.size(), row.kept);
        EXPECT_EQ(entries[0].text, text.substr(0, row.kept));
    }
    // The cut also applies to what the format itself adds.
    LogCapture capture;
    KLOG_DEBUG("ACC", "%05d|%-3s|%.2f|%s", 42, "x", 2.5, std::string(5000, 'z').c_str());
    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text.size(), max);
    EXPECT_EQ(entries[0].text.substr(0, 16), "00042|x  |2.50|z");
}

TEST(KeelLogTest, EntriesFromManyThreadsArriveWholeAndInEachThreadsOrder)
{
    constexpr int kThreads = 8;
    constexpr int kLines = 300;
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                KLOG_DEBUG("ACC", "thread %d line %d", t, i);
        });
    }
    for (auto& th : threads)
        th.join();

    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), static_cast<size_t>(kThreads * kLines));
    std::vector<int> next(kThreads, 0);
    for (const auto& e : entries) {
        int t = -1;
        int i = -1;
        ASSERT_EQ(std::sscanf(e.text.c_str(), "thread %d line %d", &t, &i), 2) << e.text;
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        EXPECT_EQ(i, next[t]) << "thread " << t;
        next[t] = i + 1;
    }
}

TEST(KeelLogTest, OutputThresholdComesFromTheEnvironment)
{
    struct Row {
        const char* value; // nullptr: unset
        LogLevel logged;
        bool shown;
    };
    const Row rows[] = {
        {nullptr, LogLevel::Warn, true},   {nullptr, LogLevel::Info, false}, {"debug", LogLevel::Debug, true},
        {"INFO", LogLevel::Info, true},    {"Info", LogLevel::Debug, false}, {"error", LogLevel::Warn, false},
        {"error", LogLevel::Fatal, true},  {"off", LogLevel::Fatal, false},  {"chatty", LogLevel::Info, false},
        {"chatty", LogLevel::Error, true},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.value ? row.value : "(unset)") + " row " + std::to_string(n));
        CLoggerUnderLevel level(row.value);
        // A capture sees every level whatever the threshold.
        LogCapture capture;
        const std::string marker = "threshold-probe-" + std::to_string(n++);
        testing::internal::CaptureStderr();
        switch (row.logged) {
        case LogLevel::Debug:
            KLOG_DEBUG("ACC", "%s", marker.c_str());
            break;
        case LogLevel::Info:
            KLOG_INFO("ACC", "%s", marker.c_str());
            break;
        case LogLevel::Warn:
            KLOG_WARN("ACC", "%s", marker.c_str());
            break;
        case LogLevel::Error:
            KLOG_ERROR("ACC", "%s", marker.c_str());
            break;
        default:
            KLOG_FATAL("ACC", "%s", marker.c_str());
            break;
        }
        std::fflush(stderr);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find(marker) != std::string::npos, row.shown) << err;
        if (row.shown) {
            EXPECT_NE(err.find("ACC"), std::string::npos) << "the logger name is part of the line";
        }
        EXPECT_EQ(capture.Entries().size(), 1u);
    }
}
