#pragma once

#include "Keel/Singleton.h"
#include "Viewhub/IBaseObserver.h"
#include "logical/Database/AdvancedConfig/AdvancedConfigRecords.h"
#include "logical/ObserverableWrap.h"

#include <boost/thread/shared_mutex.hpp>

#include <string>
#include <vector>

namespace Doorward {

class IBlackListMgrObserver : public orvane::IBaseObserver {
public:
    struct Param {
        int iKind = 0; // 0 added, 1 deleted, 2 modified
        std::string strIDPersonalInfo;
    };
    virtual void OnNotify(const Param& param) = 0;
};

// The persons of the face blacklist, kept whole in memory beside their table. Persons are added
// from a pool thread while the GUI thread reads them, so the kept list has its lock.
class CBlackListMgr : public CObserverableWrap<CBlackListMgr, IBlackListMgrObserver> {
public:
    std::string AddBlackListInfo(const BlackListPersonalInfo& record, bool& ok);
    void ModifyBlackListInfo(const BlackListPersonalInfo& record, bool& ok);
    void DeleteBlackListInfo(const std::string& id, bool& ok);
    void GetBlackListInfo(BlackListPersonalInfo& out, const std::string& id, bool& found) const;
    void GetAllBlackListInfo(std::vector<BlackListPersonalInfo>& out) const;
    bool IsBlackListInfoExist(const std::string& id) const;
    bool IsSameVirtualCardNo(const std::string& id, const std::string& cardNo) const;
    bool IsVirtualCardNoExist(const std::string& cardNo) const;
    void LoadBlackListInfo();
    void ClearBlackListInfo();

private:
    void Post(int kind, const std::string& id);
    mutable boost::shared_mutex m_lock;
    std::vector<BlackListPersonalInfo> m_vecPersons;
};

} // namespace Doorward
