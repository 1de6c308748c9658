#include "logical/ACSEvent/SyncEventReply.h"

#include "logical/Auxiliary/DeviceXml.h"

#include "Gantry/Gantry.h"
#include "Keel/Log.h"
#include "Keel/TimeUtil.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace Doorward {
namespace {

const char kLogger[] = "ACC";
constexpr int kSearchEventReply = 7003;

// Runs of consecutive event codes with their resource kind and the host type of the first.
struct CHostEventRun {
    int32_t first;
    int32_t last;
    int32_t kind;
    int32_t firstType;
};

constexpr CHostEventRun kHostEvents[] = {
    {0x10301, 0x10301, 13, 200000}, {0x10302, 0x10302, 13, 200002}, {0x10303, 0x10304, 13, 200009},
    {0x10305, 0x10305, 13, 200001}, {0x10306, 0x10306, 13, 200011}, {0x10307, 0x10307, 13, 200003},
    {0x10308, 0x10311, 13, 200012}, {0x10312, 0x10312, 13, 200004}, {0x10313, 0x10314, 13, 200022},
    {0x10315, 0x10318, 17, 200500}, {0x10319, 0x1031b, 13, 200024}, {0x1031c, 0x1031e, 13, 200005},
    {0x1031f, 0x10329, 13, 200027}, {0x1032a, 0x1032b, 17, 200038}, {0x1032c, 0x1032c, 13, 200040},
    {0x1032d, 0x1032e, 16, 200504}, {0x1032f, 0x1032f, 13, 200008}, {0x10331, 0x10331, 14, 201027},
    {0x10332, 0x10334, 13, 200043}, {0x10335, 0x10335, 13, 200065}, {0x10336, 0x10337, 14, 201044},
    {0x10338, 0x10339, 13, 200052}, {0x1033a, 0x1033a, 13, 200082}, {0x10340, 0x10343, 13, 200054},
    {0x10344, 0x10345, 14, 201058}, {0x10346, 0x10349, 13, 200060}, {0x1034a, 0x10353, 13, 200072},
    {0x10356, 0x1035b, 13, 200066}, {0x1035c, 0x10366, 13, 200084}, {0x10370, 0x1037f, 13, 200095},
    {0x30101, 0x30102, 15, 202103}, {0x30103, 0x30112, 15, 202052}, {0x30113, 0x30113, 14, 201022},
    {0x30114, 0x30114, 14, 201024}, {0x30115, 0x30115, 15, 202015}, {0x30116, 0x30116, 15, 202018},
    {0x30117, 0x30117, 15, 202021}, {0x30118, 0x30119, 15, 202025}, {0x30120, 0x30138, 15, 202027},
    {0x30139, 0x3013e, 14, 201062}, {0x3013f, 0x30141, 15, 202105}, {0x30150, 0x30153, 15, 202108},
    {0x30154, 0x30156, 14, 201041}, {0x30160, 0x3016a, 14, 201070}, {0x3016b, 0x3016b, 15, 202112},
    {0x3016c, 0x3016d, 15, 202118}, {0x3016e, 0x3016e, 15, 202113}, {0x30201, 0x30201, 15, 202004},
    {0x30202, 0x30206, 15, 202068}, {0x30207, 0x30207, 15, 202014}, {0x30208, 0x30208, 15, 202013},
    {0x30209, 0x3020b, 15, 202073}, {0x3020c, 0x3020d, 15, 202005}, {0x3020e, 0x3020f, 15, 202016},
    {0x30210, 0x30211, 15, 202019}, {0x30212, 0x30214, 15, 202022}, {0x30301, 0x30301, 15, 202007},
    {0x30302, 0x30307, 15, 202079}, {0x30308, 0x30308, 15, 202008}, {0x30309, 0x3030d, 14, 201031},
    {0x3030e, 0x3030e, 14, 201023}, {0x3030f, 0x30312, 14, 201018}, {0x30313, 0x30317, 15, 202085},
    {0x30318, 0x30319, 14, 201025}, {0x30321, 0x30321, 15, 202115}, {0x30322, 0x30322, 15, 202117},
    {0x30401, 0x30402, 15, 202009}, {0x30501, 0x30501, 15, 202090}, {0x30601, 0x30602, 15, 202091},
    {0x30603, 0x30603, 14, 201036}, {0x30604, 0x30604, 14, 201004}, {0x30605, 0x30605, 15, 202011},
    {0x30606, 0x30606, 14, 201005}, {0x30700, 0x30700, 14, 201013}, {0x30701, 0x30702, 14, 201002},
    {0x30703, 0x30703, 14, 201037}, {0x30704, 0x30705, 14, 201000}, {0x30706, 0x30706, 14, 201029},
    {0x30801, 0x30801, 14, 201012}, {0x30802, 0x30802, 15, 202012}, {0x30901, 0x30901, 14, 201010},
    {0x30902, 0x30903, 15, 202002}, {0x30904, 0x30904, 14, 201008}, {0x30905, 0x30906, 15, 202093},
    {0x30907, 0x30907, 14, 201014}, {0x30908, 0x30909, 15, 202095}, {0x3090a, 0x3090a, 14, 201016},
    {0x3090b, 0x3090b, 14, 201009}, {0x30910, 0x30910, 15, 202116}, {0x30a01, 0x30a01, 14, 201011},
    {0x30a02, 0x30a02, 14, 201038}, {0x30a03, 0x30a03, 14, 201015}, {0x30a04, 0x30a04, 14, 201017},
    {0x30b01, 0x30b02, 15, 202097}, {0x30b03, 0x30b03, 14, 201039}, {0x30b04, 0x30b04, 15, 202000},
    {0x30b05, 0x30b05, 15, 202099}, {0x30c01, 0x30c02, 13, 200046}, {0x30c03, 0x30c03, 15, 202100},
    {0x30c04, 0x30c04, 14, 201030}, {0x30d01, 0x30d02, 15, 202101}, {0x30d03, 0x30d03, 13, 200048},
    {0x30d04, 0x30d04, 13, 200064}, {0x30d05, 0x30d06, 14, 201006}, {0x30e01, 0x30e01, 14, 201040},
    {0x30f01, 0x30f04, 16, 200508}, {0x30f05, 0x30f05, 15, 202001}, {0x30f06, 0x30f08, 15, 202076},
    {0x30f09, 0x30f09, 14, 201028}, {0x30f0a, 0x30f0a, 13, 200083}, {0x30f0b, 0x30f0c, 14, 201068},
    {0x31000, 0x3100c, 14, 201083}, {0x3ff04, 0x3ff04, 13, 200049}, {0x3ff06, 0x3ff07, 13, 200041},
    {0x90001, 0x90002, 16, 200506},
};

struct CField {
    enum Kind { kText, kInt, kTime, kSerial };
    const char* name;
    Kind kind;
    const char* missing; // named in the error text
};

// The attributes of "searchEvent", in reading order.
constexpr CField kFields[] = {
    {"indexCode", CField::kText, "indexCode"},
    {"batchIndex", CField::kInt, "batchIndex"},
    {"sourceIndex", CField::kInt, "sourceIndex"},
    {"status", CField::kInt, "status"},
    {"eventID", CField::kInt, "event id"},
    {"time", CField::kTime, "time"},
    {"majorEventType", CField::kInt, "major"},
    {"minorEventType", CField::kInt, "minor"},
    {"cardNo", CField::kText, "cardNo"},
    {"CardType", CField::kInt, "cardType"},
    {"whiteListNo", CField::kInt, "whiteListNo"},
    {"reportChannel", CField::kInt, "reportChannel"},
    {"cardReaderType", CField::kInt, "cardReaderType"},
    {"swipeCardType", CField::kInt, "swipeCardType"},
    {"direction", CField::kInt, "direction"},
    {"cardReaderNo", CField::kInt, "cardReaderNo"},
    {"doorNo", CField::kInt, "doorNo"},
    {"verifyNo", CField::kInt, "verifyNo"},
    {"alarmInNo", CField::kInt, "alarmInNo"},
    {"alarmOutNo", CField::kInt, "alarmOutNo"},
    {"caseNo", CField::kInt, "caseNo"},
    {"rs485No", CField::kInt, "rs485No"},
    {"cardGroupNo", CField::kInt, "cardGroupNo"},
    {"accessChannel", CField::kInt, "accessChannel"},
    {"distractDeviceNo", CField::kInt, "distractDeviceNo"},
    {"employeeNo", CField::kInt, "employeeNo"},
    {"picUrl", CField::kText, "picUrl"},
    {"serialNo", CField::kSerial, "serialNo"},
};

// Stores the field's value; number is the integer read, text the attribute's text.
void Store(ACCSearchAlarmInfoStruct& reply, size_t index, int number, const std::string& text)
{
    ACCAlarmInfoStruct& e = reply.struAlarmInfo;
    switch (index) {
    case 0:
        reply.IndexCode = text;
        break;
    case 1:
        reply.iBatchIndex = number;
        break;
    case 2:
        reply.iSourceIndex = number;
        break;
    case 3:
        reply.iStatus = number;
        break;
    case 4:
        reply.iEventCode = number;
        break;
    case 5:
        e.tmTime = static_cast<int64_t>(Keel::TimeUtil::StrDatetime2TimeT(text));
        break;
    case 6:
        e.iMajor = number;
        break;
    case 7:
        e.iMinor = number;
        break;
    case 8:
        e.CardNo = text;
        break;
    case 9:
        e.CardType = number;
        break;
    case 10:
        e.iWhiteListNo = number;
        break;
    case 11:
        e.iReportChannel = number;
        break;
    case 12:
        e.iCardReaderType = number;
        break;
    case 13:
        e.SwipeCardType = number;
        break;
    case 14:
        e.iDirection = number;
        break;
    case 15:
        e.iCardReaderNo = number;
        break;
    case 16:
        e.iDoorNo = number;
        break;
    case 17:
        e.iVerifyNo = number;
        break;
    case 18:
        e.iAlarmInNo = number;
        break;
    case 19:
        e.iAlarmOutNo = number;
        break;
    case 20:
        e.iCaseSensorNo = number;
        break;
    case 21:
        e.iRs485No = number;
        break;
    case 22:
        e.iRoleId = number;
        break;
    case 23:
        e.iAccessChannel = number;
        break;
    case 24:
        e.iSubDevNo = number;
        break;
    case 25:
        e.iEmployeeNo = number;
        break;
    case 26:
        e.PicData = text;
        break;
    case 27:
        e.SerialNo = static_cast<uint32_t>(number);
        break;
    default:
        break;
    }
}

bool Missing(const char* what)
{
    KLOG_ERROR(kLogger, "[ParseSearchEvent] Cannot find Xml %s", what);
    return false;
}

} // namespace

