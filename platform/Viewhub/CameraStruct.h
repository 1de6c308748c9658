#pragma once

#include <cstdint>
#include <string>

namespace orvane {

// The host's description of one camera: the resource part, then the camera's own fields.
struct CameraStruct {
    // The panoramic (eagle-eye) record of the camera: an on-flag and three floats.
    struct EagleEye {
        int32_t iOn = 0;
        float fX = 0, fY = 0, fZ = 0;
    };
    uint32_t uCameraID = 0xFFFFFFFFu; // the host's camera id; all ones in a record without camera
    std::string strCameraId;          // the recorder's camera id
    std::string strDeviceGuid;        // the device the camera belongs to
    std::string strName;
    int iLoginHandle = -1;
    int iChannel = 0;
    int iDeviceCategory = 0;
    int iStreamWord = 0;      // 1: record files are searched in the sub stream
    int iAccessKind = 0;      // how the stream is reached; 4 asks for a stream key
    int iMode = 0;            // 2: no reverse and no synchronous playback
    int iCameraIndex = -1;    // -1 for a record without camera
    std::string strStreamKey; // the stored key of an encrypted stream
    EagleEye eagleEye;
    std::string strStorageServerID; // the storage server that records the camera; empty: none
};

// A channel of a device at the host.
class IAbstractChannel {
public:
    using EagleEyePlayBackStruct = CameraStruct::EagleEye;
    virtual ~IAbstractChannel() {}
};

// A camera at the host.
class ICamera {
public:
    virtual ~ICamera() {}
    virtual const CameraStruct& GetCameraStruct() const = 0;
    // The stream the camera plays: 0 default, 1 main, 2 sub, 3 third.
    virtual int GetStreamKind() const { return 0; }
    virtual CameraStruct::EagleEye GetEagleEyeParam() const { return GetCameraStruct().eagleEye; }
    virtual void SetEagleEyeParam(const CameraStruct::EagleEye&) {}
    // The class and the category of the camera's device (the host's numbering).
    virtual int GetDeviceClass() const { return 0; }
    virtual int GetDeviceCategory() const { return GetCameraStruct().iDeviceCategory; }
    virtual std::string GetStorageServerID() const { return GetCameraStruct().strStorageServerID; }
};

} // namespace orvane
