#include "logical/AdvancedConfig/ConfigXmlBuilder.h"

#include "CMarkup/MarkupSTL.h"
#include "logical/AdvancedConfig/GantryConfigDocument.h"
#include "logical/NetWork/AccessDefinations.h"

namespace Doorward {
namespace {

// An element with total = count, entered so its children go inside.
bool AddList(CMarkupSTL& doc, const char* name, int total)
{
    return doc.AddElem(name) && doc.SetAttrib("total", total);
}

} // namespace

bool CConfigXmlBuilder::SetAntiBackPath(const std::string& device, const AntiBackPathParam& route)
{
    std::string xml;
    return BuildAntiBackXml(xml, route) && SendGantryConfig(device, xml);
}

bool CConfigXmlBuilder::BuildAntiBackXml(std::string& xml, const AntiBackPathParam& route)
{
    CMarkupSTL doc;
    if (!InitConfigCmdXmlDoc(doc, "4003"))
        return false;
    if (!doc.AddElem("antiInfo") || !doc.SetAttrib("enabled", route.Paths.empty() ? 0 : 1) ||
        !doc.SetAttrib("firstReaderId", route.FirstReaderId))
        return false;
    if (!AddList(doc, "antiPaths", static_cast<int>(route.Paths.size())) || !doc.IntoElem())
        return false;
    for (const AntiBackPathInfo& path : route.Paths) {
        if (!doc.AddElem("antiPath") || !doc.SetAttrib("readerId", path.ReaderId) ||
            !doc.SetAttrib("followReaderIds", path.FollowReaderIds))
            return false;
    }
    doc.OutOfElem();
    xml = doc.GetDoc();
    return true;
}

bool CConfigXmlBuilder::SetReaderVerifyPlan(const std::string& device, const ReaderVerifyPlanParam& plan)
{
    std::string xml;
    return BuildReaderVerifyPlanXml(xml, plan) && SendGantryConfig(device, xml);
}

bool CConfigXmlBuilder::BuildReaderVerifyPlanXml(std::string& xml, const ReaderVerifyPlanParam& plan)
{
    CMarkupSTL doc;
    if (!InitConfigCmdXmlDoc(doc, "4002"))
        return false;
    const int index = plan.ReaderNo;
    if (!AddList(doc, "weekSchedules", 1) || !doc.IntoElem() || !doc.AddElem("weekSchedule") ||
        !doc.SetAttrib("weekIndex", index) || !doc.SetAttrib("monday", plan.Monday) ||
        !doc.SetAttrib("tuesday", plan.Tuesday) || !doc.SetAttrib("wednesday", plan.Wednesday) ||
        !doc.SetAttrib("thursday", plan.Thursday) || !doc.SetAttrib("friday", plan.Friday) ||
        !doc.SetAttrib("saturday", plan.Saturday) || !doc.SetAttrib("sunday", plan.Sunday) || !doc.OutOfElem())
        return false;
    if (!AddList(doc, "holidaySchedules", 0) || !AddList(doc, "holidayGroups", 0))
        return false;
    if (!AddList(doc, "planTemplates", 1) || !doc.IntoElem() || !doc.AddElem("planTemplate") ||
        !doc.SetAttrib("planIndex", index) || !doc.SetAttrib("weekplan", index) ||
        !doc.SetAttrib("holidayGroupPlan", "") || !doc.OutOfElem())
        return false;
    if (!AddList(doc, "readerVerifyPlans", 1) || !doc.IntoElem() || !doc.AddElem("readerVerifyPlan") ||
        !doc.SetAttrib("readerNo", index) || !doc.SetAttrib("planIndex", index) || !doc.OutOfElem())
        return false;
    xml = doc.GetDoc();
    return true;
}

} // namespace Doorward
