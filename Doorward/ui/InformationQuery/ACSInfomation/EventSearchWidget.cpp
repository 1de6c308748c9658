#include "ui/InformationQuery/ACSInfomation/EventSearchWidget.h"
#include "ui/Common/HeaderFit.h"

#include "controller/Auxiliary/RunWithChaseDialog.h"
#include "controller/Auxiliary/SortFilterModel.h"
#include "controller/DBOperation/WaitingWithDlg.h"
#include "controller/InformationQuery/AlarmDisplayModel.h"
#include "logical/ACSEvent/AlarmSearchObject.h"
#include "logical/ACSEvent/BackupAlarmSearchObject.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/InformationQuery/ACSInfomation/CardholderInfoWidget.h"
#include "ui/InformationQuery/ACSInfomation/EventMutiPageWidget.h"
#include "ui/InformationQuery/ACSInfomation/EventSearchConditionWidget.h"
#include "ui/InformationQuery/ACSInfomation/IDCardInfoWidget.h"
#include "ui/InformationQuery/ACSInfomation/PicturePreviewDlg.h"
#include "ui/InformationQuery/MultiTreeView.h"
#include "ui/InformationQuery/VideoPlayDlg.h"
#include "ui/Personel/BackupProgressBar.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/PublicClientController.h"
#include "Win32/DiskSpace.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>

