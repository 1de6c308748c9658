#include "logical/AdvancedConfig/MultiDoorInterLockListMgr.h"

#include "Conduit/Conduit.h"
#include "Keel/Guid.h"
#include "Keel/Log.h"
#include "logical/AdvancedConfig/GantryConfigDocument.h"

#include <tinyxml.h>

#include <algorithm>

namespace Doorward {

bool CMultiDoorInterLockListMgr::LGCMultiDoorInterLockGet(const std::string& device,
                                                          std::vector<MultiDoorInterLockListParamStruct>& out)
{
    conduit::MultiDoorLockConfigRecord record;
    if (!Keel::CSingleton<conduit::CMultiDoorLockConfig>::Instance()->Get(device, record))
        return false;
    out.clear();
    const size_t count = std::min(static_cast<size_t>(std::max(record.iGroupCount, 0)), record.vecDoorIds.size());
    for (size_t i = 0; i < count; ++i)
        out.push_back({Keel::GuidUtil::CreateGuid(), record.vecDoorIds[i]});
    return true;
}

bool CMultiDoorInterLockListMgr::LGCMultiDoorInterLockSet(
    const std::string& device, const std::vector<MultiDoorInterLockListParamStruct>& groups) const
{
    const std::string xml = BuildMultiDoorInterLockXml(groups);
    if (xml.empty()) {
        KLOG_INFO("ACC", "Failed to make multi door interlock xml!");
        return false;
    }
    KLOG_INFO("ACC", "%s", xml.c_str());
    if (!SendGantryConfig(device, xml)) {
        KLOG_ERROR("ACC", "CMultiDoorInterLockListMgr::LGCMultiDoorInterLockSet invoke Gantry_SetDevConfig failed.");
        return false;
    }
    return true;
}

std::string
CMultiDoorInterLockListMgr::BuildMultiDoorInterLockXml(const std::vector<MultiDoorInterLockListParamStruct>& groups)
{
    TiXmlDocument doc;
    TiXmlElement* data = InitConfigCmdTinyXmlDoc(doc, "4004");
    AddTinyXmlChild(data, "multiDoorLockInfo")->SetAttribute("enabled", groups.empty() ? 0 : 1);
    TiXmlElement* locks = AddTinyXmlChild(data, "multiDoorLocks");
    locks->SetAttribute("total", static_cast<int>(groups.size()));
    for (const MultiDoorInterLockListParamStruct& g : groups)
        AddTinyXmlChild(locks, "multiDoorLock")->SetAttribute("doorIds", g.DoorIds.c_str());
    return PrintTinyXmlDoc(doc);
}

} // namespace Doorward
