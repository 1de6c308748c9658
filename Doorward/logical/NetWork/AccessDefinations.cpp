#include "logical/NetWork/AccessDefinations.h"

#include "logical/Auxiliary/DeviceXml.h"

#include "CMarkup/MarkupSTL.h"
#include "Keel/Log.h"

#include <tinyxml.h>

#include <cstdlib>

namespace Doorward {
namespace {

std::vector<std::string> SplitKeepEmpty(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t pos = text.find(sep, start);
        parts.push_back(text.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos)
            return parts;
        start = pos + 1;
    }
}

bool Text(const TiXmlElement* e, const char* name, std::string& out)
{
    const char* v = e->Attribute(name);
    if (!v)
        return false;
    out = v;
    return true;
}

bool Int(const TiXmlElement* e, const char* name, int& out)
{
    return e->QueryIntAttribute(name, &out) == TIXML_SUCCESS;
}

enum class ErrorKind { Card, Finger, Face };

// The failed items of one kind; numbers convert as atoi does, attributes in any order. A card
// error needs its id and card number, a finger or face error its id.
void ReadErrors(const TiXmlElement* data, ErrorKind kind, std::vector<DownErrorInfo>& found)
{
    const char* list =
        kind == ErrorKind::Card ? "cardError" : (kind == ErrorKind::Finger ? "fingerError" : "faceError");
    const TiXmlElement* parent = data->FirstChildElement(list);
    if (!parent)
        return;
    for (const TiXmlElement* e = parent->FirstChildElement("error"); e; e = e->NextSiblingElement()) {
        DownErrorInfo info;
        for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
            const std::string name = a->Name();
            const char* value = a->Value();
            if (name == "id") {
                info.strID = value;
            } else if (name == "cardNo") {
                info.strCardNo = value;
            } else if (name == "errorCode") {
                int& code = kind == ErrorKind::Card
                                ? info.iCardErrorCode
                                : (kind == ErrorKind::Finger ? info.iFingerErrorCode : info.iFaceErrorCode);
                code = std::atoi(value);
            } else if (name == "errorMsg" && kind == ErrorKind::Card) {
                info.strErrorMsg = value;
            } else if (name == "fingerId" && kind == ErrorKind::Finger) {
                info.iFingerID = std::atoi(value);
            } else if (name == "faceId" && kind == ErrorKind::Face) {
                info.iFaceID = std::atoi(value);
            } else if (name == "readerId" && kind != ErrorKind::Card) {
                (kind == ErrorKind::Finger ? info.iFingerReaderID : info.iFaceReaderID) = std::atoi(value);
            }
        }
        if (!info.strID.empty() && (kind != ErrorKind::Card || !info.strCardNo.empty()))
            found.push_back(info);
    }
}

} // namespace

std::string FormatTimeGroupText(const std::vector<TesselGUIToolkit::ScheduleData>& segments)
{
    std::string text;
    for (const TesselGUIToolkit::ScheduleData& s : segments) {
        const int start = s.timeStart.hour() * 3600 + s.timeStart.minute() * 60 + s.timeStart.second();
        const int end = s.timeEnd.hour() * 3600 + s.timeEnd.minute() * 60 + s.timeEnd.second();
        if (start == 0 && end == 0)
            continue;
        text += std::to_string(start);
        text += ',';
        text += std::to_string(end);
        text += ';';
    }
    return text;
}

bool InitConfigCmdXmlDoc(CMarkupSTL& doc, const std::string& configCmd)
{
    if (!doc.SetDoc("<?xml version=\"1.0\" encoding=\"UTF - 8\"?>\r\n <table/>"))
        return false;
    doc.FindElem("table");
    doc.IntoElem();
    doc.AddElem("head");
    doc.SetAttrib("version", "1.0");
    doc.SetAttrib("charset", "utf - 8");
    if (!doc.AddElem("params") || !doc.SetAttrib("configCmd", configCmd))
        return false;
    if (!doc.AddElem("data"))
        return false;
    return doc.IntoElem();
}

