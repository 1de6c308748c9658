#pragma once

#include "Viewhub/VideoIntercomParam.h"

#include <QModelIndex>
#include <QString>
#include <QWidget>

#include <string>

class QLabel;
class QStandardItemModel;

namespace TesselGUIToolkit {
class CFilterLineEdit;
class CLocationViewWidget;
class CMutilColumnFilterProxyModel;
class CTableView;
} // namespace TesselGUIToolkit
namespace Viewhub {
class CExpandTreeView;
class COrgnizationExModel;
} // namespace Viewhub
namespace orvane {
class IAbstractZebDeviceManager;
}

namespace Doorward {

class CDialDialog;
class CHouseHoldModel;

// The "Video Intercom" tab: the organisation tree, the households of the chosen organisation
// with the devices they are bound to, and the one call dialog. The operator calls a household
// from its row (or from the call log); every video-call command a device sends comes here and
// is handed to the call dialog, and a second caller gets the busy answer and a missed call.
class CVideoIntercomMgr : public QWidget {
    Q_OBJECT

public:
    // Busy answer to a second caller, and the commands a device sends to the client.
    enum {
        kCmdRequest = 0,
        kCmdCancel = 1,
        kCmdReject = 3,
        kCmdRingTimeout = 4,
        kCmdHangUp = 5,
        kCmdDeviceBusy = 6,
        kCmdClientBusy = 7,
        kCmdOffline = 8
    };

    explicit CVideoIntercomMgr(QWidget* parent = nullptr);
    ~CVideoIntercomMgr() override;

    // "302" for floor 3, room 2; empty when either is 0.
    static QString RoomText(const Viewhub::VideoIntercomParam& param);

    CDialDialog* GetDialDialog() const { return m_pDialDialog; }
    CHouseHoldModel* GetHouseHoldModel() const { return m_pHouseHoldModel; }
    TesselGUIToolkit::CMutilColumnFilterProxyModel* GetProxy() const { return m_pProxy; }
    TesselGUIToolkit::CTableView* GetTable() const { return m_pTreeViewHousehold; }
    Viewhub::CExpandTreeView* GetTree() const { return m_ptvOrganization; }
    TesselGUIToolkit::CFilterLineEdit* GetSearch() const { return m_pLineEditSearch; }

public slots:
    void OnSignalCallDevice(QString strHouseGUIID);
    void OnSearchHouseHold(QString strText);

signals:
    void SignalDeviceResponse(int iCmdType);

private slots:
    void OnClickAction(QModelIndex miIndex);
    void OnDoubleClickAction(QModelIndex miIndex);
    void OnSlotOrganizationTreeSelectionChanged();
    void OnSlotDeviceCallClient(Viewhub::VideoIntercomParam struParam);
    void OnSlotHangUp();
    void OnBatchAddOrgStarted();
    void OnBatchAddOrgFinished();

private:
    void BuildForm();
    void InitWidgets();
    void CallHousehold(const QString& strPersonelID);
    QString FindHouseholdPerson(const Viewhub::VideoIntercomParam& param);
    void LogBusyCall(const Viewhub::VideoIntercomParam& param);
    void CenterDialog();
    void SetDialInfo(const std::string& personID, long userID, long handle, const QString& callNumber, int direction);
    // Whether a command that is not a new call belongs to the call shown (or last shown).
    bool IsForCurrentCall(const Viewhub::VideoIntercomParam& param) const;
    void RunDialog();
    void ConnectTreeSelection();

    QWidget* m_pwdgLeft = nullptr;
    TesselGUIToolkit::CLocationViewWidget* m_pLocationViewWidget = nullptr;
    Viewhub::CExpandTreeView* m_ptvOrganization = nullptr;
    QLabel* m_pLabelOrganization = nullptr;
    TesselGUIToolkit::CFilterLineEdit* m_pLineEditSearch = nullptr;
    TesselGUIToolkit::CTableView* m_pTreeViewHousehold = nullptr;

    CHouseHoldModel* m_pHouseHoldModel = nullptr;
    TesselGUIToolkit::CMutilColumnFilterProxyModel* m_pProxy = nullptr;
    Viewhub::COrgnizationExModel* m_pOrgModel = nullptr;
    QStandardItemModel* m_pEmptyTreeModel = nullptr;
    CDialDialog* m_pDialDialog = nullptr;
    orvane::IAbstractZebDeviceManager* m_pDeviceManager = nullptr;
    // The login and handle of the call last handed to the dialog.
    long m_lCallUserID = -1;
    long m_lCallHandle = -1;
};

} // namespace Doorward
