#include "ui/AdvancedConfig/UpLoadDeviceWidget.h"

#include "logical/HostPointerHolder.h"
#include "ui/Common/TreeViewWidget.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/StandardItem.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/TreeView.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/IAbstractZebDevice.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace Doorward {

namespace {
constexpr int kDeviceGuidRole = 715;
constexpr int kBlacklistUploadAbility = 14;
constexpr int kLeftOutKind = 6;

QString FormText(const char* text)
{
    return QCoreApplication::translate("CUpLoadDeviceWidget", text);
}
} // namespace

CUpLoadDeviceWidget::CUpLoadDeviceWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CUpLoadDeviceWidget"));
    resize(531, 339);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pContainerWgt = new QWidget(this);
    m_pContainerWgt->setObjectName(QStringLiteral("m_pContainerWgt"));
    auto* row = new QHBoxLayout(m_pContainerWgt);
    m_pModeLabel = new TesselGUIToolkit::CLabel(m_pContainerWgt);
    m_pModeLabel->SetText(FormText("UpLoad Mode:"));
    m_pUpLoadAllBtn = new QRadioButton(FormText("UpLoad All"), m_pContainerWgt);
    m_pUpLoadAllBtn->setObjectName(QStringLiteral("m_pUpLoadAllBtn"));
    m_pUpLoadParticularBtn = new QRadioButton(FormText("UpLoad Particular"), m_pContainerWgt);
    m_pUpLoadParticularBtn->setObjectName(QStringLiteral("m_pUpLoadParticularBtn"));
    row->addWidget(m_pModeLabel);
    row->addWidget(m_pUpLoadAllBtn);
    row->addWidget(m_pUpLoadParticularBtn);
    row->addStretch(1);
    layout->addWidget(m_pContainerWgt);
    m_pDownLoadWidget = new CTreeViewWidget(this);
    m_pDownLoadWidget->setObjectName(QStringLiteral("m_pDownLoadWidget"));
    layout->addWidget(m_pDownLoadWidget, 1);

    // A snapshot of the host's devices, taken from a model that lives only for this.
    Viewhub::ZebDeviceNodeParam filter;
    Viewhub::ControllerDeviceAbilityParam ability;
    ability.abyAbility[kBlacklistUploadAbility] = 1;
    std::unique_ptr<Viewhub::CIACSDeviceManagerModel> devices(new Viewhub::CIACSDeviceManagerModel(
        filter, Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager(), ability, this));
    m_pDeviceModel = new TesselGUIToolkit::CStandardItemModel(this);
    auto* root = new TesselGUIToolkit::CStandardItem(tr("Select All"));
    root->setData(QString(), kDeviceGuidRole);
    root->setCheckable(true);
    m_pDeviceModel->appendRow(root);
    for (int i = 0; i < devices->GetModelCount(); ++i) {
        const QModelIndex row = devices->index(i, 0);
        const std::string guid = row.data(kDeviceGuidRole).toString().toStdString();
        orvane::IAbstractZebDevice* device = devices->FindDeviceByDeviceGUID(guid);
        if (!device || device->GetDeviceInfoBlock().iKind == kLeftOutKind)
            continue;
        auto* item = new TesselGUIToolkit::CStandardItem(row.data(Qt::DisplayRole).toString());
        item->setData(QString::fromStdString(guid), kDeviceGuidRole);
        item->setCheckable(true);
        root->appendRow(item);
    }
    devices.reset();

    m_pModeGroup = new QButtonGroup(this);
    m_pModeGroup->setExclusive(true);
    m_pModeGroup->addButton(m_pUpLoadAllBtn, 0);
    m_pModeGroup->addButton(m_pUpLoadParticularBtn, 1);
    m_pUpLoadAllBtn->setChecked(true);
    m_pDownLoadWidget->SetModel(m_pDeviceModel);
    m_pDownLoadWidget->GetTreeView()->expand(m_pDeviceModel->index(0, 0));
}

CUpLoadDeviceWidget::~CUpLoadDeviceWidget() = default;

std::vector<std::string> CUpLoadDeviceWidget::GetCheckedDevices() const
{
    std::vector<std::string> out;
    QStandardItem* root = m_pDeviceModel->item(0);
    if (!root)
        return out;
    for (int r = 0; r < root->rowCount(); ++r) {
        if (root->child(r)->checkState() == Qt::Checked)
            out.push_back(root->child(r)->data(kDeviceGuidRole).toString().toStdString());
    }
    return out;
}

int CUpLoadDeviceWidget::GetUpLoadMode() const
{
    return m_pModeGroup->checkedId();
}

void CUpLoadDeviceWidget::SetModeVisible(bool visible)
{
    m_pContainerWgt->setVisible(visible);
}

} // namespace Doorward
