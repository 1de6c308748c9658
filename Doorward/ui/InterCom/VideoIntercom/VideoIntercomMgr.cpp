#include "ui/InterCom/VideoIntercom/VideoIntercomMgr.h"

#include "logical/HostPointerHolder.h"
#include "controller/InterCom/HouseHoldModel.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/NetWork/VideoIntercomSDK.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/InterCom/VideoIntercom/DialDialog.h"
#include "ui/InterCom/VideoIntercom/DialLogManager.h"
#include "ui/InterCom/VideoIntercom/DialWidget.h"
#include "ui/InterCom/VideoIntercom/IntercomClock.h"

#include "Keel/Log.h"
#include "Keel/Singleton.h"
#include "TesselGUIToolkit/FilterLineEdit.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/LocationViewWidget.h"
#include "TesselGUIToolkit/MutilColumnFilterProxyModel.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/TableView.h"
#include "Viewhub/ExpandTreeView.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/OrgnizationExModel.h"
#include "Viewhub/PublicClientController.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QScreen>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <QWindow>

namespace Doorward {

namespace {

const char kLogger[] = "ACC";

QString PageText(const char* text)
{
    return QCoreApplication::translate("CVideoIntercomMgr", text);
}

CPublicClientController* Host()
{
    return TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
}

orvane::IAbstractZebDeviceManager* Devices()
{
    return Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
}

} // namespace

CVideoIntercomMgr::CVideoIntercomMgr(QWidget* parent) : QWidget(parent)
{
    BuildForm();
    m_pDeviceManager = Devices();
    if (!m_pDeviceManager) {
        KLOG_WARN(kLogger, "No host device manager: the household page stays empty.");
        return;
    }
    InitWidgets();
    if (CPublicClientController* host = Host())
        connect(host, &CPublicClientController::SignalReceiveVideoIntercom, this,
                &CVideoIntercomMgr::OnSlotDeviceCallClient);
    m_pLineEditSearch->setValidator(new TesselGUIToolkit::CRegExpValidator(32, this));
    connect(m_pLineEditSearch, &TesselGUIToolkit::CFilterLineEdit::SignalFilterChanged, this,
            &CVideoIntercomMgr::OnSearchHouseHold);
    m_pDialDialog = new CDialDialog(this);
    connect(this, &CVideoIntercomMgr::SignalDeviceResponse, m_pDialDialog, &CDialDialog::OnSlotDeviceResponse);
    connect(m_pDialDialog, &CDialDialog::SignalHangUp, this, &CVideoIntercomMgr::OnSlotHangUp);
    CenterDialog();
}

CVideoIntercomMgr::~CVideoIntercomMgr() = default;

void CVideoIntercomMgr::BuildForm()
{
    setObjectName(QStringLiteral("CVideoIntercomMgr"));
    setWindowTitle(PageText("CVideoIntercomMgr"));
    resize(1022, 1151);
    auto* grid = new QHBoxLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pwdgLeft = new QWidget(this);
    m_pwdgLeft->setObjectName(QStringLiteral("m_pwdgLeft"));
    m_pwdgLeft->setFixedWidth(228);
    auto* leftLayout = new QVBoxLayout(m_pwdgLeft);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* background = new QWidget(m_pwdgLeft);
    background->setObjectName(QStringLiteral("widget_2"));
    background->setStyleSheet(QStringLiteral(
        "#widget_2{border-image:url(:/Orvane/Tree/Images/Public/Control/Tree/TreeBgExA.png) 34 5 16 5;}"));
    leftLayout->addWidget(background);
    auto* treeLayout = new QVBoxLayout(background);
    treeLayout->setContentsMargins(1, 0, 1, 1);
    treeLayout->setSpacing(0);
    m_pLabelOrganization = new QLabel(PageText("Organization"), background);
    m_pLabelOrganization->setObjectName(QStringLiteral("label"));
    m_pLabelOrganization->setFixedHeight(27);
    m_pLabelOrganization->setStyleSheet(QStringLiteral("padding:5px;"));
    treeLayout->addWidget(m_pLabelOrganization);
    m_pLocationViewWidget = new TesselGUIToolkit::CLocationViewWidget(background);
    m_pLocationViewWidget->setObjectName(QStringLiteral("m_pLocationViewWidget"));
    m_pLocationViewWidget->setMinimumHeight(23);
    treeLayout->addWidget(m_pLocationViewWidget);
    m_ptvOrganization = new Viewhub::CExpandTreeView(background);
    m_ptvOrganization->setObjectName(QStringLiteral("m_ptvOrganization"));
    m_ptvOrganization->setFrameShape(QFrame::NoFrame);
    treeLayout->addWidget(m_ptvOrganization, 1);
    grid->addWidget(m_pwdgLeft);

    auto* right = new QVBoxLayout;
    m_pLineEditSearch = new TesselGUIToolkit::CFilterLineEdit(this);
    m_pLineEditSearch->setObjectName(QStringLiteral("m_pLineEditSearch"));
    m_pLineEditSearch->setMinimumHeight(27);
    auto* searchRow = new QHBoxLayout;
    searchRow->addStretch(1);
    m_pLineEditSearch->setMinimumWidth(220);
    searchRow->addWidget(m_pLineEditSearch);
    right->addLayout(searchRow);
    m_pTreeViewHousehold = new TesselGUIToolkit::CTableView(this);
    m_pTreeViewHousehold->setObjectName(QStringLiteral("m_pTreeViewHousehold"));
    right->addWidget(m_pTreeViewHousehold, 1);
    grid->addLayout(right, 1);
    m_pLocationViewWidget->SetView(m_ptvOrganization);
    setTabOrder(m_ptvOrganization, m_pLineEditSearch);
    setTabOrder(m_pLineEditSearch, m_pTreeViewHousehold);
}

void CVideoIntercomMgr::InitWidgets()
{
    CPublicClientController* host = Host();
    m_pOrgModel = host ? host->GetOrgnizationModel() : nullptr;
    if (!m_pOrgModel)
        return;
    m_pOrgModel->setParent(this);
    m_ptvOrganization->setModel(m_pOrgModel);
    m_ptvOrganization->header()->hide();
    m_ptvOrganization->SetColumnResizeToContents(0);
    m_ptvOrganization->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_ptvOrganization->expandToDepth(0);
    connect(m_pOrgModel, &Viewhub::COrgnizationExModel::SignalBatchOrgAddFinished, this,
            &CVideoIntercomMgr::OnBatchAddOrgFinished);
    connect(m_pOrgModel, &Viewhub::COrgnizationExModel::SignalBatchOrgAddStarted, this,
            &CVideoIntercomMgr::OnBatchAddOrgStarted);
    ConnectTreeSelection();

    m_pHouseHoldModel = new CHouseHoldModel(this);
    m_pProxy = new TesselGUIToolkit::CMutilColumnFilterProxyModel(this);
    m_pProxy->setSourceModel(m_pHouseHoldModel);
    m_pTreeViewHousehold->setModel(m_pProxy);
    m_pTreeViewHousehold->setSortingEnabled(true);
    m_pTreeViewHousehold->sortByColumn(0, Qt::AscendingOrder);
    m_pTreeViewHousehold->header()->show();
    for (int c = 0; c < 3; ++c) {
        m_pHouseHoldModel->setHeaderData(c, Qt::Horizontal, 200, TesselGUIToolkit::HeaderWidthRole);
        m_pTreeViewHousehold->setColumnWidth(c, 200);
    }
    // The call column takes the rest, so its title is never cut.
    m_pTreeViewHousehold->header()->setStretchLastSection(true);
    connect(m_pTreeViewHousehold,
            QOverload<const QModelIndex&, TesselGUIToolkit::CItemDataRole>::of(
                &TesselGUIToolkit::CAbstractItemView::SignalClicked),
            this, [this](const QModelIndex& index, TesselGUIToolkit::CItemDataRole) { OnClickAction(index); });
    connect(m_pTreeViewHousehold, &TesselGUIToolkit::CAbstractItemView::SignalDoubleClicked, this,
            &CVideoIntercomMgr::OnDoubleClickAction);
    // The first organisation is shown from the start. Making it current already fills the
    // households through the tree's selection signal; the slot is run here only when that did not
    // happen, so the page does not build the whole list twice.
    bool filled = false;
    if (!m_ptvOrganization->currentIndex().isValid() && m_pOrgModel->rowCount() > 0) {
        const QMetaObject::Connection watch =
            connect(m_pHouseHoldModel, &QAbstractItemModel::modelReset, this, [&filled] { filled = true; });
        m_ptvOrganization->setCurrentIndex(m_pOrgModel->index(0, 0));
        disconnect(watch);
    }
    if (!filled)
        OnSlotOrganizationTreeSelectionChanged();
}

void CVideoIntercomMgr::ConnectTreeSelection()
{
    connect(m_ptvOrganization->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CVideoIntercomMgr::OnSlotOrganizationTreeSelectionChanged, Qt::UniqueConnection);
}

void CVideoIntercomMgr::CenterDialog()
{
    QScreen* screen = nullptr;
    if (window()->windowHandle())
        screen = window()->windowHandle()->screen();
    if (!screen)
        screen = QGuiApplication::screenAt(mapToGlobal(rect().center()));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    m_pDialDialog->move(area.left() + (area.width() - m_pDialDialog->width()) / 2,
                        area.top() + (area.height() - m_pDialDialog->height()) / 2);
}

void CVideoIntercomMgr::OnSlotOrganizationTreeSelectionChanged()
{
    if (!m_pHouseHoldModel)
        return;
    const QModelIndex current = m_ptvOrganization->currentIndex();
    if (!current.isValid())
        return;
    const QVariant org = current.data(Viewhub::COrgnizationExModel::kOrgIdRole);
    if (org.isValid())
        m_pHouseHoldModel->ShowOrganization(org.toString().toStdString());
}

void CVideoIntercomMgr::OnBatchAddOrgStarted()
{
    disconnect(m_ptvOrganization->selectionModel(), &QItemSelectionModel::selectionChanged, this,
               &CVideoIntercomMgr::OnSlotOrganizationTreeSelectionChanged);
    if (!m_pEmptyTreeModel)
        m_pEmptyTreeModel = new QStandardItemModel(this);
    m_ptvOrganization->setModel(m_pEmptyTreeModel);
}

void CVideoIntercomMgr::OnBatchAddOrgFinished()
{
    m_ptvOrganization->setModel(m_pOrgModel);
    ConnectTreeSelection();
}

void CVideoIntercomMgr::OnSearchHouseHold(QString strText)
{
    if (!m_pProxy)
        return;
    strText = strText.trimmed();
    m_pProxy->SetCoustomFilter(QRegExp(strText, Qt::CaseInsensitive, QRegExp::FixedString));
    m_pProxy->setFilterRegExp(QRegExp());
    m_pTreeViewHousehold->setCurrentIndex(m_pProxy->index(0, 0));
}

void CVideoIntercomMgr::OnClickAction(QModelIndex miIndex)
{
    if (!miIndex.isValid() || miIndex.column() != CHouseHoldModel::kCallColumn || !m_pProxy)
        return;
    const QModelIndex source = m_pProxy->mapToSource(miIndex);
    if (source.isValid())
        CallHousehold(source.data(CHouseHoldModel::kPersonelIdRole).toString());
}

void CVideoIntercomMgr::OnDoubleClickAction(QModelIndex miIndex)
{
    OnClickAction(miIndex);
}

void CVideoIntercomMgr::OnSignalCallDevice(QString strHouseGUIID)
{
    CallHousehold(strHouseGUIID);
}

void CVideoIntercomMgr::CallHousehold(const QString& strPersonelID)
{
    if (!m_pDialDialog)
        return;
    const CRefPtr<CPersonel> person = Personels()->GetPersonelByID(strPersonelID.toStdString());
    if (!person)
        return;
    std::string deviceId;
    QString callNumber;
    switch (person->GetBindDeviceType()) {
    case 2:
        deviceId = person->GetBindDeviceID();
        break;
    case 1:
        deviceId = person->GetDeviceParentID();
        callNumber = QString::fromStdString(person->GetRoomNo());
        break;
    default:
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(PageText("Please band an Indoor Device."),
                                                                              this);
        return;
    }
    int login = -1;
    DeviceInfo info;
    orvane::IAbstractZebDeviceManager* devices = Devices();
    if (devices && devices->GetDeviceInfo(info, deviceId))
        login = info.iLoginID;
    CPublicClientController* host = Host();
    const int handle = host && login != -1 ? host->GetVideoIntercomHandleByUserID(login) : -1;
    if (login == -1 || handle == -1) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(PageText("Device is not onLine."), this);
        return;
    }
    SetDialInfo(strPersonelID.toStdString(), login, handle, callNumber, 1);
    RunDialog();
}

