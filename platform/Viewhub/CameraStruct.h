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
    std::string strCameraId;   // the recorder's camera id
    std::string strDeviceGuid; // the device the camera belongs to
    std::string strName;
    int iLoginHandle = -1;
    int iChannel = 0;
    int iDeviceCategory = 0;
    int iStreamWord = 0; // 1: record files are searched in the sub stream
    int iAccessKind = 0; // how the stream is reached; 4 asks for a stream key
    EagleEye eagleEye;
};

// A camera at the host.
class ICamera {
public:
    virtual ~ICamera() {}
    virtual const CameraStruct& GetCameraStruct() const = 0;
};

} // namespace orvane
