/*
 * Every level method packs its variable arguments into a va_list and passes them to Write, which
 * serves two independent destinations: the registered captures and the log4cxx logger of the given
 * name. The threshold is read from the environment once, at construction, and holds back only the
 * log4cxx side. The capture list is touched only under its mutex, while an atomic count mirrors
 * its size so that Write can skip the lock when nobody captures.
 */
#include "Keel/Log.h"

#include "Keel/StringUtil.h"
#include "Keel/TestingCore.h"

#include <log4cxx/consoleappender.h>
#include <log4cxx/level.h>
#include <log4cxx/logger.h>
#include <log4cxx/patternlayout.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Keel {
namespace details {
namespace {

LogLevel ThresholdFromEnvironment()
{
    const char* value = std::getenv("DOORWARD_LOG_LEVEL");
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    const std::string name = value ? value : "";
    struct Name {
        const char* text;
        LogLevel level;
    };
    static const Name names[] = {{"debug", LogLevel::Debug}, {"info", LogLevel::Info},   {"warn", LogLevel::Warn},
                                 {"error", LogLevel::Error}, {"fatal", LogLevel::Fatal}, {"off", LogLevel::Off}};
    for (const Name& n : names)
        if (StringUtil::EqualsNoCase(name, n.text))
            return n.level;
    // Unset or unknown: quiet enough for test runs, loud enough for faults.
    return LogLevel::Warn;
}

log4cxx::LevelPtr ToLog4cxx(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return log4cxx::Level::getDebug();
    case LogLevel::Info:
        return log4cxx::Level::getInfo();
    case LogLevel::Warn:
        return log4cxx::Level::getWarn();
    case LogLevel::Error:
        return log4cxx::Level::getError();
    case LogLevel::Fatal:
        return log4cxx::Level::getFatal();
    case LogLevel::Off:
        break;
    }
    // Off breaks out of the switch instead of returning there, so a value outside the enumeration
    // also ends here and every path returns a level.
    return log4cxx::Level::getOff();
}

std::string QualifiedFunction(const log4cxx::spi::LocationInfo& where)
{
    const std::string cls = where.getClassName();
    const std::string method = where.getMethodName();
    return cls.empty() ? method : cls + "::" + method;
}

} // namespace

// Before C++17 a static constexpr member needs this definition as soon as it is odr-used, for
// example bound to a reference; later standards accept it as redundant.
constexpr int CLog::kBufferSize;

CLog::CLog() : m_threshold(static_cast<int>(ThresholdFromEnvironment()))
{
    // A log4cxx configuration of the process's own (LOG4CXX_CONFIGURATION) wins; otherwise
    // one plain line per entry on stderr.
    log4cxx::LoggerPtr root = log4cxx::Logger::getRootLogger();
    // An appender already on the root means logging is configured; adding a second one would print
    // entries twice.
    if (root->getAllAppenders().empty()) {
        auto layout = std::make_shared<log4cxx::PatternLayout>(
            LOG4CXX_STR("%d{yyyy-MM-dd HH:mm:ss,SSS} %-5p [%t] %c %F:%L %C::%M - %m%n"));
        root->addAppender(std::make_shared<log4cxx::ConsoleAppender>(layout, log4cxx::ConsoleAppender::getSystemErr()));
    }
    root->setLevel(ToLog4cxx(GetThreshold()));
}

// log4cxx's own statics may already be gone when the process exits, so nothing of it is
// touched here.
CLog::~CLog() = default;

// A macro, because va_start must run inside the variadic function itself and name its last fixed
// parameter, which therefore has to be called fmt.
#define KEEL_LOG_FORWARD(level)                                                                                        \
    va_list args;                                                                                                      \
    va_start(args, fmt);                                                                                               \
    Write(level, loggerName, where, fmt, args);                                                                        \
    va_end(args)

void CLog::Debug(const char* loggerName, const log4cxx::spi::LocationInfo& where, const char* fmt, ...)
{
    KEEL_LOG_FORWARD(LogLevel::Debug);
}

