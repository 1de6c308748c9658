#include "ui/AdvancedConfig/UpLoadSelectDeviceDlg.h"

#include "ui/AdvancedConfig/UpLoadDeviceWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Doorward {

CUpLoadSelectDeviceDlg::CUpLoadSelectDeviceDlg(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    auto* layout = new QVBoxLayout(GetSetUpUiWidget());
    layout->setContentsMargins(0, 0, 0, 0);
    m_pDeviceWidget = new CUpLoadDeviceWidget(GetSetUpUiWidget());
    layout->addWidget(m_pDeviceWidget);
    setFixedSize(400, 500);
    SetTitle(tr("Select UpLoad Device"));
    SetCloseBtnVisible(true);
    SetConfirmBtnText(QStringLiteral("OK"));
    ReConnect(GetConfirmBtn(), &QPushButton::clicked, this, &CUpLoadSelectDeviceDlg::OnComfirmClicked);
}

CUpLoadSelectDeviceDlg::~CUpLoadSelectDeviceDlg() = default;

std::vector<std::string> CUpLoadSelectDeviceDlg::GetCheckedDevices() const
{
    return m_pDeviceWidget->GetCheckedDevices();
}

int CUpLoadSelectDeviceDlg::GetUpLoadMode() const
{
    return m_pDeviceWidget->GetUpLoadMode();
}

void CUpLoadSelectDeviceDlg::SetModeVisible(bool visible)
{
    m_pDeviceWidget->SetModeVisible(visible);
}

void CUpLoadSelectDeviceDlg::OnComfirmClicked()
{
    SetTipLabelVisible(false);
    if (GetCheckedDevices().empty()) {
        GetTipLabel()->setText(tr("Please select one device at least!"));
        SetTipLabelVisible(true);
        return;
    }
    accept();
}

} // namespace Doorward
