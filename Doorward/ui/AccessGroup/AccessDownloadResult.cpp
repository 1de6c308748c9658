#include "ui/AccessGroup/AccessDownloadResult.h"

#include "logical/HostPointerHolder.h"
#include "logical/Database/CardStatusTableSession.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/PostToGui.h"
#include "ui/AccessGroup/GroupStatusModel.h"
#include "ui/AccessGroup/GroupStatusModelMgr.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/FilterLineEdit.h"
#include "TesselGUIToolkit/SecondarySortFilterModelEx.h"
#include "TesselGUIToolkit/TableDelegate.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QRegExp>
#include <QGridLayout>
#include <QHeaderView>
#include <QSpacerItem>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace Doorward {

namespace {

CDoorAccessDownloadMgr* Downloads()
{
    return Keel::CSingleton<CDoorAccessDownloadMgr>::Instance();
}

} // namespace

CAccessDownloadResult::CAccessDownloadResult(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    QWidget* body = GetSetUpUiWidget();
    body->setObjectName(QStringLiteral("AccessDownloadResult"));
    auto* grid = new QGridLayout(body);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto* box = new QVBoxLayout;
    box->setObjectName(QStringLiteral("verticalLayout"));
    grid->addLayout(box, 0, 0);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    m_pLabelTip = new QLabel(body);
    m_pLabelTip->setObjectName(QStringLiteral("m_pLabelTip"));
    m_pLabelResult = new QLabel(body);
    m_pLabelResult->setObjectName(QStringLiteral("m_pLabelResult"));
    row->addWidget(m_pLabelTip);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(m_pLabelResult);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    box->addLayout(row);
    m_pProgressBar = new QProgressBar(body);
    m_pProgressBar->setObjectName(QStringLiteral("m_pProgressBar"));
    box->addWidget(m_pProgressBar);
    m_pFilterLineEdit = new TesselGUIToolkit::CFilterLineEdit(body);
    m_pFilterLineEdit->setObjectName(QStringLiteral("m_pFilterLineEdit"));
    m_pFilterLineEdit->setMinimumSize(230, 23);
    m_pFilterLineEdit->setMaximumHeight(23);
    m_pFilterLineEdit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    box->addWidget(m_pFilterLineEdit);
    m_pTableView = new TesselGUIToolkit::CTreeView(body);
    m_pTableView->setObjectName(QStringLiteral("m_pTableView"));
    m_pTableView->header()->setMinimumSectionSize(33);
    m_pTableView->header()->setStretchLastSection(true);
    box->addWidget(m_pTableView);

    SetTitle(tr("Download Result"));
    SetCloseBtnVisible(true);
    setFixedSize(600, 540);
    SetConfirmBtnVisible(false);
    GetCancelBtn()->setText(tr("Close"));
    m_pProgressBar->setRange(0, 100);
    m_pProgressBar->setValue(0);
    QPalette red = m_pLabelResult->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_pLabelResult->setPalette(red);
    m_pLabelTip->setText(tr("Permission Download Progress:"));
    m_pTableView->setItemDelegate(new TesselGUIToolkit::CTableDelegate(m_pTableView));

    Downloads()->RegisterObserver(this);
    // The notices are emitted on the dialog's thread (PostToGui): direct connections.
    connect(this, &CAccessDownloadResult::SignalUpdateDownloadState, this,
            &CAccessDownloadResult::OnUpdateDownloadState);
    connect(this, &CAccessDownloadResult::SignalUpdateDeviceState, this, &CAccessDownloadResult::OnUpdateDeviceState);

    m_pStatusModel = new CGroupStatusModelMgr(this);
    const char* const headers[4] = {"Name", "Progress", "Result", "Remark"};
    const int widths[4] = {200, 80, 120, 120};
    for (int c = 0; c < 4; ++c) {
        m_pStatusModel->setHeaderData(c, Qt::Horizontal, tr(headers[c]));
        m_pStatusModel->setHeaderData(c, Qt::Horizontal, int(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
        m_pStatusModel->setHeaderData(c, Qt::Horizontal, widths[c], TesselGUIToolkit::HeaderWidthRole);
    }
    m_pFilterModel = new TesselGUIToolkit::CSecondarySortFilterModelEx(this);
    m_pFilterModel->setSourceModel(m_pStatusModel);
    m_pFilterModel->SetFilterMode(0);
    m_pFilterModel->setFilterKeyColumn(-1);
    // A device row shows with its group when it matches, and a group row with its devices.
    m_pFilterModel->setRecursiveFilteringEnabled(true);
    m_pTableView->setModel(m_pFilterModel);
    for (int c = 0; c < 4; ++c)
        m_pTableView->setColumnWidth(c, widths[c]);

    ReConnect(GetCloseBtn(), &QAbstractButton::clicked, this, &CAccessDownloadResult::OnCancelDownload);
    ReConnect(GetCancelBtn(), &QAbstractButton::clicked, this, &CAccessDownloadResult::OnCancelDownload);
    connect(m_pTableView,
            qOverload<const QModelIndex&, TesselGUIToolkit::CItemDataRole>(&TesselGUIToolkit::CTreeView::SignalClicked),
            this, &CAccessDownloadResult::OnShowDetails);
    connect(m_pFilterLineEdit, &TesselGUIToolkit::CFilterLineEdit::SignalFilterChanged, this,
            &CAccessDownloadResult::OnReapplyLineEditFilter);
}

CAccessDownloadResult::~CAccessDownloadResult()
{
    // A notice may be in delivery: the dialog must not be reached after this.
    Downloads()->SyncUnregisterObserver(this);
    ReleaseDevices();
}

QString CAccessDownloadResult::ResultText(int result)
{
    switch (result) {
    case 0:
        return tr("Download Succeeded");
    case 2:
        return tr("Partial Succeeded");
    case 3:
        return tr("Device is offline");
    default:
        return tr("Download Failed");
    }
}

QString CAccessDownloadResult::RemarkText(int result, int code)
{
    if (result == 0)
        return QString();
    const QString prefix = tr("Not Download") + tr(".");
    switch (code) {
    case 1:
        return tr("Download Card Permission Failed");
    case 2:
        return tr("Download Finger Failed");
    case 3:
        return prefix + tr("Device is offline or not exist");
    case 4:
        return prefix + tr("No Cards Need to Download");
    case 5:
        return prefix + tr("Card Data Error");
    case 6:
        return prefix + tr("Plan Template Data Error");
    case 7:
        return prefix + tr("Finger Data Error");
    case 8:
        return prefix + tr("Build XML Failed");
    case 9:
        return tr("Face Data Error");
    case 10:
        return tr("Device Face Data Full");
    default:
        return QString();
    }
}

QAbstractItemModel* CAccessDownloadResult::ShownModel() const
{
    return m_pFilterModel;
}

CGroupStatusModel* CAccessDownloadResult::GroupModel(const std::string& groupId) const
{
    return m_pStatusModel->FindGroupModel(groupId);
}

void CAccessDownloadResult::ReleaseDevices()
{
    orvane::IAbstractZebDeviceManager* manager = CHostPointerHolder::Instance()->GetDeviceManager();
    for (orvane::IAbstractZebDevice* d : m_vecWatchedDevices) {
        d->UnregisterObserver(this);
        if (manager)
            manager->ReleaseDevice(d);
    }
    m_vecWatchedDevices.clear();
}

void CAccessDownloadResult::SetDownloadGroups(const std::vector<std::string>& groupIds)
{
    m_pStatusModel->DeleteAllModels();
    m_vecGroups.clear();
    for (const std::string& id : groupIds) {
        CRefPtr<CAcessGroup> group = Keel::CSingleton<CAcessGroupManager>::Instance()->GetAcessGroupByID(id);
        if (!group)
            continue;
        m_mapGroupDevices[id] = CGroupStatusModel::DevicesOfGroup(group);
        m_vecGroups.push_back(group);
    }
    if (orvane::IAbstractZebDeviceManager* manager = CHostPointerHolder::Instance()->GetDeviceManager()) {
        std::set<std::string> seen;
        for (const auto& kv : m_mapGroupDevices) {
            for (const std::string& d : kv.second) {
                if (!seen.insert(d).second)
                    continue;
                if (orvane::IAbstractZebDevice* device = manager->GetDevice(d)) {
                    device->RegisterObserver(this);
                    m_vecWatchedDevices.push_back(device);
                }
            }
        }
    }
    m_pStatusModel->AddGroups(m_vecGroups);
    m_pTableView->expandAll();
    // No device result will ever come (a group without devices, or one deleted meanwhile):
    // there is nothing to wait for, nor anything a close could cut short.
    if (DeviceEntries() == 0) {
        m_bFinished = true;
        ReleaseDevices();
        UpdateProgress();
    }
}

void CAccessDownloadResult::OnNotify(const CDoorAccessDownloadMgrObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalUpdateDownloadState(param); });
}

