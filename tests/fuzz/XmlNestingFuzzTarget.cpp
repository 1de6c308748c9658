// Differential fuzz entry for the nesting count of device replies: whenever the count lets a
// reply through at a small limit, the parser, in each encoding it may read it in, builds a
// document nested no deeper than that limit. Built with -fsanitize=fuzzer (clang) it is a fuzz
// target of its own; the replay test runs it over the kept and new inputs.
#include "XmlNesting.h"

#include "logical/Auxiliary/DeviceXml.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!Doorward::IsXmlNestingWithin(text.c_str(), DoorwardTest::kProbeLimit))
        return 0;
    for (const TiXmlEncoding encoding : {TIXML_ENCODING_UTF8, TIXML_ENCODING_LEGACY, TIXML_ENCODING_UNKNOWN}) {
        TiXmlDocument doc;
        doc.Parse(text.c_str(), nullptr, encoding);
        if (DoorwardTest::NestingOf(&doc) > DoorwardTest::kProbeLimit)
            __builtin_trap();
    }
    return 0;
}
