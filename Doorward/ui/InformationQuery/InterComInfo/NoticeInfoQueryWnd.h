#pragma once

#include "logical/Database/NoticeLogSession.h"

#include "TesselGUIToolkit/ItemDataRole.h"

#include <QModelIndex>
#include <QWidget>

#include <functional>
#include <vector>

class QDateTimeEdit;

namespace TesselGUIToolkit {
class CComboBox;
class CLineEdit;
class CLocationViewWidget;
class CMultiPageTableView;
class CPushButton;
class CTreeViewModel;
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

    void SetOperRight(bool enable);
    const std::vector<NoticeInfo>& Records() const { return m_vecNotice; }
    TesselGUIToolkit::CTreeViewModel* GetModel() const { return m_pModel; }
    TesselGUIToolkit::CMultiPageTableView* GetTable() const { return m_pNoticeInfoWidget; }

    // Tests: the save dialog's answer (empty for cancel).
    static void SetSaveFileHookForTesting(std::function<QString()> hook);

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
    void Notice(const QString& text);

    TesselGUIToolkit::CComboBox* m_pcbInfoType = nullptr;
    TesselGUIToolkit::CLineEdit* m_pedSubject = nullptr;
    TesselGUIToolkit::CLineEdit* m_pedRecepient = nullptr;
    TesselGUIToolkit::CPushButton* m_pbtnQuery = nullptr;
    QDateTimeEdit* m_pdateStart = nullptr;
    QDateTimeEdit* m_pdateEnd = nullptr;
    TesselGUIToolkit::CPushButton* m_pbtnReset = nullptr;
    TesselGUIToolkit::CLocationViewWidget* m_pSearch = nullptr;
    TesselGUIToolkit::CPushButton* m_pbtnExport = nullptr;
    TesselGUIToolkit::CMultiPageTableView* m_pNoticeInfoWidget = nullptr;
    TesselGUIToolkit::CTreeViewModel* m_pModel = nullptr;
    std::vector<NoticeInfo> m_vecNotice;
};

} // namespace Doorward
