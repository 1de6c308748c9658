#include "logical/AdvancedConfig/PhoneWhiteListMgr.h"

#include "Conduit/Conduit.h"
#include "Keel/Guid.h"
#include "Keel/Log.h"
#include "logical/AdvancedConfig/GantryConfigDocument.h"

#include <tinyxml.h>

#include <algorithm>

namespace Doorward {

std::string CPhoneWhiteListMgr::TrimTrailingChar(const std::string& text, char c)
{
    std::string out = text;
    if (!out.empty() && out.back() == c)
        out.pop_back();
    return out;
}

bool CPhoneWhiteListMgr::LGCPhoneWhiteListGet(const std::string& device, std::vector<PhoneWhiteListParamStruct>& out)
{
    conduit::PhoneControlConfigRecord record;
    if (!Keel::CSingleton<conduit::CPhoneControlConfig>::Instance()->Get(device, record))
        return false;
    out.clear();
    const size_t count = std::min(static_cast<size_t>(std::max(record.iCount, 0)), record.vecEntries.size());
    for (size_t i = 0; i < count; ++i) {
        const conduit::PhoneControlEntry& e = record.vecEntries[i];
        PhoneWhiteListParamStruct p;
        p.ID = Keel::GuidUtil::CreateGuid();
        p.PhoneNo = TrimTrailingChar(e.strPhoneNo, ',');
        p.OpenDoors = TrimTrailingChar(e.strOpenDoors, ',');
        p.CloseDoors = TrimTrailingChar(e.strCloseDoors, ',');
        p.NormalOpens = TrimTrailingChar(e.strNormalOpens, ',');
        p.NormalCloses = TrimTrailingChar(e.strNormalCloses, ',');
        p.ArmAlarmIns = TrimTrailingChar(e.strArmAlarmIns, ',');
        p.DisarmAlarmIns = TrimTrailingChar(e.strDisarmAlarmIns, ',');
        out.push_back(p);
    }
    return true;
}

bool CPhoneWhiteListMgr::LGCPhoneWhiteListSet(const std::string& device,
                                              const std::vector<PhoneWhiteListParamStruct>& entries) const
{
    const std::string xml = BuildPhoneWhiteListXml(entries);
    if (xml.empty()) {
        KLOG_ERROR("ACC", "Failed to make phone white list xml!");
        return false;
    }
    // Phone numbers are personal data: the log gets the document without them.
    KLOG_INFO("ACC", "The phone white list xml content : %s\n", BuildPhoneWhiteListXml(entries, true).c_str());
    if (!SendGantryConfig(device, xml)) {
        KLOG_ERROR("ACC", "CPhoneWhiteListMgr::LGCPhoneWhiteListSet invoke Gantry_SetDevConfig failed.");
        return false;
    }
    return true;
}

std::string CPhoneWhiteListMgr::BuildPhoneWhiteListXml(const std::vector<PhoneWhiteListParamStruct>& entries,
                                                       bool maskPhones)
{
    TiXmlDocument doc;
    TiXmlElement* data = InitConfigCmdTinyXmlDoc(doc, "4014");
    TiXmlElement* list = AddTinyXmlChild(data, "phoneDoors");
    list->SetAttribute("total", static_cast<int>(entries.size()));
    for (const PhoneWhiteListParamStruct& e : entries) {
        TiXmlElement* item = AddTinyXmlChild(list, "phoneDoor");
        item->SetAttribute("phoneNo", maskPhones ? "***" : e.PhoneNo.c_str());
        item->SetAttribute("openDoors", e.OpenDoors.c_str());
        item->SetAttribute("closeDoors", e.CloseDoors.c_str());
        item->SetAttribute("normalOpens", e.NormalOpens.c_str());
        item->SetAttribute("normalCloses", e.NormalCloses.c_str());
        item->SetAttribute("armAlarmIns", e.ArmAlarmIns.c_str());
        item->SetAttribute("disarmAlarmIns", e.DisarmAlarmIns.c_str());
    }
    return PrintTinyXmlDoc(doc);
}

} // namespace Doorward
