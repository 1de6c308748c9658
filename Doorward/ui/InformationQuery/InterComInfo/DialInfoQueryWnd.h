#pragma once

#include "logical/Database/DialLogSession.h"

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

// The "Call Log" tab: the intercom calls of a time span, by dial and device type, with the
// device's name and the person's path, and a CSV export.
class CDialInfoQueryWnd : public QWidget {
    Q_OBJECT

public:
    explicit CDialInfoQueryWnd(QWidget* parent = nullptr);
    ~CDialInfoQueryWnd() override;

    void SetOperRight(bool enable);
    const std::vector<DialLogInfo>& Records() const { return m_vecDialLog; }
    TesselGUIToolkit::CTreeViewModel* GetModel() const { return m_pModel; }
    TesselGUIToolkit::CMultiPageTableView* GetTable() const { return m_pDialInfoWidget; }

    // Tests: the save dialog's answer (empty for cancel).
    static void SetSaveFileHookForTesting(std::function<QString()> hook);

public slots:
    void OnSlotQuery();
    void OnSlotReset();
    void OnSlotClear();
    void OnSlotExport();
    void OnFilterSearch(QString strText);
    void OnSuorceRowsChanged();

private:
    void BuildForm();
    void InitModel();
    void Notice(const QString& text);

    TesselGUIToolkit::CComboBox* m_pcbDialType = nullptr;
    TesselGUIToolkit::CComboBox* m_pcbDeviceType = nullptr;
    TesselGUIToolkit::CPushButton* m_pbtnQuery = nullptr;
    QDateTimeEdit* m_pdateStart = nullptr;
    QDateTimeEdit* m_pdateEnd = nullptr;
    TesselGUIToolkit::CPushButton* m_pbtnReset = nullptr;
    TesselGUIToolkit::CLocationViewWidget* m_pSearch = nullptr;
    TesselGUIToolkit::CPushButton* m_pbtnExport = nullptr;
    TesselGUIToolkit::CMultiPageTableView* m_pDialInfoWidget = nullptr;
    TesselGUIToolkit::CTreeViewModel* m_pModel = nullptr;
    std::vector<DialLogInfo> m_vecDialLog;
};

} // namespace Doorward
