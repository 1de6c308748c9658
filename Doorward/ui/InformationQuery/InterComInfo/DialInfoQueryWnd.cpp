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

#include <QCoreApplication>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace Doorward {

namespace {

const char kFormContext[] = "CDialInfoQueryWidget";

QString FormText(const char* text)
{
    return QCoreApplication::translate(kFormContext, text);
}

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
    connect(m_pbtnQuery, &QAbstractButton::clicked, this, &CDialInfoQueryWnd::OnSlotQuery);
    connect(m_pbtnReset, &QAbstractButton::clicked, this, &CDialInfoQueryWnd::OnSlotReset);
    connect(m_pbtnExport, &QAbstractButton::clicked, this, &CDialInfoQueryWnd::OnSlotExport);
    InitModel();
}

CDialInfoQueryWnd::~CDialInfoQueryWnd() = default;

void CDialInfoQueryWnd::BuildForm()
{
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    auto label = [&](const char* text, int row, int col) {
        grid->addWidget(new QLabel(FormText(text), this), row, col);
    };
    label("Dial Type:", 0, 0);
    m_pcbDialType = new TesselGUIToolkit::CComboBox(this);
    m_pcbDialType->setObjectName(QStringLiteral("m_pcbDialType"));
    grid->addWidget(m_pcbDialType, 0, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    label("Device Type:", 0, 3);
    m_pcbDeviceType = new TesselGUIToolkit::CComboBox(this);
    m_pcbDeviceType->setObjectName(QStringLiteral("m_pcbDeviceType"));
    grid->addWidget(m_pcbDeviceType, 0, 4);
    m_pbtnQuery = InterComLogTab::FormButton(this, kFormContext, "Query", "m_pbtnQuery");
    grid->addWidget(m_pbtnQuery, 0, 5);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pcbDialType, m_pcbDeviceType})
        w->setMinimumWidth(300);
    const InterComLogTab::SpanFormNames names{"", "", "", "m_pDialInfoWidget", false};
    InterComLogTab::BuildSpanForm(this, outer, grid, 1, kFormContext, names)
        .Take(m_pdateStart, m_pdateEnd, m_pbtnReset, m_pSearch, m_pbtnExport, m_pDialInfoWidget);
}

void CDialInfoQueryWnd::InitModel()
{
    if (m_pModel)
        return;
    m_pModel =
        InterComLogTab::CreateModel(this, InterComLogTab::Headers(Columns()), InterComLogTab::ActionColumn(Columns()));
    InterComLogTab::AttachModel(m_pModel, m_pDialInfoWidget, m_pSearch, 1);
    connect(m_pModel, &QAbstractItemModel::rowsInserted, this, &CDialInfoQueryWnd::OnSuorceRowsChanged);
    connect(m_pModel, &QAbstractItemModel::rowsRemoved, this, &CDialInfoQueryWnd::OnSuorceRowsChanged);
}

void CDialInfoQueryWnd::Notice(const QString& text)
{
    InterComLogCSV::ShowNotice(this, text);
}

void CDialInfoQueryWnd::SetOperRight(bool enable)
{
    InterComLogTab::SetOperRight(enable, m_pbtnQuery, m_pbtnReset, m_pbtnExport);
}

void CDialInfoQueryWnd::OnSlotQuery()
{
    const int dialType = m_pcbDialType->currentData().toInt();
    const int deviceType = m_pcbDeviceType->currentData().toInt();
    int64_t begin = 0;
    int64_t end = 0;
    if (!InterComLogTab::ReadSpan(this, m_pdateStart, m_pdateEnd, begin, end))
        return;
    std::vector<DialLogInfo> found;
    Keel::CSingleton<CDialLogManager>::Instance()->QueryDialLogs(found, dialType, deviceType, begin, end);
    std::sort(found.begin(), found.end(),
              [](const DialLogInfo& a, const DialLogInfo& b) { return a.OccurTime > b.OccurTime; });
    m_vecDialLog = std::move(found);
    InterComLogTab::ShowRecords(m_pModel, Columns(), m_vecDialLog);
    m_pDialInfoWidget->GetTableView()->setColumnWidth(1, 200);
    m_pbtnExport->setEnabled(!m_vecDialLog.empty());
}

void CDialInfoQueryWnd::OnSlotReset()
{
    m_pcbDialType->setCurrentIndex(0);
    m_pcbDeviceType->setCurrentIndex(0);
    InterComLogTab::ResetSpan(m_pdateStart, m_pdateEnd);
}

void CDialInfoQueryWnd::OnSlotClear()
{
    m_pModel->Clear();
    m_vecDialLog.clear();
}

void CDialInfoQueryWnd::OnFilterSearch(QString strText)
{
    strText = strText.trimmed();
}

void CDialInfoQueryWnd::OnSuorceRowsChanged()
{
    m_pDialInfoWidget->UpdatePage();
}

void CDialInfoQueryWnd::OnSlotExport()
{
    InterComLogCSV::ExportFromTab(this, InterComLogTab::SaveFileHook<CDialInfoQueryWnd>(),
                                  QT_TR_NOOP("Export dial information succeed."),
                                  [this](const QString& path, QString& error) {
                                      DialInfoUtil::CDialCSVController controller(this);
                                      const bool ok = controller.Export(path, m_vecDialLog);
                                      error = controller.GetError();
                                      return ok;
                                  });
}

} // namespace Doorward
