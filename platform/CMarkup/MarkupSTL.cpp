#include "CMarkup/MarkupSTL.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

struct CMarkupSTL::Node {
    bool isText = false;
    std::string text; // text nodes
    std::string name; // elements
    std::vector<std::pair<std::string, std::string>> attribs;
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

using NodePtr = std::unique_ptr<CMarkupSTL::Node>;

// Deep nesting only ever comes from damaged or hostile text; it must not exhaust the stack.
constexpr int kMaxDepth = 256;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsNameStart(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || u >= 0x80;
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsValidName(const char* name)
{
    if (!name || !IsNameStart(name[0]))
        return false;
    for (const char* p = name + 1; *p; ++p) {
        if (!IsNameChar(*p))
            return false;
    }
    return true;
}

// Escapes for attribute values: the markup characters, and the white-space characters a
// reader would otherwise normalise to blanks.
std::string EscapeAttrib(const std::string& value)
{
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\t':
            out += "&#9;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

std::string EscapeText(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

bool CarriableByXml(const std::string& value)
{
    for (char c : value) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return false;
    }
    return true;
}

// What the tree builder lets through but a well-formed document never holds: unquoted
// attribute values, unknown entities, a '<' inside a value, text outside the root, entity
// definitions, and nesting deep enough to exhaust the stack. Read before the document is
// parsed, in one pass without recursion; it also finds where the root element begins and
// ends, so the text around it can be kept byte for byte.
class CMarkupCheck {
public:
    explicit CMarkupCheck(const std::string& text) : m_s(text) {}

    // True for a well-formed document; hasRoot false when it holds no element at all.
    bool Run(bool& hasRoot, size_t& rootStart, size_t& rootEnd)
    {
        hasRoot = false;
        if (m_s.find('\0') != std::string::npos || !SkipMisc())
            return false;
        if (AtEnd())
            return true;
        rootStart = m_i;
        if (!Elements())
            return false;
        rootEnd = m_i;
        hasRoot = true;
        return SkipMisc() && AtEnd();
    }

private:
    bool AtEnd() const { return m_i >= m_s.size(); }
    bool StartsWith(const char* t) const { return m_s.compare(m_i, std::strlen(t), t) == 0; }
    void SkipSpace()
    {
        while (!AtEnd() && IsSpace(m_s[m_i]))
            ++m_i;
    }
    bool SkipPast(const char* terminator)
    {
        const size_t at = m_s.find(terminator, m_i);
        if (at == std::string::npos)
            return false;
        m_i = at + std::strlen(terminator);
        return true;
    }

    // Blanks, declarations, processing instructions, comments and a simple document type.
    bool SkipMisc()
    {
        for (;;) {
            SkipSpace();
            if (StartsWith("<?")) {
                if (!SkipPast("?>"))
                    return false;
            } else if (StartsWith("<!--")) {
                if (!SkipPast("-->"))
                    return false;
            } else if (StartsWith("<!DOCTYPE")) {
                const size_t close = m_s.find('>', m_i);
                const size_t subset = m_s.find('[', m_i);
                if (close == std::string::npos || (subset != std::string::npos && subset < close))
                    return false; // internal subsets (entity definitions) are not read
                m_i = close + 1;
            } else {
                return true;
            }
        }
    }

    bool Name()
    {
        if (AtEnd() || !IsNameStart(m_s[m_i]))
            return false;
        while (!AtEnd() && IsNameChar(m_s[m_i]))
            ++m_i;
        return true;
    }

    // The entity at m_i (on '&'): one of the five, or a character reference XML allows.
    bool Entity()
    {
        const size_t semi = m_s.find(';', m_i);
        if (semi == std::string::npos || semi - m_i > 12)
            return false;
        const std::string ent = m_s.substr(m_i + 1, semi - m_i - 1);
        m_i = semi + 1;
        if (ent == "amp" || ent == "lt" || ent == "gt" || ent == "quot" || ent == "apos")
            return true;
        if (ent.size() < 2 || ent[0] != '#')
            return false;
        const bool hex = ent[1] == 'x';
        const std::string digits = ent.substr(hex ? 2 : 1);
        if (digits.empty())
            return false;
        unsigned long cp = 0;
        for (char c : digits) {
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return false;
            cp = cp * (hex ? 16 : 10) + static_cast<unsigned long>(d);
            if (cp > 0x10FFFF)
                return false;
        }
        return cp != 0;
    }

    // A start tag at m_i (on '<'); opens is false for an empty element.
    bool StartTag(bool& opens)
    {
        ++m_i;
        if (!Name())
            return false;
        for (;;) {
            const size_t before = m_i;
            SkipSpace();
            if (AtEnd())
                return false;
            if (StartsWith("/>")) {
                m_i += 2;
                opens = false;
                return true;
            }
            if (m_s[m_i] == '>') {
                ++m_i;
                opens = true;
                return true;
            }
            if (m_i == before || !Name())
                return false; // attributes are separated by blanks
            SkipSpace();
            if (AtEnd() || m_s[m_i] != '=')
                return false;
            ++m_i;
            SkipSpace();
            if (AtEnd() || (m_s[m_i] != '"' && m_s[m_i] != '\''))
                return false;
            const char quote = m_s[m_i++];
            for (;;) {
                if (AtEnd() || m_s[m_i] == '<')
                    return false;
                if (m_s[m_i] == quote) {
                    ++m_i;
                    break;
                }
                if (m_s[m_i] != '&')
                    ++m_i;
                else if (!Entity())
                    return false;
            }
        }
    }

    // The root element and everything in it, up to its end tag.
    bool Elements()
    {
        if (AtEnd() || m_s[m_i] != '<' || StartsWith("<!") || StartsWith("<?"))
            return false;
        int depth = 0;
        do {
            if (AtEnd())
                return false;
            if (StartsWith("<!--")) {
                if (!SkipPast("-->"))
                    return false;
            } else if (StartsWith("<![CDATA[")) {
                if (!SkipPast("]]>"))
                    return false;
            } else if (StartsWith("<?")) {
                if (!SkipPast("?>"))
                    return false;
            } else if (StartsWith("</")) {
                m_i += 2;
                if (!Name())
                    return false;
                SkipSpace();
                if (AtEnd() || m_s[m_i] != '>')
                    return false;
                ++m_i;
                --depth;
            } else if (m_s[m_i] == '<') {
                bool opens = false;
                if (!StartTag(opens))
                    return false;
                if (opens && ++depth > kMaxDepth)
                    return false;
            } else if (m_s[m_i] == '&') {
                if (!Entity())
                    return false;
            } else {
                ++m_i;
            }
        } while (depth > 0);
        return true;
    }

    const std::string& m_s;
    size_t m_i = 0;
};

// The kit's tree of one parsed element: elements, and their texts with the runs between two
// elements (text and CDATA sections) joined; blank runs and comments are not kept.
NodePtr FromTinyXml(const TiXmlElement& e)
{
    NodePtr node(new CMarkupSTL::Node);
    node->name = e.ValueStr();
    for (const TiXmlAttribute* a = e.FirstAttribute(); a; a = a->Next())
        node->attribs.emplace_back(a->NameTStr(), a->ValueStr());
    for (const TiXmlNode* c = e.FirstChild(); c; c = c->NextSibling()) {
        if (const TiXmlElement* child = c->ToElement()) {
            node->children.push_back(FromTinyXml(*child));
        } else if (const TiXmlText* text = c->ToText()) {
            if (!node->children.empty() && node->children.back()->isText) {
                node->children.back()->text += text->ValueStr();
                continue;
            }
            NodePtr t(new CMarkupSTL::Node);
            t->isText = true;
            t->text = text->ValueStr();
            node->children.push_back(std::move(t));
        }
    }
    for (auto& child : node->children) {
        if (child->isText && std::all_of(child->text.begin(), child->text.end(), IsSpace))
            child.reset();
    }
    node->children.erase(std::remove(node->children.begin(), node->children.end(), nullptr), node->children.end());
    return node;
}

// Parses text into prolog, root and epilog; false when it is not a well-formed document.
bool Parse(const std::string& text, std::string& prolog, NodePtr& root, std::string& epilog)
{
    bool hasRoot = false;
    size_t rootStart = 0, rootEnd = 0;
    if (!CMarkupCheck(text).Run(hasRoot, rootStart, rootEnd))
        return false;
    if (!hasRoot) {
        // Nothing but a declaration, comments or blanks: an empty document.
        prolog = text;
        return true;
    }
    TiXmlDocument xml;
    xml.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* element = xml.RootElement();
    if (xml.Error() || !element || element->NextSiblingElement())
        return false;
    root = FromTinyXml(*element);
    prolog = text.substr(0, rootStart);
    epilog = text.substr(rootEnd);
    return true;
}

void Write(const CMarkupSTL::Node& node, std::string& out)
{
    if (node.isText) {
        out += EscapeText(node.text);
        return;
    }
    out += '<';
    out += node.name;
    for (const auto& a : node.attribs) {
        out += ' ';
        out += a.first;
        out += "=\"";
        out += EscapeAttrib(a.second);
        out += '"';
    }
    if (node.children.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    // Mixed content is written as it stands: added line breaks would change its text.
    const bool mixed = std::any_of(node.children.begin(), node.children.end(),
                                   [](const std::unique_ptr<CMarkupSTL::Node>& c) { return c->isText; });
    for (const auto& child : node.children) {
        if (!mixed)
            out += "\r\n";
        Write(*child, out);
    }
    if (!mixed)
        out += "\r\n";
    out += "</";
    out += node.name;
    out += '>';
}

} // namespace

CMarkupSTL::CMarkupSTL() = default;
CMarkupSTL::~CMarkupSTL() = default;

bool CMarkupSTL::SetDoc(const char* doc)
{
    return SetDoc(std::string(doc ? doc : ""));
}

bool CMarkupSTL::SetDoc(const std::string& doc)
{
    std::string prolog, epilog;
    std::unique_ptr<Node> root;
    const bool ok = Parse(doc, prolog, root, epilog);
    if (ok) {
        m_prolog = std::move(prolog);
        m_root = std::move(root);
        m_epilog = std::move(epilog);
    } else {
        m_prolog.clear();
        m_root.reset();
        m_epilog.clear();
    }
    ResetPos();
    Touch();
    return ok;
}

const std::string& CMarkupSTL::GetDoc() const
{
    if (m_dirty) {
        m_doc = m_prolog;
        if (m_root)
            Write(*m_root, m_doc);
        m_doc += m_epilog;
        m_dirty = false;
    }
    return m_doc;
}

void CMarkupSTL::ResetPos()
{
    m_parents.clear();
    m_current = nullptr;
}

std::vector<CMarkupSTL::Node*> CMarkupSTL::Level() const
{
    std::vector<Node*> level;
    if (m_parents.empty()) {
        if (m_root)
            level.push_back(m_root.get());
        return level;
    }
    for (const auto& child : m_parents.back()->children) {
        if (!child->isText)
            level.push_back(child.get());
    }
    return level;
}

bool CMarkupSTL::FindElem(const char* name)
{
    const std::vector<Node*> level = Level();
    auto it = level.begin();
    if (m_current) {
        it = std::find(level.begin(), level.end(), m_current);
        if (it != level.end())
            ++it;
    }
    for (; it != level.end(); ++it) {
        if (!name || !*name || (*it)->name == name) {
            m_current = *it;
            return true;
        }
    }
    return false;
}

bool CMarkupSTL::IntoElem()
{
    if (!m_current)
        return false;
    m_parents.push_back(m_current);
    m_current = nullptr;
    return true;
}

bool CMarkupSTL::OutOfElem()
{
    if (m_parents.empty())
        return false;
    m_current = m_parents.back();
    m_parents.pop_back();
    return true;
}

bool CMarkupSTL::AddElem(const char* name)
{
    if (!IsValidName(name))
        return false;
    std::unique_ptr<Node> node(new Node);
    node->name = name;
    Node* added = node.get();
    if (m_parents.empty()) {
        if (m_root)
            return false;
        m_root = std::move(node);
        // An empty document gains its root after whatever text it held.
    } else {
        auto& children = m_parents.back()->children;
        auto at = children.end();
        if (m_current) {
            at = std::find_if(children.begin(), children.end(),
                              [&](const std::unique_ptr<Node>& c) { return c.get() == m_current; });
            if (at != children.end())
                ++at;
        }
        children.insert(at, std::move(node));
    }
    m_current = added;
    Touch();
    return true;
}

bool CMarkupSTL::SetAttrib(const char* name, const std::string& value)
{
    if (!m_current || !IsValidName(name) || !CarriableByXml(value))
        return false;
    for (auto& a : m_current->attribs) {
        if (a.first == name) {
            a.second = value;
            Touch();
            return true;
        }
    }
    m_current->attribs.emplace_back(name, value);
    Touch();
    return true;
}

bool CMarkupSTL::SetAttrib(const char* name, const char* value)
{
    return SetAttrib(name, std::string(value ? value : ""));
}

bool CMarkupSTL::SetAttrib(const char* name, int value)
{
    return SetAttrib(name, std::to_string(value));
}
