#include "Viewhub/DeviceRecords.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>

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

// How deep a record may nest: a record is one element, so this lies far above any real one.
constexpr int kMaxAbilityDepth = 64;

// The depth of the deepest element below root (root itself is 1), walked without recursion.
int Depth(xmlNode* root)
{
    int deepest = 0;
    int depth = 1;
    for (xmlNode* node = root; node;) {
        if (node->type == XML_ELEMENT_NODE)
            deepest = std::max(deepest, depth);
        if (node->children) {
            node = node->children;
            ++depth;
            continue;
        }
        while (node && node != root && !node->next) {
            node = node->parent;
            --depth;
        }
        node = node && node != root ? node->next : nullptr;
    }
    return deepest;
}

} // namespace

bool ParseAbilityOptions(const std::string& nodeText, AbilityOptions& out)
{
    out = AbilityOptions();
    if (nodeText.empty())
        return false;
    // No network access and no entities: the text is a device's, not ours. Entities are not
    // substituted, and the parser keeps its own nesting limit (no XML_PARSE_HUGE) below which
    // the record's own applies.
    xmlDoc* doc = xmlReadMemory(nodeText.data(), static_cast<int>(nodeText.size()), "ability.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return false;
    // Reading an attribute would expand an entity the document declares: a record with a
    // document type of its own is not an ability record.
    if (doc->intSubset || doc->extSubset) {
        xmlFreeDoc(doc);
        return false;
    }
    xmlNode* root = xmlDocGetRootElement(doc);
    if (root && Depth(root) > kMaxAbilityDepth)
        root = nullptr;
    if (root) {
        out.bSupport = true;
        out.opt = SplitList(Attribute(root, "opt"));
        out.attri = SplitList(Attribute(root, "attri"));
    }
    xmlFreeDoc(doc);
    return root != nullptr;
}
