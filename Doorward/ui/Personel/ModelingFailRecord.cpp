#include "ui/Personel/ModelingFailRecord.h"

#include "logical/PostToGui.h"

#include "controller/Auxiliary/RunWithChaseDialog.h"
#include "logical/HostPointerHolder.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/Common/DeviceSelectDlg.h"
#include "ui/Personel/AddPersonel.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/MultiPageTableView.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/TreeViewModel.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/WaitWatcher.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpacerItem>

namespace Doorward {

namespace {

constexpr int kPersonelIdRole = 976;
enum Column { kColNo, kColName, kColReason, kColStatus, kColOperation, kColumnCount };

} // namespace

CModelingFailRecord::CModelingFailRecord(SaveModified save, QWidget* parent)
    : TesselGUIToolkit::CBaseDialog(parent), m_save(std::move(save))
{
    SetTitle(tr("Modeling Fail Records"));
    resize(689, 298);
    SetCloseBtnVisible(true);
    auto* grid = new QGridLayout(GetSetUpUiWidget());
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_pTableRecord = new TesselGUIToolkit::CMultiPageTableView(GetSetUpUiWidget());
    m_pTableRecord->setObjectName(QStringLiteral("m_pTableRecord"));
    grid->addWidget(m_pTableRecord, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pBtnClearRecord = new TesselGUIToolkit::CPushButton(GetSetUpUiWidget());
    m_pBtnClearRecord->setObjectName(QStringLiteral("m_pBtnClearRecord"));
    m_pBtnClearRecord->setText(tr("Clear"));
    m_pBtnClearRecord->setMinimumWidth(75);
    m_pBtnGetRecord = new TesselGUIToolkit::CPushButton(GetSetUpUiWidget());
    m_pBtnGetRecord->setObjectName(QStringLiteral("m_pBtnGetRecord"));
    m_pBtnGetRecord->setText(tr("Get"));
    m_pBtnGetRecord->setMinimumWidth(75);
    buttons->addWidget(m_pBtnClearRecord);
    buttons->addWidget(m_pBtnGetRecord);
    grid->addLayout(buttons, 1, 0);

    TesselGUIToolkit::CTableView* view = m_pTableRecord->GetTableView();
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSortingEnabled(true);
    InitModel();
    // Emitted on the GUI thread only, by the hop of OnNotify.
    connect(this, &CModelingFailRecord::SignalUpdateRecordState, this, &CModelingFailRecord::OnUpdateFaceInportState,
            Qt::DirectConnection);
    connect(m_pBtnClearRecord, &QPushButton::clicked, this, &CModelingFailRecord::OnClearRecords);
    connect(m_pBtnGetRecord, &QPushButton::clicked, this, &CModelingFailRecord::OnGetRecords);
    connect(m_pTableRecord, &TesselGUIToolkit::CMultiPageTableView::SignalClicked, this,
            &CModelingFailRecord::OnShowDetails);
    CModelFailRecordManager::Instance()->RegisterObserver(this);
}

CModelingFailRecord::~CModelingFailRecord()
{
    // Waits for a notice on its way, so none reaches the dialog once it is gone.
    CModelFailRecordManager::Instance()->SyncUnregisterObserver(this);
}

void CModelingFailRecord::InitModel()
{
    m_pModel = new TesselGUIToolkit::CTreeViewModel(this);
    m_pModel->SetColumnCount(kColumnCount);
    const char* const headers[kColumnCount] = {"No.", "Person Name", "Reason", "Status", "Operation"};
    const int widths[kColumnCount] = {100, 100, 200, 100, 0};
    for (int c = 0; c < kColumnCount; ++c) {
        m_pModel->setHeaderData(c, Qt::Horizontal, tr(headers[c]));
        m_pModel->setHeaderData(c, Qt::Horizontal, int(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
        if (widths[c] > 0)
            m_pModel->setHeaderData(c, Qt::Horizontal, widths[c], TesselGUIToolkit::HeaderWidthRole);
    }
    m_pTableRecord->SetModel(m_pModel);
    connect(m_pModel, &QAbstractItemModel::rowsInserted, this, &CModelingFailRecord::OnSuorceRowsChanged);
    connect(m_pModel, &QAbstractItemModel::rowsRemoved, this, &CModelingFailRecord::OnSuorceRowsChanged);
}

void CModelingFailRecord::OnNotify(const IModelFailRecordObserver::Param& param)
{
    PostToGui(
        this, [this, param] { emit SignalUpdateRecordState(param); }, Qt::QueuedConnection);
}

void CModelingFailRecord::OnUpdateFaceInportState(IModelFailRecordObserver::Param struParam)
{
    const CRefPtr<CPersonel> person = Personels()->GetPersonelByID(struParam.strPersonelID);
    if (!person)
        return;
    m_vecRecords.push_back(
        {person->GetPersonelCode(), person->GetPersonelID(), person->GetPersonelName(), struParam.strErrorText});
    // A record that comes after its get has ended would otherwise never be seen.
    if (m_bShown)
        ShowRecords();
}

void CModelingFailRecord::ShowRecords()
{
    m_pModel->Clear();
    QList<TesselGUIToolkit::CTreeViewItem*> items;
    for (const ModelFailRecordInfo& r : m_vecRecords) {
        auto* item = new TesselGUIToolkit::CTreeViewItem;
        const QString id = QString::fromStdString(r.strPersonelID);
        for (int c = 0; c < kColumnCount; ++c)
            item->SetData(c, kPersonelIdRole, id);
        bool ok = false;
        const int number = QString::fromStdString(r.strPersonelCode).toInt(&ok);
        if (ok && number > 0)
            item->SetData(kColNo, Qt::DisplayRole, number);
        else
            item->SetText(kColNo, QString::fromStdString(r.strPersonelCode));
        item->SetText(kColName, TesselGUIToolkit::ConvertToUnicode(r.strPersonelName));
        item->SetText(kColReason, QString::fromStdString(r.strReason));
        item->SetText(kColStatus, tr("Unhandled"));
        item->SetText(kColOperation, tr("Handle"));
        item->SetHyperlink(kColOperation);
        items.append(item);
    }
    if (!items.isEmpty())
        m_pModel->insertRows(0, items);
}

std::string CModelingFailRecord::ChooseDevice()
{
    orvane::IAbstractZebDeviceManager* manager = Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
    if (!manager)
        return std::string();
    std::vector<orvane::IAbstractZebDevice*> devices;
    if (!manager->GetAllDevices(devices))
        return std::string();
    std::vector<std::string> usable;
    for (orvane::IAbstractZebDevice* device : devices) {
        if (device->IsOnline() && device->GetCapabilities().bModelFailRecord)
            usable.push_back(device->GetDeviceGUID());
        manager->ReleaseDevice(device);
    }
    if (usable.empty()) {
        Notice(tr("No device can be used."));
        return std::string();
    }
    CDeviceSelectDlg choice(usable, this);
    if (choice.exec() != QDialog::Accepted)
        return std::string();
    return choice.GetSelectedDeviceGUID();
}

void CModelingFailRecord::OnGetRecords()
{
    m_vecRecords.clear();
    m_bShown = false;
    const std::string device = ChooseDevice();
    if (device.empty())
        return;
    const bool ok = RunWithChaseDialog(CModelFailRecordManager::Instance(),
                                       &CModelFailRecordManager::GetModelingFailRecords, device, this);
    if (!ok) {
        Notice(tr("Get modeling fail face records failed."));
        return;
    }
    m_bShown = true;
    if (m_vecRecords.empty()) {
        Notice(tr("Get modeling fail face records succeed, there is no valid records."));
        return;
    }
    ShowRecords();
    Notice(tr("Get modeling fail face records succeed."));
}

void CModelingFailRecord::OnClearRecords()
{
    const std::string device = ChooseDevice();
    if (device.empty())
        return;
    const bool ok = RunWithChaseDialog(CModelFailRecordManager::Instance(),
                                       &CModelFailRecordManager::ClearModelingFailRecords, device, this);
    if (!ok) {
        Notice(tr("Clear modeling fail face records failed."));
        return;
    }
    m_pModel->Clear();
    Notice(tr("Clear modeling fail face records succeed."));
}

void CModelingFailRecord::OnShowDetails(QModelIndex miIndex, TesselGUIToolkit::CItemDataRole enumType)
{
    (void)miIndex;
    if (enumType != TesselGUIToolkit::HyperlinkRole)
        return;
    const QModelIndex index = m_pTableRecord->MapToSourceIndex(m_pTableRecord->GetTableView()->currentIndex());
    if (index.isValid())
        HandleRecord(index);
}

void CModelingFailRecord::HandleRecord(const QModelIndex& index)
{
    const std::string id = index.data(kPersonelIdRole).toString().toStdString();
    CRefPtr<CPersonel> person = Personels()->GetPersonelByID(id);
    if (!person)
        return;
    CAddPersonel dialog(QString::fromStdString(id), person->GetPersonelOrgID(), false, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    person = Personels()->GetPersonelByID(id);
    if (!person || !m_save || !m_save(id, &dialog))
        return;
    FaceTableRecord face;
    person->GetFaceInfo(face);
    // The save has told the operator already ("Modify personel succeed.").
    if (dialog.IsFaceChanged() && face.ImageSize >= 1)
        m_pModel->setData(index.sibling(index.row(), kColStatus), tr("Handled"), Qt::DisplayRole);
}

void CModelingFailRecord::OnSuorceRowsChanged()
{
    m_pTableRecord->UpdatePage();
}

void CModelingFailRecord::Notice(const QString& text)
{
    TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(text, this, false, false, false);
}

} // namespace Doorward
