#include "ui/Personel/Finger/GetFingerFromDeviceDlg.h"
#include "ui/Common/HeaderFit.h"

#include "logical/NetWork/GetFingerFromDevice.h"

#include "ui/Personel/Card/DeskDialogUtil.h"

#include "logical/HostPointerHolder.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/TableWidget.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <QGridLayout>
#include <QPushButton>

namespace Doorward {
namespace {
constexpr int kDeviceIdRole = Qt::UserRole + 1;
}

CGetFingerFromDeviceDlg::CGetFingerFromDeviceDlg(RemoteFingerData* data, QWidget* parent)
    : TesselGUIToolkit::CBaseDialogWithBottom(parent), m_pData(data)
{
    QWidget* content = GetSetUpUiWidget();
    content->setObjectName(QStringLiteral("GetFingerFromDeviceDlg"));
    auto* grid = new QGridLayout(content);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_pTreeView_Device = new TesselGUIToolkit::CTableWidget(content);
    m_pTreeView_Device->setObjectName(QStringLiteral("m_pTreeView_Device"));
    m_pTreeView_Device->setMinimumWidth(200);
    grid->addWidget(m_pTreeView_Device);
    SetTitle(tr("Select Device"));
    resize(500, 400);
    SetCloseBtnVisible(true);
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CGetFingerFromDeviceDlg::OnSaveBtnClicked);
    connect(m_pTreeView_Device, &QAbstractItemView::doubleClicked, this, &CGetFingerFromDeviceDlg::OnItemDoubleClicked);
    m_pTreeView_Device->SetColumnCount(2);
    m_pTreeView_Device->SetHeaderLabels({tr("Nickname"), tr("IP")});
    WidenColumnsToContents(m_pTreeView_Device);
    LoadDevices();
}

void CGetFingerFromDeviceDlg::LoadDevices()
{
    ListHostDevices(m_pTreeView_Device, [](orvane::IAbstractZebDevice* device) {
        return device->IsOnline() && device->GetCapabilities().bFingerSupport;
    });
}

void CGetFingerFromDeviceDlg::OnSaveBtnClicked()
{
    const QModelIndex current = m_pTreeView_Device->currentIndex();
    if (!current.isValid()) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(tr("Please select a device."), this);
        return;
    }
    m_strDeviceID = m_pTreeView_Device->GetUserDefineData(current.row(), 0, kDeviceIdRole).toString().toStdString();
    orvane::IAbstractZebDeviceManager* manager = Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
    orvane::IAbstractZebDevice* device = manager ? manager->GetDevice(m_strDeviceID) : nullptr;
    if (!device) {
        reject();
        return;
    }
    const int login = device->GetUserID();
    manager->ReleaseDevice(device);
    if (login == -1) {
        reject();
        return;
    }
    Keel::CSingleton<CGetFingerFromDevice>::Instance()->SetUserID(login);
    accept();
}

void CGetFingerFromDeviceDlg::OnItemDoubleClicked(QModelIndex index)
{
    if (index.isValid())
        m_pTreeView_Device->setCurrentIndex(index);
    OnSaveBtnClicked();
}

} // namespace Doorward
