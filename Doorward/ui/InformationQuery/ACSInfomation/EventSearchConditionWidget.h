#pragma once

#include "logical/Database/ACSEvent/ACSEventRecords.h"
#include "Viewhub/DeviceRecords.h"

#include <QModelIndex>
#include <QWidget>

#include <string>

class QButtonGroup;
class QComboBox;
class QLabel;

namespace orvane {
class IAbstractZebDeviceManager;
}
namespace Viewhub {
class CIACSDeviceManagerModel;
class COrgnizationExModel;
} // namespace Viewhub
namespace TesselGUIToolkit {
class CCheckBox;
class CComboBox;
class CDateTimeEdit;
class CMultilevelComboBox;
class CPushButton;
class CRadioButton;
class CStandardItemModel;
} // namespace TesselGUIToolkit

namespace Doorward {

class CSelectCardComboBox;

// The conditions of the access-event search: source, devices, event types, holder, card
// number, organisation, reader type and time span. It validates the span, asks for a search
// and fills the search record; it never enables Query while the operator lacks the right.
class CEventSearchConditionWidget : public QWidget {
    Q_OBJECT

public:
    // Item roles of the event-type trees.
    enum { kCodeRole = 1757, kLevelRole = 1758, kLevelAll = 1761, kLevelMajor = 1762, kLevelMinor = 1763 };
    static constexpr int kMonthSpan = 3;

    explicit CEventSearchConditionWidget(QWidget* parent = nullptr);
    ~CEventSearchConditionWidget() override;

    void GetSearchParam(ACCAlarmSearchParamStruct& param);
    TesselGUIToolkit::CPushButton* GetSearchButton() const { return m_pSearchBtn; }
    // The operator's right to query events; without it Query stays disabled.
    void SetQueryRight(bool hasRight);
    bool CheckInput();

signals:
    void SignalSearch();
    void SignalSourceChanged(bool bLocalSource);

private slots:
    void OnClientChecked();
    void OnDeviceChecked();
    void OnDeviceIndexChanged(QModelIndex miCurIndex);
    void OnSearchBtnClicked();
    void OnSelectEventTypeIndexChanged(QModelIndex miCurIndex);
    void OnCaptureCheckStateChanged(int iState);
    void OnSelectCardIndexChanged(QModelIndex miIndex);
    void OnBatchAddOrgStarted();
    void OnBatchAddOrgFinished();

private:
    void BuildForm();
    void SetUp();
    void BuildEventTypeModels();
    QString CheckedDeviceNames(bool* all) const;
    void EnableQuery(bool enable);

    TesselGUIToolkit::CRadioButton* m_pClientRadio = nullptr;
    TesselGUIToolkit::CRadioButton* m_pDeviceRadio = nullptr;
    TesselGUIToolkit::CMultilevelComboBox* m_pDeviceComboBox = nullptr;
    TesselGUIToolkit::CMultilevelComboBox* m_pEventTypeComboBox = nullptr;
    CSelectCardComboBox* m_pCardholderEdit = nullptr;
    CSelectCardComboBox* m_pCardNumberEdit = nullptr;
    TesselGUIToolkit::CMultilevelComboBox* m_pOrgComboBox = nullptr;
    TesselGUIToolkit::CComboBox* m_pCardTypeComboBox = nullptr;
    TesselGUIToolkit::CDateTimeEdit* m_pStartTimeEdit = nullptr;
    TesselGUIToolkit::CDateTimeEdit* m_pEndTimeEdit = nullptr;
    TesselGUIToolkit::CCheckBox* m_pCaptureCheckBox = nullptr;
    TesselGUIToolkit::CPushButton* m_pSearchBtn = nullptr;
    QLabel* m_pOrgLabel = nullptr;
    QLabel* m_pCardTypeLabel = nullptr;
    QList<QLabel*> m_lstLabels;

    QButtonGroup* m_pSourceGroup = nullptr;
    orvane::IAbstractZebDeviceManager* m_pDeviceManager = nullptr;
    TesselGUIToolkit::CStandardItemModel* m_pLocalEventModel = nullptr;
    TesselGUIToolkit::CStandardItemModel* m_pRemoteEventModel = nullptr;
    Viewhub::CIACSDeviceManagerModel* m_pRemoteDeviceModel = nullptr;
    Viewhub::CIACSDeviceManagerModel* m_pLocalDeviceModel = nullptr;
    Viewhub::COrgnizationExModel* m_pOrgModel = nullptr;
    QModelIndex m_miRemoteIndex;
    QModelIndex m_miLocalIndex;
    std::string m_strLocalDeviceGUID;
    DeviceCapabilities m_struCapabilities;
    bool m_bQueryRight = true;
    bool m_bDevicesTicked = false; // the local tree had a ticked device at the last press
};

} // namespace Doorward
