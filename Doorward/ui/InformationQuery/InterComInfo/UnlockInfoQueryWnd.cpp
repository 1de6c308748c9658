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

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace Doorward {

namespace {

const char kFormContext[] = "CUnlockInfoQueryWidget";

QString FormText(const char* text)
{
    return QCoreApplication::translate(kFormContext, text);
}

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
    connect(m_pbtnQuery, &QAbstractButton::clicked, this, &CUnlockInfoQueryWnd::OnSlotQuery);
    connect(m_pbtnReset, &QAbstractButton::clicked, this, &CUnlockInfoQueryWnd::OnSlotReset);
    connect(m_pbtnExport, &QAbstractButton::clicked, this, &CUnlockInfoQueryWnd::OnSlotExport);
    if (auto* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance())
        connect(this, &CUnlockInfoQueryWnd::SignalShowAlarmPicture, controller,
                &CPublicClientController::SignalShowAlarmPicture);
    InitModel();
}

CUnlockInfoQueryWnd::~CUnlockInfoQueryWnd() = default;

void CUnlockInfoQueryWnd::BuildForm()
{
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    auto label = [&](const char* text, const char* name, int row, int col) {
        auto* l = new QLabel(FormText(text), this);
        l->setObjectName(QString::fromLatin1(name));
        grid->addWidget(l, row, col);
    };
    label("Unlock Type:", "label_14", 0, 0);
    m_pcbUnlockType = new TesselGUIToolkit::CComboBox(this);
    m_pcbUnlockType->setObjectName(QStringLiteral("m_pcbUnlockType"));
    grid->addWidget(m_pcbUnlockType, 0, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    label("Device Type:", "label_15", 0, 3);
    m_pcbDeviceType = new TesselGUIToolkit::CComboBox(this);
    m_pcbDeviceType->setObjectName(QStringLiteral("m_pcbDeviceType"));
    grid->addWidget(m_pcbDeviceType, 0, 4);
    m_pbtnQuery = InterComLogTab::FormButton(this, kFormContext, "Query", "m_pbtnQuery");
    grid->addWidget(m_pbtnQuery, 0, 5);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pcbUnlockType, m_pcbDeviceType})
        w->setMinimumWidth(300);
    const InterComLogTab::SpanFormNames names{"label_16", "label_18", "line", "m_pUnlockInfoWidget"};
    InterComLogTab::BuildSpanForm(this, outer, grid, 2, kFormContext, names)
        .Take(m_pdateStart, m_pdateEnd, m_pbtnReset, m_pSearch, m_pbtnExport, m_pUnlockInfoWidget);
    setTabOrder(m_pcbUnlockType, m_pcbDeviceType);
    setTabOrder(m_pcbDeviceType, m_pbtnQuery);
    setTabOrder(m_pbtnQuery, m_pdateStart);
    setTabOrder(m_pdateStart, m_pdateEnd);
    setTabOrder(m_pdateEnd, m_pbtnReset);
    setTabOrder(m_pbtnReset, m_pbtnExport);
}

void CUnlockInfoQueryWnd::InitModel()
{
    if (m_pModel)
        return;
    m_pModel =
        InterComLogTab::CreateModel(this, InterComLogTab::Headers(Columns()), InterComLogTab::ActionColumn(Columns()));
    InterComLogTab::AttachModel(m_pModel, m_pUnlockInfoWidget, m_pSearch, 0);
    connect(m_pUnlockInfoWidget->GetTableView(),
            qOverload<const QModelIndex&, TesselGUIToolkit::CItemDataRole>(
                &TesselGUIToolkit::CAbstractItemView::SignalClicked),
            this, &CUnlockInfoQueryWnd::OnClickAction);
    connect(m_pModel, &QAbstractItemModel::rowsInserted, this, &CUnlockInfoQueryWnd::OnSuorceRowsChanged);
    connect(m_pModel, &QAbstractItemModel::rowsRemoved, this, &CUnlockInfoQueryWnd::OnSuorceRowsChanged);
}

void CUnlockInfoQueryWnd::Notice(const QString& text)
{
    InterComLogCSV::ShowNotice(this, text);
}

void CUnlockInfoQueryWnd::SetOperRight(bool enable)
{
    InterComLogTab::SetOperRight(enable, m_pbtnQuery, m_pbtnReset, m_pbtnExport);
}

void CUnlockInfoQueryWnd::OnSlotQuery()
{
    const int unlockType = m_pcbUnlockType->currentData().toInt();
    const int deviceType = m_pcbDeviceType->currentData().toInt();
    int64_t begin = 0;
    int64_t end = 0;
    if (!InterComLogTab::ReadSpan(this, m_pdateStart, m_pdateEnd, begin, end))
        return;
    m_pModel->Clear();
    std::vector<UnlockLogInfo> found;
    Keel::CSingleton<CUnlockLogManager>::Instance()->QueryUnlockLogs(found, unlockType, deviceType, begin, end);
    std::sort(found.begin(), found.end(),
              [](const UnlockLogInfo& a, const UnlockLogInfo& b) { return a.OccurTime > b.OccurTime; });
    m_vecUnlockLog = std::move(found);
    InterComLogTab::ShowRecords(m_pModel, Columns(), m_vecUnlockLog);
    m_pUnlockInfoWidget->GetTableView()->setColumnWidth(0, 200);
    m_pbtnExport->setEnabled(!m_vecUnlockLog.empty());
}

void CUnlockInfoQueryWnd::OnSlotReset()
{
    m_pcbUnlockType->setCurrentIndex(0);
    m_pcbDeviceType->setCurrentIndex(0);
    InterComLogTab::ResetSpan(m_pdateStart, m_pdateEnd);
}

void CUnlockInfoQueryWnd::OnSlotClear()
{
    m_pModel->Clear();
    m_vecUnlockLog.clear();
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
    m_pUnlockInfoWidget->UpdatePage();
}

void CUnlockInfoQueryWnd::OnSlotExport()
{
    InterComLogCSV::ExportFromTab(this, InterComLogTab::SaveFileHook<CUnlockInfoQueryWnd>(),
                                  QT_TR_NOOP("Export unlock information succeed."),
                                  [this](const QString& path, QString& error) {
                                      UnlockInfoUtil::CUnlockCSVController controller(this);
                                      const bool ok = controller.Export(path, m_vecUnlockLog);
                                      error = controller.GetError();
                                      return ok;
                                  });
}

} // namespace Doorward
