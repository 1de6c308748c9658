/*
 * Reads configuration documents into XmlNode trees, applies permission downloads to a device's
 * access state and writes the XML replies. ReadDocument yields the tree and its command number;
 * ApplyPermissionDocument then takes a permission tree through one edit covering schedules, cards,
 * fingerprints and faces, collecting successes and errors in locals as it goes. The replies are
 * composed only after the edit, because an edit that was not kept replaces those locals with a
 * list of failures. The device's script decides which items are skipped or refused and which
 * progress steps are reported. MalformReply works on finished reply text and damages it in the way
 * a scripted fault asks for.
 */
#include "Gantry/GantryDocument.h"

#include "Site/Site.h"

#include <tinyxml.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace Gantry {
namespace {

// Copies an element and its descendants recursively. Only names, attributes and child elements are
// carried over; text and comments between them are dropped.
void Convert(const TiXmlElement& e, Site::XmlNode& out)
{
    out.name = e.Value();
    for (const TiXmlAttribute* a = e.FirstAttribute(); a; a = a->Next())
        out.attributes.emplace_back(a->Name(), a->Value());
    for (const TiXmlElement* c = e.FirstChildElement(); c; c = c->NextSiblingElement()) {
        out.children.emplace_back();
        // The child is appended first and filled in place, so no finished subtree is copied. The
        // reference stays valid because the recursion only grows the child's own list.
        Convert(*c, out.children.back());
    }
}

// Searches the top-level elements only, so a table nested in another element is not found.
const TiXmlElement* FindTable(const TiXmlDocument& doc)
{
    for (const TiXmlElement* e = doc.FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::strcmp(e->Value(), "table") == 0)
            return e;
    }
    return nullptr;
}

// Writes one childless element. Values are escaped here, names are not, so callers pass names that
// are already valid XML and values that are still raw.
std::string Element(const char* name, const Site::Attributes& attributes)
{
    std::string s = "<";
    s += name;
    for (const auto& a : attributes) {
        s += ' ';
        s += a.first;
        s += "=\"";
        s += EscapeAttr(a.second);
        s += '"';
    }
    s += "/>";
    return s;
}

// A document the device could not keep: every item it carried is listed as failed, so that the
// module marks each to be downloaded again (a failure without lists would leave the rows as they
// were). The codes are those of a failed write: none reads as a full face store.
constexpr int kCardNotKept = 6;
// Code 0 still reads as a failure, because the finger and face statuses of the result depend on
// whether an error list has entries, not on the codes in it.
constexpr int kFingerNotKept = 0;
constexpr int kFaceNotKept = 0;
// Appends to the three strings without clearing them, so the caller empties them first to avoid
// naming an item twice.
void ListNotKept(const Site::XmlNode& data, std::string& cards, std::string& fingers, std::string& faces)
{
    // Turns an absent section into an empty list, so a document with cards only passes through the
    // finger and face steps without special cases.
    const auto children = [](const Site::XmlNode* list, const char* name) {
        return list ? list->Children(name) : std::vector<const Site::XmlNode*>();
    };
    const Site::XmlNode* auths = data.Child("cardAuthorities");
    // Deletions are listed along with additions: the card is still on the device when the edit was
    // not kept.
    for (const char* kind : {"addAuthorities", "delAuthorities"}) {
        for (const Site::XmlNode* auth : children(auths ? auths->Child(kind) : nullptr, "auth")) {
            cards += Element("error", {{"id", auth->Attr("id")},
                                       {"cardNo", auth->Attr("cardNo")},
                                       {"errorCode", std::to_string(kCardNotKept)},
                                       {"errorMsg", "the device could not store it"}});
        }
    }
    // Shared by fingers and faces, whose error entries differ only in the code and in the name of
    // the id attribute. That attribute and readerId are given as "1", as in the errors written
    // during a normal edit.
    const auto items = [&](const char* info, const char* listName, const char* itemName, const char* idName, int code,
                           std::string& out) {
        const Site::XmlNode* section = data.Child(info);
        for (const Site::XmlNode* item : children(section ? section->Child(listName) : nullptr, itemName)) {
            out += Element("error", {{"id", item->Attr("id")},
                                     {"cardNo", item->Attr("cardNo")},
                                     {"errorCode", std::to_string(code)},
                                     {idName, "1"},
                                     {"readerId", "1"}});
        }
    };
    items("fingerInfo", "fingers", "finger", "fingerId", kFingerNotKept, fingers);
    items("faceInfo", "faces", "face", "faceId", kFaceNotKept, faces);
}

} // namespace