std::string MaskedSearchEventReply(const char* xml)
{
    std::string text = xml ? xml : "";
    static const char kName[] = "cardNo";
    const size_t nameLength = sizeof kName - 1;
    const auto space = [&text](size_t i) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        return i;
    };
    for (size_t at = text.find(kName); at != std::string::npos; at = text.find(kName, at + nameLength)) {
        // The attribute itself, not a longer name that ends in it.
        if (at > 0 && !std::isspace(static_cast<unsigned char>(text[at - 1])))
            continue;
        size_t i = space(at + nameLength);
        if (i >= text.size() || text[i] != '=')
            continue;
        i = space(i + 1);
        if (i >= text.size() || (text[i] != '"' && text[i] != '\''))
            continue;
        const char quote = text[i];
        for (++i; i < text.size() && text[i] != quote; ++i)
            text[i] = '*';
    }
    return text;
}

bool ParseSearchEventReply(ACCSearchAlarmInfoStruct& reply, const char* xml)
{
    TiXmlDocument doc;
    // A reply cut short is still read as far as it goes; one nested too deep is not read.
    ParseDeviceXml(doc, xml ? xml : "", TIXML_DEFAULT_ENCODING);
    const TiXmlElement* root = doc.FirstChildElement();
    if (!root)
        return Missing("Root");
    const TiXmlElement* params = root->FirstChildElement("params");
    if (!params)
        return Missing("params");
    int command = 0;
    if (params->QueryIntAttribute("configCmd", &command) != TIXML_SUCCESS)
        return Missing("configCmd");
    const TiXmlElement* data = root->FirstChildElement("data");
    if (!data)
        return Missing("data");
    if (command != kSearchEventReply)
        return true;
    const TiXmlElement* event = data->FirstChildElement("searchEvent");
    if (!event)
        return Missing("searchEvent");
    for (size_t i = 0; i < std::size(kFields); ++i) {
        const CField& field = kFields[i];
        int number = 0;
        std::string text;
        if (field.kind == CField::kInt) {
            if (event->QueryIntAttribute(field.name, &number) != TIXML_SUCCESS)
                return Missing(field.missing);
        } else if (field.kind == CField::kSerial) {
            // Serial numbers use the whole unsigned 32-bit range.
            const char* raw = event->Attribute(field.name);
            char* end = nullptr;
            const unsigned long long value = raw ? std::strtoull(raw, &end, 10) : 0;
            if (!raw || end == raw || value > 0xFFFFFFFFull)
                return Missing(field.missing);
            number = static_cast<int>(static_cast<uint32_t>(value));
        } else {
            const char* raw = event->Attribute(field.name);
            if (!raw)
                return Missing(field.missing);
            text = raw;
        }
        Store(reply, i, number, text);
    }
    return true;
}

