#include "Viewhub/SiteCameras.h"

#include "Viewhub/PublicClientController.h"

namespace Viewhub {

class CSiteCameras::CCamera : public orvane::ICamera {
public:
    explicit CCamera(const Site::CameraLayout& layout) : m_layout(layout)
    {
        m_struct.uCameraID = layout.id;
        m_struct.strCameraId = layout.recorderId;
        m_struct.strName = layout.name;
        m_struct.iCameraIndex = static_cast<int>(layout.id);
        m_struct.iChannel = 1;
    }
    const orvane::CameraStruct& GetCameraStruct() const override { return m_struct; }
    int GetStreamKind() const override { return 1; }
    orvane::CameraStruct::EagleEye GetEagleEyeParam() const override { return m_struct.eagleEye; }
    void SetEagleEyeParam(const orvane::CameraStruct::EagleEye& e) override { m_struct.eagleEye = e; }

    Site::CameraLayout m_layout;
    orvane::CameraStruct m_struct;
};

CSiteCameras::CSiteCameras(const std::vector<Site::CameraLayout>& cameras)
{
    CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    for (const Site::CameraLayout& c : cameras) {
        m_cameras.push_back(std::make_unique<CCamera>(c));
        if (host)
            host->AddCamera(m_cameras.back().get());
    }
}

CSiteCameras::~CSiteCameras()
{
    if (CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance())
        for (const auto& c : m_cameras)
            host->RemoveCamera(c->m_struct.uCameraID);
}

const orvane::ICamera* CSiteCameras::FindLinked(const std::string& deviceGuid, int door, int reader) const
{
    const orvane::ICamera* doorCamera = nullptr;
    for (const auto& c : m_cameras) {
        if (c->m_layout.linkDevice != deviceGuid || c->m_layout.linkDoor != door)
            continue;
        if (reader > 0 && c->m_layout.linkReader == reader)
            return c.get();
        if (!doorCamera)
            doorCamera = c.get();
    }
    return doorCamera;
}

} // namespace Viewhub