void CAccessDownloadResult::OnNotify(const orvane::IAbstractZebDeviceObserver::Param& param)
{
    PostToGui(this, [this, event = Viewhub::CZebDeviceEvent(param)] { emit SignalUpdateDeviceState(event); });
}

size_t CAccessDownloadResult::DeviceEntries() const
{
    size_t n = 0;
    for (const auto& kv : m_mapGroupDevices)
        n += kv.second.size();
    return n;
}

int CAccessDownloadResult::Percent() const
{
    long total = 0;
    for (const auto& kv : m_mapGroupDevices) {
        if (CGroupStatusModel* m = m_pStatusModel->FindGroupModel(kv.first))
            total += m->GetProgressSum();
    }
    const size_t n = DeviceEntries();
    const float ratio = n == 0 ? 1.0f : static_cast<float>(total) / static_cast<float>(n * 100);
    return std::max(0, std::min(100, static_cast<int>(ratio * 100)));
}

void CAccessDownloadResult::UpdateProgress()
{
    const int percent = m_bFinished ? 100 : Percent();
    m_pProgressBar->setValue(percent);
    m_pLabelResult->setText(tr("Downloaded (%1%)").arg(percent));
    // Red is the colour of failure: a download that ended well is shown in the plain text colour.
    QPalette palette = m_pLabelResult->palette();
    palette.setColor(QPalette::WindowText,
                     AllDevicesSucceeded() ? m_pLabelTip->palette().color(QPalette::WindowText) : QColor(Qt::red));
    m_pLabelResult->setPalette(palette);
}

