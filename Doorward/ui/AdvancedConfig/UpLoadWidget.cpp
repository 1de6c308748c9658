#include "ui/AdvancedConfig/UpLoadWidget.h"

#include "logical/HostPointerHolder.h"
#include "controller/Auxiliary/RunWithChaseDialog.h"
#include "controller/Auxiliary/UpLoadModel.h"
#include "logical/AdvancedConfig/BlackListResultMgr.h"
#include "logical/PostToGui.h"
#include "ui/AdvancedConfig/RemoveBlackListDlg.h"
#include "ui/AdvancedConfig/UpLoadSelectDeviceDlg.h"
#include "ui/Common/TreeViewWidget.h"
#include "ui/InformationQuery/MultiTreeView.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/SortFilterModel.h"
#include "TesselGUIToolkit/ToolButton.h"
#include "Viewhub/DeviceRecords.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QRegExp>
#include <QVBoxLayout>

namespace Doorward {

namespace {
constexpr int kDeviceGuidRole = 715;
constexpr int kResultDeviceRole = CUpLoadModel::kDeviceRole;
constexpr int kBlacklistUploadAbility = 14;
constexpr int kDeviceRemoved = 2;

QString FormText(const char* text)
{
    return QCoreApplication::translate("CUpLoadWidget", text);
}

TesselGUIToolkit::CToolButton* MakeButton(QWidget* parent, const char* name, const char* text, const char* icon)
{
    auto* button = new TesselGUIToolkit::CToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(FormText(text));
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setMinimumSize(80, 23);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// Only the rows of exactly this device: the GUID is matched whole and as plain text.
QRegExp DeviceFilter(const QString& guid)
{
    return QRegExp(QStringLiteral("^") + QRegExp::escape(guid) + QStringLiteral("$"), Qt::CaseSensitive,
                   QRegExp::RegExp);
}
} // namespace

CUpLoadWidget::CUpLoadWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CUpLoadWidget"));
    resize(789, 607);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    m_pClearBtn = MakeButton(this, "m_pClearBtn", "Clear Device Staff",
                             ":/Orvane/Doorward/Images/Doorward/Doorward/Schedule/empty.png");
    m_pDeleteBtn = MakeButton(this, "m_pDeleteBtn", "Delete Device Staff",
                              ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/AdjustPersonel.png");
    buttons->addWidget(m_pClearBtn);
    buttons->addWidget(m_pDeleteBtn);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    m_pLine = new QFrame(this);
    m_pLine->setObjectName(QStringLiteral("line"));
    m_pLine->setFrameShape(QFrame::HLine);
    m_pLine->setFrameShadow(QFrame::Sunken);
    layout->addWidget(m_pLine);
    auto* body = new QHBoxLayout;
    body->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_pDeviceTreeWidget = new CTreeViewWidget(this);
    m_pDeviceTreeWidget->setObjectName(QStringLiteral("m_pDeviceTreeWidget"));
    m_pDeviceTreeWidget->setFixedWidth(250);
    m_pDeviceTreeWidget->HideDownLoadBtn();
    m_tableContainer = new QWidget(this);
    m_tableContainer->setObjectName(QStringLiteral("m_tableContainer"));
    auto* tableLayout = new QVBoxLayout(m_tableContainer);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    m_pUpLoadTable = new CMultiTreeView(m_tableContainer);
    m_pUpLoadTable->setObjectName(QStringLiteral("m_pUpLoadTable"));
    tableLayout->addWidget(m_pUpLoadTable);
    body->addWidget(m_pDeviceTreeWidget);
    body->addWidget(m_tableContainer, 1);
    layout->addLayout(body, 1);

    m_pDeviceManager = Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
    if (m_pDeviceManager) {
        Viewhub::ZebDeviceNodeParam filter;
        Viewhub::ControllerDeviceAbilityParam ability;
        ability.abyAbility[kBlacklistUploadAbility] = 1;
        m_pDeviceModel = new Viewhub::CIACSDeviceManagerModel(filter, m_pDeviceManager, ability, this);
    }
    if (m_pDeviceModel) {
        m_pUpLoadFilterModel = new TesselGUIToolkit::CSortFilterModel(this);
        m_pUpLoadFilterModel->setDynamicSortFilter(true);
        m_pUpLoadFilterModel->setFilterRole(kResultDeviceRole);
        m_pUpLoadFilterModel->setFilterKeyColumn(0);
        m_pUpLoadModel = new CUpLoadModel(this);
        m_pUpLoadFilterModel->setSourceModel(m_pUpLoadModel);
        m_pDeviceTreeWidget->SetModel(m_pDeviceModel);
        m_pUpLoadTable->setModel(m_pUpLoadFilterModel);
        m_pUpLoadTable->SetSortMode(true, 0);
        RememberListedDevices();
        connect(m_pDeviceModel, &Viewhub::CIACSDeviceManagerModel::SignalDataChanged, this,
                &CUpLoadWidget::RememberListedDevices);
    }

    connect(m_pDeviceTreeWidget, &CTreeViewWidget::SignalCurrentIndexChanged, this,
            &CUpLoadWidget::OnContrllerTreeItemChange);
    connect(m_pDeviceTreeWidget, &CTreeViewWidget::SignalRowsToBeRemoved, this, &CUpLoadWidget::OnDeviceRemoved);
    connect(m_pDeviceTreeWidget, &CTreeViewWidget::SignalRowsInserted, this, &CUpLoadWidget::OnDeviceInserted);
    connect(m_pClearBtn, &QToolButton::clicked, this, &CUpLoadWidget::OnPicsClearBtnClicked);
    connect(m_pDeleteBtn, &QToolButton::clicked, this, &CUpLoadWidget::OnPicsRemoveBtnClicked);

    if (m_pDeviceModel && m_pDeviceModel->rowCount() > 0)
        m_pDeviceTreeWidget->SetCurrentIndex(m_pDeviceModel->index(0, 0));
    else if (m_pUpLoadFilterModel)
        m_pUpLoadFilterModel->setFilterRegExp(DeviceFilter(QString())); // no device: no row

    Keel::CSingleton<CBlacklistDownloadMgr>::Instance()->RegisterObserver(
        static_cast<CBlacklistDownloadMgrObserver*>(this));
    if (m_pDeviceManager)
        m_pDeviceManager->RegisterObserver(static_cast<orvane::IAbstractZebDeviceManagerObserver*>(this));
    // Emitted on the page's thread (PostToGui): a direct connection.
    connect(this, &CUpLoadWidget::SignalZebDeviceManagerEvent, this, &CUpLoadWidget::OnUpdateZebDeviceMgrState);
}

CUpLoadWidget::~CUpLoadWidget()
{
    Keel::CSingleton<CBlacklistDownloadMgr>::Instance()->SyncUnregisterObserver(
        static_cast<CBlacklistDownloadMgrObserver*>(this));
    if (m_pDeviceManager)
        m_pDeviceManager->UnregisterObserver(static_cast<orvane::IAbstractZebDeviceManagerObserver*>(this));
    std::vector<std::string>().swap(m_vecClearDevices);
}

void CUpLoadWidget::OnNotify(const CBlacklistDownloadMgrObserver::Param& param)
{
    emit SignalUpLoadProcess(param.iProgress);
}

void CUpLoadWidget::OnNotify(const orvane::IAbstractZebDeviceManagerObserver::Param& param)
{
    PostToGui(this,
              [this, event = Viewhub::CZebDeviceManagerEvent(param)] { emit SignalZebDeviceManagerEvent(event); });
}

std::vector<std::string> CUpLoadWidget::ClearDevParam(const std::vector<std::string>& devices)
{
    return Keel::CSingleton<CBlacklistDownloadMgr>::Instance()->ClearDevParam(devices);
}

void CUpLoadWidget::OnContrllerTreeItemChange(QModelIndex index)
{
    if (!m_pUpLoadFilterModel || !m_pDeviceTreeWidget->GetModel())
        return;
    const QString guid = m_pDeviceTreeWidget->GetModel()->data(index, kDeviceGuidRole).toString();
    m_pUpLoadFilterModel->setFilterRegExp(DeviceFilter(guid));
}

void CUpLoadWidget::MakeFirstRowCurrent()
{
    QAbstractItemModel* model = m_pDeviceTreeWidget->GetModel();
    if (!model || m_pDeviceTreeWidget->GetCurrentIndex().isValid() || model->rowCount() == 0)
        return;
    m_pDeviceTreeWidget->SetCurrentIndex(model->index(0, 0));
}

void CUpLoadWidget::OnDeviceInserted(QModelIndex)
{
    MakeFirstRowCurrent();
}

void CUpLoadWidget::OnDeviceRemoved(QModelIndex)
{
    MakeFirstRowCurrent();
}

void CUpLoadWidget::RememberListedDevices()
{
    if (!m_pDeviceModel)
        return;
    for (int r = 0; r < m_pDeviceModel->rowCount(); ++r)
        m_setListedDevices.insert(m_pDeviceModel->index(r, 0).data(kDeviceGuidRole).toString().toStdString());
}

void CUpLoadWidget::OnUpdateZebDeviceMgrState(Viewhub::CZebDeviceManagerEvent event)
{
    const std::string guid = event.GetDeviceGUID();
    if (guid.empty() || event.GetType() != kDeviceRemoved)
        return;
    // The device model rebuilds on the same notice, possibly before this runs, so the device's
    // row may be gone already: the devices it listed are remembered.
    if (m_setListedDevices.erase(guid) == 0)
        return;
    bool ok = false;
    Keel::CSingleton<CBlackListResultMgr>::Instance()->RemoveResultsByDeviceGUID(guid, ok);
}

void CUpLoadWidget::OnPicsClearBtnClicked()
{
    {
        CUpLoadSelectDeviceDlg dialog(this);
        dialog.SetModeVisible(false);
        if (dialog.exec() != 1)
            return;
        m_vecClearDevices = dialog.GetCheckedDevices();
    }
    if (m_vecClearDevices.empty())
        return;
    const std::vector<std::string> failed =
        RunWithChaseDialog(this, &CUpLoadWidget::ClearDevParam, m_vecClearDevices, this,
                           QString::fromLatin1(kLoadingGif), QCoreApplication::translate("CWaitWatcher", "Loading..."));
    QString text;
    if (failed.empty()) {
        text = tr("Clear succeeded!");
    } else if (failed.size() == m_vecClearDevices.size()) {
        text = tr("Clear failed!");
    } else {
        text = tr("Clear partial succeeded!");
        QStringList names;
        for (const std::string& guid : failed) {
            DeviceInfo info;
            if (m_pDeviceManager && m_pDeviceManager->GetDeviceInfo(info, guid))
                names.append(TesselGUIToolkit::ConvertToUnicode(info.mainInfo.strName));
        }
        if (!names.isEmpty())
            text += QStringLiteral("\n") + tr("Failed devices include : ") + names.join(tr(";"));
    }
    TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(text, this, false, false, false);
}

void CUpLoadWidget::OnPicsRemoveBtnClicked()
{
    CRemoveBlackListDlg dialog(this);
    dialog.exec();
}

} // namespace Doorward
