#include "ui/AccessGroup/AccessDownloadResult.h"

#include "logical/Database/CardStatusTableSession.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/WarningDlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace Doorward {

namespace {

constexpr int kGroupRole = 1357;
constexpr int kDeviceRole = 1358;

CDoorAccessDownloadMgr* Downloads()
{
    return Keel::CSingleton<CDoorAccessDownloadMgr>::Instance();
}

} // namespace

CAccessDownloadResult::CAccessDownloadResult(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    setWindowTitle(tr("Download Result"));
    setFixedSize(600, 540);
    SetConfirmBtnVisible(false);
    GetCancelBtn()->setText(tr("Close"));

    auto* body = new QWidget(this);
    auto* box = new QVBoxLayout(body);
    auto* row = new QHBoxLayout;
    m_pLabelTip = new QLabel(tr("Permission Download Progress:"), body);
    m_pLabelResult = new QLabel(body);
    QPalette red = m_pLabelResult->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_pLabelResult->setPalette(red);
    row->addWidget(m_pLabelTip);
    row->addStretch();
    row->addWidget(m_pLabelResult);
    row->addStretch();
    box->addLayout(row);
    m_pProgressBar = new QProgressBar(body);
    m_pProgressBar->setRange(0, 100);
    m_pProgressBar->setValue(0);
    box->addWidget(m_pProgressBar);
    m_pModel = new QStandardItemModel(0, 4, this);
    m_pModel->setHorizontalHeaderLabels({tr("Name"), tr("Progress"), tr("Result"), tr("Remark")});
    m_pTableView = new QTreeView(body);
    m_pTableView->setModel(m_pModel);
    box->addWidget(m_pTableView);
    if (QLayout* main = layout())
        main->addWidget(body);

    ReConnect(GetCancelBtn(), SIGNAL(clicked()), this, SLOT(OnCancelDownload()));
    qRegisterMetaType<CDoorAccessDownloadMgrObserver::Param>("CDoorAccessDownloadMgrObserver::Param");
    connect(this, SIGNAL(SignalUpdateDownloadState(const CDoorAccessDownloadMgrObserver::Param&)), this,
            SLOT(OnUpdateDownloadState(const CDoorAccessDownloadMgrObserver::Param&)));
    Downloads()->RegisterObserver(this);
}

CAccessDownloadResult::~CAccessDownloadResult()
{
    // A notice may be in delivery: the dialog must not be reached after this.
    Downloads()->SyncUnregisterObserver(this);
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

void CAccessDownloadResult::SetDownloadGroups(const std::vector<std::string>& groupIds)
{
    m_pModel->removeRows(0, m_pModel->rowCount());
    m_mapGroupDevices.clear();
    m_mapRows.clear();
    for (const std::string& id : groupIds) {
        CRefPtr<CAcessGroup> group = Keel::CSingleton<CAcessGroupManager>::Instance()->GetAcessGroupByID(id);
        if (!group)
            continue;
        std::vector<std::string> doorDevices, devices;
        group->GetDeviceIDs(doorDevices, devices);
        std::vector<std::string> list;
        for (const std::string& d : doorDevices)
            if (std::find(list.begin(), list.end(), d) == list.end())
                list.push_back(d);
        for (const std::string& d : devices)
            if (std::find(list.begin(), list.end(), d) == list.end())
                list.push_back(d);
        std::vector<std::string> held;
        CardStatusTableSession::QueryDevicesByGroupGuid(id, held);
        for (const std::string& d : held)
            if (std::find(list.begin(), list.end(), d) == list.end())
                list.push_back(d);
        m_mapGroupDevices[id] = list;

        auto* groupRow = new QStandardItem(QString::fromStdString(group->GetGroupName()));
        groupRow->setData(QString::fromStdString(id), kGroupRole);
        for (const std::string& d : list) {
            QList<QStandardItem*> cells;
            for (int c = 0; c < 4; ++c)
                cells << new QStandardItem;
            cells[0]->setText(QString::fromStdString(d));
            cells[0]->setData(QString::fromStdString(id), kGroupRole);
            cells[0]->setData(QString::fromStdString(d), kDeviceRole);
            cells[1]->setText(QStringLiteral("0%"));
            groupRow->appendRow(cells);
            m_mapRows[{id, d}] = cells[0];
        }
        m_pModel->appendRow(groupRow);
    }
    m_pTableView->expandAll();
}

void CAccessDownloadResult::OnNotify(const CDoorAccessDownloadMgrObserver::Param& param)
{
    emit SignalUpdateDownloadState(param);
}

QStandardItem* CAccessDownloadResult::DeviceRow(const Key& key) const
{
    auto it = m_mapRows.find(key);
    return it == m_mapRows.end() ? nullptr : it->second;
}

int CAccessDownloadResult::Percent() const
{
    size_t n = 0;
    long total = 0;
    for (const auto& kv : m_mapGroupDevices) {
        n += kv.second.size();
        for (const std::string& d : kv.second) {
            auto it = m_mapProgress.find({kv.first, d});
            if (it != m_mapProgress.end())
                total += it->second;
        }
    }
    const float ratio = n == 0 ? 1.0f : static_cast<float>(total) / static_cast<float>(n * 100);
    return std::max(0, std::min(100, static_cast<int>(ratio * 100)));
}

void CAccessDownloadResult::UpdateProgress()
{
    const int percent = m_bFinished ? 100 : Percent();
    m_pProgressBar->setValue(percent);
    m_pLabelResult->setText(tr("Downloaded (%1%)").arg(percent));
}

void CAccessDownloadResult::OnUpdateDownloadState(const CDoorAccessDownloadMgrObserver::Param& param)
{
    const Key key{param.strGroupGUID, param.strDeviceGUID};
    QStandardItem* row = DeviceRow(key);
    if (param.iKind == 0) {
        if (!row)
            return;
        m_mapProgress[key] = param.iProgress;
        row->parent()->child(row->row(), 1)->setText(QStringLiteral("%1%").arg(std::min(100, param.iProgress)));
        UpdateProgress();
        return;
    }
    if (param.iKind != 1 || !row)
        return;
    // A device's first final result stands: a later offline notice neither counts again nor
    // overwrites a success.
    if (!m_mapResults.emplace(key, param.iState).second)
        return;
    QStandardItem* parent = row->parent();
    parent->child(row->row(), 2)->setText(ResultText(param.iState));
    parent->child(row->row(), 3)->setText(RemarkText(param.iState, param.iResultCode));
    size_t n = 0;
    for (const auto& kv : m_mapGroupDevices)
        n += kv.second.size();
    if (m_mapResults.size() == n)
        m_bFinished = true;
    UpdateProgress();
}

bool CAccessDownloadResult::AllDevicesSucceeded() const
{
    if (!m_bFinished)
        return false;
    for (const auto& kv : m_mapResults) {
        if (kv.second != 0 && kv.second != 2)
            return false;
    }
    return true;
}

void CAccessDownloadResult::OnCancelDownload()
{
    if (m_bFinished) {
        reject();
        return;
    }
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(
            tr("Information"), tr("Cancel download will result to unexpected risk for device.") + tr("Cancel download now?"),
            this) != 1)
        return;
    for (const auto& kv : m_mapGroupDevices) {
        for (const std::string& d : kv.second)
            Downloads()->StopDownload(d);
    }
    reject();
}

} // namespace Doorward
