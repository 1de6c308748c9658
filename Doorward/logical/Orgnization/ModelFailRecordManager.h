#pragma once

#include "Gantry/Gantry.h"
#include "Keel/Singleton.h"
#include "Viewhub/IBaseObserver.h"
#include "logical/ObserverableWrap.h"

#include <string>

namespace Doorward {

class IModelFailRecordObserver : public orvane::IBaseObserver {
public:
    struct Param {
        std::string strPersonelID; // the card holder
        std::string strErrorText;  // UTF-8
    };
    virtual void OnNotify(const Param& param) = 0;
};

// Asks devices for the faces they could not model, or to forget them; each record a device
// reports is announced with the card's holder and the reason.
class CModelFailRecordManager : public Keel::CSingleton<CModelFailRecordManager>,
                                public CObserverableWrap<CModelFailRecordManager, IModelFailRecordObserver> {
    friend class Keel::CSingleton<CModelFailRecordManager>;

public:
    bool GetModelingFailRecords(std::string device);
    bool ClearModelingFailRecords(std::string device);
    static void ModelingFailRecordCallBack(Gantry::struGantryModelingFailRecord* record, void* user);
    void ModelingFailRecord(const Gantry::struGantryModelingFailRecord& record);
    static std::string GetModelErrorText(int code);

private:
    CModelFailRecordManager();
    // Withdraws the registration first, so no record reaches a manager that is gone.
    ~CModelFailRecordManager();
    bool Send(const std::string& device, const char* command);
};

} // namespace Doorward
