#pragma once

#include "playwindow/AbstractSearchFileController.h"

#include "Rewinder/SearchLabelFile.h"
#include "Viewhub/CameraStruct.h"

#include <memory>
#include <string>

namespace TesselPlayWindow {

// The tags of a camera's recordings: searched in a set of record files, inserted at a
// playback time, renamed and deleted; each change is announced for the tag lists.
class CSearchLabelFileController : public CAbstractSearchFileController {
    Q_OBJECT

public:
    explicit CSearchLabelFileController(QObject* parent = nullptr);
    ~CSearchLabelFileController() override;

    void InterruptSearch() override;
    void ClearFiles() override;
    bool GetFiles(std::vector<Rewinder::CPlaybackFile*>& files) override;
    void ClearSearch() override;
    uint64_t CalculateTotalSizeByTime(int64_t, int64_t) override { return 0; }
    QString GetFailedText() override;

    bool SearchLabelFiles(const orvane::ICamera* pCamera, std::vector<Rewinder::CPlaybackFile*> recordFiles,
                          const std::string& strText);
    uint32_t InsertLabel(int64_t tmTime, int iStreamHandle, std::string strName);
    bool DeleteLabel(uint uIndex);
    bool ModifyLabel(uint uIndex, const std::string& strName);
    const orvane::ICamera* GetCamera() const { return m_pCamera; }

signals:
    void SignalInsertLabelFile(uint uIndex);
    void SignalDeleteLabelFile(uint uIndex);
    void SignalModifyLabelName(uint uIndex, std::string strName);

private:
    QString CameraName() const;
    void ShowLastError(const QString& caption);

    std::unique_ptr<Rewinder::CSearchLabelFile> m_pSearch;
    const orvane::ICamera* m_pCamera = nullptr;
};

} // namespace TesselPlayWindow
