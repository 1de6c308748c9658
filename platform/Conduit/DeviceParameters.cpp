#include "Conduit/DeviceParameters.h"

#include "Conduit/SiteAccess.h"

#include <algorithm>
#include <cstdlib>

namespace conduit {
namespace {

using detail::Fail;

// Turns a record into its texts, field by field in record order.
struct CToTexts {
    std::vector<std::string> texts;
    void operator()(int32_t& v) { texts.push_back(std::to_string(v)); }
    void operator()(uint8_t& v) { texts.push_back(std::to_string(v)); }
    void operator()(std::string& v) { texts.push_back(v); }
};
// And back; a store of another shape leaves the fields it lacks as they are.
struct CFromTexts {
    const std::vector<std::string>& texts;
    size_t next = 0;
    const std::string* Take() { return next < texts.size() ? &texts[next++] : nullptr; }
    void operator()(int32_t& v)
    {
        if (const std::string* t = Take())
            v = static_cast<int32_t>(std::strtol(t->c_str(), nullptr, 10));
    }
    void operator()(uint8_t& v)
    {
        if (const std::string* t = Take())
            v = static_cast<uint8_t>(std::strtol(t->c_str(), nullptr, 10));
    }
    void operator()(std::string& v)
    {
        if (const std::string* t = Take())
            v = *t;
    }
};

bool HasDoor(const Site::DeviceLayout& spec, int number)
{
    return std::any_of(spec.doors.begin(), spec.doors.end(),
                       [&](const Site::DoorLayout& d) { return d.number == number; });
}
bool HasReader(const Site::DeviceLayout& spec, int number)
{
    return std::any_of(spec.readers.begin(), spec.readers.end(),
                       [&](const Site::ReaderLayout& r) { return r.number == number; });
}

// Per record: its node on the device, its fields, and what the device fills in itself.
template <class R> struct Traits;

template <> struct Traits<DeviceParam> {
    static void CopyNode(const DeviceParam&, DeviceParam&) {}
    static const char* Name() { return "CDeviceParamConfig"; }
    static bool Node(const Site::DeviceLayout&, const DeviceParam&, std::string& key) { return key = "device", true; }
    template <class V> static void Visit(DeviceParam& r, V& v)
    {
        v(r.iRS485Backup), v(r.iDisplaySnapPicture), v(r.iDisplayCardNo), v(r.iDisplayUserInfo), v(r.iOverlayUserInfo),
            v(r.iVoicePrompt), v(r.iUploadLinkagePicture), v(r.iSaveScreenshot), v(r.iKeyInputCardNo), v(r.iWifiProbe),
            v(r.iEnable34G);
    }
    static void Defaults(const Site::DeviceLayout&, DeviceParam&) {}
    static void KeepDeviceFields(const DeviceParam&, DeviceParam&) {}
};

template <> struct Traits<DeviceParamAbility> {
    static const char* Name() { return "CDeviceParamConfigAbilityConfig"; }
    static bool Node(const Site::DeviceLayout&, const DeviceParamAbility&, std::string& key)
    {
        return key = "device", true;
    }
    template <class V> static void Visit(DeviceParamAbility& r, V& v)
    {
        v(r.byRS485Backup), v(r.byDisplaySnapPicture), v(r.byDisplayCardNo), v(r.byDisplayUserInfo),
            v(r.byOverlayUserInfo), v(r.byVoicePrompt), v(r.byUploadLinkagePicture), v(r.bySaveScreenshot),
            v(r.byKeyInputCardNo), v(r.byWifiProbe), v(r.byEnable34G);
    }
    static void Full(DeviceParamAbility& r)
    {
        struct CAll {
            void operator()(uint8_t& b) { b = 1; }
        } all;
        Visit(r, all);
    }
};

template <> struct Traits<DoorInfoParams> {
    static void CopyNode(const DoorInfoParams& from, DoorInfoParams& to) { to.iDoorNo = from.iDoorNo; }
    static const char* Name() { return "CDoorInfoParamsConfig"; }
    static bool Node(const Site::DeviceLayout& spec, const DoorInfoParams& r, std::string& key)
    {
        key = "door:" + std::to_string(r.iDoorNo);
        return HasDoor(spec, r.iDoorNo);
    }
    template <class V> static void Visit(DoorInfoParams& r, V& v)
    {
        v(r.iDoorNo), v(r.iMagneticType), v(r.iBtnType), v(r.iDoorLockedTime), v(r.iDisabledPersonTime),
            v(r.iOpenTimeout), v(r.iEnableLockDoor), v(r.iLadderDelayTime), v(r.strDuressCode), v(r.strSuperPwd),
            v(r.strDismissCode), v(r.strDoorName);
    }
    static void Defaults(const Site::DeviceLayout& spec, DoorInfoParams& r)
    {
        for (const Site::DoorLayout& d : spec.doors) {
            if (d.number == r.iDoorNo)
                r.strDoorName = d.name;
        }
    }
    static void KeepDeviceFields(const DoorInfoParams&, DoorInfoParams&) {}
};

template <> struct Traits<DoorAbility> {
    static const char* Name() { return "CDoorAbilityConfg"; }
    static bool Node(const Site::DeviceLayout&, const DoorAbility&, std::string& key) { return key = "door", true; }
    template <class V> static void Visit(DoorAbility& r, V& v)
    {
        v(r.strMagneticTypeAbility), v(r.strBtnTypeAbility), v(r.strEnableLockDoorAbility),
            v(r.strDoorLockedTimeAbility), v(r.strDisabledPersonTimeAbility), v(r.strOpenTimeoutAbility),
            v(r.strDuressCodeAbility), v(r.strSuperPwdAbility), v(r.strDismissCodeAbility),
            v(r.strLadderDelayTimeAbility), v(r.strLastDoorAbility);
    }
    static void Full(DoorAbility& r)
    {
        r = {"0,1", "0,1", "0,1", "1:255", "1:255", "0:255", "4:8", "4:8", "4:8", "1:255", ""};
    }
};

template <> struct Traits<CardReaderInfoParams> {
    static void CopyNode(const CardReaderInfoParams& from, CardReaderInfoParams& to) { to.iReaderNo = from.iReaderNo; }
    static const char* Name() { return "CCardReaderInfoParamsConfig"; }
    static bool Node(const Site::DeviceLayout& spec, const CardReaderInfoParams& r, std::string& key)
    {
        key = "reader:" + std::to_string(r.iReaderNo);
        return HasReader(spec, r.iReaderNo);
    }
    template <class V> static void Visit(CardReaderInfoParams& r, V& v)
    {
        v(r.iReaderNo), v(r.iEnable), v(r.iOKLedPolarity), v(r.iErrorLedPolarity), v(r.iBuzzerPolarity),
            v(r.iSwipeInterval), v(r.iInterval), v(r.iEnableFailLimit), v(r.iMaxFailTimes), v(r.iAntiTamper),
            v(r.iOfflineDetectTime), v(r.iRoarTime), v(r.strDescription), v(r.iBiometricAbility), v(r.iSwitchMode),
            v(r.iFPGrade), v(r.iFPQuality), v(r.iFPTimeOut), v(r.iFPInterval), v(r.iFPMatchMode), v(r.iFPSensitivity),
            v(r.iFPLightCondition), v(r.iFace1NThreshold), v(r.iFaceQuality), v(r.iFaceTimeOut), v(r.iFaceInterval),
            v(r.iFaceSensitometry), v(r.iFace11Threshold), v(r.iLivingBodyDetect), v(r.iFace11SecurityLevel),
            v(r.iFace1NSecurityLevel), v(r.iEnvirMode), v(r.iLiveDetLevel), v(r.iLiveDetAntiAttackCntLimit),
            v(r.iEnableLiveDetAntiAttack), v(r.iFPCapacity), v(r.iFPNum), v(r.iLastField);
    }
    static void Defaults(const Site::DeviceLayout& spec, CardReaderInfoParams& r)
    {
        r.iEnable = 1;
        // A reader starts on values its full ability offers, so a form shows every one selected.
        r.iLiveDetAntiAttackCntLimit = 5;
        r.iFPGrade = 4;
        r.iFPTimeOut = 10;
        r.iFPInterval = 1;
        r.iFPMatchMode = 1;
        r.iFPSensitivity = 1;
        r.iFPLightCondition = 2;
        r.iFaceTimeOut = 10;
        r.iFaceInterval = 1;
        r.iLivingBodyDetect = 1;
        r.iFace11SecurityLevel = 1;
        r.iFace1NSecurityLevel = 1;
        r.iEnvirMode = 1;
        r.iLiveDetLevel = 1;
        r.iEnableLiveDetAntiAttack = 1;
        for (const Site::ReaderLayout& reader : spec.readers) {
            if (reader.number == r.iReaderNo)
                r.strDescription = reader.name;
        }
        if (spec.caps.fingerSupport) {
            r.iBiometricAbility |= 1;
            r.iFPCapacity = 3000;
        }
        if (spec.caps.faceSupport)
            r.iBiometricAbility |= 2;
    }
    static void KeepDeviceFields(const CardReaderInfoParams& stored, CardReaderInfoParams& incoming)
    {
        incoming.strDescription = stored.strDescription;
        incoming.iBiometricAbility = stored.iBiometricAbility;
        incoming.iFPCapacity = stored.iFPCapacity;
        incoming.iFPNum = stored.iFPNum;
    }
};

template <> struct Traits<CardReaderAbility> {
    static const char* Name() { return "CCardReaderAbilityConfg"; }
    static bool Node(const Site::DeviceLayout&, const CardReaderAbility&, std::string& key)
    {
        return key = "reader", true;
    }
    template <class V> static void Visit(CardReaderAbility& r, V& v)
    {
        v(r.strBiometricAbility), v(r.strDescriptionAbility), v(r.strFPGradeAbility), v(r.strFPQualityAbility),
            v(r.strFPTimeOutAbility), v(r.strFPIntervalAbility), v(r.strFPMatchModeAbility),
            v(r.strFPSensitivityAbility), v(r.strFPLightConditionAbility), v(r.strFace1NThresholdAbility),
            v(r.strFaceQualityAbility), v(r.strFaceTimeOutAbility), v(r.strFaceIntervalAbility),
            v(r.strFaceSensitometryAbility), v(r.strFace11ThresholdAbility), v(r.strLivingBodyDetectAbility),
            v(r.strRoarTimeAbility), v(r.strFace11SecurityLevelAbility), v(r.strFace1NSecurityLevelAbility),
            v(r.strEnvirModeAbility), v(r.strLiveDetLevelAbility), v(r.strLiveDetAntiAttackCntLimitAbility),
            v(r.strEnableLiveDetAntiAttackAbility), v(r.strFPCapacityAbility), v(r.strFPNumAbility),
            v(r.strLastAbility);
    }
    static void Full(CardReaderAbility& r)
    {
        r = {"1",
             "1",
             "1/10,1/100,1/1000,1/10000,1/100000,1/1000000,1/10000000,1/100000000,2/10000,2/100000,2/1000000,"
             "2/10000000,2/100000000,3/100000,3/1000000,3/10000000,3/100000000,Automatic Normal",
             "0:8",
             "1:255",
             "1:255",
             "1:255",
             "1:7",
             "outdoor,indoor",
             "0:100",
             "0:100",
             "1:255",
             "1:255",
             "0:100",
             "0:100",
             "invalid,disable,enable",
             "1",
             "normal,more secure,extremely secure",
             "normal,more secure,extremely secure",
             "1,2",
             "1,2,3",
             "1:10",
             "1,2",
             "0:3000",
             "0:3000",
             ""};
    }
};

template <> struct Traits<ZoneAlarmInputParams> {
    static void CopyNode(const ZoneAlarmInputParams& from, ZoneAlarmInputParams& to) { to.iZoneNo = from.iZoneNo; }
    static const char* Name() { return "CZoneAlarmInputParamsConfig"; }
    static bool Node(const Site::DeviceLayout&, const ZoneAlarmInputParams& r, std::string& key)
    {
        key = "zone:" + std::to_string(r.iZoneNo);
        return r.iZoneNo >= 0 && r.iZoneNo < kZoneCount;
    }
    template <class V> static void Visit(ZoneAlarmInputParams& r, V& v)
    {
        v(r.iZoneNo), v(r.strZoneName), v(r.iDetectorType), v(r.iZoneType), v(r.iSensitivity), v(r.strLinkRelay);
    }
    static void Defaults(const Site::DeviceLayout& spec, ZoneAlarmInputParams& r)
    {
        r.strZoneName = "Zone " + std::to_string(r.iZoneNo);
        for (const Site::InputLayout& zone : spec.alarmInputs) {
            if (zone.number == r.iZoneNo)
                r.strZoneName = zone.name;
        }
        // One link per alarm output the device has.
        r.strLinkRelay = std::string(spec.alarmOutputs.empty() ? kAlarmOutCount : spec.alarmOutputs.size(), '0');
    }
    static void KeepDeviceFields(const ZoneAlarmInputParams&, ZoneAlarmInputParams&) {}
};

template <> struct Traits<TriggerAlarmOutParams> {
    static void CopyNode(const TriggerAlarmOutParams& from, TriggerAlarmOutParams& to)
    {
        to.iAlarmOutNo = from.iAlarmOutNo;
    }
    static const char* Name() { return "CTriggerAlarmOutParamsConfig"; }
    static bool Node(const Site::DeviceLayout&, const TriggerAlarmOutParams& r, std::string& key)
    {
        key = "output:" + std::to_string(r.iAlarmOutNo);
        return r.iAlarmOutNo >= 0 && r.iAlarmOutNo < kAlarmOutCount;
    }
    template <class V> static void Visit(TriggerAlarmOutParams& r, V& v)
    {
        v(r.iAlarmOutNo), v(r.strName), v(r.iDelay);
    }
    static void Defaults(const Site::DeviceLayout& spec, TriggerAlarmOutParams& r)
    {
        r.strName = "Output " + std::to_string(r.iAlarmOutNo);
        for (const Site::InputLayout& output : spec.alarmOutputs) {
            if (output.number == r.iAlarmOutNo)
                r.strName = output.name;
        }
    }
    static void KeepDeviceFields(const TriggerAlarmOutParams&, TriggerAlarmOutParams&) {}
};

template <> struct Traits<ChannelControllerParams> {
    static void CopyNode(const ChannelControllerParams&, ChannelControllerParams&) {}
    static const char* Name() { return "CChannelControllerParamsConfig"; }
    static bool Node(const Site::DeviceLayout&, const ChannelControllerParams&, std::string& key)
    {
        return key = "channel", true;
    }
    template <class V> static void Visit(ChannelControllerParams& r, V& v)
    {
        v(r.iPassingMode), v(r.iFreePassingAuth), v(r.iOpenCloseDoorSpeed), v(r.iHintToneTime), v(r.iTempDisplayUnit),
            v(r.iIRTimeout), v(r.iAlarmAreaNoAuth), v(r.strGateWingMaterial), v(r.iChannelLength);
    }
    static void Defaults(const Site::DeviceLayout&, ChannelControllerParams& r)
    {
        r.strGateWingMaterial = "Acrylic";
        r.iChannelLength = 1200;
    }
    static void KeepDeviceFields(const ChannelControllerParams&, ChannelControllerParams&) {}
};

template <> struct Traits<ChannelControllerAbility> {
    static const char* Name() { return "CChannelControllerParamsAbility"; }
    static bool Node(const Site::DeviceLayout&, const ChannelControllerAbility&, std::string& key)
    {
        return key = "channel", true;
    }
    template <class V> static void Visit(ChannelControllerAbility& r, V& v)
    {
        v(r.strPassingModeAbility), v(r.strFreePassingAuthAbility), v(r.strOpenCloseDoorSpeedAbility),
            v(r.strHintToneTimeAbility), v(r.strTempDisplayUnitAbility), v(r.strIRTimeoutAbility),
            v(r.strAlarmAreaNoAuthAbility), v(r.strGateWingMaterialAbility), v(r.strChannelLengthAbility);
    }
    static void Full(ChannelControllerAbility& r)
    {
        r = {"ByChannelController,ByRightController",
             "1",
             "1:10",
             "0:60",
             "Centigrade,Fahrenheit",
             "0:60",
             "1",
             "Acrylic,StellPipe",
             "500:3000"};
    }
};

template <class R> std::vector<std::string> ToTexts(R record)
{
    CToTexts v;
    Traits<R>::Visit(record, v);
    return v.texts;
}
template <class R> void FromTexts(const std::vector<std::string>& texts, R& record)
{
    CFromTexts v{texts};
    Traits<R>::Visit(record, v);
}

// The node's record as the device holds it: what was written, else the node's defaults.
template <class R>
R StoredRecord(const Site::AccessState& state, const Site::DeviceLayout& spec, const R& node, const std::string& key)
{
    R stored{};
    Traits<R>::CopyNode(node, stored);
    const auto it = state.advanced.parameters.find(key);
    if (it != state.advanced.parameters.end())
        FromTexts(it->second, stored);
    else
        Traits<R>::Defaults(spec, stored);
    return stored;
}

} // namespace

template <class R> bool CParamObject<R>::Get(const std::string& device, R& record)
{
    Site::AccessState state;
    Site::DeviceLayout spec;
    if (!detail::ReadDevice(device, Traits<R>::Name(), state, spec))
        return false;
    std::string key;
    if (!Traits<R>::Node(spec, record, key))
        return Fail(kBadRecord);
    const Site::DeviceScript script = Site::CSite::Instance().Script(device);
    const auto fault = script.nodeReadFaults.find(key);
    if (fault != script.nodeReadFaults.end()) {
        Site::CSite::Instance().Log(
            {"Conduit", Traits<R>::Name(), device, 0, "fault " + std::to_string(fault->second) + " " + key});
        return Fail(fault->second);
    }
    record = StoredRecord(state, spec, record, key);
    return true;
}

template <class R> bool CParamObject<R>::Set(const std::string& device, const R& record)
{
    Site::DeviceLayout spec;
    if (!detail::CanWrite(device, Traits<R>::Name(), spec))
        return false;
    std::string key;
    if (!Traits<R>::Node(spec, record, key))
        return Fail(kBadRecord);
    if (!detail::Keep(device, Traits<R>::Name(), [&](Site::AccessState& state, const Site::DeviceLayout& layout) {
            R incoming = record;
            Traits<R>::KeepDeviceFields(StoredRecord(state, layout, record, key), incoming);
            state.advanced.parameters[key] = ToTexts(incoming);
        }))
        return false;
    // The node only: door codes and names stay out of the call log.
    Site::CSite::Instance().Log({"Conduit", Traits<R>::Name(), device, 0, "set " + key});
    return true;
}

template <class R> bool CAbilityObject<R>::Get(const std::string& device, R& record)
{
    Site::AccessState state;
    Site::DeviceLayout spec;
    if (!detail::ReadDevice(device, Traits<R>::Name(), state, spec))
        return false;
    std::string key;
    Traits<R>::Node(spec, record, key);
    R out{};
    const auto it = state.advanced.abilities.find(key);
    const auto listed = spec.abilities.find(key);
    if (it != state.advanced.abilities.end())
        FromTexts(it->second, out);
    else if (listed != spec.abilities.end())
        FromTexts(listed->second, out);
    else
        Traits<R>::Full(out);
    record = out;
    return true;
}

template class CParamObject<DeviceParam>;
template class CParamObject<DoorInfoParams>;
template class CParamObject<CardReaderInfoParams>;
template class CParamObject<ZoneAlarmInputParams>;
template class CParamObject<TriggerAlarmOutParams>;
template class CParamObject<ChannelControllerParams>;
template class CAbilityObject<DeviceParamAbility>;
template class CAbilityObject<DoorAbility>;
template class CAbilityObject<CardReaderAbility>;
template class CAbilityObject<ChannelControllerAbility>;

bool CAlarmHostMainStatusConfig::Get(const std::string& device, AlarmHostMainStatus& record)
{
    Site::AccessState state;
    Site::DeviceLayout spec;
    if (!detail::ReadDevice(device, "CAlarmHostMainStatusConfig", state, spec))
        return false;
    AlarmHostMainStatus out;
    out.strAlarmInStatus.assign(kZoneCount, '0');
    out.strAlarmOutStatus.assign(kAlarmOutCount, '0');
    for (const auto& c : state.controls) {
        std::string* states = c.first.first == 2   ? &out.strAlarmInStatus
                              : c.first.first == 3 ? &out.strAlarmOutStatus
                                                   : nullptr;
        const int number = c.first.second;
        if (states && number >= 0 && number < static_cast<int>(states->size()))
            (*states)[number] = c.second > 0 ? '1' : '0';
    }
    const int length = Site::CSite::Instance().Script(device).statesLength;
    for (std::string* states : {&out.strAlarmInStatus, &out.strAlarmOutStatus}) {
        if (length >= 0 && length < static_cast<int>(states->size()))
            states->resize(static_cast<size_t>(length));
    }
    record = out;
    return true;
}

bool CAllCardParameters::Get(const std::string& device, AllCardParam& record)
{
    Site::AccessState state;
    Site::DeviceLayout spec;
    if (!detail::ReadDevice(device, "CAllCardParameters", state, spec))
        return false;
    record.vecCards.clear();
    for (const auto& c : state.cards)
        record.vecCards.push_back({c.first, c.second.Get("cardType"), c.second.Get("employeeNo")});
    return true;
}

} // namespace conduit