namespace Doorward {

namespace {

int g_searchBoundMs = CEventSearchWidget::kDeviceSearchBoundMs;
std::function<QString(QFileDialog&)>& SaveFileHook()
{
    static std::function<QString(QFileDialog&)> hook;
    return hook;
}

QString FormText(const char* text)
{
    return QCoreApplication::translate("CEventSearchWidget", text);
}

QString Text(const char* text)
{
    return QCoreApplication::translate("Doorward::CEventSearchWidget", text);
}

void Notice(const QString& text, QWidget* parent)
{
    TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(text, parent);
}

} // namespace

void CEventSearchWidget::SetDeviceSearchBoundMsForTesting(int ms)
{
    g_searchBoundMs = ms > 0 ? ms : kDeviceSearchBoundMs;
}

void CEventSearchWidget::SetSaveFileHookForTesting(std::function<QString(QFileDialog&)> hook)
{
    SaveFileHook() = std::move(hook);
}

CEventSearchWidget::CEventSearchWidget(QWidget* parent) : QWidget(parent)
{
    m_pAlarmSearchObject = new CAlarmSearchObject(this);
    m_pModel = new CAlarmDisplayModel(this);
    m_pSortModel = new CSortFilterModel(this);
    m_pWaiting = new CWaitingWithDlg(this, QString::fromLatin1(kLoadingGif), Text("Searching..."));
    m_pSearchBound = new QTimer(this);
    m_pSearchBound->setSingleShot(true);
    connect(m_pSearchBound, &QTimer::timeout, this, &CEventSearchWidget::OnSearchBoundReached);
    BuildForm();
    connect(m_pMutipageWidget, &CEventMutiPageWidget::SignalPageChanged, this, &CEventSearchWidget::OnPageChanged);
    connect(m_pSearchConditionWidget, &CEventSearchConditionWidget::SignalSearch, this,
            &CEventSearchWidget::OnSearchBtnClicked);
    connect(m_pSearchConditionWidget, &CEventSearchConditionWidget::SignalSourceChanged, this,
            &CEventSearchWidget::OnEventSourceChanged);
    connect(m_pMutipageWidget, &CEventMutiPageWidget::SignalCurrentIndexChanged, this,
            &CEventSearchWidget::OnCurrentIndexChanged);
    connect(m_pExportBtn, &QAbstractButton::clicked, this, &CEventSearchWidget::OnExportBtnClicked);
    connect(m_pMutipageWidget->GetTreeView(),
            qOverload<const QModelIndex&, TesselGUIToolkit::CItemDataRole>(
                &TesselGUIToolkit::CAbstractItemView::SignalClicked),
            this, &CEventSearchWidget::OnTableItemClicked);
    connect(m_pSortModel, &CSortFilterModel::SignalSort, this, &CEventSearchWidget::OnSort);
    connect(m_pSortModel, &CSortFilterModel::SignalSortIndicatorShown, this, &CEventSearchWidget::OnSortIndicatorShown);
    InitTable();
    ConnectResults();
    connect(m_pAlarmSearchObject, &CAlarmSearchObject::SignalAlarmSearchFail, this,
            &CEventSearchWidget::OnSearchFailed);
    m_strTargetPath = TesselGUIToolkit::GetTargetPath();
    m_pExportBtn->setEnabled(false);
    m_pStackedWidget->setCurrentIndex(0);
    m_pVideoPlayDlg = new CVideoPlayDlg(this);
    connect(m_pVideoPlayDlg, &CVideoPlayDlg::SignalWindowClosed, this, &CEventSearchWidget::OnVideoPlayWndHide);
}

CEventSearchWidget::~CEventSearchWidget()
{
    if (m_pVideoPlayDlg && m_pVideoPlayDlg->IsSequencePlaybacking())
        m_pVideoPlayDlg->StopPlayback();
    delete m_pVideoPlayDlg;
    m_pVideoPlayDlg = nullptr;
}

void CEventSearchWidget::BuildForm()
{
    setObjectName(QStringLiteral("CEventSearchWidget"));
    setWindowTitle(FormText("CEventSearchWidget"));
    resize(761, 565);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_pSearchConditionWidget = new CEventSearchConditionWidget(this);
    m_pSearchConditionWidget->setObjectName(QStringLiteral("m_pSearchConditionWidget"));
    grid->addWidget(m_pSearchConditionWidget, 0, 0);

    m_pStackedWidget = new QStackedWidget(this);
    m_pStackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    m_pStackedWidget->setFixedWidth(300);
    auto* page = new QWidget(m_pStackedWidget);
    page->setObjectName(QStringLiteral("page"));
    auto* pageLayout = new QGridLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    m_pCardholderWidget = new CCardholderInfoWidget(page);
    m_pCardholderWidget->setObjectName(QStringLiteral("m_pCardholderWidget"));
    m_pCardholderWidget->setFixedWidth(300);
    pageLayout->addWidget(m_pCardholderWidget, 0, 0);
    m_pStackedWidget->addWidget(page);
    auto* page2 = new QWidget(m_pStackedWidget);
    page2->setObjectName(QStringLiteral("page_2"));
    auto* page2Layout = new QGridLayout(page2);
    page2Layout->setContentsMargins(0, 0, 0, 0);
    m_pIDCardInfoWidget = new CIDCardInfoWidget(page2);
    m_pIDCardInfoWidget->setObjectName(QStringLiteral("m_pIDCardInfoWidget"));
    m_pIDCardInfoWidget->setFixedWidth(300);
    page2Layout->addWidget(m_pIDCardInfoWidget, 0, 0);
    m_pStackedWidget->addWidget(page2);
    grid->addWidget(m_pStackedWidget, 0, 1, 3, 1);

    auto* titleBar = new QWidget(this);
    titleBar->setObjectName(QStringLiteral("m_pLabelWidget"));
    titleBar->setFixedHeight(35);
    titleBar->setStyleSheet(QStringLiteral(
        "#m_pLabelWidget{border-image:url(:/Orvane/Tree/Images/Public/Control/Tree/TreeBgExA.png) 34 5 0 5;}"));
    auto* titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setContentsMargins(9, 6, 0, 6);
    auto* label = new QLabel(FormText("Search Result"), titleBar);
    label->setObjectName(QStringLiteral("label"));
    titleLayout->addWidget(label);
    titleLayout->addStretch();
    m_pExportBtn = new TesselGUIToolkit::CToolPushButton(titleBar);
    m_pExportBtn->setObjectName(QStringLiteral("m_pExportBtn"));
    m_pExportBtn->setMinimumHeight(24);
    m_pExportBtn->setIcon(QIcon(QStringLiteral(":/Orvane/Attendance/Images/Attendance/export.png")));
    m_pExportBtn->setText(FormText("Export"));
    m_pExportBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    titleLayout->addWidget(m_pExportBtn);
    grid->addWidget(titleBar, 1, 0);

    m_pMutipageWidget = new CEventMutiPageWidget(this);
    m_pMutipageWidget->setObjectName(QStringLiteral("m_pMutipageWidget"));
    m_pMutipageWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    grid->addWidget(m_pMutipageWidget, 2, 0);
    grid->setRowStretch(2, 1);
}

void CEventSearchWidget::InitTable()
{
    m_pSortModel->setSourceModel(m_pModel);
    m_pSortModel->SetUnsortableColumns({0});
    const std::pair<int, int> widths[] = {{0, 50},  {1, 100}, {2, 80},  {13, 80},  {4, 90},  {6, 100},
                                          {7, 100}, {8, 80},  {10, 50}, {11, 150}, {12, 50}, {5, 80}};
    for (const auto& w : widths)
        m_pSortModel->setHeaderData(w.first, Qt::Horizontal, w.second, TesselGUIToolkit::HeaderWidthRole);
    m_pMutipageWidget->SetModel(m_pSortModel, 0);
    m_pMutipageWidget->GetTreeView()->setSortingEnabled(true);
    m_pMutipageWidget->GetTreeView()->header()->setSortIndicator(6, Qt::DescendingOrder);
    // The widths above are where the columns start: an event's type, time or source that needs
    // more widens its column.
    WidenColumnsToContents(m_pMutipageWidget->GetTreeView());
}

void CEventSearchWidget::ConnectResults()
{
    connect(m_pAlarmSearchObject, &CAlarmSearchObject::SignalAlarmSearchSuccess, this,
            &CEventSearchWidget::OnGetDatasandShowResult, Qt::UniqueConnection);
}

void CEventSearchWidget::SetOperRight(bool hasRight)
{
    m_bOperRight = hasRight;
    m_pSearchConditionWidget->SetQueryRight(hasRight);
    m_pExportBtn->setEnabled(hasRight && m_iResultCount != 0);
}

void CEventSearchWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_pVideoPlayDlg && m_bVideoShown && m_pVideoPlayDlg->isHidden()) {
        m_pVideoPlayDlg->show();
        m_pVideoPlayDlg->raise();
    }
}

