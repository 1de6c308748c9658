#pragma once

#include "Keel/Singleton.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Doorward {

struct AntiBackPathInfo {
    int32_t ReaderId = 0;
    std::string FollowReaderIds; // written unchanged
};

// The anti-passback route of one controller.
struct AntiBackPathParam {
    int32_t Reserved1 = 0;
    int32_t FirstReaderId = 0;
    int32_t Reserved2 = 0;
    std::vector<AntiBackPathInfo> Paths;
};

// The week plan of one card reader: each day "start,end,mode;" per segment.
struct ReaderVerifyPlanParam {
    int32_t ReaderNo = 0;
    std::string Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday;
};

// Builds and sends the anti-passback route and reader verification documents.
class CConfigXmlBuilder {
public:
    bool SetAntiBackPath(const std::string& device, const AntiBackPathParam& route);
    bool BuildAntiBackXml(std::string& xml, const AntiBackPathParam& route);
    bool SetReaderVerifyPlan(const std::string& device, const ReaderVerifyPlanParam& plan);
    bool BuildReaderVerifyPlanXml(std::string& xml, const ReaderVerifyPlanParam& plan);
};

} // namespace Doorward