void CAccessDownloadResult::OnUpdateDownloadState(const CDoorAccessDownloadMgrObserver::Param& param)
{
    if (param.iKind == 0)
        Progress(param.strGroupGUID, param.strDeviceGUID, param.iProgress);
    else if (param.iKind == 1)
        Result(param.strGroupGUID, param.strDeviceGUID, param.iState, param.iResultCode);
}

void CAccessDownloadResult::Progress(const std::string& groupId, const std::string& deviceGuid, int progress)
{
    if (groupId.empty() || deviceGuid.empty())
        return;
    if (CGroupStatusModel* m = m_pStatusModel->FindGroupModel(groupId))
        m->SetDeviceProgress(deviceGuid, progress);
    if (!m_vecGroups.empty() && !m_bFinished)
        UpdateProgress();
}

void CAccessDownloadResult::Result(const std::string& groupId, const std::string& deviceGuid, int result, int code)
{
    if (groupId.empty())
        return;
    CGroupStatusModel* m = m_pStatusModel->FindGroupModel(groupId);
    if (!m)
        return;
    // A device's first final result stands: a later offline notice neither counts again nor
    // overwrites a success.
    if (!m_mapResults.emplace(Key{groupId, deviceGuid}, result).second)
        return;
    const std::string text = TesselGUIToolkit::ConvertFromUnicode(ResultText(result));
    bool link = false;
    if (result != 0) {
        std::vector<DownErrorInfo> details;
        Downloads()->GetDeviceResultDetails(details, groupId, deviceGuid);
        link = !details.empty();
    }
    m->SetDeviceResult(deviceGuid, text, RemarkText(result, code), link);
    m_nLastResult = result;
    if (m_mapResults.size() >= DeviceEntries()) {
        m_bFinished = true;
        ReleaseDevices();
    }
    UpdateProgress();
}

void CAccessDownloadResult::OnUpdateDeviceState(const Viewhub::CZebDeviceEvent& event)
{
    if (event.GetType() != 2 && event.GetType() != 3)
        return;
    const std::map<std::string, std::vector<std::string>> entries = m_mapGroupDevices;
    for (const auto& kv : entries) {
        for (const std::string& d : kv.second) {
            if (d != event.GetDeviceGUID())
                continue;
            CGroupStatusModel* m = m_pStatusModel->FindGroupModel(kv.first);
            // A device that got part of its data down partly succeeded; one that got nothing is offline.
            if (m && m->GetDeviceProgress(d) > 0)
                Result(kv.first, d, 2, 3);
            else
                Result(kv.first, d, 3, 3);
        }
    }
}

bool CAccessDownloadResult::AllDevicesSucceeded() const
{
    // A download that reached no device did not succeed.
    if (!m_bFinished || m_mapResults.empty())
        return false;
    for (const auto& kv : m_mapResults) {
        if (kv.second != 0 && kv.second != 2)
            return false;
    }
    return true;
}

void CAccessDownloadResult::OnShowDetails(const QModelIndex& index, TesselGUIToolkit::CItemDataRole role)
{
    if (role != TesselGUIToolkit::HyperlinkRole || !index.data(TesselGUIToolkit::HyperlinkRole).toBool())
        return;
    const QModelIndex first = index.sibling(index.row(), 0);
    const std::string groupId = first.data(CGroupStatusModel::kGroupIdRole).toString().toStdString();
    const std::string deviceGuid = first.data(CGroupStatusModel::kDeviceRole).toString().toStdString();
    if (!groupId.empty() && !deviceGuid.empty()) {
        std::vector<DownErrorInfo> details;
        Downloads()->GetDeviceResultDetails(details, groupId, deviceGuid);
        if (CGroupStatusModel* m = m_pStatusModel->FindGroupModel(groupId))
            m->ShowDeviceDetails(deviceGuid, details);
    }
    m_pTableView->expand(first);
}

void CAccessDownloadResult::OnReapplyLineEditFilter(const QString& text)
{
    m_pFilterModel->setFilterRegExp(QRegExp(text, Qt::CaseInsensitive));
    m_pTableView->expandAll();
    if (m_pFilterModel->rowCount() > 0)
        m_pTableView->setCurrentIndex(m_pFilterModel->index(0, 0));
}

void CAccessDownloadResult::OnCancelDownload()
{
    if (m_bFinished) {
        reject();
        return;
    }
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(
            tr("Information"),
            tr("Cancel download will result to unexpected risk for device.") + tr("Cancel download now?"), this,
            QPixmap(QStringLiteral(":/AccessControl/Icon/Images/AccessControl/Icon/Info.png"))) != 1)
        return;
    for (const auto& kv : m_mapGroupDevices) {
        for (const std::string& d : kv.second)
            Downloads()->StopDownload(d);
    }
    reject();
}

} // namespace Doorward
