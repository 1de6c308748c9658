#include "ui/Personel/ImportFromDeviceResult.h"

#include "controller/Personel/ImportStatusModel.h"
#include "logical/PostToGui.h"

#include "TesselGUIToolkit/FilterLineEdit.h"
#include "TesselGUIToolkit/SecondarySortFilterModelEx.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/InformationMgr.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace Doorward {

namespace {

QString EndText(int code)
{
    const char* context = "Doorward::CImportFromDeviceResult";
    switch (code) {
    case CImportFromDevice::kImportNoStaff:
        return QCoreApplication::translate(context, "Device has no staff.");
    case CImportFromDevice::kImportPersonLimit:
        return QCoreApplication::translate(context,
                                           "The personel number has reached the max size,no more person can be added.");
    case CImportFromDevice::kImportCardStatus:
        return QCoreApplication::translate(context, "Failed to get partially card parameters.");
    case CImportFromDevice::kImportFingerStatus:
        return QCoreApplication::translate(context, "Failed to get partially fingerprint parameters.");
    case CImportFromDevice::kImportFaceStatus:
        return QCoreApplication::translate(context, "Failed to get partially face picture parameters.");
    default:
        return code <= 0 ? QCoreApplication::translate(context, "Getting staff from device successfully.")
                         : QCoreApplication::translate(context, "Failed to get staff from device.");
    }
}

} // namespace

ImportResultForm BuildImportResultForm(QWidget* form)
{
    ImportResultForm ui;
    auto* outer = new QVBoxLayout(form);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* inner = new QVBoxLayout;
    inner->setObjectName(QStringLiteral("verticalLayout"));
    auto* line = new QHBoxLayout;
    line->setObjectName(QStringLiteral("horizontalLayout"));
    ui.tip = new QLabel(form);
    ui.tip->setObjectName(QStringLiteral("m_pLabelTip"));
    ui.result = new QLabel(form);
    ui.result->setObjectName(QStringLiteral("m_pLabelResult"));
    line->addWidget(ui.tip);
    line->addStretch();
    line->addWidget(ui.result);
    ui.progress = new QProgressBar(form);
    ui.progress->setObjectName(QStringLiteral("m_pProgressBar"));
    ui.progress->setRange(0, 100);
    ui.progress->setValue(0);
    ui.filter = new TesselGUIToolkit::CFilterLineEdit(form);
    ui.filter->setObjectName(QStringLiteral("m_pFilterLineEdit"));
    ui.filter->setFixedHeight(23);
    ui.filter->setMinimumWidth(230);
    ui.tree = new TesselGUIToolkit::CTreeView(form);
    ui.tree->setObjectName(QStringLiteral("m_pTableView"));
    ui.tree->header()->setMinimumSectionSize(33);
    inner->addLayout(line);
    inner->addWidget(ui.progress);
    inner->addWidget(ui.filter);
    inner->addWidget(ui.tree);
    outer->addLayout(inner);
    return ui;
}

CImportFromDeviceResult::CImportFromDeviceResult(const std::string& deviceGuid, QWidget* parent)
    : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    const ImportResultForm ui = BuildImportResultForm(GetSetUpUiWidget());
    m_pLabelTip = ui.tip;
    m_pLabelTip->setText(tr("Progress:"));
    m_pLabelResult = ui.result;
    m_pProgressBar = ui.progress;
    m_pFilterLineEdit = ui.filter;
    m_pTableView = ui.tree;

    SetTitle(tr("Getting Person Result"));
    setFixedSize(600, 540);
    SetCloseBtnVisible(true);
    SetConfirmBtnVisible(false);
    GetCancelBtn()->setText(tr("Close"));

    m_pModel = new CImportStatusModel(this);
    m_pProxy = new TesselGUIToolkit::CSecondarySortFilterModelEx(this);
    m_pProxy->setSourceModel(m_pModel);
    m_pProxy->setFilterKeyColumn(-1);
    m_pProxy->setRecursiveFilteringEnabled(true);
    m_pTableView->setModel(m_pProxy);
    m_pModel->AddDeviceRow(deviceGuid);

    // OnNotify posts each notice to the dialog's thread and emits it there: direct connections.
    connect(this, &CImportFromDeviceResult::SignalCardCount, this, &CImportFromDeviceResult::SetAllCardCount);
    connect(this, &CImportFromDeviceResult::SignalImportResult, this, &CImportFromDeviceResult::AddResultRow);
    connect(this, &CImportFromDeviceResult::SignalImportEnd, this, &CImportFromDeviceResult::OnImportEnd);
    connect(this, &CImportFromDeviceResult::SignalImportStart, this, &CImportFromDeviceResult::OnImportStart);
    connect(m_pFilterLineEdit, &TesselGUIToolkit::CFilterLineEdit::SignalFilterChanged, this,
            &CImportFromDeviceResult::OnReapplyLineEditFilter);
    // Closing while the import runs is a cancel, asked for first.
    disconnect(GetCloseBtn(), nullptr, this, nullptr);
    disconnect(GetCancelBtn(), nullptr, this, nullptr);
    connect(GetCloseBtn(), &QToolButton::clicked, this, &CImportFromDeviceResult::OnCancelImport);
    connect(GetCancelBtn(), &QPushButton::clicked, this, &CImportFromDeviceResult::OnCancelImport);
    CImportFromDevice::Instance()->RegisterObserver(this);
}