void CEventSearchWidget::hideEvent(QHideEvent* event)
{
    if (m_pVideoPlayDlg && m_pVideoPlayDlg->isVisible())
        m_pVideoPlayDlg->hide();
    QWidget::hideEvent(event);
}

void CEventSearchWidget::SearchAndWait(const ACCAlarmSearchParamStruct& param)
{
    // A search refused because one still runs waits for that one; a search that could not be
    // posted at all has nothing to wait for.
    const bool started = m_pAlarmSearchObject->StartSearch(param);
    if (!started && !m_pAlarmSearchObject->IsSearching()) {
        ReportRefusedSearch();
        return;
    }
    if (param.iSearchKind == kSearchDevices) {
        m_struFetching = param;
        m_pSearchBound->start(g_searchBoundMs);
    }
    WaitForResult();
    m_pSearchBound->stop();
}

void CEventSearchWidget::WaitForResult()
{
    m_bAwaitingResult = true;
    m_pWaiting->Wait();
}

void CEventSearchWidget::StopWaiting()
{
    // A page of the held batch is shown without a search: a stop then would end the next
    // search's wait at once.
    if (!m_bAwaitingResult)
        return;
    m_bAwaitingResult = false;
    m_pWaiting->Stop();
}

void CEventSearchWidget::OnSearchBoundReached()
{
    if (!m_pAlarmSearchObject->IsSearching())
        return;
    m_pAlarmSearchObject->AbandonSearch();
    OnSearchFailed();
}

void CEventSearchWidget::OnSearchBtnClicked()
{
    ConnectResults();
    m_bTotalFinal = true;
    m_pModel->Clear();
    m_iEarlierCount = 0;
    m_iHeldCounted = 0;
    m_pMutipageWidget->OnPageReset(0, 1);
    m_iCurrentPage = m_pMutipageWidget->GetCurrentPage();
    m_pSearchConditionWidget->GetSearchParam(m_struSearchParam);
    m_struSearchParam.iPageIndex = 1;
    m_struSearchParam.iPageSize = kPageSize;
    m_pMutipageWidget->SetItemsPerPage(kPageSize);
    m_pExportBtn->setEnabled(m_bOperRight);
    m_struSearchParam.iEnableSearch = 1;
    SearchAndWait(m_struSearchParam);
}

