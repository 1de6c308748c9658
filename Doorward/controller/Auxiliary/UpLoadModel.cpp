#include "controller/Auxiliary/UpLoadModel.h"

#include "logical/PostToGui.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ItemDataRole.h"
#include "TesselGUIToolkit/TreeViewItem.h"

namespace Doorward {

CUpLoadModel::CUpLoadModel(QObject* parent) : TesselGUIToolkit::CTreeViewModel(parent)
{
    SetColumnCount(3);
    Keel::CSingleton<CBlackListMgr>::Instance()->RegisterObserver(static_cast<IBlackListMgrObserver*>(this));
    CBlackListResultMgr* results = Keel::CSingleton<CBlackListResultMgr>::Instance();
    results->LoadUpLoadResults();
    results->RegisterObserver(static_cast<IBlackListResultMgrObserver*>(this));
    const QStringList headers{tr("Name"), tr("Virtual Card"), tr("UpLoad Result")};
    const int widths[] = {130, 300, 200};
    for (int i = 0; i < 3; ++i) {
        setHeaderData(i, Qt::Horizontal, headers[i], Qt::DisplayRole);
        setHeaderData(i, Qt::Horizontal, 129, Qt::TextAlignmentRole);
        setHeaderData(i, Qt::Horizontal, widths[i], TesselGUIToolkit::HeaderWidthRole);
    }
    std::vector<BlackListUpLoadResult> all;
    results->GetAllUpLoadResults(all);
    for (const BlackListUpLoadResult& result : all)
        AddPersonRow(result);
    connect(this, &CUpLoadModel::SignalResultChanged, this, &CUpLoadModel::OnResultChanged);
    connect(this, &CUpLoadModel::SignalBlackListPersonChanged, this, &CUpLoadModel::OnBlackListPersonChanged);
}

CUpLoadModel::~CUpLoadModel()
{
    CBlackListResultMgr* results = Keel::CSingleton<CBlackListResultMgr>::Instance();
    results->SyncUnregisterObserver(static_cast<IBlackListResultMgrObserver*>(this));
    results->LoadUpLoadResults();
    Keel::CSingleton<CBlackListMgr>::Instance()->SyncUnregisterObserver(static_cast<IBlackListMgrObserver*>(this));
}

QString CUpLoadModel::GetUpLoadResultText(int result)
{
    switch (result) {
    case 0:
        return tr("UpLoad Invalid");
    case 1:
        return tr("UpLoad Handing");
    case 2:
        return tr("UpLoad Failed");
    case 3:
        return tr("UpLoad Success");
    default:
        return QString();
    }
}

bool CUpLoadModel::AddPersonRow(const BlackListUpLoadResult& result)
{
    BlackListPersonalInfo person;
    bool found = false;
    Keel::CSingleton<CBlackListMgr>::Instance()->GetBlackListInfo(person, result.PersonalInfoGUID, found);
    if (!found)
        return false;
    const Key key(QString::fromStdString(result.PersonalInfoGUID), QString::fromStdString(result.DeviceGUID));
    auto* item = new TesselGUIToolkit::CTreeViewItem();
    for (int c = 0; c < 3; ++c) {
        item->SetData(c, kPersonRole, key.first);
        item->SetData(c, kDeviceRole, key.second);
    }
    item->SetText(0, TesselGUIToolkit::ConvertToUnicode(person.PersonalName));
    item->SetText(1, TesselGUIToolkit::ConvertToUnicode(person.VirtualCardNo));
    item->SetText(2, GetUpLoadResultText(result.UpLoadResult));
    insertRow(0, item);
    // The first row of a pair is the one its notices reach; a later row of the same pair
    // (newer, on top) takes over.
    m_hashItems.insert(key, item);
    return true;
}

TesselGUIToolkit::CTreeViewItem* CUpLoadModel::FindResultItem(const QString& person, const QString& device) const
{
    return m_hashItems.value(Key(person, device), nullptr);
}

void CUpLoadModel::RemoveRowsWhere(const std::function<bool(const Key&)>& match)
{
    int end = rowCount();
    for (int row = rowCount() - 1; row >= -1; --row) {
        bool hit = false;
        Key key;
        if (row >= 0) {
            key = Key(index(row, 0).data(kPersonRole).toString(), index(row, 0).data(kDeviceRole).toString());
            hit = match(key);
        }
        if (hit)
            continue;
        // Rows row+1 .. end-1 matched: removed as one block.
        if (end - row - 1 > 0) {
            for (int r = row + 1; r < end; ++r) {
                TesselGUIToolkit::CTreeViewItem* item = GetItem(index(r, 0));
                const Key gone(index(r, 0).data(kPersonRole).toString(), index(r, 0).data(kDeviceRole).toString());
                if (m_hashItems.value(gone) == item)
                    m_hashItems.remove(gone);
            }
            removeRows(row + 1, end - row - 1);
        }
        end = row;
    }
    // A pair whose indexed row went but that has another row left is found again.
    for (int row = rowCount() - 1; row >= 0; --row) {
        const Key key(index(row, 0).data(kPersonRole).toString(), index(row, 0).data(kDeviceRole).toString());
        if (!m_hashItems.contains(key))
            m_hashItems.insert(key, GetItem(index(row, 0)));
    }
}

void CUpLoadModel::OnNotifyBlackListResultMgr(const IBlackListResultMgrObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalResultChanged(param); });
}

