#include "controller/InterCom/HouseHoldModel.h"

#include "logical/HostPointerHolder.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/PostToGui.h"

#include "Keel/Log.h"
#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <QCoreApplication>
#include <QPixmap>

#include <algorithm>

namespace Doorward {

namespace {

const char kLogger[] = "ACC";

QString Text(const std::string& text)
{
    return TesselGUIToolkit::ConvertToUnicode(text, nullptr);
}

} // namespace

CHouseHoldModel::CHouseHoldModel(QObject* parent) : QStandardItemModel(parent)
{
    m_pDeviceManager = Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
    m_pixCall = QPixmap(QStringLiteral(":/Orvane/Doorward/Images/Doorward/VideoIntercom/ring-up.png"));
    m_varCall = m_pixCall;
    m_vecShownOrgs.clear();
    const char* headers[] = {QT_TR_NOOP("Household Name"), QT_TR_NOOP("Device Name"), QT_TR_NOOP("IP"),
                             QT_TR_NOOP("Call Household")};
    insertColumns(0, 4);
    for (int c = 0; c < 4; ++c) {
        setHeaderData(c, Qt::Horizontal, QCoreApplication::translate("CHouseHoldModel", headers[c]), Qt::DisplayRole);
        setHeaderData(c, Qt::Horizontal, int(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
    }
    Personels()->RegisterObserver(this);
    std::vector<CRefPtr<CPersonel>> all;
    Personels()->GetAllPersonels(all);
    for (const CRefPtr<CPersonel>& person : all)
        Observe(person);
    // The notices are emitted on the model's thread (PostToGui): direct connections.
    connect(this, &CHouseHoldModel::SignalUpdateData, this, &CHouseHoldModel::OnUpdateData);
    connect(this, &CHouseHoldModel::SignalUpdatePersonelMgrState, this, &CHouseHoldModel::OnUpdatePersonelMgrState);
}

CHouseHoldModel::~CHouseHoldModel()
{
    for (auto& [id, person] : m_mapObserved)
        person->SyncUnregisterObserver(static_cast<orvane::IPersonelObserver*>(this));
    m_mapObserved.clear();
    Personels()->SyncUnregisterObserver(this);
    m_vecShownOrgs.clear();
    m_setShownOrgs.clear();
}

void CHouseHoldModel::Observe(const CRefPtr<CPersonel>& person)
{
    if (!person || m_mapObserved.count(person->GetPersonelID()) != 0)
        return;
    person->RegisterObserver(this);
    m_mapObserved.emplace(person->GetPersonelID(), person);
}

void CHouseHoldModel::Forget(const std::string& personelId)
{
    auto it = m_mapObserved.find(personelId);
    if (it == m_mapObserved.end())
        return;
    it->second->UnregisterObserver(static_cast<orvane::IPersonelObserver*>(this));
    m_mapObserved.erase(it);
}

void CHouseHoldModel::ShowOrganization(const std::string& strOrgID)
{
    m_vecShownOrgs.assign(1, strOrgID);
    // One reset for the whole fill: views and the sorting proxy take the rows at once instead
    // of sorting each one in.
    beginResetModel();
    const bool blocked = blockSignals(true);
    removeRows(0, rowCount());
    m_hashRows.clear();
    std::vector<orvane::OrgnizationInfo> below;
    Keel::CSingleton<COrgnizationManager>::Instance()->GetAllSubOrgnizationInfo(strOrgID, below);
    for (const orvane::OrgnizationInfo& org : below)
        m_vecShownOrgs.push_back(org.OrgID);
    m_setShownOrgs = std::unordered_set<std::string>(m_vecShownOrgs.begin(), m_vecShownOrgs.end());
    // Each device is asked of the host once per fill.
    std::unordered_map<std::string, DeviceTexts> cache;
    m_pFillCache = &cache;
    std::unordered_map<std::string, std::string> paths;
    m_pPathCache = &paths;
    // Every row built first, then all of them placed in one insertion.
    std::vector<QList<QStandardItem*>> rows;
    for (const std::string& orgId : m_vecShownOrgs) {
        std::vector<CRefPtr<CPersonel>> persons;
        Personels()->GetPersonelsByOrgID(persons, orgId);
        for (const CRefPtr<CPersonel>& person : persons) {
            QString id;
            QList<QStandardItem*> row = MakeRow(person, id);
            if (row.isEmpty())
                continue;
            m_hashRows.insert(id, row.back());
            rows.push_back(std::move(row));
        }
    }
    m_pFillCache = nullptr;
    m_pPathCache = nullptr;
    // Placed in the order the table sorts them (by household name, compared as the table's
    // sorting proxy compares display texts; equal names keep their order): the proxy, which
    // sorts the rows again after the reset, then meets them in order and compares far less.
    std::vector<std::pair<QString, size_t>> order;
    order.reserve(rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
        order.emplace_back(rows[r].front()->text(), r);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseSensitive) < 0;
    });
    if (!rows.empty()) {
        QStandardItem* root = invisibleRootItem();
        root->insertRows(0, static_cast<int>(rows.size()));
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            const QList<QStandardItem*>& row = rows[order[static_cast<size_t>(r)].second];
            for (int c = 0; c < row.size(); ++c)
                root->setChild(r, c, row[c]);
        }
    }
    blockSignals(blocked);
    endResetModel();
}

