#include "logical/AdvancedConfig/FirstCardMgr.h"

#include "CMarkup/MarkupSTL.h"
#include "logical/HostPointerHolder.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "logical/AdvancedConfig/GantryConfigDocument.h"
#include "logical/StoreTransaction.h"
#include "logical/NetWork/AccessDefinations.h"

namespace Doorward {
bool CFirstCardMgr::LGCFirstCardSet(const std::string& device)
{
    std::string xml;
    if (!BuildFirstCardXml(xml, device))
        return false;
    return SendGantryConfig(device, xml);
}

bool CFirstCardMgr::BuildFirstCardXml(std::string& xml, const std::string& device)
{
    std::vector<FirstCardDoorRelInfo> rows;
    bool ok = false;
    ACCFirstCardDoorRelSession::QueryFirstCardDoorRelByDeviceGUID(rows, device, ok);
    if (!ok)
        return false;
    CMarkupSTL doc;
    if (!InitConfigCmdXmlDoc(doc, "4007") || !doc.AddElem("doorParams") ||
        !doc.SetAttrib("total", static_cast<int>(rows.size())))
        return false;
    orvane::IAbstractZebDeviceManager* dm = CHostPointerHolder::Instance()->GetDeviceManager();
    if (!dm || !doc.IntoElem())
        return false;
    for (const FirstCardDoorRelInfo& row : rows) {
        DoorInfo door; // an unknown door goes out with its number -1
        dm->GetDoorInfo(row.DoorGUID, door);
        if (!doc.AddElem("doorParam") || !doc.SetAttrib("id", door.iDoorNo) ||
            !doc.SetAttrib("enabled", row.EnableFirstCard) ||
            !doc.SetAttrib("fstCardOpenDelay", row.FirstCardOpenDelay))
            return false;
    }
    doc.OutOfElem();
    xml = doc.GetDoc();
    return true;
}

bool CFirstCardMgr::BeforeFirstCardSet(const std::string&, const std::string&)
{
    return true;
}

bool CFirstCardMgr::AfterFirstCardSet(const std::string&)
{
    return false;
}

void CFirstCardMgr::QueryFirstCardDoorRelByDeviceGUID(std::vector<FirstCardDoorRelInfo>& out, const std::string& device,
                                                      bool& ok)
{
    ACCFirstCardDoorRelSession::QueryFirstCardDoorRelByDeviceGUID(out, device, ok);
}

bool CFirstCardMgr::IsFirstCardDoorRelExistByDoorGUID(const std::string& door, const std::string& device, bool& ok)
{
    return ACCFirstCardDoorRelSession::IsFirstCardDoorRelExistByDoorGUIDAndDeviceGUID(door, device, ok);
}

std::string CFirstCardMgr::AddFirstCardDoorRel(const FirstCardDoorRelInfo& setting, bool& ok)
{
    return ACCFirstCardDoorRelSession::AddFirstCardDoorRel(setting, ok);
}

std::string CFirstCardMgr::ReplaceFirstCardDoorRel(const FirstCardDoorRelInfo& setting, bool& ok)
{
    std::string id;
    ok = InStoreTransaction([&] {
        bool step = false;
        ACCFirstCardDoorRelSession::DeleteFirstCardDoorRelByDoorGUIDAndDeviceGUID(setting.DoorGUID, setting.DeviceGUID,
                                                                                  step);
        if (!step)
            return false;
        id = ACCFirstCardDoorRelSession::AddFirstCardDoorRel(setting, step);
        return step;
    });
    if (!ok)
        id.clear();
    return id;
}

bool CFirstCardMgr::IsFirstCardDoorRelChanged(FirstCardDoorRelInfo& setting, bool& ok)
{
    FirstCardDoorRelInfo stored; // no row leaves its IDFirstCard empty
    ACCFirstCardDoorRelSession::QueryFirstCardDoorRelByDoorGUIDAndDeviceGUID(stored, setting.DoorGUID,
                                                                             setting.DeviceGUID, ok);
    const bool exists = ok && !stored.IDFirstCard.empty();
    if (exists &&
        (stored.EnableFirstCard != setting.EnableFirstCard || stored.FirstCardOpenDelay != setting.FirstCardOpenDelay))
        return true;
    setting.IsDownLoadFirstCard = exists ? stored.IsDownLoadFirstCard : 0;
    return false;
}

void CFirstCardMgr::QueryFirstCardParam(FirstCardParam& out, const std::string& device, bool& ok)
{
    ACCFirstCardDoorRelSession::QueryFirstCardDoorRelByDeviceGUID(out.Doors, device, ok);
    if (!ok)
        return;
    ACCFirstCardCardRelSession::QueryFirstCardCardRelByDeviceGUID(out.Cards, device, ok);
    if (!ok) {
        out.Doors.clear();
        out.Cards.clear();
    }
}

void CFirstCardMgr::DeleteFirstCardByDeviceGUID(const std::string& device, bool& ok)
{
    ok = InStoreTransaction([&] {
        bool doors = false, cards = false;
        ACCFirstCardDoorRelSession::DeleteFirstCardDoorRelByDeviceGUID(device, doors);
        if (!doors)
            return false;
        ACCFirstCardCardRelSession::DeleteFirstCardCardRelByDeviceGUID(device, cards);
        return cards;
    });
}

bool CFirstCardMgr::IsFirstCard(const std::string& device, const std::string& card, bool& ok)
{
    return ACCFirstCardCardRelSession::QueryFirstCardCardRelByDeviceGUIDAndCardGUIDAndIsFirstCard(device, card, ok);
}

bool CFirstCardMgr::QueryFirstCardCardRelByCardGUID(const std::string& card, bool& ok)
{
    return ACCFirstCardCardRelSession::QueryFirstCardCardRelByCardGUID(card, ok);
}

void CFirstCardMgr::AddFirstCardCardRels(const std::vector<FirstCardCardRelInfo>& relations, bool& ok)
{
    ok = true;
    CStoreTransaction tx;
    if (!tx.Begun()) {
        ok = false;
        return;
    }
    for (const FirstCardCardRelInfo& r : relations) {
        if (ACCFirstCardCardRelSession::QueryFirstCardCardRelByCardGUIDAndDeviceGUIDAndIsFirstCard(r.CardGUID,
                                                                                                   r.DeviceGUID))
            ACCFirstCardCardRelSession::DeleteFirstCardCardRelByDeviceGUIDAndCardGUID(r.DeviceGUID, r.CardGUID, ok);
        ACCFirstCardCardRelSession::AddFirstCardCardRel(r, ok);
    }
    const bool committed = tx.Commit();
    ok = ok && committed;
}

bool CFirstCardMgr::ResetFirstCardFlags(const std::string& device, const std::list<std::string>& cards, bool& ok)
{
    ok = true;
    return InStoreTransaction([&] {
               for (const std::string& card : cards) {
                   ACCFirstCardCardRelSession::ModifyIsFirstCard(device, card, 0, ok);
                   if (!ok)
                       return false;
               }
               return true;
           }) &&
           ok;
}

bool CFirstCardMgr::DeleteFirstCardCardRels(const std::string& device, const std::list<std::string>& cards, bool& ok)
{
    ok = true;
    return InStoreTransaction([&] {
               for (const std::string& card : cards) {
                   ACCFirstCardCardRelSession::DeleteFirstCardCardRelByDeviceGUIDAndCardGUID(device, card, ok);
                   if (!ok)
                       return false;
               }
               return true;
           }) &&
           ok;
}

} // namespace Doorward
