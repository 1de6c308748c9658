#include "Site/SiteEvents.h"

namespace Site {

CSiteEvents& CSiteEvents::Instance()
{
    static CSiteEvents events;
    return events;
}

void CSiteEvents::SetLiveFeed(LiveFeed feed)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_feed = std::move(feed);
}

void CSiteEvents::SetLeaveOutOfFeed(const std::string& guid, bool leaveOut)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (leaveOut)
        m_leftOut.insert(guid);
    else
        m_leftOut.erase(guid);
}

SiteEvent CSiteEvents::Generate(const std::string& guid, SiteEvent passage)
{
    LiveFeed feed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto& log = m_logs[guid];
        passage.serialNo = log.empty() ? 1 : log.back().serialNo + 1;
        log.push_back(passage);
        if (!m_leftOut.count(guid))
            feed = m_feed;
    }
    if (feed)
        feed(guid, passage);
    return passage;
}

std::vector<SiteEvent> CSiteEvents::Logged(const std::string& guid, uint32_t first, uint32_t last) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<SiteEvent> out;
    const auto it = m_logs.find(guid);
    if (it == m_logs.end())
        return out;
    for (const SiteEvent& e : it->second) {
        if (e.serialNo >= first && e.serialNo <= last)
            out.push_back(e);
    }
    return out;
}

std::string CSiteEvents::StorePicture(const std::string& guid, const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string url = "http://site.pictures/" + guid + "/" + std::to_string(m_nextPicture++) + ".jpg";
    m_pictures[url] = bytes;
    return url;
}

bool CSiteEvents::Picture(const std::string& url, std::string& bytes) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_pictures.find(url);
    if (it == m_pictures.end())
        return false;
    bytes = it->second;
    return true;
}

void CSiteEvents::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_logs.clear();
    m_pictures.clear();
    m_leftOut.clear();
    m_feed = nullptr;
}

} // namespace Site
