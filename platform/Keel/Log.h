#pragma once

#include "Keel/Singleton.h"

#include <log4cxx/spi/location/locationinfo.h>

#include <atomic>
#include <cstdarg>
#include <mutex>
#include <vector>

#if defined(__GNUC__)
#define KEEL_PRINTF_FORMAT(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))
#else
#define KEEL_PRINTF_FORMAT(fmtIndex, firstArg)
#endif

namespace Keel {

namespace Testing {
class LogCapture;
} // namespace Testing

namespace details {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3, Fatal = 4, Off = 5 };

// The process logger, reached as Keel::CSingleton<Keel::details::CLog>::Instance().
// Each call formats its message into a 4,096-byte buffer (longer texts are cut) and hands
// it, with the source location, to the log4cxx logger of the given name (names are taken
// as given, case-sensitive). Without a log4cxx configuration of its own the process logs
// to stderr at the threshold named by DOORWARD_LOG_LEVEL (Debug, Info, Warn, Error, Fatal,
// Off; Warn when unset). Safe to call from every thread.
class CLog {
    friend class CSingleton<CLog>;

public:
    static constexpr int kBufferSize = 4096;

    // The format index counts the implicit object argument.
    void Debug(const char* loggerName, const log4cxx::spi::LocationInfo& where, const char* fmt, ...)
        KEEL_PRINTF_FORMAT(4, 5);
    void Info(const char* loggerName, const log4cxx::spi::LocationInfo& where, const char* fmt, ...)
        KEEL_PRINTF_FORMAT(4, 5);
    void Warn(const char* loggerName, const log4cxx::spi::LocationInfo& where, const char* fmt, ...)
        KEEL_PRINTF_FORMAT(4, 5);
    void Error(const char* loggerName, const log4cxx::spi::LocationInfo& where, const char* fmt, ...)
        KEEL_PRINTF_FORMAT(4, 5);
    void Fatal(const char* loggerName, const log4cxx::spi::LocationInfo& where, const char* fmt, ...)
        KEEL_PRINTF_FORMAT(4, 5);

    // The output threshold in force (captures see every level).
    LogLevel GetThreshold() const { return static_cast<LogLevel>(m_threshold.load(std::memory_order_relaxed)); }

    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

private:
    friend class Testing::LogCapture;

    CLog();
    ~CLog();

    void Write(LogLevel level, const char* loggerName, const log4cxx::spi::LocationInfo& where, const char* fmt,
               va_list args);
    void AddCapture(Testing::LogCapture* capture);
    void RemoveCapture(Testing::LogCapture* capture);

    std::atomic<int> m_threshold;
    std::atomic<int> m_captureCount{0};
    std::mutex m_captureMutex;
    std::vector<Testing::LogCapture*> m_captures;
};

} // namespace details
} // namespace Keel

// Module-side logging: KLOG_ERROR("ACC", "InitDatabase error, msg: %s", text);
// The location carries the file, the full function signature and the line.
#define KLOG_DEBUG(name, ...)                                                                                          \
    ::Keel::CSingleton<::Keel::details::CLog>::Instance()->Debug(name, LOG4CXX_LOCATION, __VA_ARGS__)
#define KLOG_INFO(name, ...)                                                                                           \
    ::Keel::CSingleton<::Keel::details::CLog>::Instance()->Info(name, LOG4CXX_LOCATION, __VA_ARGS__)
#define KLOG_WARN(name, ...)                                                                                           \
    ::Keel::CSingleton<::Keel::details::CLog>::Instance()->Warn(name, LOG4CXX_LOCATION, __VA_ARGS__)
#define KLOG_ERROR(name, ...)                                                                                          \
    ::Keel::CSingleton<::Keel::details::CLog>::Instance()->Error(name, LOG4CXX_LOCATION, __VA_ARGS__)
#define KLOG_FATAL(name, ...)                                                                                          \
    ::Keel::CSingleton<::Keel::details::CLog>::Instance()->Fatal(name, LOG4CXX_LOCATION, __VA_ARGS__)