// Accepts digits with an optional leading minus, at most ten characters with the sign counted:
// "-123456789" passes, "-1234567890" does not. A lone "-" is refused.
bool IsDecimal(const std::string& s)
{
    if (s.empty())
        return false;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size())
        return false;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
    }
    return s.size() < 11;
}

// An empty file counts as a failure, so callers can treat true as having content. If the file
// cannot be opened, out is left alone.
bool ReadFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

// Works in one pass over the input, so an ampersand it writes itself is not escaped again; text
// that is already escaped would be. Apostrophes pass unchanged, which suits the double-quoted
// attributes written here.
std::string EscapeAttr(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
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
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string MalformReply(const std::string& text, const Site::ReplyFault& fault)
{
    switch (fault.kind) {
    case Site::ReplyFault::Truncated:
        // Cuts by bytes, without regard to element borders: a reply of 300 bytes becomes its first
        // 150.
        return text.substr(0, text.size() / 2);
    case Site::ReplyFault::NotXml:
        return "device busy";
    case Site::ReplyFault::MissingAttribute:
    case Site::ReplyFault::NotANumber: {
        // The attribute of the first element inside data (the progress or result element).
        const size_t data = text.find("<data>");
        // The search starts at data, so attributes of the envelope before it are not hit, and the
        // leading space makes the name match from its start: "id" is not found inside "cardid". If
        // data is absent, npos is passed on to the check below.
        const size_t at = data == std::string::npos ? data : text.find(" " + fault.attribute + "=\"", data);
        if (at == std::string::npos)
            return text;
        // Index of the opening quote: at is the space, then come the name, the equals sign and the
        // quote. For "finished" (8 letters) found at 100, the quote is at 100 + 8 + 2 = 110.
        const size_t open = at + fault.attribute.size() + 2;
        const size_t close = text.find('"', open + 1);
        if (close == std::string::npos)
            return text;
        std::string out = text;
        // Removal takes the leading space and the closing quote along, so the element stays well
        // formed. The other branch keeps both quotes and puts in "x1", which does not start as a
        // number.
        if (fault.kind == Site::ReplyFault::MissingAttribute)
            out.erase(at, close + 1 - at);
        else
            out.replace(open + 1, close - open - 1, "x1");
        return out;
    }
    }
    // Reached by fault kinds the switch does not list; the reply then goes out unchanged.
    return text;
}

// data is inserted as it stands, so it must already be well-formed XML with escaped attribute
// values.
std::string WriteReply(int command, const std::string& data)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><table><head version=\"1.0\" charset=\"utf-8\"/><params "
           "configCmd=\"" +
           std::to_string(command) + "\"/><data>" + data + "</data></table>";
}

