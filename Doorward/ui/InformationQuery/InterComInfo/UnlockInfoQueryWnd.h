#pragma once

#include "logical/Database/UnlockLogSession.h"

#include "TesselGUIToolkit/ItemDataRole.h"
#include "Viewhub/ClientAlarmEventPool.h"

#include <QModelIndex>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QDateTimeEdit;

namespace TesselGUIToolkit {
class CComboBox;
class CLocationViewWidget;
class CMultiPageTableView;
class CPushButton;
class CTreeViewModel;
} // namespace TesselGUIToolkit

namespace Doorward {

// The "Open Door Log" tab: the doors opened from intercom devices in a time span, by unlock
// and device type, with their snapshots and a CSV export.
class CUnlockInfoQueryWnd : public QWidget {
    Q_OBJECT

public:
    enum { kPictureUrlRole = 793, kStorageServerRole = 751 };

    explicit CUnlockInfoQueryWnd(QWidget* parent = nullptr);
    ~CUnlockInfoQueryWnd() override;

    void SetOperRight(bool enable);
    const std::vector<UnlockLogInfo>& Records() const { return m_vecUnlockLog; }
    TesselGUIToolkit::CTreeViewModel* GetModel() const { return m_pModel; }
    TesselGUIToolkit::CMultiPageTableView* GetTable() const { return m_pUnlockInfoWidget; }

    // Tests: the save dialog's answer (empty for cancel).
    static void SetSaveFileHookForTesting(std::function<QString()> hook);

signals:
    void SignalShowAlarmPicture(orvane::StrGUID strStorageServerGUID, std::string strAlarmPictureUrl);

public slots:
    void OnSlotQuery();
    void OnSlotReset();
    void OnSlotClear();
    void OnSlotExport();
    void OnClickAction(QModelIndex miIndex, TesselGUIToolkit::CItemDataRole enumType);
    void OnFilterSearch(QString strText);
    void OnSuorceRowsChanged();

private:
    void BuildForm();
    void InitModel();
    void Notice(const QString& text);

    TesselGUIToolkit::CComboBox* m_pcbUnlockType = nullptr;
    TesselGUIToolkit::CComboBox* m_pcbDeviceType = nullptr;
    TesselGUIToolkit::CPushButton* m_pbtnQuery = nullptr;
    QDateTimeEdit* m_pdateStart = nullptr;
    QDateTimeEdit* m_pdateEnd = nullptr;
    TesselGUIToolkit::CPushButton* m_pbtnReset = nullptr;
    TesselGUIToolkit::CLocationViewWidget* m_pSearch = nullptr;
    TesselGUIToolkit::CPushButton* m_pbtnExport = nullptr;
    TesselGUIToolkit::CMultiPageTableView* m_pUnlockInfoWidget = nullptr;
    TesselGUIToolkit::CTreeViewModel* m_pModel = nullptr;
    std::vector<UnlockLogInfo> m_vecUnlockLog;
};

} // namespace Doorward