void CUpLoadModel::OnNotifyBlackListMgr(const IBlackListMgrObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalBlackListPersonChanged(param); });
}

void CUpLoadModel::OnResultChanged(IBlackListResultMgrObserver::Param struParam)
{
    const QString person = QString::fromStdString(struParam.strPersonalInfoGUID);
    const QString device = QString::fromStdString(struParam.strDeviceGUID);
    CBlackListResultMgr* results = Keel::CSingleton<CBlackListResultMgr>::Instance();
    switch (struParam.iKind) {
    case 0: {
        BlackListUpLoadResult result;
        result.PersonalInfoGUID = struParam.strPersonalInfoGUID;
        result.DeviceGUID = struParam.strDeviceGUID;
        result.UpLoadResult = results->GetUpLoadResult(result.PersonalInfoGUID, result.DeviceGUID);
        AddPersonRow(result);
        break;
    }
    case 1: {
        // The pair's result is gone from the store: no row of it may stay, even where an older
        // table held the pair twice.
        const Key gone(person, device);
        RemoveRowsWhere([&gone](const Key& key) { return key == gone; });
        break;
    }
    case 2:
        RemoveRowsWhere([&person](const Key& key) { return key.first == person; });
        break;
    case 3:
        RemoveRowsWhere([&device](const Key& key) { return key.second == device; });
        break;
    case 4:
        if (TesselGUIToolkit::CTreeViewItem* item = FindResultItem(person, device))
            item->SetText(2, GetUpLoadResultText(
                                 results->GetUpLoadResult(struParam.strPersonalInfoGUID, struParam.strDeviceGUID)));
        break;
    default:
        break;
    }
}

void CUpLoadModel::OnBlackListPersonChanged(IBlackListMgrObserver::Param struParam)
{
    if (struParam.iKind != 2)
        return;
    BlackListPersonalInfo info;
    bool found = false;
    Keel::CSingleton<CBlackListMgr>::Instance()->GetBlackListInfo(info, struParam.strIDPersonalInfo, found);
    if (!found)
        return;
    const QString person = QString::fromStdString(struParam.strIDPersonalInfo);
    for (int row = 0; row < rowCount(); ++row) {
        if (index(row, 0).data(kPersonRole).toString() != person)
            continue;
        TesselGUIToolkit::CTreeViewItem* item = GetItem(index(row, 0));
        item->SetText(0, TesselGUIToolkit::ConvertToUnicode(info.PersonalName));
        item->SetText(1, TesselGUIToolkit::ConvertToUnicode(info.VirtualCardNo));
    }
}

} // namespace Doorward