int ConvertEventCodeToHostEvent(int* kind, const int* code)
{
    if (!code)
        return kUnknownHostEvent;
    const auto it = std::upper_bound(std::begin(kHostEvents), std::end(kHostEvents), *code,
                                     [](int value, const CHostEventRun& run) { return value < run.first; });
    if (it == std::begin(kHostEvents))
        return kUnknownHostEvent;
    const CHostEventRun& run = *(it - 1);
    if (*code > run.last)
        return kUnknownHostEvent;
    if (kind)
        *kind = run.kind;
    return run.firstType + (*code - run.first);
}

namespace {

void Attr(TiXmlElement* e, const char* name, const std::string& value)
{
    e->SetAttribute(name, value.c_str());
}

TiXmlElement* Child(TiXmlElement* parent, const char* name)
{
    return parent->LinkEndChild(new TiXmlElement(name))->ToElement();
}

} // namespace

bool BuildSearchEventXml(std::string& xml, const ACCAlarmSearchParamStruct& param, int sourceIndex,
                         bool withEnableSearch)
{
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement* root = doc.LinkEndChild(new TiXmlElement("table"))->ToElement();
    TiXmlElement* head = Child(root, "head");
    Attr(head, "version", "1.0");
    Attr(head, "charset", "utf-8");
    Attr(Child(root, "params"), "configCmd", "6000");
    TiXmlElement* data = Child(root, "data");
    Attr(Child(data, "batchIndex"), "id", "0");
    Attr(Child(data, "sourceIndex"), "id", std::to_string(sourceIndex));
    TiXmlElement* cond = Child(data, "searchEventCond");
    Attr(cond, "majorEventType", std::to_string(param.iMajor));
    Attr(cond, "minorEventType", std::to_string(param.iMinor));
    Attr(cond, "startTime", Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(param.tmBegin)));
    Attr(cond, "endTime", Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(param.tmEnd)));
    Attr(cond, "cardNo", param.CardNo);
    Attr(cond, "name", param.CardHolder);
    Attr(cond, "withCapture", std::to_string(param.iWithCapture));
    Attr(cond, "startSerialNo", std::to_string(param.iStartSerialNo));
    Attr(cond, "endSerialNo", std::to_string(param.iEndSerialNo));
    if (withEnableSearch)
        Attr(cond, "EnableSearch", std::to_string(param.iEnableSearch));
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    doc.Accept(&printer);
    xml = printer.CStr();
    return true;
}

int SendSearchEventXml(const ACCAlarmSearchParamStruct& param, const std::string& xml)
{
    Gantry::struGantryDevTarget target;
    if (param.IdHost.size() >= sizeof target.szDevId)
        return -1;
    std::memset(&target, 0, sizeof target);
    std::memcpy(target.szDevId, param.IdHost.data(), param.IdHost.size());
    return Gantry::Gantry_SetDevConfig(target, xml.c_str());
}

} // namespace Doorward
