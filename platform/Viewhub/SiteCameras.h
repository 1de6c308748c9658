#pragma once

#include "Site/SiteLayout.h"
#include "Viewhub/CameraStruct.h"

#include <memory>
#include <vector>

namespace Viewhub {

// The host's cameras: one per camera of the site, registered with the host controller
// while this object lives.
class CSiteCameras {
public:
    explicit CSiteCameras(const std::vector<Site::CameraLayout>& cameras);
    ~CSiteCameras();
    CSiteCameras(const CSiteCameras&) = delete;
    CSiteCameras& operator=(const CSiteCameras&) = delete;

    size_t Count() const { return m_cameras.size(); }
    // The camera watching a door of an access device (the reader's camera first); null when none.
    const orvane::ICamera* FindLinked(const std::string& deviceGuid, int door, int reader = -1) const;

private:
    class CCamera;
    std::vector<std::unique_ptr<CCamera>> m_cameras;
};

} // namespace Viewhub