CHouseHoldModel::DeviceTexts CHouseHoldModel::DeviceTextsOf(const std::string& deviceGuid)
{
    if (m_pFillCache) {
        auto it = m_pFillCache->find(deviceGuid);
        if (it != m_pFillCache->end())
            return it->second;
    }
    DeviceTexts texts;
    DeviceInfo info;
    if (m_pDeviceManager && m_pDeviceManager->GetDeviceInfo(info, deviceGuid)) {
        texts.known = true;
        texts.name = Text(info.mainInfo.strName);
        texts.ip = Text(info.block.strIP);
    }
    if (m_pFillCache)
        m_pFillCache->emplace(deviceGuid, texts);
    return texts;
}

bool CHouseHoldModel::RowTexts(const CRefPtr<CPersonel>& person, bool update, QString& name, QString& device,
                               QString& ip)
{
    std::string path;
    if (m_pPathCache) {
        const std::string orgId = person->GetPersonelOrgID();
        auto known = m_pPathCache->find(orgId);
        if (known == m_pPathCache->end())
            known = m_pPathCache->emplace(orgId, CPersonel::OrgChainPrefix(orgId)).first;
        path = known->second + person->GetPersonelName();
    } else {
        path = person->GetFullPathName();
    }
    name = Text(path);
    device.clear();
    ip.clear();
    switch (person->GetBindDeviceType()) {
    case 2: {
        const DeviceTexts texts = DeviceTextsOf(person->GetBindDeviceID());
        device = texts.name;
        ip = texts.ip;
        break;
    }
    case 1:
        device = QStringLiteral("N/A");
        ip = update ? Text(person->GetRoomNo()) : QStringLiteral("N/A");
        break;
    default:
        KLOG_INFO(kLogger, "No Band Device. Person Name is %s", path.c_str());
        break;
    }
    return true;
}

void CHouseHoldModel::InsertOneRow(orvane::StrGUID strPersonelGUID)
{
    const CRefPtr<CPersonel> person = Personels()->GetPersonelByID(strPersonelGUID);
    if (!person)
        return;
    QString id;
    const QList<QStandardItem*> row = MakeRow(person, id);
    if (row.isEmpty())
        return;
    appendRow(row);
    m_hashRows.insert(id, row.back());
}

QList<QStandardItem*> CHouseHoldModel::MakeRow(const CRefPtr<CPersonel>& person, QString& id)
{
    QString name, device, ip;
    RowTexts(person, false, name, device, ip);
    id = QString::fromStdString(person->GetPersonelID());
    // A person added while its organisation was being filled is announced once more: one row.
    if (m_hashRows.contains(id))
        return {};
    QList<QStandardItem*> row;
    for (const QString& text : {name, device, ip})
        row << new QStandardItem(text);
    auto* call = new QStandardItem;
    call->setData(m_varCall, kPictureRole);
    call->setData(id, kPersonelIdRole);
    row << call;
    return row;
}

Qt::ItemFlags CHouseHoldModel::flags(const QModelIndex& index) const
{
    return QStandardItemModel::flags(index) & ~Qt::ItemIsEditable;
}

int CHouseHoldModel::RowOf(const QString& personelId) const
{
    QStandardItem* item = m_hashRows.value(personelId);
    return item ? item->row() : -1;
}

void CHouseHoldModel::UpdateOneRow(orvane::StrGUID strPersonelGUID)
{
    const CRefPtr<CPersonel> person = Personels()->GetPersonelByID(strPersonelGUID);
    if (!person)
        return;
    const QString id = QString::fromStdString(strPersonelGUID);
    const int row = RowOf(id);
    if (row < 0)
        return;
    QString name, device, ip;
    RowTexts(person, true, name, device, ip);
    setData(index(row, 0), name);
    setData(index(row, 1), device);
    setData(index(row, 2), ip);
    setData(index(row, kCallColumn), id, kPersonelIdRole);
}

void CHouseHoldModel::DeleteOneRow(orvane::StrGUID strPersonelGUID)
{
    const QString id = QString::fromStdString(strPersonelGUID);
    const int row = RowOf(id);
    if (row < 0)
        return;
    m_hashRows.remove(id);
    removeRows(row, 1);
}

void CHouseHoldModel::OnUpdateData(orvane::StrGUID strPersonelGUID, CHouseHoldModel::UpdateType enumUpdateType)
{
    switch (enumUpdateType) {
    case kInsert:
        InsertOneRow(strPersonelGUID);
        break;
    case kUpdate:
        UpdateOneRow(strPersonelGUID);
        break;
    case kDelete:
        DeleteOneRow(strPersonelGUID);
        break;
    default:
        break;
    }
}

void CHouseHoldModel::OnUpdatePersonelMgrState(orvane::IPersonelManagerObserver::Param struParam)
{
    if (struParam.iChangeType == orvane::IPersonelManagerObserver::PersonelAdded) {
        Observe(Personels()->GetPersonelByID(struParam.strPersonelID));
        if (m_setShownOrgs.count(struParam.strOrgID) != 0)
            emit SignalUpdateData(struParam.strPersonelID, kInsert);
    } else if (struParam.iChangeType == orvane::IPersonelManagerObserver::PersonelDeleted) {
        Forget(struParam.strPersonelID);
        if (m_setShownOrgs.count(struParam.strOrgID) != 0)
            emit SignalUpdateData(struParam.strPersonelID, kDelete);
    }
}

void CHouseHoldModel::OnNotify(const orvane::IPersonelManagerObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalUpdatePersonelMgrState(param); });
}

void CHouseHoldModel::OnNotify(const orvane::IPersonelObserver::Param& param)
{
    if (param.iChangeType == orvane::IPersonelObserver::PersonelModified)
        PostToGui(this, [this, id = param.strPersonelID] { emit SignalUpdateData(id, kUpdate); });
}

} // namespace Doorward