int CEventSearchWidget::BatchPosition(int page)
{
    return page <= 20 ? page : page - ((page - 21) / 20 + 1) * 20;
}

void CEventSearchWidget::OnGetDatasandShowResult(int ierrorCode)
{
    StopWaiting();
    m_pSearchBound->stop();
    if (m_struSearchParam.iSearchKind == kSearchEventDatabases) {
        m_iResultCount = 0;
        m_pAlarmSearchObject->GetSearchResult(m_vecPageRows, m_iResultCount, m_iCurrentPage);
        // A weekly file that could not be read must not pass for a span without events: the
        // events of the other files are shown with the failure said.
        const bool everyFileRead = ierrorCode != kSearchDatabaseIncomplete;
        if (!everyFileRead)
            Notice(Text("The events could not be read."), this);
        if (m_iResultCount == 0) {
            if (everyFileRead)
                Notice(Text("There is no available results."), this);
            m_pExportBtn->setEnabled(false);
            return;
        }
        m_pExportBtn->setEnabled(m_bOperRight);
        m_pMutipageWidget->SetPageInfo(m_iResultCount, m_iCurrentPage);
        ShowResults();
        return;
    }
    if (m_struSearchParam.iSearchKind == kSearchDevices) {
        m_iCurrentPage = m_pMutipageWidget->GetCurrentPage();
        m_pAlarmSearchObject->GetSearchResultPage(m_vecPageRows, m_iResultCount, BatchPosition(m_iCurrentPage));
        const bool batchArrived = ierrorCode == kSearchDeviceNothingStored || ierrorCode == kSearchDeviceDone;
        if (m_iResultCount == 0) {
            m_pExportBtn->setEnabled(false);
            // Past a full batch the device had nothing more: the held events are all there
            // are, and the paging road takes the operator back to them.
            if (batchArrived && m_bFetchingNext) {
                m_bNextBroughtNothing = true;
                return;
            }
            Notice(Text("There is no available results."), this);
            return;
        }
        m_pExportBtn->setEnabled(m_bOperRight);
        if (batchArrived)
            m_struHeldFetch = m_struFetching;
        // The device ends every answer with the same code (kSearchDeviceDone); an answer of fewer events than
        // a full batch is the last one, so the total is exact.
        const bool lastBatch = (ierrorCode == kSearchDeviceNothingStored && m_iResultCount <= kDeviceBatch) ||
                               (ierrorCode == kSearchDeviceDone && m_iResultCount < kDeviceBatch);
        if (batchArrived && m_bRestoringHeld) {
            // The held batch fetched again after the device had nothing beyond it: counted
            // already, and final.
            m_iEarlierCount += m_iResultCount - m_iHeldCounted;
            m_iHeldCounted = m_iResultCount;
            m_bTotalFinal = true;
            m_pMutipageWidget->SetPageInfo(m_iEarlierCount, m_iCurrentPage);
            disconnect(m_pAlarmSearchObject, &CAlarmSearchObject::SignalAlarmSearchSuccess, this,
                       &CEventSearchWidget::OnGetDatasandShowResult);
        } else if (lastBatch) {
            m_iEarlierCount += m_iResultCount;
            m_iHeldCounted = m_iResultCount;
            m_bTotalFinal = true;
            m_pMutipageWidget->SetPageInfo(m_iEarlierCount, m_iCurrentPage);
            disconnect(m_pAlarmSearchObject, &CAlarmSearchObject::SignalAlarmSearchSuccess, this,
                       &CEventSearchWidget::OnGetDatasandShowResult);
        } else if (ierrorCode == kSearchDeviceDone && m_iResultCount == kDeviceBatch) {
            m_iEarlierCount += kDeviceBatch;
            m_iHeldCounted = kDeviceBatch;
            m_pMutipageWidget->SetPageInfo(m_iEarlierCount + kPageSize, m_iCurrentPage);
            m_bTotalFinal = false;
            disconnect(m_pAlarmSearchObject, &CAlarmSearchObject::SignalAlarmSearchSuccess, this,
                       &CEventSearchWidget::OnGetDatasandShowResult);
        } else if (ierrorCode == kSearchDeviceNothingStored || ierrorCode == kSearchDeviceDone) {
            // The page information stays; the signal stays connected.
            m_iHeldCounted = 0;
        } else {
            m_pMutipageWidget->SetPageInfo(m_bTotalFinal ? m_iEarlierCount : m_iEarlierCount + kPageSize,
                                           m_iCurrentPage);
        }
        ShowResults();
        return;
    }
    ShowResults();
}

