#pragma once

#include "Viewhub/IClientConfigSource.h"

#include <atomic>
#include <mutex>
#include <string>

namespace Viewhub {

// The host's client configuration as the module reads it: one current configuration with the
// daily event synchronisation time, which the host (or a test) sets, and which can be made
// absent. Safe from any thread; the configuration object lives as long as the source.
class CClientConfigSource : public orvane::IClientConfigSource {
public:
    static constexpr const char* kDefaultEventSyncTime = "00:00:00";

    CClientConfigSource();
    ~CClientConfigSource() override;
    CClientConfigSource(const CClientConfigSource&) = delete;
    CClientConfigSource& operator=(const CClientConfigSource&) = delete;

    orvane::IClientConfig* GetClientConfig() override;

    // Without a current configuration GetClientConfig answers null.
    void SetConfigPresent(bool present);
    // "hh:mm:ss"
    void SetEventSyncTime(const std::string& time);

private:
    class CClientConfig : public orvane::IClientConfig {
    public:
        std::string GetEventSyncTime() override;
        void SetEventSyncTime(const std::string& time);

    private:
        std::mutex m_mutex;
        std::string m_strEventSyncTime = kDefaultEventSyncTime;
    };

    CClientConfig m_config;
    std::atomic<bool> m_bPresent{true};
};

} // namespace Viewhub
