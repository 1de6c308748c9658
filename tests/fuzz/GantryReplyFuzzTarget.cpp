// Fuzz entry for the gateway reply parsers (download, blacklist and event-search replies). Built with -fsanitize=fuzzer
// (clang) it is a fuzz target of its own; the replay test below runs it over the kept inputs.
#include "logical/ACSEvent/SyncEventReply.h"
#include "logical/NetWork/AccessDefinations.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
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
