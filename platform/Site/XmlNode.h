#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Site {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// A parsed element: its name, attributes in document order and child elements.
struct XmlNode {
    std::string name;
    Attributes attributes;
    std::vector<XmlNode> children;

    // The attribute's value, or fallback when absent.
    std::string Attr(const std::string& attrName, const std::string& fallback = std::string()) const;
    bool HasAttr(const std::string& attrName) const;
    // The first child of that name, or null.
    const XmlNode* Child(const std::string& childName) const;
    // Every child of that name, in order.
    std::vector<const XmlNode*> Children(const std::string& childName) const;
};

std::string AttrOf(const Attributes& attributes, const std::string& name, const std::string& fallback = std::string());

} // namespace Site