void CEventSearchWidget::ShowResults()
{
    m_pModel->removeRows(0, m_pModel->rowCount());
    for (const AlarmDisplayRecord& row : m_vecPageRows)
        m_pModel->AddRow(row, 1);
    const QModelIndex first = m_pSortModel->rowCount() > 0 ? m_pSortModel->index(0, 0) : QModelIndex();
    if (first.isValid())
        m_pMutipageWidget->GetTreeView()->setCurrentIndex(first);
    OnCurrentIndexChanged(first);
    OnSort();
}

void CEventSearchWidget::OnSort()
{
    m_pSortModel->setSortRole(Qt::DisplayRole);
    const int first = (m_pMutipageWidget->GetCurrentPage() - 1) * m_pMutipageWidget->GetItemsPerPage() + 1;
    for (int r = 0; r < m_pSortModel->rowCount(); ++r)
        m_pSortModel->setData(m_pSortModel->index(r, 0), first + r, Qt::EditRole);
}

void CEventSearchWidget::OnSortIndicatorShown(bool shown)
{
    m_pMutipageWidget->GetTreeView()->header()->setSortIndicatorShown(shown);
}

void CEventSearchWidget::OnPageChanged(int iIdexBtns)
{
    m_struSearchParam.iPageIndex = m_pMutipageWidget->GetCurrentPage();
    m_struSearchParam.iPageSize = m_pMutipageWidget->GetItemsPerPage();
    if (m_struSearchParam.iSearchKind == kSearchEventDatabases) {
        const bool started = m_pAlarmSearchObject->StartSearch(m_struSearchParam);
        if (started)
            m_pModel->Clear();
        if (started || m_pAlarmSearchObject->IsSearching())
            WaitForResult();
        else
            ReportRefusedSearch();
        return;
    }
    if (m_pMutipageWidget->GetItemsPerPage() == 0)
        return;
    m_iCurrentPage = m_pMutipageWidget->GetCurrentPage();
    int shown = m_iCurrentPage;
    if (iIdexBtns == 1)
        shown = m_iCurrentPage + 1;
    else if (iIdexBtns == 2)
        shown = m_iCurrentPage - 1;
    shown = BatchPosition(shown);
    auto freshSearch = [this]() {
        ACCAlarmSearchParamStruct fresh;
        m_pSearchConditionWidget->GetSearchParam(fresh);
        m_pModel->Clear();
        fresh.iPageIndex = 1;
        fresh.iPageSize = kPageSize;
        m_pMutipageWidget->SetItemsPerPage(kPageSize);
        return fresh;
    };
    if (shown == 20 && iIdexBtns == 2) {
        m_bTotalFinal = true;
        ACCAlarmSearchParamStruct fresh = freshSearch();
        if (!m_vecPageRows.empty()) {
            fresh.iEnableSearch = 0;
            // The next batch: the 2000 serial numbers after the last row, as the previous batch
            // is the 2000 before the first.
            fresh.iStartSerialNo = static_cast<uint32_t>(m_vecPageRows.back().iSerialNo) + 1;
            fresh.iEndSerialNo = static_cast<uint32_t>(m_vecPageRows.back().iSerialNo) + kDeviceBatch;
            // The device forgets the held batch with the new search: its fetch is kept to
            // bring it back when nothing follows it.
            const ACCAlarmSearchParamStruct held = m_struHeldFetch;
            ConnectResults();
            m_bFetchingNext = true;
            m_bNextBroughtNothing = false;
            SearchAndWait(fresh);
            m_bFetchingNext = false;
            if (m_bNextBroughtNothing) {
                m_bNextBroughtNothing = false;
                RestoreHeldBatch(held);
            }
        }
        return;
    }
    if (shown == 1 && iIdexBtns == 1) {
        m_bTotalFinal = true;
        ACCAlarmSearchParamStruct fresh = freshSearch();
        if (!m_vecPageRows.empty()) {
            const int64_t start = static_cast<int64_t>(m_vecPageRows.front().iSerialNo) - kDeviceBatch;
            const int64_t end = start + kDeviceBatch - 1;
            // Earlier events are counted off only when they are fetched again, and the held
            // batch only with what it added to the count.
            if (start >= 0 && end >= 0) {
                m_iEarlierCount -= m_iHeldCounted + kDeviceBatch;
                m_iHeldCounted = 0;
                fresh.iEnableSearch = 0;
                fresh.iStartSerialNo = static_cast<uint32_t>(start);
                fresh.iEndSerialNo = static_cast<uint32_t>(end);
                ConnectResults();
                SearchAndWait(fresh);
            }
        }
        return;
    }
    m_pModel->Clear();
    // No new batch (code 0): the page shows what is held.
    OnGetDatasandShowResult(0);
}

