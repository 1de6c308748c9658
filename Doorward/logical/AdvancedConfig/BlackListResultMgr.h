#pragma once

#include "Keel/Singleton.h"
#include "Viewhub/IBaseObserver.h"
#include "logical/Database/AdvancedConfig/AdvancedConfigRecords.h"
#include "logical/ObserverableWrap.h"

#include <boost/thread/shared_mutex.hpp>

#include <string>
#include <vector>

namespace Doorward {

class IBlackListResultMgrObserver : public orvane::IBaseObserver {
public:
    struct Param {
        // 0 added, 1 deleted, 2 all of a person removed, 3 all of a device removed, 4 changed
        int iKind = 0;
        std::string strPersonalInfoGUID;
        std::string strDeviceGUID;
    };
    virtual void OnNotify(const Param& param) = 0;
};

// The last face-blacklist upload outcome of every person on every device, kept whole in
// memory beside its table. Called from the GUI thread, the gateway's thread and the pool.
class CBlackListResultMgr : public CObserverableWrap<CBlackListResultMgr, IBlackListResultMgrObserver> {
public:
    void LoadUpLoadResults();
    void ClearUpLoadResults();
    int GetUpLoadResult(const std::string& person, const std::string& device) const;
    void GetAllUpLoadResults(std::vector<BlackListUpLoadResult>& out) const;
    void GetPersonsOfDevice(const std::string& device, std::vector<std::string>& out) const;
    bool IsUpLoadResultExist(const std::string& person, const std::string& device) const;
    void AddUpLoadResult(const BlackListUpLoadResult& record, bool& ok);
    void ModifyUpLoadResult(const BlackListUpLoadResult& record, bool& ok);
    void DeleteUpLoadResult(const std::string& person, const std::string& device, bool& ok);
    void DeleteUpLoadResults(const std::string& device, const std::vector<std::string>& persons, bool& ok);
    void RemoveResultsByDeviceGUID(const std::string& device, bool& ok);
    void RemoveResultsByPersonelGUID(const std::string& person, bool& ok);
    void SetUpLoadResults(const std::string& device, const std::vector<std::string>& succeeded,
                          const std::vector<std::string>& failed);

private:
    void Post(int kind, const std::string& person, const std::string& device);

    mutable boost::shared_mutex m_lock;
    std::vector<BlackListUpLoadResult> m_vecResults;
};

} // namespace Doorward
