#include "Viewhub/DeviceRecords.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace {

std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t stop = text.find(',', start);
        if (stop == std::string::npos)
            stop = text.size();
        if (stop > start)
            parts.push_back(text.substr(start, stop - start));
        start = stop + 1;
    }
    return parts;
}

std::string Attribute(xmlNode* node, const char* name)
{
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return std::string();
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

} // namespace

bool ParseAbilityOptions(const std::string& nodeText, AbilityOptions& out)
{
    out = AbilityOptions();
    if (nodeText.empty())
        return false;
    // No network access and no entities: the text is a device's, not ours.
    xmlDoc* doc = xmlReadMemory(nodeText.data(), static_cast<int>(nodeText.size()), "ability.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return false;
    xmlNode* root = xmlDocGetRootElement(doc);
    if (root) {
        out.bSupport = true;
        out.opt = SplitList(Attribute(root, "opt"));
        out.attri = SplitList(Attribute(root, "attri"));
    }
    xmlFreeDoc(doc);
    return root != nullptr;
}
