#include "ui/InformationQuery/InterComInfo/UnlockInfoQueryWnd.h"

#include "ui/InformationQuery/InterComInfo/InterComLogCSV.h"
#include "ui/InformationQuery/InterComInfo/InterComLogTab.h"
#include "ui/InformationQuery/InterComInfo/UnlockCSVController.h"
#include "ui/InterCom/VideoIntercom/UnlockLogManager.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/DateTimeEdit.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/LocationViewWidget.h"
#include "TesselGUIToolkit/MultiPageTableView.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/TreeViewModel.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/PublicClientController.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace Doorward {

namespace {

const char kFormContext[] = "CUnlockInfoQueryWidget";

using Item = TesselGUIToolkit::CTreeViewItem;

// The columns of the open-door log, in order; the snapshot column is clicked to show the picture.
const std::vector<InterComLogTab::Column<UnlockLogInfo>>& Columns()
{
    static const std::vector<InterComLogTab::Column<UnlockLogInfo>> columns{
        {QT_TRANSLATE_NOOP("Doorward::CUnlockInfoQueryWnd", "Time"),
         [](Item& item, int c, const UnlockLogInfo& r) { item.SetText(c, InterComLogTab::TimeText(r.OccurTime)); }},
        {QT_TRANSLATE_NOOP("Doorward::CUnlockInfoQueryWnd", "Unlock Type"),
         [](Item& item, int c, const UnlockLogInfo& r) {
             item.SetText(c, UnlockInfoUtil::UnlockTypeText(r.UnlockType));
         }},
        {QT_TRANSLATE_NOOP("Doorward::CUnlockInfoQueryWnd", "Device Type"),
         [](Item& item, int c, const UnlockLogInfo& r) {
             item.SetText(c, InterComLogCSV::DeviceTypeText(r.DeviceType));
         }},
        {QT_TRANSLATE_NOOP("Doorward::CUnlockInfoQueryWnd", "Card No. / Device No."),
         [](Item& item, int c, const UnlockLogInfo& r) {
             item.SetText(c, TesselGUIToolkit::ConvertToUnicode(r.ControlInfo, nullptr));
         }},
        {QT_TRANSLATE_NOOP("Doorward::CUnlockInfoQueryWnd", "Snapshot"),
         [](Item& item, int c, const UnlockLogInfo& r) {
             // Loaded once: the pixmap cache keeps it.
             item.SetData(c, 436, QPixmap(QStringLiteral(":/Orvane/Alarm/Images/Alarm/Preview.png")));
             item.SetData(c, CUnlockInfoQueryWnd::kPictureUrlRole,
                          TesselGUIToolkit::ConvertToUnicode(r.PictureUrl, nullptr));
             item.SetData(c, CUnlockInfoQueryWnd::kStorageServerRole,
                          TesselGUIToolkit::ConvertToUnicode(r.StorageServerGUIID, nullptr));
         },
         true},
    };
    return columns;
}

} // namespace

void CUnlockInfoQueryWnd::SetSaveFileHookForTesting(std::function<QString()> hook)
{
    InterComLogTab::SaveFileHook<CUnlockInfoQueryWnd>() = std::move(hook);
}

CUnlockInfoQueryWnd::CUnlockInfoQueryWnd(QWidget* parent) : QWidget(parent)
{
    BuildForm();
    for (int type = 0; type <= 9; ++type) {
        const QString text = UnlockInfoUtil::UnlockTypeText(type);
        m_pcbUnlockType->AddItem(text, text, type);
    }
    for (int type : {0, 1, 5}) {
        const QString text = InterComLogCSV::DeviceTypeText(type);
        m_pcbDeviceType->AddItem(text, text, type);
    }
    m_vecUnlockLog.clear();
    InterComLogTab::ConnectButtons(this, m_form);
    if (auto* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance())
        connect(this, &CUnlockInfoQueryWnd::SignalShowAlarmPicture, controller,
                &CPublicClientController::SignalShowAlarmPicture);
    InitModel();
}

CUnlockInfoQueryWnd::~CUnlockInfoQueryWnd() = default;

void CUnlockInfoQueryWnd::BuildForm()
{
    QVBoxLayout* outer = nullptr;
    QGridLayout* grid = InterComLogTab::StartForm(this, outer);
    const InterComLogTab::TypeFilter filter = InterComLogTab::BuildTypeFilter(
        this, grid, kFormContext, {"Unlock Type:", "label_14", "m_pcbUnlockType", "label_15"});
    m_pcbUnlockType = filter.type;
    m_pcbDeviceType = filter.deviceType;
    const InterComLogTab::SpanFormNames names{"label_16", "label_18", "line", "m_pUnlockInfoWidget"};
    m_form = InterComLogTab::BuildSpanForm(this, outer, grid, 2, kFormContext, names);
    m_form.query = filter.query;
    InterComLogTab::ChainFocus({m_pcbUnlockType, m_pcbDeviceType}, m_form);
}

void CUnlockInfoQueryWnd::InitModel()
{
    if (m_pModel)
        return;
    m_pModel = InterComLogTab::MakeModel(this, m_form, Columns(), 0);
    InterComLogTab::ConnectClicks(this, m_form);
}

void CUnlockInfoQueryWnd::SetOperRight(bool enable)
{
    InterComLogTab::SetOperRight(enable, m_form.query, m_form.reset, m_form.exportButton);
}

void CUnlockInfoQueryWnd::OnSlotQuery()
{
    const int unlockType = m_pcbUnlockType->currentData().toInt();
    const int deviceType = m_pcbDeviceType->currentData().toInt();
    int64_t begin = 0;
    int64_t end = 0;
    if (!InterComLogTab::ReadSpan(this, m_form.start, m_form.end, begin, end))
        return;
    m_pModel->Clear();
    std::vector<UnlockLogInfo> found;
    Keel::CSingleton<CUnlockLogManager>::Instance()->QueryUnlockLogs(found, unlockType, deviceType, begin, end);
    InterComLogTab::TakeRecords(std::move(found), &UnlockLogInfo::OccurTime, m_vecUnlockLog, m_pModel, Columns(),
                                m_form);
    m_form.table->GetTableView()->setColumnWidth(0, 200);
}

void CUnlockInfoQueryWnd::OnSlotReset()
{
    InterComLogTab::ResetTypeFilter(m_pcbUnlockType, m_pcbDeviceType);
    InterComLogTab::ResetSpan(m_form.start, m_form.end);
}

void CUnlockInfoQueryWnd::OnSlotClear()
{
    InterComLogTab::Clear(m_pModel, m_vecUnlockLog);
}

void CUnlockInfoQueryWnd::OnClickAction(QModelIndex miIndex, TesselGUIToolkit::CItemDataRole)
{
    if (miIndex.column() != 4)
        return;
    const std::string server = miIndex.data(kStorageServerRole).toString().toStdString();
    const std::string url = miIndex.data(kPictureUrlRole).toString().toStdString();
    if (url.empty()) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(tr("Picture does not exist."), this,
                                                                              false, false, false);
        return;
    }
    emit SignalShowAlarmPicture(server, url);
}

void CUnlockInfoQueryWnd::OnFilterSearch(QString strText)
{
    strText = strText.trimmed();
}

void CUnlockInfoQueryWnd::OnSuorceRowsChanged()
{
    m_form.table->UpdatePage();
}

void CUnlockInfoQueryWnd::OnSlotExport()
{
    InterComLogTab::ExportRecords<UnlockInfoUtil::CUnlockCSVController>(
        this, QT_TR_NOOP("Export unlock information succeed."), m_vecUnlockLog);
}

} // namespace Doorward