bool ParseDoorAccessGantryCallBack(DownDoorAccessReturnParam& param, std::vector<DownErrorInfo>& errors,
                                   const char* xml)
{
    if (!xml)
        return false;
    TiXmlDocument doc;
    if (!ParseDeviceXml(doc, xml, TIXML_ENCODING_UTF8))
        return false;
    const TiXmlElement* root = doc.RootElement();
    if (!root)
        return false;
    const TiXmlElement* params = root->FirstChildElement("params");
    int command = 0;
    if (!params || !Int(params, "configCmd", command))
        return false;
    const TiXmlElement* data = root->FirstChildElement("data");
    if (!data)
        return false;
    std::string userData;
    if (command == kCmdDownloadProgress) {
        const TiXmlElement* p = data->FirstChildElement("progress");
        if (!p || !Text(p, "indexCode", param.strDeviceGUID) || !Int(p, "finished", param.iFinished) ||
            !Int(p, "batchIndex", param.iBatchIndex) || !Text(p, "userData", userData))
            return false;
        param.vecGroupGUIDs = SplitKeepEmpty(userData, '#');
        if (!Int(p, "sourceIndex", param.iSourceIndex))
            return false;
        param.iKind = 1;
        return true;
    }
    if (command != kCmdDownloadResult)
        return false;
    const TiXmlElement* r = data->FirstChildElement("result");
    if (!r || !Text(r, "indexCode", param.strDeviceGUID) || !Int(r, "clearStatus", param.iClearStatus) ||
        !Int(r, "resultStatus", param.iResultStatus) || !Int(r, "fingerStatus", param.iFingerStatus) ||
        !Int(r, "faceStatus", param.iFaceStatus) || !Int(r, "batchIndex", param.iBatchIndex) ||
        !Text(r, "userData", userData))
        return false;
    param.vecGroupGUIDs = SplitKeepEmpty(userData, '#');
    if (!Int(r, "sourceIndex", param.iSourceIndex))
        return false;
    if (const TiXmlElement* auth = data->FirstChildElement("authData")) {
        for (const TiXmlElement* s = auth->FirstChildElement("succeed"); s; s = s->NextSiblingElement()) {
            const TiXmlAttribute* first = s->FirstAttribute();
            if (first && std::string(first->Name()) == "id")
                param.vecSucceedIDs.push_back(first->Value());
        }
    }
    std::vector<DownErrorInfo> found;
    if (param.iResultStatus != 0)
        ReadErrors(data, ErrorKind::Card, found);
    if (param.iFingerStatus != 0)
        ReadErrors(data, ErrorKind::Finger, found);
    if (param.iFaceStatus != 0)
        ReadErrors(data, ErrorKind::Face, found);
    for (const DownErrorInfo& e : found) {
        for (auto it = param.vecSucceedIDs.begin(); it != param.vecSucceedIDs.end(); ++it) {
            if (*it == e.strID) {
                param.vecSucceedIDs.erase(it);
                break;
            }
        }
        errors.push_back(e);
    }
    param.iKind = 0;
    return true;
}

bool ParseBlacklistGantryCallBack(DownBlacklistReturnParam& param, const char* xml)
{
    static const char* kLogger = "ACC";
    TiXmlDocument doc;
    const TiXmlElement* root = ParseDeviceXml(doc, xml, TIXML_ENCODING_UTF8) ? doc.RootElement() : nullptr;
    if (!root) {
        KLOG_ERROR(kLogger, "[ParseBlacklistGantryCallBack]Cannot find Xml Root");
        return false;
    }
    const TiXmlElement* params = root->FirstChildElement("params");
    if (!params) {
        KLOG_ERROR(kLogger, "[ParseBlacklistGantryCallBack]Cannot find Xml params");
        return false;
    }
    int command = 0;
    if (!Int(params, "configCmd", command)) {
        KLOG_ERROR(kLogger, "[ParseBlacklistGantryCallBack]Cannot find Xml configCmd");
        return false;
    }
    if (command != kCmdBlacklistProgress && command != kCmdBlacklistResult)
        return false;
    const TiXmlElement* data = root->FirstChildElement("data");
    if (!data) {
        KLOG_ERROR(kLogger, "[ParseBlacklistGantryCallBack]Cannot find Xml data");
        return false;
    }
    if (command == kCmdBlacklistProgress) {
        const TiXmlElement* p = data->FirstChildElement("progress");
        if (!p) {
            KLOG_ERROR(kLogger, "[ParseBlacklistGantryCallBack]Cannot find Xml progress");
            return false;
        }
        if (!Text(p, "indexCode", param.strDeviceGUID)) {
            KLOG_ERROR(kLogger, "[ParseBlacklistGantryCallBack]Cannot find Xml indexCode");
            return false;
        }
        if (!Int(p, "finished", param.iProgress)) {
            KLOG_ERROR(kLogger, "[ParseBlacklistGantryCallBack]Cannot find Xml finished");
            return false;
        }
        param.iKind = 1;
        KLOG_INFO(kLogger,
                  "[ParseBlacklistGantryCallBack] Parse progress(4226) xml finished. device guid : %s, progress : %d.",
                  param.strDeviceGUID.c_str(), param.iProgress);
        return true;
    }
    const TiXmlElement* r = data->FirstChildElement("result");
    if (!r) {
        KLOG_ERROR(kLogger, "[ParseBlacklistGantryCallBack]Cannot find Xml result");
        return false;
    }
    if (!Text(r, "indexCode", param.strDeviceGUID)) {
        KLOG_ERROR(kLogger, "[ParseBlacklistGantryCallBack]Cannot find Xml indexCode");
        return false;
    }
    if (!Int(r, "clearStatus", param.iClearStatus)) {
        KLOG_ERROR(kLogger, "[ParseBlacklistGantryCallBack]Cannot find Xml clearStatus");
        return false;
    }
    if (!Int(r, "resultStatus", param.iResultStatus)) {
        KLOG_ERROR(kLogger, "[ParseBlacklistGantryCallBack]Cannot find Xml resultStatus");
        return false;
    }
    auto ids = [&](const char* list, const char* item, std::vector<std::string>& out) {
        const TiXmlElement* parent = data->FirstChildElement(list);
        if (!parent)
            return;
        for (const TiXmlElement* s = parent->FirstChildElement(item); s; s = s->NextSiblingElement()) {
            const TiXmlAttribute* first = s->FirstAttribute();
            if (first && std::string(first->Name()) == "id")
                out.push_back(first->Value());
        }
    };
    ids("succeedData", "succeed", param.vecSucceedIDs);
    ids("failedData", "failed", param.vecFailedIDs);
    param.iKind = 0;
    KLOG_INFO(kLogger, "[ParseBlacklistGantryCallBack] Parse result(4227) xml finished. device guid : %s, result : %d.",
              param.strDeviceGUID.c_str(), param.iResultStatus);
    return true;
}

} // namespace Doorward
