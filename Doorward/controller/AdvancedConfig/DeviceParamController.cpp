#include "controller/AdvancedConfig/DeviceParamController.h"

#include "Gantry/Gantry.h"
#include "Keel/Error.h"
#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/IAbstractACSDoor.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/PublicClientController.h"
#include "logical/HostPointerHolder.h"

#include <cstring>

namespace Doorward {
namespace {

template <class Object, class Record> bool Read(const std::string& deviceGuid, Record& record)
{
    return Keel::CSingleton<Object>::Instance()->GetConfig(deviceGuid, &record);
}

template <class Object, class Record> bool Write(const std::string& deviceGuid, const Record& record)
{
    return Keel::CSingleton<Object>::Instance()->SetConfig(deviceGuid, &record);
}

} // namespace

bool CDeviceParamController::GetDeviceAbility(const std::string& g, conduit::DeviceParamAbility& a) const
{
    return Read<conduit::CDeviceParamConfigAbilityConfig>(g, a);
}
bool CDeviceParamController::GetDeviceParams(const std::string& g, conduit::DeviceParam& p) const
{
    return Read<conduit::CDeviceParamConfig>(g, p);
}
bool CDeviceParamController::SetDeviceParams(const std::string& g, const conduit::DeviceParam& p) const
{
    return Write<conduit::CDeviceParamConfig>(g, p);
}

bool CDeviceParamController::GetDoorAbility(const std::string& g, conduit::DoorAbility& a) const
{
    return Read<conduit::CDoorAbilityConfg>(g, a);
}
bool CDeviceParamController::GetDoorParams(const std::string& g, conduit::DoorInfoParams& p) const
{
    return Read<conduit::CDoorInfoParamsConfig>(g, p);
}
bool CDeviceParamController::SetDoorParams(const std::string& g, const conduit::DoorInfoParams& p) const
{
    return Write<conduit::CDoorInfoParamsConfig>(g, p);
}

bool CDeviceParamController::GetCardReaderAbility(const std::string& g, conduit::CardReaderAbility& a) const
{
    return Read<conduit::CCardReaderAbilityConfg>(g, a);
}
bool CDeviceParamController::GetCardReaderParams(const std::string& g, conduit::CardReaderInfoParams& p) const
{
    return Read<conduit::CCardReaderInfoParamsConfig>(g, p);
}
bool CDeviceParamController::SetCardReaderParams(const std::string& g, const conduit::CardReaderInfoParams& p) const
{
    return Write<conduit::CCardReaderInfoParamsConfig>(g, p);
}

bool CDeviceParamController::GetZoneParams(const std::string& g, conduit::ZoneAlarmInputParams& p) const
{
    return Read<conduit::CZoneAlarmInputParamsConfig>(g, p);
}
bool CDeviceParamController::SetZoneParams(const std::string& g, const conduit::ZoneAlarmInputParams& p) const
{
    return Write<conduit::CZoneAlarmInputParamsConfig>(g, p);
}

bool CDeviceParamController::GetAlarmOutParams(const std::string& g, conduit::TriggerAlarmOutParams& p) const
{
    return Read<conduit::CTriggerAlarmOutParamsConfig>(g, p);
}
bool CDeviceParamController::SetAlarmOutParams(const std::string& g, const conduit::TriggerAlarmOutParams& p) const
{
    return Write<conduit::CTriggerAlarmOutParamsConfig>(g, p);
}

bool CDeviceParamController::GetChannelAbility(const std::string& g, conduit::ChannelControllerAbility& a) const
{
    return Read<conduit::CChannelControllerParamsAbility>(g, a);
}
bool CDeviceParamController::GetChannelParams(const std::string& g, conduit::ChannelControllerParams& p) const
{
    return Read<conduit::CChannelControllerParamsConfig>(g, p);
}
bool CDeviceParamController::SetChannelParams(const std::string& g, const conduit::ChannelControllerParams& p) const
{
    return Write<conduit::CChannelControllerParamsConfig>(g, p);
}

bool CDeviceParamController::GetAlarmStates(const std::string& g, conduit::AlarmHostMainStatus& s) const
{
    return Read<conduit::CAlarmHostMainStatusConfig>(g, s);
}

bool CDeviceParamController::SwitchNode(const std::string& deviceGuid, int nodeNo, int kind, int state) const
{
    Gantry::struGantryDevTarget target;
    std::memset(&target, 0, sizeof(target));
    std::strncpy(target.szDevId, deviceGuid.c_str(), sizeof(target.szDevId) - 1);
    Gantry::struGantryControlInfo control;
    control.iObjectType = kind;
    control.iState = state;
    return Gantry::Gantry_DoControl(target, nodeNo, control) == 0;
}

bool CDeviceParamController::IsReachable(const std::string& deviceGuid, orvane::IAbstractZebDevice* device) const
{
    orvane::IAbstractZebDeviceManager* manager = CHostPointerHolder::Instance()->GetDeviceManager();
    ::DeviceInfo info;
    return manager && manager->GetDeviceInfo(info, deviceGuid) && device && device->GetLinkState() >= 0;
}

std::string CDeviceParamController::GetCardReaderName(orvane::IAbstractZebDevice* device, int readerNo) const
{
    ::CardReaderInfo info;
    info.iReaderNo = -1;
    info.iDoorNo = -1;
    device->GetCardReaderInfo(readerNo, info);
    return info.strName;
}

bool CDeviceParamController::GetAlarmOutList(orvane::IAbstractZebDevice* device,
                                             std::vector<::AlarmOutInfo>& outputs) const
{
    return device->GetAlarmOutList(outputs);
}

CDeviceParamController::RenameResult CDeviceParamController::RenameDoor(Viewhub::CIACSDeviceManagerModel* model,
                                                                        const std::string& doorGuid,
                                                                        const std::string& name) const
{
    orvane::IAbstractACSDoor* door = model->GetDoor(doorGuid);
    if (door == nullptr)
        return RenameResult::NoNode;
    return door->SetName(name) ? RenameResult::Renamed : RenameResult::Refused;
}

CDeviceParamController::RenameResult CDeviceParamController::RenameCardReader(Viewhub::CIACSDeviceManagerModel* model,
                                                                              const std::string& readerGuid,
                                                                              const std::string& name) const
{
    orvane::IAbstractACSCardReader* reader = model->GetCardReader(readerGuid);
    if (reader == nullptr)
        return RenameResult::NoNode;
    return reader->SetName(name) ? RenameResult::Renamed : RenameResult::Refused;
}

CDeviceParamController::PeriodRead CDeviceParamController::GetDoorStatusPeriods(const std::string& doorGuid,
                                                                                CStatusPeriodMgr::WeekMap& week) const
{
    CStatusPeriodMgr::WeekMap prepared;
    for (int day = 0; day < 7; ++day)
        prepared[day] = {};
    orvane::IAbstractZebDeviceManager* manager = CHostPointerHolder::Instance()->GetDeviceManager();
    if (manager == nullptr) {
        week = prepared;
        return PeriodRead::Read;
    }
    orvane::IAbstractACSDoor* door = manager->GetDoor(doorGuid);
    if (door == nullptr)
        return PeriodRead::NoDoor;
    const bool ok = Keel::CSingleton<CStatusPeriodMgr>::Instance()->LGCDoorStatusPeriodGet(door, prepared);
    manager->ReleaseDoor(door);
    if (!ok)
        return PeriodRead::Failed;
    week = prepared;
    return PeriodRead::Read;
}

CDeviceParamController::CopyOutcome CDeviceParamController::CopyTo(int kind, const QList<std::string>& targets,
                                                                   const conduit::DeviceParam& device,
                                                                   conduit::DoorInfoParams door,
                                                                   const CStatusPeriodMgr::WeekMap& week,
                                                                   conduit::CardReaderInfoParams reader) const
{
    CopyOutcome out;
    orvane::IAbstractZebDeviceManager* manager = CHostPointerHolder::Instance()->GetDeviceManager();
    if (manager == nullptr)
        return out;
    auto fail = [&](const std::string& label) {
        out.failures << TesselGUIToolkit::ConvertToUnicode(label) + QLatin1Char(' ') + LastErrorText();
    };
    for (const std::string& target : targets) {
        if (kind == 0) {
            orvane::IAbstractZebDevice* d = manager->GetDevice(target);
            if (d == nullptr)
                continue;
            if (SetDeviceParams(d->GetDeviceGUID(), device))
                ++out.taken;
            else
                fail(d->GetName());
            manager->ReleaseDevice(d);
        } else if (kind == 1) {
            orvane::IAbstractACSDoor* d = manager->GetDoor(target);
            if (d == nullptr)
                continue;
            door.iDoorNo = d->GetDoorNo();
            const bool ok = SetDoorParams(d->GetDeviceGUID(), door) &&
                            Keel::CSingleton<CStatusPeriodMgr>::Instance()->LGCDoorStatusPeriodSet(d, week);
            if (ok)
                ++out.taken;
            else
                fail(d->GetDeviceName() + "_" + d->GetName());
            manager->ReleaseDoor(d);
        } else {
            orvane::IAbstractACSCardReader* r = manager->GetCardReader(target);
            if (r == nullptr)
                continue;
            reader.iReaderNo = r->GetDoorNo();
            if (SetCardReaderParams(r->GetDeviceGUID(), reader))
                ++out.taken;
            else
                fail(r->GetDeviceName() + "_" + r->GetName());
            manager->ReleaseCardReader(r);
        }
    }
    return out;
}

QString CDeviceParamController::LastErrorText()
{
    const Keel::Error::ErrorCode e = Keel::Error::GetLastError();
    return CPublicClientController::GetErrorMessageByCode(e.source, e.code);
}

} // namespace Doorward
