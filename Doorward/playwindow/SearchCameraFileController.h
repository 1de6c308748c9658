#pragma once

#include "playwindow/AbstractSearchFileController.h"

#include "Rewinder/SearchFileCamera.h"
#include "Viewhub/CameraStruct.h"

#include <memory>
#include <string>

namespace TesselPlayWindow {

// Searches a camera's record files in a time span and keeps what the search found.
class CSearchCameraFileController : public CAbstractSearchFileController {
    Q_OBJECT

public:
    explicit CSearchCameraFileController(QObject* parent = nullptr);
    ~CSearchCameraFileController() override;

    bool SearchRecordFiles(const orvane::ICamera* pCamera, int64_t begin, int64_t end);
    void InterruptSearch() override;
    void ClearFiles() override;
    bool GetFiles(std::vector<Rewinder::CPlaybackFile*>& files) override;
    void ClearSearch() override;
    uint64_t CalculateTotalSizeByTime(int64_t begin, int64_t end) override;
    QString GetFailedText() override;
    void FreeSession();
    const orvane::ICamera* GetCamera() const { return m_pCamera; }
    std::string GetSession() const { return m_strSession; }
    Rewinder::CSearchFileCamera* GetSearchObject() const { return m_pSearch.get(); }

private:
    std::unique_ptr<Rewinder::CSearchFileCamera> m_pSearch;
    const orvane::ICamera* m_pCamera = nullptr;
    orvane::CameraStruct m_struCamera;
    int64_t m_i64Begin = -1;
    int64_t m_i64End = -1;
    std::string m_strSession;
};

} // namespace TesselPlayWindow
