#include "controller/Personel/PersonelListModel.h"

#include "logical/PostToGui.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/StoreTransaction.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ItemDataRole.h"
#include "TesselGUIToolkit/TreeViewItem.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <optional>
#include <unordered_map>
#include <cctype>
#include <vector>

namespace Doorward {

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("CPersonelListModel", text);
}

QString GenderText(int gender)
{
    return gender == 2 ? Tr("Female") : Tr("Male");
}

QString OrgPath(const std::string& orgId)
{
    return TesselGUIToolkit::ConvertToUnicode(
        Keel::CSingleton<COrgnizationManager>::Instance()->GetOrgnizationPath(orgId));
}

bool IsKeyRole(int role)
{
    return role == CPersonelListModel::kPersonelIdRole || role == CPersonelListModel::kPersonelOrgIdRole ||
           role == CPersonelListModel::kOrgKeyRole;
}

} // namespace

// Twenty thousand rows name a thousand organisations: each organisation's texts are made once.
struct CPersonelListModel::FillCache {
    struct Org {
        QString id, path;
    };
    std::unordered_map<std::string, Org> orgs;
    std::unordered_map<int, QString> keys;
    QString male, female, cardRecord, attendance, details;
};

CPersonelListModel::CPersonelListModel(QObject* parent) : TesselGUIToolkit::CTreeViewModel(parent)
{
    SetColumnCount(kColumnCount);
    const char* const headers[kColumnCount] = {"Personel ID",     "Name",          "Orgnization",
                                               "Gender",          "Card Quantity", "Card No.",
                                               "Finger Quantity", "Face Quantity", "Operation"};
    const int widths[kColumnCount] = {125, 140, 180, 80, 140, 150, 150, 140, 130};
    for (int c = 0; c < kColumnCount; ++c) {
        setHeaderData(c, Qt::Horizontal, Tr(headers[c]), Qt::DisplayRole);
        setHeaderData(c, Qt::Horizontal, 129, Qt::TextAlignmentRole);
        setHeaderData(c, Qt::Horizontal, widths[c], TesselGUIToolkit::HeaderWidthRole);
    }
    m_pixCardLog = QPixmap(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/CardLog.png"));
    m_pixAttendance = QPixmap(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/AttendanceRules.png"));
    m_pixDetail = QPixmap(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Detail.png"));
    m_varCardLog = m_pixCardLog;
    m_varAttendance = m_pixAttendance;
    m_varDetail = m_pixDetail;
    Personels()->RegisterObserver(static_cast<orvane::IPersonelManagerObserver*>(this));
    std::vector<CRefPtr<CPersonel>> all;
    Personels()->GetAllPersonels(all);
    QList<TesselGUIToolkit::CTreeViewItem*> rows;
    rows.reserve(static_cast<int>(all.size()));
    m_items.reserve(static_cast<int>(all.size()));
    m_watched.reserve(static_cast<int>(all.size()));
    FillCache fill;
    fill.male = GenderText(1);
    fill.female = GenderText(2);
    fill.cardRecord = Tr("Card Record");
    fill.attendance = Tr("Attendance Rules");
    fill.details = Tr("Details");
    m_pFill = &fill;
    // One bracket over the whole fill: each person's read of its fingerprints joins it instead
    // of locking and checking the file for itself, twenty thousand times at start-up.
    std::optional<CStoreTransaction> reading(std::in_place);
    for (const CRefPtr<CPersonel>& p : all) {
        const QString id = QString::fromStdString(p->GetPersonelID());
        if (m_items.contains(id))
            continue;
        p->RegisterObserver(static_cast<orvane::IPersonelObserver*>(this));
        m_watched.insert(id, p);
        auto* item = new TesselGUIToolkit::CTreeViewItem;
        FillPersonel(item, p, id);
        m_items.insert(id, item);
        rows.append(item);
    }
    m_pFill = nullptr;
    reading.reset();
    if (!rows.isEmpty())
        insertRows(0, rows);
    connect(this, &CPersonelListModel::SignalPersonelEvent, this, &CPersonelListModel::OnPersonelEvent);
    connect(this, &CPersonelListModel::SignalPersonelManagerEvent, this, &CPersonelListModel::OnPersonelMgrEvent);
    // A batch that is not the store's (its end brings no notice) is looked for now and then.
    m_pDeferredCheck = new QTimer(this);
    m_pDeferredCheck->setInterval(250);
    connect(m_pDeferredCheck, &QTimer::timeout, this, &CPersonelListModel::RefreshDeferred);
}

CPersonelListModel::~CPersonelListModel()
{
    // Synchronously, so no notice in delivery can reach the model once it is gone.
    Personels()->SyncUnregisterObserver(static_cast<orvane::IPersonelManagerObserver*>(this));
    for (const CRefPtr<CPersonel>& p : m_watched)
        p->SyncUnregisterObserver(static_cast<orvane::IPersonelObserver*>(this));
}

QString CPersonelListModel::OrgKey(int orgNumber)
{
    return QStringLiteral("%1").arg(orgNumber, 5, 10, QLatin1Char('0'));
}

int CPersonelListModel::StringToInt(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
        return 0;
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            return 0;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        return 0;
    return static_cast<int>(value);
}

void CPersonelListModel::FillCards(TesselGUIToolkit::CTreeViewItem* item, const CRefPtr<CPersonel>& personel)
{
    std::vector<std::string> cardNos;
    personel->GetCardNos(cardNos);
    QStringList nos;
    for (const std::string& n : cardNos)
        nos.append(QString::fromStdString(n));
    item->SetText(kColCardCount, QString::number(personel->GetCardCount()));
    item->SetText(kColCardNos, nos.join(QLatin1Char(',')));
}

void CPersonelListModel::FillPersonel(TesselGUIToolkit::CTreeViewItem* item, const CRefPtr<CPersonel>& personel,
                                      const QString& id)
{
    const std::string personOrg = personel->GetPersonelOrgID();
    const int orgNumber = personel->GetORGID();
    QString orgId, key, path;
    if (m_pFill) {
        auto org = m_pFill->orgs.find(personOrg);
        if (org == m_pFill->orgs.end())
            org =
                m_pFill->orgs.emplace(personOrg, FillCache::Org{QString::fromStdString(personOrg), OrgPath(personOrg)})
                    .first;
        orgId = org->second.id;
        path = org->second.path;
        auto known = m_pFill->keys.find(orgNumber);
        if (known == m_pFill->keys.end())
            known = m_pFill->keys.emplace(orgNumber, OrgKey(orgNumber)).first;
        key = known->second;
    } else {
        orgId = QString::fromStdString(personOrg);
        key = OrgKey(orgNumber);
        path = OrgPath(personOrg);
    }
    // The keys live in the first cell; data() answers them for every column of the row.
    item->SetData(kColCode, kPersonelIdRole, id);
    item->SetData(kColCode, kPersonelOrgIdRole, orgId);
    item->SetData(kColCode, kOrgKeyRole, key);
    const std::string code = personel->GetPersonelCode();
    const int number = StringToInt(code);
    if (number >= 1)
        item->SetData(kColCode, Qt::DisplayRole, number);
    else
        item->SetData(kColCode, Qt::DisplayRole, TesselGUIToolkit::ConvertToUnicode(code));
    item->SetText(kColName, TesselGUIToolkit::ConvertToUnicode(personel->GetPersonelName()));
    item->SetText(kColOrgnization, path);
    const int gender = personel->GetPersonelGender();
    if (m_pFill)
        item->SetText(kColGender, gender == 2 ? m_pFill->female : m_pFill->male);
    else
        item->SetText(kColGender, GenderText(gender));
    FillCards(item, personel);
    FillFingerCount(item, personel, id);
    m_faceState.remove(item);

    using R = TesselGUIToolkit::CItemDataRole;
    item->SetData(kColOperation, R::IconRole1, m_varCardLog);
    item->SetData(kColOperation, R::IconHintRole1, m_pFill ? m_pFill->cardRecord : Tr("Card Record"));
    if (Personels()->GetScene() != CPersonelManager::kSceneResident) {
        item->SetData(kColOperation, R::IconRole2, m_varAttendance);
        item->SetData(kColOperation, R::IconHintRole2, m_pFill ? m_pFill->attendance : Tr("Attendance Rules"));
    }
    item->SetData(kColOperation, R::IconRole3, m_varDetail);
    item->SetData(kColOperation, R::IconHintRole3, m_pFill ? m_pFill->details : Tr("Details"));
    KeysChanged(item);
}

bool CPersonelListModel::BatchRunning() const
{
    return m_bBatchOpen || CAccessControllerDBConn::Instance()->InForeignTransaction();
}

void CPersonelListModel::Defer(const QString& id) const
{
    m_deferred.insert(id);
    if (m_pDeferredCheck && !m_pDeferredCheck->isActive())
        m_pDeferredCheck->start();
}

void CPersonelListModel::FillFingerCount(TesselGUIToolkit::CTreeViewItem* item, const CRefPtr<CPersonel>& personel,
                                         const QString& id)
{
    if (BatchRunning()) {
        const int known = personel->GetLoadedFingerprintCount();
        if (known >= 0 || item->Text(kColFingerCount).isEmpty())
            item->SetText(kColFingerCount, QString::number(std::max(known, 0)));
        Defer(id);
        return;
    }
    int count = 0;
    {
        CReadsWithoutWaiting display;
        count = personel->GetFingerprintCount();
    }
    item->SetText(kColFingerCount, QString::number(count));
    // A batch that began meanwhile may hide what it writes from the read.
    if (BatchRunning())
        Defer(id);
}

void CPersonelListModel::RefreshDeferred()
{
    if (BatchRunning())
        return;
    m_pDeferredCheck->stop();
    const QSet<QString> ids = std::move(m_deferred);
    m_deferred.clear();
    for (const QString& id : ids) {
        TesselGUIToolkit::CTreeViewItem* item = m_items.value(id, nullptr);
        const CRefPtr<CPersonel> p = Personels()->GetPersonelByID(id.toStdString());
        if (!item || !p)
            continue;
        FillFingerCount(item, p, id);
        m_faceState.remove(item);
        const QModelIndex cell = IndexOf(item, kColFaceCount);
        emit dataChanged(cell, cell, {Qt::DisplayRole});
    }
}

void CPersonelListModel::KeysChanged(TesselGUIToolkit::CTreeViewItem* item)
{
    const QModelIndex first = IndexOf(item, kColCode + 1);
    if (first.isValid())
        emit dataChanged(first, IndexOf(item, kColumnCount - 1), {kPersonelIdRole, kPersonelOrgIdRole, kOrgKeyRole});
}

QVariant CPersonelListModel::data(const QModelIndex& index, int role) const
{
    if (IsKeyRole(role) && index.column() != kColCode) {
        TesselGUIToolkit::CTreeViewItem* item = GetItem(index);
        return item ? item->data(kColCode, role) : QVariant();
    }
    if (index.column() == kColFaceCount && role == Qt::DisplayRole) {
        TesselGUIToolkit::CTreeViewItem* item = GetItem(index);
        if (!item)
            return QVariant();
        auto it = m_faceState.find(item);
        if (it == m_faceState.end()) {
            // Read on first display only: building ten thousand rows reads no picture.
            const QString id = item->data(kColCode, kPersonelIdRole).toString();
            if (BatchRunning()) {
                Defer(id);
                return QStringLiteral("0");
            }
            int state = 0;
            if (CRefPtr<CPersonel> p = Personels()->GetPersonelByID(id.toStdString())) {
                CReadsWithoutWaiting display;
                FaceTableRecord face;
                if (p->GetFaceInfo(face) && face.FaceImage && face.ImageSize > 0)
                    state = 1;
            }
            if (BatchRunning()) {
                Defer(id);
                return QString::number(state);
            }
            it = m_faceState.insert(item, state);
        }
        return QString::number(it.value());
    }
    return TesselGUIToolkit::CTreeViewModel::data(index, role);
}

void CPersonelListModel::AddPersonelItem(const CRefPtr<CPersonel>& personel)
{
    if (!personel)
        return;
    const QString id = QString::fromStdString(personel->GetPersonelID());
    if (m_items.contains(id))
        return;
    if (!m_watched.contains(id)) {
        personel->RegisterObserver(static_cast<orvane::IPersonelObserver*>(this));
        m_watched.insert(id, personel);
    }
    auto* item = new TesselGUIToolkit::CTreeViewItem;
    FillPersonel(item, personel, id);
    m_items.insert(id, item);
    insertRow(rowCount(), item);
}

TesselGUIToolkit::CTreeViewItem* CPersonelListModel::FindPersonelItem(const std::string& personelId) const
{
    return m_items.value(QString::fromStdString(personelId), nullptr);
}

int CPersonelListModel::RowOfPersonel(const std::string& personelId) const
{
    TesselGUIToolkit::CTreeViewItem* item = FindPersonelItem(personelId);
    return item ? item->Row() : -1;
}

void CPersonelListModel::RemovePersonelItem(const std::string& personelId)
{
    const QString id = QString::fromStdString(personelId);
    TesselGUIToolkit::CTreeViewItem* item = m_items.take(id);
    if (item) {
        m_faceState.remove(item);
        removeRows(item->Row(), 1);
    }
    if (CRefPtr<CPersonel> p = m_watched.take(id))
        p->UnregisterObserver(static_cast<orvane::IPersonelObserver*>(this));
}

void CPersonelListModel::ClearRows()
{
    m_items.clear();
    m_faceState.clear();
    TesselGUIToolkit::CTreeViewModel::Clear();
}

void CPersonelListModel::RefreshOrgnizationPath()
{
    for (TesselGUIToolkit::CTreeViewItem* item : m_items)
        item->SetText(kColOrgnization, OrgPath(item->data(kColCode, kPersonelOrgIdRole).toString().toStdString()));
}

void CPersonelListModel::OnNotify(const orvane::IPersonelObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalPersonelEvent(param); });
}

void CPersonelListModel::OnNotify(const orvane::IPersonelManagerObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalPersonelManagerEvent(param); });
}

