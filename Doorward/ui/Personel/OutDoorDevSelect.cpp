#include "ui/Personel/OutDoorDevSelect.h"
#include "ui/Common/HeaderFit.h"

#include "logical/HostPointerHolder.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/LocationViewWidget.h"
#include "TesselGUIToolkit/StandardItem.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/TreeView.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace Doorward {

COutDoorDevSelect::COutDoorDevSelect(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    QWidget* form = GetSetUpUiWidget();
    form->setObjectName(QStringLiteral("uiDevSelect"));
    form->setWindowTitle(tr("Form"));
    auto* grid = new QGridLayout(form);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto* label = new QLabel(tr("Selectable Device"), form);
    label->setObjectName(QStringLiteral("label_3"));
    m_pDeviceTable = new TesselGUIToolkit::CTreeView(form);
    m_pDeviceTable->setObjectName(QStringLiteral("m_pDeviceTable"));
    m_pDeviceTable->header()->hide();
    auto* location = new TesselGUIToolkit::CLocationViewWidget(form);
    location->setObjectName(QStringLiteral("m_pLocation"));
    location->SetView(m_pDeviceTable);
    grid->addWidget(label, 0, 0);
    grid->addWidget(location, 0, 1);
    grid->addWidget(m_pDeviceTable, 1, 0, 1, 2);
    m_pModel = new TesselGUIToolkit::CStandardItemModel(this);
    m_pDeviceTable->setModel(m_pModel);
    WidenColumnsToContents(m_pDeviceTable);
    SetCloseBtnVisible(true);
    resize(360, 320);
    SetTitle(tr("Select Device"));
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &COutDoorDevSelect::OnClickedOK);
}

void COutDoorDevSelect::SetOutDoorDevs(const std::vector<std::string>& devGuids)
{
    orvane::IAbstractZebDeviceManager* devices = Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
    if (!devices)
        return;
    for (const std::string& guid : devGuids) {
        DeviceInfo info;
        if (!devices->GetDeviceInfo(info, guid))
            continue;
        auto* item = new TesselGUIToolkit::CStandardItem(
            QIcon(QStringLiteral(":/Orvane/Tree/Images/Public/Control/Tree/Device.png")),
            TesselGUIToolkit::ConvertToUnicode(info.mainInfo.strName));
        item->setCheckable(true);
        item->setEditable(false);
        item->setData(QString::fromStdString(guid), kDeviceGuidRole);
        m_pModel->appendRow(item);
    }
}

void COutDoorDevSelect::OnClickedOK()
{
    m_vecSelected.clear();
    for (int r = 0; r < m_pModel->rowCount(); ++r) {
        const QStandardItem* item = m_pModel->item(r, 0);
        if (item && item->checkState() == Qt::Checked)
            m_vecSelected.push_back(item->data(kDeviceGuidRole).toString().toStdString());
    }
    if (m_vecSelected.empty()) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(tr("Please select one device at least!"),
                                                                              this, false, false, false);
        return;
    }
    accept();
}

} // namespace Doorward