// table and command are assigned only on success. On false the caller's values are as before.
bool ReadDocument(const char* xml, Site::XmlNode& table, int& command)
{
    TiXmlDocument doc;
    doc.Parse(xml, nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* root = doc.Error() ? nullptr : FindTable(doc);
    // The second attempt is made only for text that opens with an XML declaration and has a line
    // break after it; a document written on a single line gets the first parse alone.
    if (!root && std::strncmp(xml, "<?xml", 5) == 0) {
        // A first line the reader cannot take (a declaration of an odd form): skip it.
        const char* next = std::strchr(xml, '\n');
        if (next) {
            // Removes the nodes left by the first attempt, so that FindTable sees only what the
            // second parse produced.
            doc.Clear();
            doc.Parse(next + 1, nullptr, TIXML_ENCODING_UTF8);
            root = doc.Error() ? nullptr : FindTable(doc);
        }
    }
    if (!root)
        return false;
    Site::XmlNode node;
    Convert(*root, node);
    const Site::XmlNode* params = node.Child("params");
    // The number is checked before atoi converts it, since atoi would turn text such as "abc" into
    // 0 without reporting anything.
    if (!params || !params->HasAttr("configCmd") || !IsDecimal(params->Attr("configCmd")))
        return false;
    command = std::atoi(params->Attr("configCmd").c_str());
    // Has to come after the command is read: params points into node, which is emptied by the
    // move.
    table = std::move(node);
    return true;
}

bool ApplyPermissionDocument(const std::string& guid, int command, const Site::XmlNode& table, BatchReplies& replies,
                             std::string& note)
{
    const Site::XmlNode* data = table.Child("data");
    const Site::XmlNode* batch = data ? data->Child("batchIndex") : nullptr;
    const Site::XmlNode* source = data ? data->Child("sourceIndex") : nullptr;
    if (!batch || !source)
        return false;
    // The indexes are kept as text for echoing, so the replies repeat exactly what the document
    // gave. Only the batch is also turned into a number, to look it up among the scripted
    // failures.
    const std::string batchIndex = batch->Attr("id");
    const std::string userData = batch->Attr("userData");
    const std::string sourceIndex = source->Attr("id");
    replies.batch = std::atoi(batchIndex.c_str());
    const Site::DeviceScript script = Site::CSite::Instance().Script(guid);

    std::vector<std::string> succeeded;
    std::string cardErrors, fingerErrors, faceErrors;
    int added = 0, removed = 0, fingers = 0, faces = 0;
    std::vector<std::string> unmodellable;
    const bool failWhole = script.failedBatches.count(replies.batch) != 0;
    // Kept in the device's journal, each entry it touches named: the device writes its whole
    // state once after the last document of a download.
    const auto apply = [&](Site::AccessState& state, const Site::DeviceLayout& device, Site::AccessTouch& touch) {
        // A batch scripted to fail leaves the state and touch alone; its result is then built with
        // status 1 and no lists.
        if (failWhole)
            return;
        // The first batch of a full download starts from an empty device, and later batches add to
        // it. Clearing on every batch would lose the cards of the ones before. The schedule lists
        // are not cleared here because listOf replaces them.
        if (command == 3001 && batchIndex == "1") {
            state.cards.clear();
            state.fingers.clear();
            state.faces.clear();
            touch.cleared = true;
        }
        // A full document sets the lists; a changes-only one replaces a list only with what it
        // carries, so a batch of cards alone (an empty element) leaves the plans in place.
        auto listOf = [&](const char* name, const char* child, std::vector<Site::Attributes>& store, unsigned bit) {
            if (const Site::XmlNode* list = data->Child(name)) {
                // For a changes-only document, an element with no children and a total of 0 means
                // "not carried" and the stored list stays. In a full document (3001) the same
                // empty element clears the list. An element that is absent altogether leaves the
                // list alone in both.
                if (command != 3001 && list->children.empty() && std::atoi(list->Attr("total").c_str()) == 0)
                    return;
                // The bit is set only after the early return, so touch names just the lists that
                // are really replaced.
                touch.lists |= bit;
                store.clear();
                for (const Site::XmlNode* e : list->Children(child))
                    store.push_back(e->attributes);
            }
        };
        listOf("weekSchedules", "weekSchedule", state.weekSchedules, Site::AccessTouch::kWeekSchedules);
        listOf("holidaySchedules", "holidaySchedule", state.holidaySchedules, Site::AccessTouch::kHolidaySchedules);
        listOf("holidayGroups", "holidayGroup", state.holidayGroups, Site::AccessTouch::kHolidayGroups);
        listOf("planTemplates", "planTemplate", state.planTemplates, Site::AccessTouch::kPlanTemplates);

        std::set<std::string> taken; // card numbers the device took in this document
        if (const Site::XmlNode* auths = data->Child("cardAuthorities")) {
            if (const Site::XmlNode* add = auths->Child("addAuthorities")) {
                for (const Site::XmlNode* auth : add->Children("auth")) {
                    const std::string id = auth->Attr("id");
                    const std::string cardNo = auth->Attr("cardNo");
                    // A skipped card is neither stored nor mentioned: its id appears in no success
                    // or error list of the result.
                    if (script.skippedCards.count(cardNo))
                        continue;
                    auto err = script.cardErrors.find(cardNo);
                    // A card scripted to fail is reported and not written, so a record the device
                    // already held for it stays in place.
                    if (err != script.cardErrors.end()) {
                        cardErrors += Element("error", {{"id", id},
                                                        {"cardNo", cardNo},
                                                        {"errorCode", std::to_string(err->second.code)},
                                                        {"errorMsg", err->second.message}});
                        continue;
                    }
                    // Each change to a card, its fingers or its face is paired with an entry in
                    // touch.cards. A change made without it would not be named in the journal.
                    touch.cards.insert(cardNo);
                    Site::CardRecord& rec = state.cards[cardNo];
                    rec.id = id;
                    rec.cardNo = cardNo;
                    // The attributes are replaced as a whole, not merged, so one the new document
                    // omits does not survive from the old record.
                    rec.attributes = auth->attributes;
                    taken.insert(cardNo);
                    succeeded.push_back(id);
                    ++added;
                }
            }
            if (const Site::XmlNode* del = auths->Child("delAuthorities")) {
                for (const Site::XmlNode* auth : del->Children("auth")) {
                    const std::string cardNo = auth->Attr("cardNo");
                    // Deleting a card takes its fingers and face with it and counts as succeeded
                    // even if the device had no such card. Deletions run after additions, so a
                    // card in both lists ends up removed.
                    touch.cards.insert(cardNo);
                    state.cards.erase(cardNo);
                    state.fingers.erase(cardNo);
                    state.faces.erase(cardNo);
                    succeeded.push_back(auth->Attr("id"));
                    ++removed;
                }
            }
        }
        if (const Site::XmlNode* info = data->Child("fingerInfo")) {
            if (const Site::XmlNode* list = info->Child("fingers")) {
                for (const Site::XmlNode* f : list->Children("finger")) {
                    const std::string cardNo = f->Attr("cardNo");
                    // Status "3" deletes the fingers of the card. It is checked before the
                    // scripted errors, so a deletion is not refused by them.
                    if (f->Attr("status") == "3") {
                        touch.cards.insert(cardNo);
                        state.fingers.erase(cardNo);
                        continue;
                    }
                    auto err = script.fingerErrors.find(cardNo);
                    if (err != script.fingerErrors.end()) {
                        fingerErrors += Element("error", {{"id", f->Attr("id")},
                                                          {"cardNo", cardNo},
                                                          {"errorCode", std::to_string(err->second.code)},
                                                          {"fingerId", "1"},
                                                          {"readerId", "1"}});
                        continue;
                    }
                    std::array<std::string, 10> slots;
                    // Attributes count from 1 and slots from 0: f1 goes to slot 0, f10 to slot 9.
                    // All ten slots are replaced together.
                    for (int k = 0; k < 10; ++k)
                        slots[k] = f->Attr("f" + std::to_string(k + 1));
                    touch.cards.insert(cardNo);
                    state.fingers[cardNo] = slots;
                    ++fingers;
                }
            }
        }
        if (const Site::XmlNode* info = data->Child("faceInfo")) {
            if (const Site::XmlNode* list = info->Child("faces")) {
                for (const Site::XmlNode* f : list->Children("face")) {
                    const std::string cardNo = f->Attr("cardNo");
                    const std::string id = f->Attr("id");
                    // A face without a first picture path is handled as a deletion, just like
                    // status "3". Neither case is mentioned in the result.
                    if (f->Attr("status") == "3" || f->Attr("f1").empty()) {
                        touch.cards.insert(cardNo);
                        state.faces.erase(cardNo);
                        continue;
                    }
                    int code = 0;
                    auto err = script.faceErrors.find(cardNo);
                    Site::FaceRecord rec;
                    rec.type = std::atoi(f->Attr("type").c_str());
                    rec.path1 = f->Attr("f1");
                    rec.path2 = f->Attr("f2");
                    // The first matching cause decides the code: scripted error, then full store,
                    // then unreadable picture. Files are read only if the first two do not apply.
                    // The second picture is optional and can fail the face only when a path is
                    // given.
                    if (err != script.faceErrors.end()) {
                        code = err->second.code;
                    } else if (device.faceCapacity >= 0 && !state.faces.count(cardNo) &&
                               static_cast<int>(state.faces.size()) >= device.faceCapacity) {
                        // A negative capacity means no limit, and a card that already has a face
                        // may replace it in a full store. With capacity 2 and faces for cards A
                        // and B, card C gets code 3 while a new face for A is accepted.
                        code = 3; // the face store is full
                    } else if (!ReadFile(rec.path1, rec.data1) ||
                               (!rec.path2.empty() && !ReadFile(rec.path2, rec.data2))) {
                        code = 2; // the picture cannot be read
                    }
                    // A failed face leaves the stored one as it was, and the loop goes on with the
                    // next item.
                    if (code != 0) {
                        faceErrors += Element("error", {{"id", id},
                                                        {"cardNo", cardNo},
                                                        {"errorCode", std::to_string(code)},
                                                        {"faceId", "1"},
                                                        {"readerId", "1"}});
                        continue;
                    }
                    // Such a face is still stored and counted as taken; the modelling failure is
                    // recorded separately once the edit is over.
                    if (script.unmodellableFaces.count(cardNo))
                        unmodellable.push_back(cardNo);
                    touch.cards.insert(cardNo);
                    state.faces[cardNo] = rec;
                    ++faces;
                }
            }
        }
    };
    // Runs apply and returns a number for the edit, with 0 meaning it was not kept. It is passed
    // on in replies so the caller can refer to this edit later.
    replies.edit = Site::CSite::Instance().EditAccessUnsaved(guid, apply);
    const bool kept = replies.edit != 0;
    if (!kept) {
        // Nothing of it was taken: its items fail, whatever the device would have said of each.
        succeeded.clear();
        // Emptied so that no modelling failure is recorded below for a face the device did not
        // keep.
        unmodellable.clear();
        cardErrors.clear();
        fingerErrors.clear();
        faceErrors.clear();
        added = removed = fingers = faces = 0;
        ListNotKept(*data, cardErrors, fingerErrors, faceErrors);
    }
    for (const std::string& cardNo : unmodellable)
        Site::CSite::Instance().AddModelFailure(guid, cardNo, 1);

    const std::string head = "indexCode=\"" + EscapeAttr(guid) + "\"";
    const std::string echo = " batchIndex=\"" + EscapeAttr(batchIndex) + "\" userData=\"" + EscapeAttr(userData) +
                             "\" sourceIndex=\"" + EscapeAttr(sourceIndex) + "\"";
    // The steps come from the script and are not measured, so a batch that failed or was not kept
    // reports the same progress as a good one.
    for (int step : script.progressSteps) {
        replies.progress.push_back(WriteReply(7001, "<progress " + head + " finished=\"" + std::to_string(step) +
                                                        "\" batchIndex=\"" + EscapeAttr(batchIndex) + "\" userData=\"" +
                                                        EscapeAttr(userData) + "\" sourceIndex=\"" +
                                                        EscapeAttr(sourceIndex) + "\"/>"));
    }
    // The lists follow the result element as siblings inside data; they are not nested in it.
    auto result = [&](int resultStatus, int fingerStatus, int faceStatus, const std::string& lists) {
        return WriteReply(7002, "<result " + head + " clearStatus=\"0\" resultStatus=\"" +
                                    std::to_string(resultStatus) + "\" fingerStatus=\"" + std::to_string(fingerStatus) +
                                    "\" faceStatus=\"" + std::to_string(faceStatus) + "\"" + echo + "/>" + lists);
    };
    std::string lists;
    // Each list is written only if it has entries, so a document without failures carries no error
    // elements.
    if (!succeeded.empty()) {
        lists += "<authData>";
        for (const std::string& id : succeeded)
            lists += Element("succeed", {{"id", id}});
        lists += "</authData>";
    }
    if (!cardErrors.empty())
        lists += "<cardError>" + cardErrors + "</cardError>";
    if (!fingerErrors.empty())
        lists += "<fingerError>" + fingerErrors + "</fingerError>";
    if (!faceErrors.empty())
        lists += "<faceError>" + faceErrors + "</faceError>";
    // Statuses are 1 for failed and 0 for fine, one each for cards, fingers and faces. Good cards
    // with a single bad face give 0, 0, 1. An edit that was not kept forces the card status to 1
    // even when the document listed no cards.
    replies.result = failWhole ? result(1, 0, 0, std::string())
                               : result(!kept || !cardErrors.empty() ? 1 : 0, fingerErrors.empty() ? 0 : 1,
                                        faceErrors.empty() ? 0 : 1, lists);
    // Built for every batch next to the regular result, with status 1 and no lists, so that it
    // names no card as succeeded or failed.
    replies.stopResult = result(1, 0, 0, std::string());
    std::ostringstream os;
    // The summary has counts and indexes but no card numbers. After an edit that was not kept the
    // counts are 0, as they were reset above.
    os << "batch " << batchIndex << " source " << sourceIndex << " added " << added << " removed " << removed
       << " fingers " << fingers << " faces " << faces << (kept ? "" : " not kept");
    note = os.str();
    return true;
}

} // namespace Gantry
