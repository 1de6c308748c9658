#include "ui/Personel/Finger/GetFingerFromDeviceDlg.h"

#include "logical/NetWork/GetFingerFromDevice.h"

#include "HostPointerHolder.h"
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
    ReConnect(GetConfirmBtn(), SIGNAL(clicked()), this, SLOT(OnSaveBtnClicked()));
    connect(m_pTreeView_Device, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(OnItemDoubleClicked(QModelIndex)));
    m_pTreeView_Device->SetColumnCount(2);
    m_pTreeView_Device->SetHeaderLabels({tr("Nickname"), tr("IP")});
    LoadDevices();
}

void CGetFingerFromDeviceDlg::LoadDevices()
{
    orvane::IAbstractZebDeviceManager* manager = Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
    if (!manager)
        return;
    std::vector<orvane::IAbstractZebDevice*> devices;
    manager->GetAllDevices(devices);
    for (orvane::IAbstractZebDevice* device : devices) {
        if (device->IsOnline() && device->GetCapabilities().bFingerSupport) {
            m_pTreeView_Device->AddBottomLevelItem();
            const int row = m_pTreeView_Device->GetRowCount() - 1;
            const QString guid = QString::fromStdString(device->GetDeviceGUID());
            m_pTreeView_Device->SetText(row, 0, QString::fromStdString(device->GetName()));
            m_pTreeView_Device->SetText(row, 1, QString::fromStdString(device->GetDeviceInfoBlock().strIP));
            m_pTreeView_Device->SetUserDefineData(row, 0, guid, kDeviceIdRole);
            m_pTreeView_Device->SetUserDefineData(row, 1, guid, kDeviceIdRole);
        }
        manager->ReleaseDevice(device);
    }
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
