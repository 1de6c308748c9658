#include "ui/InformationQuery/InterComInfo/DialInfoQueryWnd.h"
#include "ui/Common/HeaderFit.h"

#include "ui/InformationQuery/InterComInfo/DialCSVController.h"
#include "ui/InformationQuery/InterComInfo/InterComLogCSV.h"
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

std::function<QString()>& SaveFileHook()
{
    static std::function<QString()> hook;
    return hook;
}

QString FormText(const char* text)
{
    return QCoreApplication::translate("CDialInfoQueryWidget", text);
}

} // namespace

void CDialInfoQueryWnd::SetSaveFileHookForTesting(std::function<QString()> hook)
{
    SaveFileHook() = std::move(hook);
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
    m_pdateEnd->setTime(QTime(23, 59, 59));
    m_pdateStart->setMinimumDateTime(QDateTime::fromSecsSinceEpoch(0));
    m_pbtnExport->setEnabled(false);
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
    auto button = [&](const char* text, const char* name) {
        auto* b = new TesselGUIToolkit::CPushButton(FormText(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedSize(100, 30);
        return b;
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
    m_pbtnQuery = button("Query", "m_pbtnQuery");
    grid->addWidget(m_pbtnQuery, 0, 5);
    label("Start Time:", 1, 0);
    m_pdateStart = new TesselGUIToolkit::CDateTimeEdit(this);
    m_pdateStart->setObjectName(QStringLiteral("m_pdateStart"));
    grid->addWidget(m_pdateStart, 1, 1);
    label("End Time:", 1, 3);
    m_pdateEnd = new TesselGUIToolkit::CDateTimeEdit(this);
    m_pdateEnd->setObjectName(QStringLiteral("m_pdateEnd"));
    grid->addWidget(m_pdateEnd, 1, 4);
    m_pbtnReset = button("Reset", "m_pbtnReset");
    grid->addWidget(m_pbtnReset, 1, 5);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pcbDialType, m_pcbDeviceType, m_pdateStart, m_pdateEnd})
        w->setMinimumWidth(300);
    for (QDateTimeEdit* e : {m_pdateStart, m_pdateEnd}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    grid->addWidget(line, 2, 0, 1, 6);
    m_pSearch = new TesselGUIToolkit::CLocationViewWidget(this);
    m_pSearch->setObjectName(QStringLiteral("m_pSearch"));
    grid->addWidget(m_pSearch, 3, 4);
    m_pbtnExport = button("Export", "m_pbtnExport");
    m_pbtnExport->setFixedSize(100, 24);
    grid->addWidget(m_pbtnExport, 3, 5);
    m_pDialInfoWidget = new TesselGUIToolkit::CMultiPageTableView(this);
    m_pDialInfoWidget->setObjectName(QStringLiteral("m_pDialInfoWidget"));
    outer->addWidget(m_pDialInfoWidget, 1);
}

void CDialInfoQueryWnd::InitModel()
{
    if (m_pModel)
        return;
    m_pModel = new TesselGUIToolkit::CTreeViewModel(this);
    const char* headers[] = {"Dial Type", "Start Time", "Duration", "Device Type", "Device Name", "Orgnization Name"};
    m_pModel->insertColumns(0, 6);
    for (int c = 0; c < 6; ++c) {
        m_pModel->setHeaderData(c, Qt::Horizontal, tr(headers[c]), Qt::DisplayRole);
        m_pModel->setHeaderData(c, Qt::Horizontal, 129, Qt::TextAlignmentRole);
    }
    m_pDialInfoWidget->SetModel(m_pModel);
    WidenSectionsToTitles(m_pDialInfoWidget->GetTableView()->header());
    m_pDialInfoWidget->SetSortingEnabled(true, 0);
    m_pDialInfoWidget->GetTableView()->sortByColumn(1, Qt::DescendingOrder);
    m_pSearch->SetView(m_pDialInfoWidget->GetTableView());
    connect(m_pModel, &QAbstractItemModel::rowsInserted, this, &CDialInfoQueryWnd::OnSuorceRowsChanged);
    connect(m_pModel, &QAbstractItemModel::rowsRemoved, this, &CDialInfoQueryWnd::OnSuorceRowsChanged);
}

void CDialInfoQueryWnd::Notice(const QString& text)
{
    InterComLogCSV::ShowNotice(this, text);
}

void CDialInfoQueryWnd::SetOperRight(bool enable)
{
    m_pbtnExport->setEnabled(enable);
    m_pbtnQuery->setEnabled(enable);
    m_pbtnReset->setEnabled(enable);
}

void CDialInfoQueryWnd::OnSlotQuery()
{
    const int dialType = m_pcbDialType->currentData().toInt();
    const int deviceType = m_pcbDeviceType->currentData().toInt();
    const int64_t begin = m_pdateStart->dateTime().toSecsSinceEpoch();
    const int64_t end = m_pdateEnd->dateTime().toSecsSinceEpoch();
    if (end <= begin) {
        Notice(tr("The start time can't be later than or equal to end time."));
        return;
    }
    std::vector<DialLogInfo> found;
    Keel::CSingleton<CDialLogManager>::Instance()->QueryDialLogs(found, dialType, deviceType, begin, end);
    std::sort(found.begin(), found.end(),
              [](const DialLogInfo& a, const DialLogInfo& b) { return a.OccurTime > b.OccurTime; });
    m_vecDialLog = std::move(found);
    QList<TesselGUIToolkit::CTreeViewItem*> items;
    for (const DialLogInfo& r : m_vecDialLog) {
        auto* item = new TesselGUIToolkit::CTreeViewItem;
        item->SetText(0, DialInfoUtil::DialTypeText(r.DialType));
        item->SetData(0, Qt::UserRole, r.DialType);
        item->SetText(1, QDateTime::fromSecsSinceEpoch(r.OccurTime).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        item->SetText(2, DialInfoUtil::DurationText(r));
        item->SetData(2, Qt::UserRole, static_cast<uint>(r.DurationTime == -1 ? r.BellTime : r.DurationTime));
        item->SetText(3, InterComLogCSV::DeviceTypeText(r.DeviceType));
        item->SetText(4, DialInfoUtil::DeviceNameOf(r));
        item->SetText(5, DialInfoUtil::PersonPathOf(r));
        items << item;
    }
    m_pModel->Clear();
    if (!items.isEmpty())
        m_pModel->insertRows(0, items);
    m_pDialInfoWidget->GetTableView()->setColumnWidth(1, 200);
    m_pbtnExport->setEnabled(!m_vecDialLog.empty());
}

void CDialInfoQueryWnd::OnSlotReset()
{
    m_pcbDialType->setCurrentIndex(0);
    m_pcbDeviceType->setCurrentIndex(0);
    const QDate today = QDate::currentDate();
    m_pdateStart->setDateTime(QDateTime(today, QTime(0, 0, 0)));
    m_pdateEnd->setDateTime(QDateTime(today, QTime(23, 59, 59)));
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
    InterComLogCSV::ExportFromTab(this, SaveFileHook(), QT_TR_NOOP("Export dial information succeed."),
                                  [this](const QString& path, QString& error) {
                                      DialInfoUtil::CDialCSVController controller(this);
                                      const bool ok = controller.Export(path, m_vecDialLog);
                                      error = controller.GetError();
                                      return ok;
                                  });
}

} // namespace Doorward
