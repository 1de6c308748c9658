#include "ui/AdvancedConfig/UpLoadProgressDlg.h"

#include "logical/HostPointerHolder.h"
#include "logical/PostToGui.h"
#include "ui/AdvancedConfig/HeaderColumns.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/SecondarySortFilterModelEx.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/TreeViewModel.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/DeviceRecords.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Doorward {

namespace {
constexpr int kDeviceGuidRole = Qt::UserRole + 1;

CBlacklistDownloadMgr* Downloads()
{
    return Keel::CSingleton<CBlacklistDownloadMgr>::Instance();
}

QString FormText(const char* text)
{
    return QCoreApplication::translate("CUpLoadProgressDlg", text);
}
} // namespace

CUpLoadProgressDlg::CUpLoadProgressDlg(const std::vector<std::string>& devices, QWidget* parent)
    : TesselGUIToolkit::CBaseDialogWithBottom(parent), m_vecDevices(devices)
{
    QWidget* body = GetSetUpUiWidget();
    body->setObjectName(QStringLiteral("CUpLoadProgressDlg"));
    auto* box = new QVBoxLayout(body);
    box->setObjectName(QStringLiteral("verticalLayout"));
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    m_pLabelResult = new QLabel(FormText("BlackList Download Progress:"), body);
    m_pLabelResult->setObjectName(QStringLiteral("m_pLabelResult"));
    m_pProgressBar = new QProgressBar(body);
    m_pProgressBar->setObjectName(QStringLiteral("m_pProgressBar"));
    m_pProgressBar->setRange(0, 100);
    m_pProgressBar->setValue(0);
    row->addWidget(m_pLabelResult);
    row->addWidget(m_pProgressBar, 1);
    box->addLayout(row);
    m_pTableView = new TesselGUIToolkit::CTableView(body);
    m_pTableView->setObjectName(QStringLiteral("m_pTableView"));
    m_pTableView->setFrameShape(QFrame::StyledPanel);
    box->addWidget(m_pTableView, 1);

    SetTitle(tr("UpLoad Result"));
    setFixedSize(600, 540);
    SetCloseBtnVisible(true);
    SetConfirmBtnVisible(false);
    GetCancelBtn()->setText(tr("Close"));

    m_pResultModel = new TesselGUIToolkit::CTreeViewModel(this);
    SetHeaderColumns(*m_pResultModel, {{tr("Device Name"), 200}, {tr("Result"), 120}, {tr("Remark"), 120}});
    m_pResultFilterModel = new TesselGUIToolkit::CSecondarySortFilterModelEx(this);
    m_pResultFilterModel->SetFilterMode(0);
    m_pResultFilterModel->setFilterKeyColumn(-1);
    m_pResultFilterModel->setSourceModel(m_pResultModel);
    m_pTableView->setModel(m_pResultFilterModel);
    m_pTableView->header()->setStretchLastSection(true);

    Downloads()->RegisterObserver(this);
    // Emitted on the dialog's thread (PostToGui): a direct connection.
    connect(this, &CUpLoadProgressDlg::SignalBlackListDownLoad, this, &CUpLoadProgressDlg::OnBlackListDownLoaded);
    ReConnect(GetCloseBtn(), &QToolButton::clicked, this, &CUpLoadProgressDlg::OnCancelDownload);
    ReConnect(GetCancelBtn(), &QPushButton::clicked, this, &CUpLoadProgressDlg::OnCancelDownload);
}

CUpLoadProgressDlg::~CUpLoadProgressDlg()
{
    // Waits for a notice in delivery, so none reaches a dialog that is gone.
    Downloads()->SyncUnregisterObserver(this);
    std::vector<std::string>().swap(m_vecDevices);
}

void CUpLoadProgressDlg::OnNotify(const CBlacklistDownloadMgrObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalBlackListDownLoad(param); });
}

QString CUpLoadProgressDlg::GetResultText(int code)
{
    const QString notDownload = tr("Not Download") + tr(".");
    switch (code) {
    case 1:
        return tr("Download Blacklist Failed");
    case 2:
        return notDownload + tr("Device is offline or not exist");
    case 3:
        return notDownload + tr("Build XML Failed");
    case 4:
        return notDownload + tr("Cache Images failed");
    case 5:
        return notDownload + tr("Parameter Error");
    case 6:
        return notDownload + tr("No Difference");
    default:
        return tr("Please go to [issue management] for details");
    }
}

void CUpLoadProgressDlg::OnBlackListDownLoaded(CBlacklistDownloadMgrObserver::Param struParam)
{
    if (struParam.iKind == 0) {
        m_pProgressBar->setValue(struParam.iProgress);
        if (struParam.iProgress == 100)
            m_bFinished = true;
        return;
    }
    if (struParam.iKind != 1)
        return;
    auto* item = new TesselGUIToolkit::CTreeViewItem();
    item->SetData(0, kDeviceGuidRole, QString::fromStdString(struParam.strDevice));
    orvane::IAbstractZebDeviceManager* devices = Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
    DeviceInfo info;
    if (devices && devices->GetDeviceInfo(info, struParam.strDevice))
        item->SetText(0, TesselGUIToolkit::ConvertToUnicode(info.mainInfo.strName));
    QString result;
    QString remark;
    switch (struParam.iResult) {
    case 0:
        result = tr("Success");
        remark = tr("Please go to [issue management] for details");
        break;
    case 1:
        result = tr("Error");
        remark = GetResultText(struParam.iCode);
        break;
    case 2:
        result = tr("Partial Succeeded");
        remark = tr("Please go to [issue management] for details");
        break;
    default:
        break;
    }
    item->SetText(1, result);
    item->SetText(2, remark);
    item->SetToolTip(2, remark); // longer than its column
    m_pResultModel->insertRow(m_pResultModel->rowCount(), item);
    ++m_iResultCount;
    if (m_iResultCount == static_cast<int>(m_vecDevices.size())) {
        m_pProgressBar->setValue(100);
        m_bFinished = true;
    }
}

void CUpLoadProgressDlg::OnCancelDownload()
{
    if (m_bFinished) {
        reject();
        return;
    }
    const QString text = tr("Cancel download will result to unexpected risk for device.") + tr("Cancel download now?");
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(
            tr("Information"), text, this,
            QPixmap(QStringLiteral(":/AccessControl/Icon/Images/AccessControl/Icon/Info.png"))) != 1)
        return;
    for (const std::string& device : m_vecDevices)
        Downloads()->StopDownload(device);
    reject();
}

} // namespace Doorward
