#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A small XML document builder: set a document, walk to an element, add elements after the
// current one, enter and leave them, set attributes. The text before the root element (the
// declaration and whatever follows it) is kept byte for byte; elements are written with
// "\r\n" between them. Attribute values are escaped, so any text keeps the document
// well-formed and reads back unchanged.
class CMarkupSTL {
public:
    CMarkupSTL();
    ~CMarkupSTL();
    CMarkupSTL(const CMarkupSTL&) = delete;
    CMarkupSTL& operator=(const CMarkupSTL&) = delete;

    // Replaces the document with doc (null or "" gives an empty document) and puts the
    // position at the document's start. False, with an empty document, when doc is not
    // well-formed. The elements are parsed by TinyXML, so texts inside them read as its
    // readers see them (runs of white space folded to one blank).
    bool SetDoc(const char* doc);
    bool SetDoc(const std::string& doc);
    const std::string& GetDoc() const;

    // Makes the next element of that name at the current level current, searching after
    // the current element (from the level's start when there is none). A null or empty name
    // takes the next element of any name. False, position unchanged, when there is none.
    bool FindElem(const char* name = nullptr);
    // The current element becomes the parent; the position is before its first child.
    bool IntoElem();
    // Back to the parent's level, with the parent current.
    bool OutOfElem();
    // Adds an empty element after the current one (as the last at this level when none is
    // current) and makes it current. A document has one root: at the top level this works
    // only on an empty document.
    bool AddElem(const char* name);
    // Sets an attribute of the current element; a new name goes after the others, a known
    // one keeps its place. False without a current element, for an invalid name, or for a
    // value with control characters that XML cannot carry.
    bool SetAttrib(const char* name, const char* value);
    bool SetAttrib(const char* name, const std::string& value);
    bool SetAttrib(const char* name, int value);

    // Back to the document's start, as after SetDoc.
    void ResetPos();

    struct Node; // opaque: the document tree

private:
    std::vector<Node*> Level() const;
    void Touch() { m_dirty = true; }

    std::string m_prolog; // everything before the root element, as given
    std::unique_ptr<Node> m_root;
    std::string m_epilog;         // everything after the root element, as given
    std::vector<Node*> m_parents; // entered elements, outermost first; empty at the top
    Node* m_current = nullptr;
    mutable std::string m_doc;
    mutable bool m_dirty = true;
};