CImportFromDeviceResult::~CImportFromDeviceResult()
{
    CImportFromDevice::Instance()->SyncUnregisterObserver(this);
}

void CImportFromDeviceResult::OnNotify(const CImportFromDevdMgrObserver::Param& param)
{
    // Queued from the import's thread and from the dialog's own alike.
    const auto post = [this](auto emitter) { PostToGui(this, std::move(emitter), Qt::QueuedConnection); };
    switch (param.iKind) {
    case 0:
        post([this, count = param.iTotal] { emit SignalCardCount(count); });
        break;
    case 1:
        post([this] { emit SignalImportStart(); });
        break;
    case 2:
        post([this, param] { emit SignalImportResult(param.strName, param.strCardNo, param.bOk, param.iCode); });
        break;
    case 3:
        post([this, code = param.iCode] { emit SignalImportEnd(code); });
        break;
    default:
        break;
    }
}

void CImportFromDeviceResult::OnImportStart()
{
    m_bIdle = false;
}

void CImportFromDeviceResult::SetAllCardCount(int nCount)
{
    m_nTotal = nCount;
}

void CImportFromDeviceResult::AddResultRow(std::string strPersonName, std::string strCardNo, bool bResult,
                                           int iErrorCode)
{
    ++m_nDone;
    if (m_nTotal != 0)
        m_pProgressBar->setValue(m_nDone * 100 / m_nTotal);
    m_pModel->AddPersonRow(strPersonName, strCardNo, bResult, iErrorCode);
    if (bResult && m_pModel->item(0, 0))
        m_vecStoredRows.push_back(m_pModel->item(0, 0)->rowCount() - 1);
    m_pTableView->expandAll();
}

void CImportFromDeviceResult::OnImportEnd(int iErrorCode)
{
    m_bIdle = true;
    QStandardItem* device = m_pModel->item(0, 0);
    if (device)
        m_pModel->setData(m_pModel->index(0, 2), EndText(iErrorCode), Qt::DisplayRole);
    if (device && iErrorCode == CImportFromDevice::kImportFailed) {
        // A run that fails after its records stored none of them (its batch did not stand):
        // a record told as stored says it is not, and what a stored record lacks is moot.
        for (int r : m_vecStoredRows)
            if (QStandardItem* cell = device->child(r, 2))
                cell->setText(CImportStatusModel::RecordText(false, CImportFromDevice::kRecordNoPerson));
    } else if (device) {
        const std::vector<std::string> fingers = CImportFromDevice::Instance()->GetFingerFailCards();
        const std::vector<std::string> faces = CImportFromDevice::Instance()->GetFaceFailCards();
        const auto holds = [](const std::vector<std::string>& list, const std::string& no) {
            return std::find(list.begin(), list.end(), no) != list.end();
        };
        for (int r = 0; r < device->rowCount(); ++r) {
            const std::string no = device->child(r, 1)->text().toStdString();
            QString text;
            if (holds(fingers, no))
                text += tr("Failed to get fingerprint.");
            if (holds(faces, no))
                text += tr("Failed to get face picture.");
            if (!text.isEmpty())
                device->child(r, 2)->setText(text);
        }
    }
    m_pProgressBar->setValue(100);
    m_bEnded = true;
}

void CImportFromDeviceResult::OnReapplyLineEditFilter(QString text)
{
    m_pProxy->setFilterRegExp(QRegExp(text, Qt::CaseInsensitive));
    if (m_pProxy->rowCount() > 0)
        m_pTableView->setCurrentIndex(m_pProxy->index(0, 0));
}

void CImportFromDeviceResult::OnCancelImport()
{
    if (m_bIdle) {
        reject();
        return;
    }
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(
            tr("Information"),
            tr("Cancel import will result to unexpected risk for device.") + tr("Cancel import now?"), this,
            QPixmap(QStringLiteral(":/AccessControl/Icon/Images/AccessControl/Icon/Info.png"))) != 1)
        return;
    CImportFromDevice::Instance()->CancelImport();
    TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
        tr("Failed to get staff from device."), parentWidget(), false, false, false);
    reject();
}

} // namespace Doorward
