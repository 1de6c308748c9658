/*
 * Applies face-blacklist commands to the list held in a device's access state and builds the
 * replies to them. Stop changes nothing and has no reply, clear empties the list and yields one
 * result, and other commands are handled as an upload of persons. An upload reads the picture
 * files first, edits the list in one EditAccess call and then appends the progress replies
 * followed by a result naming the succeeded and failed ids. Replies are only added to the caller's
 * vector here, in the order they are meant to be sent.
 */
#include "Gantry/GantryBlacklist.h"

#include "Gantry/GantryDocument.h"
#include "Site/Site.h"

namespace Gantry {

int ApplyBlacklistDocument(const std::string& guid, int command, const Site::XmlNode& table,
                           std::vector<std::string>& replies, std::string& note)
{
    const std::string head = "indexCode=\"" + EscapeAttr(guid) + "\"";
    if (command == 4224) {
        note = "stop";
        return kOk;
    }
    if (command == 4225) {
        // A clear the device cannot keep is refused in the call: the module then keeps the
        // device's results and lists it as not cleared.
        if (!Site::CSite::Instance().EditAccess(
                guid, [](Site::AccessState& state, const Site::DeviceLayout&) { state.blacklist.clear(); }))
            return kNotKept;
        note = "clear";
        replies.push_back(WriteReply(4227, "<result " + head + " clearStatus=\"0\" resultStatus=\"0\"/>"));
        return kOk;
    }
    std::vector<std::string> succeeded, failed;
    int added = 0, removed = 0;
    const Site::XmlNode* data = table.Child("data");
    // With no data or pictureInfos, infos is null and no person is processed, yet command 4222
    // still clears the list below.
    const Site::XmlNode* infos = data ? data->Child("pictureInfos") : nullptr;
    const std::set<std::string> refused = Site::CSite::Instance().Script(guid).refusedBlacklistCards;
    // The pictures are read before the device's state is taken, so no file read holds the site.
    std::map<std::string, std::string> pictures;
    if (infos) {
        for (const Site::XmlNode* info : infos->Children("info")) {
            std::string bytes;
            // Status "2" is a removal and needs no picture. A file that is missing or empty gets
            // no map entry, and that absence is what marks the person as failed during the edit.
            // The path is the key, so persons sharing a picture share one entry.
            if (info->Attr("status") != "2" && ReadFile(info->Attr("picData"), bytes))
                pictures[info->Attr("picData")] = std::move(bytes);
        }
    }
    const bool kept =
        Site::CSite::Instance().EditAccess(guid, [&](Site::AccessState& state, const Site::DeviceLayout&) {
            auto& list = state.blacklist;
            if (command == 4222)
                list.clear(); // a whole upload replaces what the device held
            if (infos) {
                for (const Site::XmlNode* info : infos->Children("info")) {
                    const std::string id = info->Attr("id");
                    if (info->Attr("status") == "2") {
                        // Erasing an id the device does not hold does nothing and still counts as
                        // a successful removal.
                        list.erase(id);
                        succeeded.push_back(id);
                        ++removed;
                        continue;
                    }
                    BlacklistEntry e;
                    e.cardNo = info->Attr("cardNo");
                    e.name = info->Attr("name");
                    e.sex = std::atoi(info->Attr("sex").c_str());
                    const auto picture = pictures.find(info->Attr("picData"));
                    // A refused card or unread picture leaves the list untouched for this id:
                    // under 4223 an earlier entry stays, under 4222 it has already gone with the
                    // clear.
                    if (refused.count(e.cardNo) != 0 || picture == pictures.end()) {
                        failed.push_back(id);
                        continue;
                    }
                    e.picture = picture->second;
                    // An id already present is overwritten, so re-uploading a person updates the
                    // entry instead of adding a second.
                    list[id] = e;
                    succeeded.push_back(id);
                    ++added;
                }
            }
        });
    if (!kept) {
        // Nothing of it was taken: every person it named failed, whatever the device would have
        // said of each, so that the module stores none as uploaded or removed.
        succeeded.clear();
        // Outcomes gathered during the edit are dropped before the ids are listed again; otherwise
        // a person could be named twice or in both lists.
        failed.clear();
        added = removed = 0;
        if (infos) {
            for (const Site::XmlNode* info : infos->Children("info"))
                failed.push_back(info->Attr("id"));
        }
    }
    // Progress is reported for an upload that was not kept too; only the final result tells the
    // difference.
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
    // 0 means all succeeded, 1 all failed, 2 mixed. Three succeeded and none failed gives 0, none
    // and two gives 1, three and two gives 2. An edit that was not kept gives 1 even if the
    // document named nobody and failed is empty.
    const int status = !kept ? 1 : failed.empty() ? 0 : (succeeded.empty() ? 1 : 2);
    replies.push_back(WriteReply(4227, "<result " + head + " clearStatus=\"0\" resultStatus=\"" +
                                           std::to_string(status) + "\"/>" + lists));
    note = "added " + std::to_string(added) + " removed " + std::to_string(removed) + " failed " +
           std::to_string(failed.size()) + (kept ? "" : " not kept");
    // Also returned when the edit was not kept: for an upload that failure travels in the result
    // reply, not in the return code.
    return kOk;
}

namespace Testing {

std::map<std::string, BlacklistEntry> BlacklistOf(const std::string& guid)
{
    return Site::CSite::Instance().ReadAccess(guid).blacklist;
}

void ResetBlacklists()
{
    // Each device is cleared through its own edit, as a clear command would do it, but without
    // producing replies.
    for (const Site::DeviceLayout& device : Site::CSite::Instance().Devices()) {
        Site::CSite::Instance().EditAccess(
            device.guid, [](Site::AccessState& state, const Site::DeviceLayout&) { state.blacklist.clear(); });
    }
}

} // namespace Testing
} // namespace Gantry