void CEventSearchWidget::RestoreHeldBatch(const ACCAlarmSearchParamStruct& held)
{
    // The total falls back to what is held, the pager to the held batch's last page, which
    // shows again once the device has sent the batch anew.
    m_pMutipageWidget->SetPageInfo(m_iEarlierCount, m_iCurrentPage - 1);
    m_iCurrentPage = m_pMutipageWidget->GetCurrentPage();
    ConnectResults();
    m_bRestoringHeld = true;
    SearchAndWait(held);
    m_bRestoringHeld = false;
}

void CEventSearchWidget::OnEventSourceChanged(bool bLocalSource)
{
    m_pModel->Clear();
    m_pMutipageWidget->OnPageReset(0, 1);
    CMultiTreeView* view = m_pMutipageWidget->GetTreeView();
    if (bLocalSource) {
        view->SetColumnVisible(8, true);
        view->SetColumnVisible(9, true);
        view->SetColumnVisible(5, true);
        m_pStackedWidget->show();
        m_pMutipageWidget->ShowPageControls(true);
    } else {
        view->SetColumnVisible(9, false);
        view->SetColumnVisible(5, false);
        m_pStackedWidget->hide();
        m_pMutipageWidget->HidePageControls();
    }
}

void CEventSearchWidget::OnCurrentIndexChanged(QModelIndex miCurIndex)
{
    if (!miCurIndex.isValid()) {
        m_pStackedWidget->setCurrentIndex(0);
        m_pCardholderWidget->SetCardholderInfo(CRefPtr<CPersonel>());
        return;
    }
    const QModelIndex source = m_pSortModel->mapToSource(miCurIndex);
    const int row = source.row();
    const int kind = m_pModel->index(row, 0).data(CAlarmDisplayModel::EventKindRole).toInt();
    if (kind == 1) {
        m_pStackedWidget->setCurrentIndex(1);
        m_pIDCardInfoWidget->ClearIDCardInfo();
        const QModelIndex c1 = m_pModel->index(row, 1);
        IDCardDisplayInfo info;
        info.strName = c1.data(CAlarmDisplayModel::IdNameRole).toString();
        info.strBirth = c1.data(CAlarmDisplayModel::BirthRole).toString();
        info.strAddress = c1.data(CAlarmDisplayModel::AddressRole).toString();
        info.strIdNum = m_pModel->index(row, 4).data().toString();
        info.strIssuingAuthority = c1.data(CAlarmDisplayModel::AuthorityRole).toString();
        info.strValidity = c1.data(CAlarmDisplayModel::ValidityRole).toString();
        info.strPicUrl = c1.data(CAlarmDisplayModel::PictureRole).toString();
        info.strDeviceGuid = c1.data(CAlarmDisplayModel::PictureSourceRole).toString();
        info.iSex = c1.data(CAlarmDisplayModel::SexRole).toInt();
        info.iNation = c1.data(CAlarmDisplayModel::NationRole).toInt();
        m_pIDCardInfoWidget->SetIDCardInfo(info);
        return;
    }
    m_pStackedWidget->setCurrentIndex(0);
    const QString holder = m_pModel->index(row, 0).data(CAlarmDisplayModel::HolderIdRole).toString();
    if (holder.isEmpty()) {
        m_pCardholderWidget->SetCardholderInfo(CRefPtr<CPersonel>());
        return;
    }
    CRefPtr<CPersonel> person = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(holder.toStdString());
    if (!person)
        Notice(Text("Get person information failed. The person may have been deleted."), this);
    m_pCardholderWidget->SetCardholderInfo(person);
}