QString CVideoIntercomMgr::RoomText(const Viewhub::VideoIntercomParam& param)
{
    if (param.iFloorNo == 0 || param.iRoomNo == 0)
        return QString();
    return QString::number(param.iFloorNo * 100 + param.iRoomNo);
}

void CVideoIntercomMgr::SetDialInfo(const std::string& personID, long userID, long handle, const QString& callNumber,
                                    int direction)
{
    m_lCallUserID = userID;
    m_lCallHandle = handle;
    m_pDialDialog->SetDialInfo(personID, userID, handle, callNumber, direction);
}

bool CVideoIntercomMgr::IsForCurrentCall(const Viewhub::VideoIntercomParam& param) const
{
    return param.iUserID == m_lCallUserID && param.iHandle == m_lCallHandle && m_lCallHandle != -1;
}

void CVideoIntercomMgr::RunDialog()
{
    if (m_pDialDialog->isVisible())
        return; // already running modally: the command was handed on, nothing more
    m_pDialDialog->exec();
}

void CVideoIntercomMgr::OnSlotDeviceCallClient(Viewhub::VideoIntercomParam struParam)
{
    if (!m_pDialDialog)
        return;
    const int cmd = struParam.iCmdType;
    KLOG_INFO(kLogger, "Receive SignalReceiveVideoIntercom, cmd is %d", cmd);
    const bool showing = m_pDialDialog->isVisible();
    if (cmd == kCmdRequest && showing) {
        KLOG_INFO(kLogger, "Client is in calling...");
        Keel::CSingleton<CVideoIntercomSDK>::Instance()->SendVideoCallCommand(struParam.iHandle, QString(),
                                                                              kCmdClientBusy);
        LogBusyCall(struParam);
        return;
    }
    if ((cmd == kCmdCancel || cmd == kCmdHangUp) && !showing) {
        KLOG_INFO(kLogger, "Device Send Error CMD. CMD is 5.");
        return;
    }
    if (cmd == kCmdRequest) {
        SetDialInfo(FindHouseholdPerson(struParam).toStdString(), struParam.iUserID, struParam.iHandle,
                    RoomText(struParam), 0);
    } else {
        // Only the call's own device may steer it: a busy caller's later commands, or a stray
        // answer after the call, must not end or reopen it. With no call showing, only the
        // ends that the last call's device may still report are shown.
        const bool lateEnd = cmd == kCmdReject || cmd == kCmdRingTimeout || cmd == kCmdDeviceBusy || cmd == kCmdOffline;
        if (!IsForCurrentCall(struParam) || (!showing && !lateEnd)) {
            KLOG_INFO(kLogger, "Command %d from login %d (handle %d) is not for the current call; dropped.", cmd,
                      struParam.iUserID, struParam.iHandle);
            return;
        }
    }
    emit SignalDeviceResponse(cmd);
    RunDialog();
}

