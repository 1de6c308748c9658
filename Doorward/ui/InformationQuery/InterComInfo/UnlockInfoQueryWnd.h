#pragma once

#include "logical/Database/UnlockLogSession.h"
#include "ui/InformationQuery/InterComInfo/InterComLogTab.h"

#include "TesselGUIToolkit/ItemDataRole.h"
#include "Viewhub/ClientAlarmEventPool.h"

#include <QModelIndex>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace TesselGUIToolkit {
class CComboBox;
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

    // Tests: the save dialog's answer (empty for cancel).
    static void SetSaveFileHookForTesting(std::function<QString()> hook);

    void SetOperRight(bool enable);
    TesselGUIToolkit::CTreeViewModel* GetModel() const { return m_pModel; }
    TesselGUIToolkit::CMultiPageTableView* GetTable() const { return m_form.table; }
    const std::vector<UnlockLogInfo>& Records() const { return m_vecUnlockLog; }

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

    TesselGUIToolkit::CComboBox* m_pcbUnlockType = nullptr;
    TesselGUIToolkit::CComboBox* m_pcbDeviceType = nullptr;
    InterComLogTab::SpanForm m_form; // Query, the span, Reset, the search, Export and the table
    TesselGUIToolkit::CTreeViewModel* m_pModel = nullptr;
    std::vector<UnlockLogInfo> m_vecUnlockLog;
};

} // namespace Doorward
