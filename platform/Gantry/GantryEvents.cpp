#include "Gantry/GantryEvents.h"

#include "Gantry/GantryDocument.h"
#include "Site/SiteEvents.h"

#include <cstdlib>
#include <string>

namespace Gantry {

namespace {

// The most events a device answers to one page search.
constexpr size_t kPageSearchBatch = 2000;

bool ReadUnsigned(const std::string& text, uint32_t& out)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (v > 0xFFFFFFFFull)
        return false;
    out = static_cast<uint32_t>(v);
    return true;
}

// Every reply carries every field: the final one with zeros.
std::string Reply(const std::string& batch, int source, int status, const Site::SiteEvent* e)
{
    static const Site::SiteEvent kNone{0, 0, "", "", 0, 0, 0, 0, "", 0, 0};
    if (!e)
        e = &kNone;
    std::string data = "<searchEvent indexCode=\"\" batchIndex=\"" + EscapeAttr(batch) + "\" sourceIndex=\"" +
                       std::to_string(source) + "\" status=\"" + std::to_string(status) + "\"";
    {
        data += " eventID=\"" + std::to_string(e->eventId) + "\" time=\"" + EscapeAttr(e->time) +
                "\" majorEventType=\"" + std::to_string(e->major) + "\" minorEventType=\"" + std::to_string(e->minor) +
                "\" cardNo=\"" + EscapeAttr(e->cardNo) +
                "\" CardType=\"1\" whiteListNo=\"0\" reportChannel=\"0\" cardReaderType=\"1\" swipeCardType=\"0\" "
                "direction=\"" +
                std::to_string(e->direction) + "\" cardReaderNo=\"" + std::to_string(e->readerNo) + "\" doorNo=\"" +
                std::to_string(e->doorNo) + "\" verifyNo=\"0\" alarmInNo=\"" + std::to_string(e->alarmInNo) +
                "\" alarmOutNo=\"0\" caseNo=\"" + std::to_string(e->caseNo) +
                "\" rs485No=\"0\" cardGroupNo=\"0\" "
                "accessChannel=\"0\" distractDeviceNo=\"0\" employeeNo=\"0\" picUrl=\"\" serialNo=\"" +
                std::to_string(e->serialNo) + "\"";
    }
    data += "/>";
    return WriteReply(7003, data);
}

// The condition's event type: major 0 (or below) takes every event, minor 0 (or below) every
// event of the major.
bool TypeMatches(const Site::SiteEvent& e, int major, int minor)
{
    if (major <= 0)
        return true;
    return e.major == major && (minor <= 0 || e.minor == minor);
}

int IntAttr(const Site::XmlNode& node, const char* name)
{
    const std::string text = node.Attr(name, "0");
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    return end == text.c_str() ? 0 : static_cast<int>(v);
}

} // namespace

bool AnswerEventSearch(const std::string& guid, const Site::XmlNode& table, int& sourceIndex,
                       std::vector<std::string>& replies, std::vector<std::string>& pictures, std::string& note)
{
    const Site::XmlNode* data = table.Child("data");
    const Site::XmlNode* source = data ? data->Child("sourceIndex") : nullptr;
    const Site::XmlNode* cond = data ? data->Child("searchEventCond") : nullptr;
    if (!source || !cond)
        return false;
    const std::string sourceText = source->Attr("id");
    if (sourceText != "1" && sourceText != "2")
        return false;
    sourceIndex = sourceText == "1" ? 1 : 2;
    const Site::XmlNode* batchNode = data->Child("batchIndex");
    const std::string batch = batchNode ? batchNode->Attr("id", "0") : "0";
    uint32_t first = 0, last = 0xFFFFFFFFu;
    if (cond->HasAttr("startSerialNo") && !ReadUnsigned(cond->Attr("startSerialNo"), first))
        return false;
    if (cond->HasAttr("endSerialNo") && !ReadUnsigned(cond->Attr("endSerialNo"), last))
        return false;
    // A new page search ("EnableSearch" 1) goes by its conditions from the first event; the
    // serial range counts when the searcher fetches a further batch.
    if (cond->Attr("EnableSearch") == "1") {
        first = 0;
        last = 0xFFFFFFFFu;
    }
    // Times are the device's local texts, which order as the times do. A span whose end is not
    // after its start (the synchronisation sends the epoch twice) sets no time condition.
    const std::string start = cond->Attr("startTime");
    const std::string end = cond->Attr("endTime");
    const bool timed = end > start;
    const int major = IntAttr(*cond, "majorEventType");
    const int minor = IntAttr(*cond, "minorEventType");
    std::vector<Site::SiteEvent> events;
    for (Site::SiteEvent& e : Site::CSiteEvents::Instance().Logged(guid, first, last)) {
        if ((timed && (e.time < start || e.time > end)) || !TypeMatches(e, major, minor))
            continue;
        // A page search gets one batch; the searcher asks for the next by serial numbers.
        if (sourceIndex == 1 && events.size() == kPageSearchBatch)
            break;
        events.push_back(std::move(e));
    }
    for (const Site::SiteEvent& e : events)
        pictures.push_back(e.picture);
    for (const Site::SiteEvent& e : events)
        replies.push_back(Reply(batch, sourceIndex, 0, &e));
    pictures.push_back(std::string());
    replies.push_back(Reply(batch, sourceIndex, 1, nullptr));
    note = "source " + std::to_string(sourceIndex) + " serials " + std::to_string(first) + "-" + std::to_string(last) +
           " events " + std::to_string(events.size());
    return true;
}

} // namespace Gantry
