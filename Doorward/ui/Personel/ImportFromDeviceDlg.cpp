#include "ui/Personel/ImportFromDeviceDlg.h"
#include "ui/Common/HeaderFit.h"

#include "logical/HostPointerHolder.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/TableWidget.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/InformationMgr.h"

#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>

namespace Doorward {

namespace {

constexpr int kAccessController = 102;
constexpr int kOutdoorStation = 15;
constexpr int kLeftOutKind = 6;

} // namespace

CImportFromDeviceDlg::CImportFromDeviceDlg(const std::string& orgId, QWidget* parent)
    : TesselGUIToolkit::CBaseDialogWithBottom(parent), m_strOrgID(orgId)
{
    auto* grid = new QGridLayout(GetSetUpUiWidget());
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_pTreeView_Device = new TesselGUIToolkit::CTableWidget(GetSetUpUiWidget());
    m_pTreeView_Device->setObjectName(QStringLiteral("m_pTreeView_Device"));
    m_pTreeView_Device->setMinimumWidth(200);
    auto* hint =
        new QLabel(tr("Tips: If someone has belongs to other departments and other departments will delete him."),
                   GetSetUpUiWidget());
    hint->setObjectName(QStringLiteral("label_2"));
    hint->setWordWrap(true);
    hint->setMaximumWidth(500);
    grid->addWidget(m_pTreeView_Device, 0, 0);
    grid->addWidget(hint, 1, 0);
    SetTitle(tr("Select Device"));
    resize(500, 400);
    SetCloseBtnVisible(true);
    m_pTreeView_Device->SetColumnCount(2);
    m_pTreeView_Device->SetHeaderLabels({tr("Nickname"), tr("IP")});
    WidenColumnsToContents(m_pTreeView_Device);
    if (orvane::IAbstractZebDeviceManager* devices =
            Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager()) {
        std::vector<DeviceInfo> all;
        devices->GetDeviceList(all);
        for (const DeviceInfo& d : all) {
            if ((d.iDeviceType != kAccessController && d.iDeviceType != kOutdoorStation) ||
                d.block.iKind == kLeftOutKind)
                continue;
            m_pTreeView_Device->AddBottomLevelItem();
            const int row = m_pTreeView_Device->GetRowCount() - 1;
            const QString guid = QString::fromStdString(d.strDeviceGUID);
            m_pTreeView_Device->SetText(row, 0, TesselGUIToolkit::ConvertToUnicode(d.mainInfo.strName));
            m_pTreeView_Device->SetText(row, 1, TesselGUIToolkit::ConvertToUnicode(d.block.strIP));
            m_pTreeView_Device->SetUserDefineData(row, 0, guid, kDeviceGuidRole);
            m_pTreeView_Device->SetUserDefineData(row, 1, guid, kDeviceGuidRole);
        }
    }
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CImportFromDeviceDlg::OnSaveBtnClicked);
    connect(m_pTreeView_Device, &QAbstractItemView::doubleClicked, this, &CImportFromDeviceDlg::OnItemDoubleClicked);
}

void CImportFromDeviceDlg::OnSaveBtnClicked()
{
    auto* notices = TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
    const QModelIndexList rows = m_pTreeView_Device->selectionModel()
                                     ? m_pTreeView_Device->selectionModel()->selectedRows(0)
                                     : QModelIndexList();
    if (rows.isEmpty()) {
        notices->ShowInformationAtScreenRightBottom(tr("Please select one device at least!"), this, false, false,
                                                    false);
        return;
    }
    m_strDeviceGuid = rows.front().data(kDeviceGuidRole).toString().toStdString();
    CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
    if (persons->GetPersonelCount() >= persons->GetPersonelLimit()) {
        notices->ShowInformationAtScreenRightBottom(tr("No more person can be added."), this, false, false, false);
        return;
    }
    accept();
}

void CImportFromDeviceDlg::OnItemDoubleClicked(QModelIndex index)
{
    (void)index;
    OnSaveBtnClicked();
}

} // namespace Doorward
