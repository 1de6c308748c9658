#pragma once

#include "Viewhub/IBaseObserver.h"

#include <QMetaType>

#include <string>

namespace Doorward {

// Observer of one access group.
class CAccessGroupObserver : public orvane::IBaseObserver {
public:
    // Kinds: 1 door added, 2 door removed, 3 whole device added, 4 whole device removed,
    // 5 person added, 6 person removed, 7 schedule template changed, 8 name changed,
    // 9 download state set, 10 all members removed, 11 persons added, 12 persons removed
    // (11 and 12 carry PersonelIDs joined by ",").
    struct Param {
        int nType = 0;
        std::string strGroupID;
        std::string strObjectID; // device GUID, PersonelID(s), new template or new name
        int nObjectType = 0;     // 1 door, 2 whole device, 0 otherwise
        int nDoorID = -1;
        int nDownloadStatus = 0; // kind 9
        bool bNewGroup = false;  // members added while filling a newly created group

        Param() = default;
        Param(int type, const std::string& groupId, int downloadStatus)
            : nType(type), strGroupID(groupId), nDownloadStatus(downloadStatus)
        {
        }
    };

    virtual void OnNotify(const Param& param) = 0;

protected:
    ~CAccessGroupObserver() = default;
};

} // namespace Doorward

Q_DECLARE_METATYPE(Doorward::CAccessGroupObserver::Param)
