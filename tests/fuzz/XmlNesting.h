#pragma once

#include <tinyxml.h>

namespace DoorwardTest {

// The limit at which the differential target runs the nesting count: small, so that a few
// markup pieces that the count reads otherwise than the parser already get past it.
constexpr int kProbeLimit = 2;

// The greatest number of elements around any node of a parsed document (how deep the parser
// went), walked along the nodes' own links: no recursion, however deep the tree.
inline int NestingOf(const TiXmlNode* top)
{
    int deepest = 0;
    int depth = 0;
    const TiXmlNode* node = top->FirstChild();
    while (node) {
        if (depth > deepest)
            deepest = depth;
        if (node->FirstChild()) {
            if (node->ToElement())
                ++depth;
            node = node->FirstChild();
            continue;
        }
        while (node != top && !node->NextSibling()) {
            node = node->Parent();
            if (node != top && node->ToElement())
                --depth;
        }
        node = node == top ? nullptr : node->NextSibling();
    }
    return deepest;
}

} // namespace DoorwardTest