void CLog::Info(const char* loggerName, const log4cxx::spi::LocationInfo& where, const char* fmt, ...)
{
    KEEL_LOG_FORWARD(LogLevel::Info);
}

void CLog::Warn(const char* loggerName, const log4cxx::spi::LocationInfo& where, const char* fmt, ...)
{
    KEEL_LOG_FORWARD(LogLevel::Warn);
}

void CLog::Error(const char* loggerName, const log4cxx::spi::LocationInfo& where, const char* fmt, ...)
{
    KEEL_LOG_FORWARD(LogLevel::Error);
}

void CLog::Fatal(const char* loggerName, const log4cxx::spi::LocationInfo& where, const char* fmt, ...)
{
    KEEL_LOG_FORWARD(LogLevel::Fatal);
}

#undef KEEL_LOG_FORWARD

void CLog::Write(LogLevel level, const char* loggerName, const log4cxx::spi::LocationInfo& where, const char* fmt,
                 va_list args)
{
    // Levels compare by number: at Warn (2), Info (1) is dropped and Error (3) passes; at Off (5)
    // even Fatal (4) is dropped.
    const bool toOutput = static_cast<int>(level) >= m_threshold.load(std::memory_order_relaxed);
    // Only a quick look without the lock. A capture removed right after it is simply no longer in
    // the list when the loop below runs.
    const bool toCapture = m_captureCount.load(std::memory_order_acquire) > 0;
    if (!toOutput && !toCapture)
        return;

    // Bounded formatting: a longer text is cut at kBufferSize - 1 characters.
    char buffer[kBufferSize];
    // A va_list can be consumed only once, so the text is formatted here for both destinations. A
    // negative result is a formatting error that leaves the buffer unreliable, hence the empty
    // text.
    if (std::vsnprintf(buffer, sizeof buffer, fmt ? fmt : "", args) < 0)
        buffer[0] = '\0';
    const char* name = loggerName ? loggerName : "";

    if (toCapture) {
        Testing::LogCapture::Entry entry;
        entry.level = level;
        entry.logger = name;
        entry.file = where.getFileName() ? where.getFileName() : "";
        entry.function = QualifiedFunction(where);
        entry.line = where.getLineNumber();
        entry.text = buffer;
        // Held through all Record calls, so once RemoveCapture has returned no thread is still
        // writing to that capture. Record must not log through this class, as the mutex is not
        // recursive.
        std::lock_guard<std::mutex> lock(m_captureMutex);
        for (Testing::LogCapture* capture : m_captures)
            capture->Record(entry);
    }
    if (toOutput) {
        log4cxx::LoggerPtr logger = *name ? log4cxx::Logger::getLogger(name) : log4cxx::Logger::getRootLogger();
        const log4cxx::LevelPtr l4level = ToLog4cxx(level);
        // forcedLog skips the level check, so a stricter level configured for this logger has to
        // be respected here.
        if (logger->isEnabledFor(l4level))
            logger->forcedLog(l4level, std::string(buffer), where);
    }
}

void CLog::AddCapture(Testing::LogCapture* capture)
{
    std::lock_guard<std::mutex> lock(m_captureMutex);
    m_captures.push_back(capture);
    // Stored while the lock is still held, so the count cannot drift from the list; the release
    // pairs with the acquire load in Write.
    m_captureCount.store(static_cast<int>(m_captures.size()), std::memory_order_release);
}

void CLog::RemoveCapture(Testing::LogCapture* capture)
{
    std::lock_guard<std::mutex> lock(m_captureMutex);
    // Takes out every occurrence of the pointer; one that was never added leaves the list as it
    // is.
    m_captures.erase(std::remove(m_captures.begin(), m_captures.end(), capture), m_captures.end());
    m_captureCount.store(static_cast<int>(m_captures.size()), std::memory_order_release);
}

} // namespace details
} // namespace Keel