void CEventSearchWidget::OnTableItemClicked(QModelIndex miIndex, TesselGUIToolkit::CItemDataRole iRole)
{
    if (static_cast<int>(iRole) == 436) {
        const QString url = miIndex.data(CAlarmDisplayModel::PictureRole).toString();
        if (url.isEmpty())
            return;
        const QString source = miIndex.data(CAlarmDisplayModel::PictureSourceRole).toString();
        if (source.isEmpty())
            return;
        CPicturePreviewDlg preview(source.toStdString(), url, this);
        preview.exec();
        return;
    }
    if (static_cast<int>(iRole) == 437) {
        bool ok = false;
        const int camera = miIndex.data(CAlarmDisplayModel::CameraRole).toInt(&ok);
        if (!ok || camera == -1)
            return;
        const time_t t = static_cast<time_t>(miIndex.data(CAlarmDisplayModel::TimeRole).toUInt()) - 30;
        auto* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
        orvane::ICamera* cam = controller ? controller->GetICameraByID(static_cast<uint32_t>(camera)) : nullptr;
        if (!cam || !m_pVideoPlayDlg)
            return;
        m_bVideoShown = true;
        m_pVideoPlayDlg->show();
        m_pVideoPlayDlg->raise();
        m_pVideoPlayDlg->StartPlayback(cam, t, t + 3600, t);
    }
}

void CEventSearchWidget::OnVideoPlayWndHide()
{
    m_bVideoShown = false;
}

void CEventSearchWidget::OnSearchFailed()
{
    ShowFailedState();
    // An unreachable controller must not read as one that holds no events.
    if (m_struSearchParam.iSearchKind == kSearchDevices)
        Notice(Text("The device could not be searched."), this);
    else
        Notice(Text("There is no available results."), this);
}

void CEventSearchWidget::ReportRefusedSearch()
{
    // The table shows what the pager counts: nothing, not the page before the refused move.
    m_pModel->Clear();
    ShowFailedState();
    Notice(Text("The search could not be started."), this);
}

void CEventSearchWidget::ShowFailedState()
{
    m_pSearchBound->stop();
    m_bTotalFinal = true;
    m_iEarlierCount = 0;
    m_iHeldCounted = 0;
    m_iResultCount = 0;
    m_iCurrentPage = 1;
    StopWaiting();
    m_pExportBtn->setEnabled(false);
    m_pMutipageWidget->SetPageInfo(0, 1);
}

CBackupAlarmSearchObject* CEventSearchWidget::BackupObject()
{
    using Single = TesselGUIToolkit::CObjectSingleton<CBackupAlarmSearchObject>;
    CBackupAlarmSearchObject* backup = Single::Instance();
    return backup ? backup : Single::CreateInstance(this);
}

void CEventSearchWidget::OnExportBtnClicked()
{
    if (m_iResultCount <= 0) {
        m_pExportBtn->setEnabled(false);
        return;
    }
    BackupObject();
    ExportEvents();
}

