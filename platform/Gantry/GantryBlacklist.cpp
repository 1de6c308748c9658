#include "Gantry/GantryBlacklist.h"

#include "Gantry/GantryDocument.h"
#include "Site/Site.h"

#include <mutex>

namespace Gantry {
namespace {

std::mutex g_mutex;
std::map<std::string, std::map<std::string, BlacklistEntry>> g_lists; // by device GUID, then person id

} // namespace

void ApplyBlacklistDocument(const std::string& guid, int command, const Site::XmlNode& table,
                            std::vector<std::string>& replies, std::string& note)
{
    const std::string head = "indexCode=\"" + EscapeAttr(guid) + "\"";
    if (command == 4224) {
        note = "stop";
        return;
    }
    if (command == 4225) {
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            g_lists[guid].clear();
        }
        note = "clear";
        replies.push_back(WriteReply(4227, "<result " + head + " clearStatus=\"0\" resultStatus=\"0\"/>"));
        return;
    }
    std::vector<std::string> succeeded, failed;
    int added = 0, removed = 0;
    const Site::XmlNode* data = table.Child("data");
    const Site::XmlNode* infos = data ? data->Child("pictureInfos") : nullptr;
    const std::set<std::string> refused = Site::CSite::Instance().Script(guid).refusedBlacklistCards;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto& list = g_lists[guid];
        if (command == 4222)
            list.clear(); // a whole upload replaces what the device held
        if (infos) {
            for (const Site::XmlNode* info : infos->Children("info")) {
                const std::string id = info->Attr("id");
                if (info->Attr("status") == "2") {
                    list.erase(id);
                    succeeded.push_back(id);
                    ++removed;
                    continue;
                }
                BlacklistEntry e;
                e.cardNo = info->Attr("cardNo");
                e.name = info->Attr("name");
                e.sex = std::atoi(info->Attr("sex").c_str());
                if (refused.count(e.cardNo) != 0 || !ReadFile(info->Attr("picData"), e.picture)) {
                    failed.push_back(id);
                    continue;
                }
                list[id] = e;
                succeeded.push_back(id);
                ++added;
            }
        }
    }
    for (int step : Site::CSite::Instance().Script(guid).progressSteps)
        replies.push_back(WriteReply(4226, "<progress " + head + " finished=\"" + std::to_string(step) + "\"/>"));
    std::string lists;
    if (!succeeded.empty()) {
        lists += "<succeedData>";
        for (const std::string& id : succeeded)
            lists += "<succeed id=\"" + EscapeAttr(id) + "\"/>";
        lists += "</succeedData>";
    }
    if (!failed.empty()) {
        lists += "<failedData>";
        for (const std::string& id : failed)
            lists += "<failed id=\"" + EscapeAttr(id) + "\"/>";
        lists += "</failedData>";
    }
    const int status = failed.empty() ? 0 : (succeeded.empty() ? 1 : 2);
    replies.push_back(WriteReply(4227, "<result " + head + " clearStatus=\"0\" resultStatus=\"" +
                                           std::to_string(status) + "\"/>" + lists));
    note = "added " + std::to_string(added) + " removed " + std::to_string(removed) + " failed " +
           std::to_string(failed.size());
}

namespace Testing {

std::map<std::string, BlacklistEntry> BlacklistOf(const std::string& guid)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_lists.find(guid);
    return it == g_lists.end() ? std::map<std::string, BlacklistEntry>() : it->second;
}

void ResetBlacklists()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lists.clear();
}

} // namespace Testing
} // namespace Gantry
