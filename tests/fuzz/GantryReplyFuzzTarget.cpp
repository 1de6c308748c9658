// Fuzz entry for the gateway reply parsers (download, blacklist and event-search replies). Built with -fsanitize=fuzzer
// (clang) it is a fuzz target of its own; the replay test below runs it over the kept inputs.
#include "XmlNesting.h"

#include "logical/ACSEvent/SyncEventReply.h"
#include "logical/Auxiliary/DeviceXml.h"
#include "logical/NetWork/AccessDefinations.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Whatever the parser is given was checked for its nesting first: nothing deeper than the
    // limit is ever read (a deeper document would exhaust the parser's stack).
    TiXmlDocument doc;
    if (Doorward::ParseDeviceXml(doc, text.c_str(), TIXML_ENCODING_UTF8) &&
        DoorwardTest::NestingOf(&doc) > Doorward::kMaxDeviceXmlDepth)
        __builtin_trap();
    Doorward::DownDoorAccessReturnParam access;
    std::vector<Doorward::DownErrorInfo> errors;
    if (Doorward::ParseDoorAccessGantryCallBack(access, errors, text.c_str())) {
        // A parsed reply is whole: its kind is set.
        if (access.iKind != 0 && access.iKind != 1)
            __builtin_trap();
    }
    Doorward::DownBlacklistReturnParam blacklist;
    if (Doorward::ParseBlacklistGantryCallBack(blacklist, text.c_str()) && blacklist.iKind != 0 && blacklist.iKind != 1)
        __builtin_trap();
    Doorward::ACCSearchAlarmInfoStruct event;
    Doorward::ParseSearchEventReply(event, text.c_str());
    return 0;
}
