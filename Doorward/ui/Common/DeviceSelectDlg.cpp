#include "ui/Common/DeviceSelectDlg.h"
#include "ui/Common/HeaderFit.h"

#include "logical/HostPointerHolder.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/TableWidget.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/TreeViewModel.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <QGridLayout>
#include <QPushButton>

namespace Doorward {

CDeviceSelectDlg::CDeviceSelectDlg(std::vector<std::string> deviceGuids, QWidget* parent)
    : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    QWidget* content = GetSetUpUiWidget();
    content->setObjectName(QStringLiteral("CDeviceSelectDlg"));
    content->resize(400, 300);
    auto* grid = new QGridLayout(content);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_pTableDevice = new TesselGUIToolkit::CTableWidget(content);
    m_pTableDevice->setObjectName(QStringLiteral("m_pTableDevice"));
    m_pTableDevice->setMinimumSize(200, 0);
    grid->addWidget(m_pTableDevice, 0, 0);
    WidenColumnsToContents(m_pTableDevice);
    SetCloseBtnVisible(true);
    SetTitle(tr("Select Device"));
    setFixedSize(300, 360);

    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CDeviceSelectDlg::OnClickedOK);
    connect(m_pTableDevice, &QAbstractItemView::doubleClicked, this, &CDeviceSelectDlg::OnItemDoubleClicked);

    if (deviceGuids.empty())
        return;
    m_pTableDevice->SetHeaderLabels({tr("Nickname"), tr("IP")});
    orvane::IAbstractZebDeviceManager* manager = Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
    if (!manager)
        return;
    QList<TesselGUIToolkit::CTreeViewItem*> rows;
    for (const std::string& guid : deviceGuids) {
        orvane::IAbstractZebDevice* device = manager->GetDevice(guid);
        if (!device)
            continue;
        const bool listed = device->IsOnline();
        const std::string name = device->GetName();
        const std::string deviceGuid = device->GetDeviceGUID();
        const std::string ip = device->GetDeviceInfoBlock().strIP;
        manager->ReleaseDevice(device);
        if (!listed)
            continue;
        auto* item = new TesselGUIToolkit::CTreeViewItem;
        item->SetText(0, TesselGUIToolkit::ConvertToUnicode(name));
        item->SetData(0, Qt::UserRole + 1, TesselGUIToolkit::ConvertToUnicode(deviceGuid));
        item->SetText(1, TesselGUIToolkit::ConvertToUnicode(ip));
        item->SetData(1, Qt::UserRole + 1, TesselGUIToolkit::ConvertToUnicode(deviceGuid));
        rows << item;
    }
    if (!rows.isEmpty())
        m_pTableDevice->GetModel()->insertRows(0, rows);
}

CDeviceSelectDlg::~CDeviceSelectDlg() = default;

std::string CDeviceSelectDlg::GetSelectedDeviceGUID() const
{
    return m_strDeviceGUID;
}
QString CDeviceSelectDlg::GetSelectedDeviceName() const
{
    return m_strDeviceName;
}

void CDeviceSelectDlg::OnClickedOK()
{
    const QModelIndexList selected =
        m_pTableDevice->selectionModel() ? m_pTableDevice->selectionModel()->selectedRows(0) : QModelIndexList();
    if (selected.isEmpty()) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(tr("Please select a device."), this,
                                                                              false, false, false);
        return;
    }
    const QModelIndex first = selected.first();
    m_strDeviceGUID = first.data(Qt::UserRole + 1).toString().toStdString();
    m_strDeviceName = first.data(Qt::DisplayRole).toString();
    accept();
}

void CDeviceSelectDlg::OnItemDoubleClicked(QModelIndex)
{
    OnClickedOK();
}

} // namespace Doorward