void CEventSearchWidget::OnStartBackup()
{
    if (m_iResultCount == 0) {
        Notice(Text("There is no available results."), this);
        return;
    }
    if (m_iResultCount > kBackupLimit) {
        Notice(Text("Backup items can't more than %1. Please search again.").arg(QStringLiteral("10000")), this);
        m_pExportBtn->setEnabled(false);
        return;
    }
    m_pExportBtn->setEnabled(m_bOperRight);
    ExportEvents();
}

void CEventSearchWidget::ExportEvents()
{
    if (m_strTargetPath.isEmpty()) {
        Notice(Text("File path error."), this);
        return;
    }
    const QString name = Text("Access Control Event Information") + QStringLiteral("_") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) +
                         QStringLiteral(".csv");
    m_strTargetPath = QFileInfo(m_strTargetPath).absolutePath();
    if (!m_strTargetPath.endsWith(QLatin1Char('\\')) && !m_strTargetPath.endsWith(QLatin1Char('/')))
        m_strTargetPath += QLatin1Char('/');
    QFileDialog dialog(this, Text("Save file"), m_strTargetPath + name, QStringLiteral("csv file (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without the suffix gets it rather than being refused.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    QString path;
    if (SaveFileHook())
        path = SaveFileHook()(dialog);
    else if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        path = dialog.selectedFiles().first();
    if (path.isEmpty())
        return;
    if (path.length() > kMaxPathLength) {
        TesselGUIToolkit::CWarningDlg::ShowMessageInfo(
            Text("Information"), Text("The file path length is %1, which should not more than 218.").arg(path.length()),
            this);
        return;
    }
    const int64_t free = Win32::FreeBytesAvailable(QFileInfo(path).absolutePath().toStdString());
    if (free < 0 || (free >> 20) < kMinFreeMB) {
        Notice(Text("Low HDD space."), nullptr);
        return;
    }
    m_strTargetPath = path;
    CBackupAlarmSearchObject* backup = BackupObject();
    backup->ClearAlarms();
    m_struSearchParam.iPageIndex = 1;
    m_struSearchParam.iPageSize = -1;
    // An export that leaves a weekly file out says so, as the search does; the events of the
    // files that could be read are still saved.
    const bool everyFileRead = backup->SearchAlarms(m_struSearchParam);
    if (!everyFileRead)
        Notice(Text("The events could not be read."), this);
    if (everyFileRead || !backup->Alarms().empty())
        RunBackup();
}

void CEventSearchWidget::RunBackup()
{
    CBackupAlarmSearchObject* backup = BackupObject();
    if (!m_pProgressBar) {
        m_pProgressBar = new CBackupProgressBar(this);
        connect(m_pProgressBar, &CBackupProgressBar::SignalStopBackup, this, &CEventSearchWidget::OnStopBackup);
        connect(backup, &CBackupAlarmSearchObject::SignalUpdataProgress, m_pProgressBar,
                &CBackupProgressBar::UpdateState);
        connect(backup, &CBackupAlarmSearchObject::SignalBacupFinished, this, &CEventSearchWidget::OnAutoStopBackup);
        connect(backup, &CBackupAlarmSearchObject::SignalShowNotice, this,
                [this](const QString& text) { Notice(text, this); });
    }
    m_bStopPressed = false;
    if (backup->StartBackup(m_strTargetPath, m_struSearchParam.iSearchKind != kSearchEventDatabases)) {
        m_pProgressBar->exec();
    } else {
        backup->StopBackup();
        m_pProgressBar->hide();
    }
}

void CEventSearchWidget::OnStopBackup()
{
    m_bStopPressed = true;
    if (CBackupAlarmSearchObject* backup = TesselGUIToolkit::CObjectSingleton<CBackupAlarmSearchObject>::Instance())
        backup->StopBackup();
    // Hidden, not closed: a close asks for the stop once more.
    if (m_pProgressBar)
        m_pProgressBar->hide();
}

void CEventSearchWidget::OnAutoStopBackup(bool success)
{
    if (!m_pProgressBar)
        return;
    if (success)
        Notice(Text("Export successful."), this);
    else if (m_bStopPressed)
        Notice(Text("Cancel"), this);
    else
        Notice(Text("Export failed."), this);
    m_pProgressBar->hide();
}

} // namespace Doorward
