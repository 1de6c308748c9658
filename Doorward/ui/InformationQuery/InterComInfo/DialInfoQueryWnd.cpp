#include "ui/InformationQuery/InterComInfo/DialInfoQueryWnd.h"

#include "ui/InformationQuery/InterComInfo/DialCSVController.h"
#include "ui/InformationQuery/InterComInfo/InterComLogCSV.h"
#include "ui/InformationQuery/InterComInfo/InterComLogTab.h"
#include "ui/InterCom/VideoIntercom/DialLogManager.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/DateTimeEdit.h"
#include "TesselGUIToolkit/LocationViewWidget.h"
#include "TesselGUIToolkit/MultiPageTableView.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/TreeViewModel.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace Doorward {

namespace {

const char kFormContext[] = "CDialInfoQueryWidget";

using Item = TesselGUIToolkit::CTreeViewItem;

// The columns of the call log, in order.
const std::vector<InterComLogTab::Column<DialLogInfo>>& Columns()
{
    static const std::vector<InterComLogTab::Column<DialLogInfo>> columns{
        {QT_TRANSLATE_NOOP("Doorward::CDialInfoQueryWnd", "Dial Type"),
         [](Item& item, int c, const DialLogInfo& r) {
             item.SetText(c, DialInfoUtil::DialTypeText(r.DialType));
             item.SetData(c, Qt::UserRole, r.DialType);
         }},
        {QT_TRANSLATE_NOOP("Doorward::CDialInfoQueryWnd", "Start Time"),
         [](Item& item, int c, const DialLogInfo& r) { item.SetText(c, InterComLogTab::TimeText(r.OccurTime)); }},
        {QT_TRANSLATE_NOOP("Doorward::CDialInfoQueryWnd", "Duration"),
         [](Item& item, int c, const DialLogInfo& r) {
             item.SetText(c, DialInfoUtil::DurationText(r));
             item.SetData(c, Qt::UserRole, static_cast<uint>(r.DurationTime == -1 ? r.BellTime : r.DurationTime));
         }},
        {QT_TRANSLATE_NOOP("Doorward::CDialInfoQueryWnd", "Device Type"),
         [](Item& item, int c, const DialLogInfo& r) {
             item.SetText(c, InterComLogCSV::DeviceTypeText(r.DeviceType));
         }},
        {QT_TRANSLATE_NOOP("Doorward::CDialInfoQueryWnd", "Device Name"),
         [](Item& item, int c, const DialLogInfo& r) { item.SetText(c, DialInfoUtil::DeviceNameOf(r)); }},
        {QT_TRANSLATE_NOOP("Doorward::CDialInfoQueryWnd", "Orgnization Name"),
         [](Item& item, int c, const DialLogInfo& r) { item.SetText(c, DialInfoUtil::PersonPathOf(r)); }},
    };
    return columns;
}

} // namespace

void CDialInfoQueryWnd::SetSaveFileHookForTesting(std::function<QString()> hook)
{
    InterComLogTab::SaveFileHook<CDialInfoQueryWnd>() = std::move(hook);
}

CDialInfoQueryWnd::CDialInfoQueryWnd(QWidget* parent) : QWidget(parent)
{
    BuildForm();
    for (int type : {0, 1, 2, 3}) {
        const QString text = DialInfoUtil::DialTypeText(type);
        m_pcbDialType->AddItem(text, text, type);
    }
    for (int type : {0, 1, 3, 4, 5, 7}) {
        const QString text = InterComLogCSV::DeviceTypeText(type);
        m_pcbDeviceType->AddItem(text, text, type);
    }
    m_vecDialLog.clear();
    InterComLogTab::ConnectButtons(this, m_form);
    InitModel();
}

CDialInfoQueryWnd::~CDialInfoQueryWnd() = default;

void CDialInfoQueryWnd::BuildForm()
{
    QVBoxLayout* outer = nullptr;
    QGridLayout* grid = InterComLogTab::StartForm(this, outer);
    const InterComLogTab::TypeFilter filter =
        InterComLogTab::BuildTypeFilter(this, grid, kFormContext, {"Dial Type:", "", "m_pcbDialType", ""});
    m_pcbDialType = filter.type;
    m_pcbDeviceType = filter.deviceType;
    const InterComLogTab::SpanFormNames names{"", "", "", "m_pDialInfoWidget", false};
    m_form = InterComLogTab::BuildSpanForm(this, outer, grid, 1, kFormContext, names);
    m_form.query = filter.query;
}

void CDialInfoQueryWnd::InitModel()
{
    if (!m_pModel)
        m_pModel = InterComLogTab::MakeModel(this, m_form, Columns(), 1);
}

void CDialInfoQueryWnd::SetOperRight(bool enable)
{
    InterComLogTab::SetOperRight(enable, m_form.query, m_form.reset, m_form.exportButton);
}

void CDialInfoQueryWnd::OnSlotQuery()
{
    const int dialType = m_pcbDialType->currentData().toInt();
    const int deviceType = m_pcbDeviceType->currentData().toInt();
    int64_t begin = 0;
    int64_t end = 0;
    if (!InterComLogTab::ReadSpan(this, m_form.start, m_form.end, begin, end))
        return;
    std::vector<DialLogInfo> found;
    Keel::CSingleton<CDialLogManager>::Instance()->QueryDialLogs(found, dialType, deviceType, begin, end);
    InterComLogTab::TakeRecords(std::move(found), &DialLogInfo::OccurTime, m_vecDialLog, m_pModel, Columns(), m_form);
    m_form.table->GetTableView()->setColumnWidth(1, 200);
}

void CDialInfoQueryWnd::OnSlotReset()
{
    InterComLogTab::ResetTypeFilter(m_pcbDialType, m_pcbDeviceType);
    InterComLogTab::ResetSpan(m_form.start, m_form.end);
}

void CDialInfoQueryWnd::OnSlotClear()
{
    InterComLogTab::Clear(m_pModel, m_vecDialLog);
}

void CDialInfoQueryWnd::OnFilterSearch(QString strText)
{
    strText = strText.trimmed();
}

void CDialInfoQueryWnd::OnSuorceRowsChanged()
{
    m_form.table->UpdatePage();
}

void CDialInfoQueryWnd::OnSlotExport()
{
    InterComLogTab::ExportRecords<DialInfoUtil::CDialCSVController>(
        this, QT_TR_NOOP("Export dial information succeed."), m_vecDialLog);
}

} // namespace Doorward
