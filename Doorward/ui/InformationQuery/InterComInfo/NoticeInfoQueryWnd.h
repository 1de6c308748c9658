#pragma once

#include "logical/Database/NoticeLogSession.h"
#include "ui/InformationQuery/InterComInfo/InterComLogTab.h"

#include "TesselGUIToolkit/ItemDataRole.h"

#include <QModelIndex>
#include <QWidget>

#include <functional>
#include <vector>

namespace TesselGUIToolkit {
class CComboBox;
class CLineEdit;
} // namespace TesselGUIToolkit

namespace Doorward {

// The "Information Notice" tab: the notices sent to households in a time span, by type,
// subject and receiver, with their readable texts and a CSV export. It only reads.
class CNoticeInfoQueryWnd : public QWidget {
    Q_OBJECT

public:
    // The cell data of column 5 holding the notice's GUID.
    static constexpr int kNoticeIdRole = 268;

    explicit CNoticeInfoQueryWnd(QWidget* parent = nullptr);
    ~CNoticeInfoQueryWnd() override;

    // Tests: the save dialog's answer (empty for cancel).
    static void SetSaveFileHookForTesting(std::function<QString()> hook);

    void SetOperRight(bool enable);
    TesselGUIToolkit::CTreeViewModel* GetModel() const { return m_pModel; }
    TesselGUIToolkit::CMultiPageTableView* GetTable() const { return m_form.table; }
    const std::vector<NoticeInfo>& Records() const { return m_vecNotice; }

public slots:
    void OnSlotQuery();
    void OnSlotReset();
    void OnSlotClear();
    void OnSlotExport();
    void OnSlotSearchNoticeInfo(QString text);
    void OnClickAction(QModelIndex miIndex, TesselGUIToolkit::CItemDataRole enumType);
    void OnSuorceRowsChanged();

private:
    void BuildForm();
    void InitModel();

    TesselGUIToolkit::CComboBox* m_pcbInfoType = nullptr;
    TesselGUIToolkit::CLineEdit* m_pedSubject = nullptr;
    TesselGUIToolkit::CLineEdit* m_pedRecepient = nullptr;
    InterComLogTab::SpanForm m_form; // Query, the span, Reset, the search, Export and the table
    TesselGUIToolkit::CTreeViewModel* m_pModel = nullptr;
    std::vector<NoticeInfo> m_vecNotice;
};

} // namespace Doorward
