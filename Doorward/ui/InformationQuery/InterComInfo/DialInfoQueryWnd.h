#pragma once

#include "logical/Database/DialLogSession.h"
#include "ui/InformationQuery/InterComInfo/InterComLogTab.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace TesselGUIToolkit {
class CComboBox;
} // namespace TesselGUIToolkit

namespace Doorward {

// The "Call Log" tab: the intercom calls of a time span, by dial and device type, with the
// device's name and the person's path, and a CSV export.
class CDialInfoQueryWnd : public QWidget {
    Q_OBJECT

public:
    explicit CDialInfoQueryWnd(QWidget* parent = nullptr);
    ~CDialInfoQueryWnd() override;

    // Tests: the save dialog's answer (empty for cancel).
    static void SetSaveFileHookForTesting(std::function<QString()> hook);

    void SetOperRight(bool enable);
    TesselGUIToolkit::CTreeViewModel* GetModel() const { return m_pModel; }
    TesselGUIToolkit::CMultiPageTableView* GetTable() const { return m_form.table; }
    const std::vector<DialLogInfo>& Records() const { return m_vecDialLog; }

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

    TesselGUIToolkit::CComboBox* m_pcbDialType = nullptr;
    TesselGUIToolkit::CComboBox* m_pcbDeviceType = nullptr;
    InterComLogTab::SpanForm m_form; // Query, the span, Reset, the search, Export and the table
    TesselGUIToolkit::CTreeViewModel* m_pModel = nullptr;
    std::vector<DialLogInfo> m_vecDialLog;
};

} // namespace Doorward