QString CVideoIntercomMgr::FindHouseholdPerson(const Viewhub::VideoIntercomParam& param)
{
    DeviceInfo info;
    orvane::IAbstractZebDeviceManager* devices = Devices();
    if (!devices || !devices->GetDeviceInfoByUserID(info, param.iUserID))
        return QString();
    const QString room = RoomText(param);
    const CRefPtr<CPersonel> person =
        param.iRoomNo == 0 ? Personels()->GetPersonelByBindDeviceID(info.strDeviceGUID)
                           : Personels()->GetPersonelByDeviceParentIDAndRoomNo(info.strDeviceGUID, room.toStdString());
    return person ? QString::fromStdString(person->GetPersonelID()) : QString();
}

void CVideoIntercomMgr::LogBusyCall(const Viewhub::VideoIntercomParam& param)
{
    const QString personId = FindHouseholdPerson(param);
    const CRefPtr<CPersonel> person =
        personId.isEmpty() ? CRefPtr<CPersonel>() : Personels()->GetPersonelByID(personId.toStdString());
    std::string deviceId;
    if (person) {
        if (person->GetBindDeviceType() == 2)
            deviceId = person->GetBindDeviceID();
        else if (person->GetBindDeviceType() == 1)
            deviceId = person->GetDeviceParentID();
    } else {
        DeviceInfo info;
        orvane::IAbstractZebDeviceManager* devices = Devices();
        if (devices && devices->GetDeviceInfoByUserID(info, param.iUserID))
            deviceId = info.strDeviceGUID;
    }
    DialLogInfo call;
    call.DialType = 3;
    call.OccurTime = IntercomClock().Now();
    DBSessionUtil::CopyFixedText(call.DeviceGUIID, deviceId.substr(0, 64));
    DBSessionUtil::CopyFixedText(call.PersonID, personId.toStdString().substr(0, 64));
    call.DeviceType = Keel::CSingleton<CVideoIntercomSDK>::Instance()->GetDeviceType(param.iUserID);
    call.DurationTime = 0;
    call.BellTime = 0;
    Keel::CSingleton<CDialLogManager>::Instance()->AddDialLog(call);
}

void CVideoIntercomMgr::OnSlotHangUp()
{
    m_pDialDialog->close();
}

} // namespace Doorward
