#pragma once

#include "playwindow/AbstractSearchFileController.h"
#include "playwindow/BaseCameraPlaybackController.h"

#include <QPointer>

namespace TesselPlayWindow {

// A playback controller for windows that search a camera's record files and tags first.
class CBaseCameraWithSearchController : public CBaseCameraPlaybackController {
    Q_OBJECT

public:
    explicit CBaseCameraWithSearchController(QObject* parent = nullptr);
    ~CBaseCameraWithSearchController() override;

    virtual void ClearWithSearch(bool bClearSearch);
    void SetFileSearchController(CAbstractSearchFileController* controller) { m_pFileSearch = controller; }
    CAbstractSearchFileController* GetFileSearchController() const { return m_pFileSearch; }
    CAbstractSearchFileController* GetLabelSearchController() const { return m_pLabelSearch; }

private:
    QPointer<CAbstractSearchFileController> m_pFileSearch;
    QPointer<CAbstractSearchFileController> m_pLabelSearch;
};

} // namespace TesselPlayWindow