void CPersonelListModel::OnPersonelEvent(const orvane::IPersonelObserver::Param& param)
{
    TesselGUIToolkit::CTreeViewItem* item = FindPersonelItem(param.strPersonelID);
    if (!item)
        return;
    using O = orvane::IPersonelObserver;
    if (param.iChangeType == O::NameChanged) {
        item->SetText(kColName, TesselGUIToolkit::ConvertToUnicode(param.strValue));
        return;
    }
    const CRefPtr<CPersonel> p = Personels()->GetPersonelByID(param.strPersonelID);
    switch (param.iChangeType) {
    case O::PersonelModified:
        if (p)
            FillPersonel(item, p, QString::fromStdString(param.strPersonelID));
        break;
    case O::GenderChanged:
        if (p)
            item->SetText(kColGender, GenderText(p->GetPersonelGender()));
        break;
    case O::OrgnizationChanged: {
        const QString orgId = QString::fromStdString(param.strValue);
        item->SetData(kColCode, kPersonelOrgIdRole, orgId);
        if (p)
            item->SetData(kColCode, kOrgKeyRole, OrgKey(p->GetORGID()));
        KeysChanged(item);
        item->SetText(kColOrgnization, OrgPath(param.strValue));
        emit SignalOrgChanged(orgId);
        break;
    }
    case O::CardsChanged:
    case O::CardAdded:
    case O::CardRemoved:
        if (p)
            FillCards(item, p);
        break;
    case O::FingerprintsChanged:
        if (p)
            FillFingerCount(item, p, QString::fromStdString(param.strPersonelID));
        break;
    case O::FaceChanged: {
        m_faceState.remove(item);
        const QModelIndex cell = IndexOf(item, kColFaceCount);
        emit dataChanged(cell, cell, {Qt::DisplayRole});
        break;
    }
    default:
        break;
    }
}

void CPersonelListModel::OnPersonelMgrEvent(const orvane::IPersonelManagerObserver::Param& param)
{
    using M = orvane::IPersonelManagerObserver;
    if (param.iChangeType == M::BatchBegin) {
        m_bBatchOpen = true;
        return;
    }
    if (param.iChangeType == M::BatchEnd) {
        m_bBatchOpen = false;
        RefreshDeferred();
        return;
    }
    if (param.iChangeType == M::PersonelAdded)
        AddPersonelItem(Personels()->GetPersonelByID(param.strPersonelID));
    else if (param.iChangeType == M::PersonelDeleted)
        RemovePersonelItem(param.strPersonelID);
}

CPersonelSearchResultModel::CPersonelSearchResultModel(QObject* parent) : CPersonelListModel(parent) {}

} // namespace Doorward
