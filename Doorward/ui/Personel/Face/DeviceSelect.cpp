#include "ui/Personel/Face/DeviceSelect.h"
#include "ui/Common/HeaderFit.h"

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

CDeviceSelect::CDeviceSelect(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    QWidget* content = GetSetUpUiWidget();
    content->setObjectName(QStringLiteral("uiDeviceTable"));
    auto* grid = new QGridLayout(content);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_pTableDevice = new TesselGUIToolkit::CTableWidget(content);
    m_pTableDevice->setObjectName(QStringLiteral("m_pTableDevice"));
    grid->addWidget(m_pTableDevice);
    SetCloseBtnVisible(true);
    SetTitle(tr("Select Device"));
    setFixedSize(300, 360);
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CDeviceSelect::OnClickedOK);
    connect(m_pTableDevice, &QAbstractItemView::doubleClicked, this, &CDeviceSelect::OnItemDoubleClicked);
    m_pTableDevice->SetColumnCount(2);
    m_pTableDevice->SetHeaderLabels({tr("Nickname"), tr("IP")});
    WidenColumnsToContents(m_pTableDevice);
    ListHostDevices(m_pTableDevice, [](orvane::IAbstractZebDevice* device) {
        return device->IsOnline() && device->GetCapabilities().bFaceSupport;
    });
}

bool CDeviceSelect::TakeRow(int row)
{
    if (row < 0 || row >= m_pTableDevice->GetRowCount()) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(tr("Please select a device."), this);
        return false;
    }
    m_strDeviceID = m_pTableDevice->GetUserDefineData(row, 0, kDeviceIdRole).toString().toStdString();
    m_strDeviceName = m_pTableDevice->GetIndex(row, 0).data().toString();
    accept();
    return true;
}

void CDeviceSelect::OnClickedOK()
{
    const QModelIndex current = m_pTableDevice->currentIndex();
    TakeRow(current.isValid() ? current.row() : -1);
}

void CDeviceSelect::OnItemDoubleClicked(QModelIndex index)
{
    TakeRow(index.isValid() ? index.row() : -1);
}

} // namespace Doorward
