#include "logical/AdvancedConfig/CardPassWordAuthMgr.h"

#include "CMarkup/MarkupSTL.h"
#include "logical/AdvancedConfig/GantryConfigDocument.h"
#include "logical/StoreTransaction.h"
#include "logical/Database/AdvancedConfig/CardPassWordAuthSession.h"
#include "logical/NetWork/AccessDefinations.h"

namespace Doorward {

bool CCardPassWordAuthMgr::LGCCardPassWordAuthSet(const std::string& device, CardPwdParam list)
{
    std::string xml;
    if (!BuildCardPwdCfgXml(xml, device, std::move(list)))
        return false;
    return SendGantryConfig(device, xml);
}

bool CCardPassWordAuthMgr::BuildCardPwdCfgXml(std::string& xml, const std::string&, CardPwdParam list)
{
    CMarkupSTL doc;
    if (!InitConfigCmdXmlDoc(doc, "4013"))
        return false;
    int total = 0;
    for (const CardPwdInfo& c : list.Cards)
        total += c.PassWord.empty() ? 0 : 1;
    if (!doc.AddElem("cardPwdCfg") || !doc.SetAttrib("isCheck", 1) || !doc.AddElem("cardPwds") ||
        !doc.SetAttrib("total", total) || !doc.IntoElem())
        return false;
    for (const CardPwdInfo& c : list.Cards) {
        if (c.PassWord.empty())
            continue;
        if (!doc.AddElem("cardPwd") || !doc.SetAttrib("cardNo", c.CardNo) || !doc.SetAttrib("isValid", 1) ||
            !doc.SetAttrib("passwd", c.PassWord))
            return false;
    }
    doc.OutOfElem();
    xml = doc.GetDoc();
    return true;
}

std::string CCardPassWordAuthMgr::AddCardPassWordAuthInfo(const CardPassWordAuthParamStruct& row, bool& ok)
{
    return CardPassWordAuthSession::AddCardPassWordAuthInfo(row, ok);
}

bool CCardPassWordAuthMgr::QueryCardPassWordAuthByDeviceGUIDAndCardGUID(const std::string& device,
                                                                        const std::string& card, bool& ok)
{
    return CardPassWordAuthSession::QueryCardPassWordAuthByDeviceGUIDAndCardGUID(device, card, ok);
}

bool CCardPassWordAuthMgr::QueryCardPassWordAuthByCardGUID(const std::string& card, bool& ok)
{
    return CardPassWordAuthSession::QueryCardPassWordAuthByCardGUID(card, ok);
}

bool CCardPassWordAuthMgr::IsCardPasswordExsitByDeviceGuid(const std::string& device, const std::string& password,
                                                           bool& ok)
{
    return CardPassWordAuthSession::IsCardPasswordExsitByDeviceGuid(device, password, ok);
}

void CCardPassWordAuthMgr::ModifyCardPassWord(const CardPassWordAuthParamStruct& row, bool& ok)
{
    CardPassWordAuthSession::ModifyCardPassWord(row.DeviceGUID, row.CardGUID, row.CardAuthPassWord, ok);
}

bool CCardPassWordAuthMgr::ModifyEnable(const std::string& card, bool enable)
{
    return CardPassWordAuthSession::ModifyEnable(card, enable);
}

void CCardPassWordAuthMgr::QueryAllCardPassWordAuthInfoByDeviceGUID(std::vector<CardPassWordAuthParamStruct>& out,
                                                                    const std::string& device, bool& ok)
{
    CardPassWordAuthSession::QueryAllCardPassWordAuthInfoByDeviceGUID(out, device, ok);
}

int CCardPassWordAuthMgr::QueryCardPassWordAuthByDeviceGUID(const std::string& device, bool& ok)
{
    return CardPassWordAuthSession::QueryCardPassWordAuthByDeviceGUID(device, ok);
}

std::string CCardPassWordAuthMgr::QueyCardAuthPassWord(const std::string& device, const std::string& card, bool& ok)
{
    bool enable = false;
    return CardPassWordAuthSession::QueyCardAuthPassWord(device, card, ok, enable);
}

void CCardPassWordAuthMgr::DeleteCardPassWordAuthByDeviceGUID(const std::string& device, bool& ok)
{
    CardPassWordAuthSession::DeleteCardPassWordAuthByDeviceGUID(device, ok);
}

bool CCardPassWordAuthMgr::IsCardPassWordChanged(const CardPassWordAuthParamStruct& row, bool& ok)
{
    const std::string stored = QueyCardAuthPassWord(row.DeviceGUID, row.CardGUID, ok);
    return ok && stored != row.CardAuthPassWord;
}

void CCardPassWordAuthMgr::DeleteCardPassWordAuthByCards(const std::string& device, const std::list<std::string>& cards,
                                                         bool& ok)
{
    ok = true;
    for (const std::string& card : cards) {
        CardPassWordAuthSession::DeleteCardPassWordAuthByDeviceGUIDAndCardGUID(device, card, ok);
        if (!ok)
            return;
    }
}

bool CCardPassWordAuthMgr::DeleteCardPassWordAuthByCardsInTransaction(const std::string& device,
                                                                      const std::list<std::string>& cards, bool& ok)
{
    CStoreTransaction tx;
    if (!tx.Begun()) {
        ok = false;
        return false;
    }
    DeleteCardPassWordAuthByCards(device, cards, ok);
    if (!ok)
        DoomStoreTransaction();
    const bool committed = tx.Commit();
    return ok && committed;
}

} // namespace Doorward
