/*
 * Requests go out as small XML documents that differ only in their command code, and the failure
 * records arrive separately, through a callback the constructor registers with the device library.
 * The static callback finds the manager through its user pointer, turns the card number into a
 * card holder and the error code into text, and posts both to the observers. The result of a
 * request therefore says nothing about whether records will follow.
 */
#include "logical/Orgnization/ModelFailRecordManager.h"

#include "Keel/Log.h"
#include "logical/AdvancedConfig/GantryConfigDocument.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"

#include <QObject>

#include <tinyxml.h>

#include <cstring>

namespace Doorward {
namespace {

const char* kLogger = "Doorward";

} // namespace

CModelFailRecordManager::CModelFailRecordManager()
{
    // Passing this as user data is what lets the static callback reach the instance. A refused
    // registration is only logged, and construction goes on.
    if (Gantry::Gantry_SetModelingFailRecordCallBack(&CModelFailRecordManager::ModelingFailRecordCallBack, this) != 0)
        KLOG_ERROR(kLogger, "Set modeling fail face record call back function failed.");
}

CModelFailRecordManager::~CModelFailRecordManager()
{
    Gantry::Gantry_SetModelingFailRecordCallBack(nullptr, nullptr);
    UnregisterAllObservers();
}

bool CModelFailRecordManager::GetModelingFailRecords(std::string device)
{
    return Send(device, "9203");
}

bool CModelFailRecordManager::ClearModelingFailRecords(std::string device)
{
    return Send(device, "9205");
}

bool CModelFailRecordManager::Send(const std::string& device, const char* command)
{
    TiXmlDocument doc;
    // The first line is written as an element named like a declaration, as the devices read it.
    auto* decl = new TiXmlElement("?xml version=\"1.0\" encoding=\"UTF - 8\"?");
    // LinkEndChild hands the element to the document, which deletes it with itself, so nothing
    // here is freed by hand.
    doc.LinkEndChild(decl);
    auto* table = new TiXmlElement("table");
    doc.LinkEndChild(table);
    TiXmlElement* head = AddTinyXmlChild(table, "head");
    head->SetAttribute("version", "1.0");
    head->SetAttribute("charset", "utf - 8");
    AddTinyXmlChild(table, "params")->SetAttribute("configCmd", command);
    const std::string text = PrintTinyXmlDoc(doc);
    if (text.empty())
        return false;
    // An empty device name skips the sending and counts as success, since the right side is then
    // not evaluated.
    return device.empty() || SendGantryConfig(device, text);
}

void CModelFailRecordManager::ModelingFailRecordCallBack(Gantry::struGantryModelingFailRecord* record, void* user)
{
    if (user && record)
        static_cast<CModelFailRecordManager*>(user)->ModelingFailRecord(*record);
}

void CModelFailRecordManager::ModelingFailRecord(const Gantry::struGantryModelingFailRecord& record)
{
    // The card number is a fixed array that may be filled to its end without a terminator, so the
    // search is bounded by the field size. A field holding 1234 and then a zero gives length 4;
    // without any zero the whole field is taken.
    const void* nul = std::memchr(record.cardNo, 0, sizeof(record.cardNo));
    const std::string cardNo(record.cardNo,
                             nul ? static_cast<const char*>(nul) - record.cardNo : sizeof(record.cardNo));
    CRefPtr<CCard> card = Keel::CSingleton<CCardManager>::Instance()->GetCardByCardNo(cardNo);
    if (!card) {
        KLOG_ERROR(kLogger, "No card were found in client, ignore this record, cardNo : %s.", cardNo.c_str());
        return;
    }
    IModelFailRecordObserver::Param p;
    p.strPersonelID = card->GetCardHolderID();
    p.strErrorText = GetModelErrorText(record.iErrorCode);
    PostNotification(p);
}

std::string CModelFailRecordManager::GetModelErrorText(int code)
{
    // QT_TRANSLATE_NOOP only marks the texts for extraction; the translation happens at the tr
    // call, under the same QObject context. The position in the table is the error code, so the
    // order matters.
    static const char* const texts[] = {
        QT_TRANSLATE_NOOP("QObject", "Invalid"),
        QT_TRANSLATE_NOOP("QObject", "Failed to read the image file"),
        QT_TRANSLATE_NOOP("QObject", "Failed to open the image file"),
        QT_TRANSLATE_NOOP("QObject", "Insufficient memory"),
        QT_TRANSLATE_NOOP("QObject", "Model failed."),
        QT_TRANSLATE_NOOP("QObject", "The proportion of the pupillary distance is small"),
        QT_TRANSLATE_NOOP("QObject", "Card permissions do not exist"),
    };
    // The seven texts answer codes 0 to 6. Code 7 or -1 gives an empty text, and the record is
    // still announced with it.
    if (code < 0 || code > 6)
        return std::string();
    return QObject::tr(texts[code]).toStdString();
}

} // namespace Doorward
