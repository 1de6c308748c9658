#include "ui/AdvancedConfig/RemoveBlackListDlg.h"

#include "logical/AdvancedConfig/BlackListMgr.h"
#include "logical/NetWork/BlacklistDownloadMgr.h"
#include "ui/AdvancedConfig/PicBrowseWidget.h"
#include "ui/AdvancedConfig/UpLoadDeviceWidget.h"
#include "ui/AdvancedConfig/UpLoadProgressDlg.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CheckBox.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/SearchLineEdit.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Doorward {

namespace {
QString FormText(const char* text)
{
    return QCoreApplication::translate("CRemoveBlackListUIDlg", text);
}
} // namespace

CRemoveBlackListDlg::CRemoveBlackListDlg(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    QWidget* body = GetSetUpUiWidget();
    body->setObjectName(QStringLiteral("CRemoveBlackListUIDlg"));
    body->setWindowTitle(FormText("CRemoveBlackListDlg"));
    auto* layout = new QVBoxLayout(body);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QWidget(body);
    header->setObjectName(QStringLiteral("widget"));
    auto* steps = new QHBoxLayout(header);
    steps->setObjectName(QStringLiteral("horizontalLayout"));
    steps->setSpacing(6);
    const QMargins margins = steps->contentsMargins();
    steps->setContentsMargins(margins.left(), 5, margins.right(), 5);
    steps->addSpacerItem(new QSpacerItem(346, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* first = new TesselGUIToolkit::CLabel(header);
    first->setObjectName(QStringLiteral("label"));
    first->SetText(FormText("Select Device"));
    auto* line = new QFrame(header);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setMinimumWidth(100);
    auto* second = new TesselGUIToolkit::CLabel(header);
    second->setObjectName(QStringLiteral("label_2"));
    second->SetText(FormText("Select Person"));
    steps->addWidget(first);
    steps->addWidget(line);
    steps->addWidget(second);
    steps->addSpacerItem(new QSpacerItem(346, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(header);
    m_pStackedWidget = new QStackedWidget(body);
    m_pStackedWidget->setObjectName(QStringLiteral("m_pStackedWidget"));
    layout->addWidget(m_pStackedWidget, 1);
    SetTitle(tr("Remove Personel"));

    InitPages();
    LoadPersons();

    ReConnect(GetConfirmBtn(), &QPushButton::clicked, this, &CRemoveBlackListDlg::onComfirmBtnClicked);
    connect(GetLeftBtn(), &QPushButton::clicked, this, &CRemoveBlackListDlg::OnLeftBtnClicked);
    connect(m_pStackedWidget, &QStackedWidget::currentChanged, this, &CRemoveBlackListDlg::OnStackedCurrentChanged);
    connect(m_pckSelectAll, &QCheckBox::stateChanged, this, &CRemoveBlackListDlg::OnSelectChanged);
    connect(m_pSearchEdit, &TesselGUIToolkit::CSearchLineEdit::SignalSearch, this, &CRemoveBlackListDlg::OnSearchPics);
    connect(m_pPicBrowseWidget, &CPicBrowseWidget::SignalPicCheckStateChanged, this,
            &CRemoveBlackListDlg::OnPicCheckStateChanged);
    resize(820, 600);
    SetConfirmBtnText(tr("Next Step"));
    GetLeftBtn()->setText(tr("Pre Step"));
    SetTipLabelVisible(true);
    SetCloseBtnVisible(true);
    GetConfirmBtn()->clearFocus();
}

CRemoveBlackListDlg::~CRemoveBlackListDlg() = default;

void CRemoveBlackListDlg::InitPages()
{
    m_pDeviceWidget = new CUpLoadDeviceWidget(this);
    m_pDeviceWidget->SetModeVisible(false);
    m_pStackedWidget->insertWidget(0, m_pDeviceWidget);

    m_pPicBrowseWidget = new CPicBrowseWidget(this);
    auto* page = new QWidget(this);
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    m_pckSelectAll = new TesselGUIToolkit::CCheckBox(tr("Select All"), page);
    m_pSearchEdit = new TesselGUIToolkit::CSearchLineEdit(page);
    m_pSearchEdit->setFixedWidth(160);
    row->addWidget(m_pckSelectAll);
    row->addStretch(1);
    row->addWidget(m_pSearchEdit);
    box->addLayout(row);
    box->addWidget(m_pPicBrowseWidget, 1);
    m_pStackedWidget->insertWidget(1, page);
    m_pStackedWidget->setCurrentIndex(0);
}

uint CRemoveBlackListDlg::MaxLsh() const
{
    return m_mapLshToGuid.isEmpty() ? 0u : m_mapLshToGuid.lastKey();
}

void CRemoveBlackListDlg::LoadPersons()
{
    m_mapLshToGuid.clear();
    std::vector<BlackListPersonalInfo> persons;
    Keel::CSingleton<CBlackListMgr>::Instance()->GetAllBlackListInfo(persons);
    for (const BlackListPersonalInfo& person : persons) {
        const uint number = MaxLsh() + 1;
        m_mapLshToGuid[number] = QString::fromUtf8(person.IDPersonalInfo.c_str());
        PICTUREITEM_INFO pic;
        pic.uLsh = number;
        pic.iSex = person.Sex;
        pic.pixPicture = CPicBrowseItem::TilePictureFromHex(person.PhotoContent);
        pic.strTextName = QString::fromUtf8(person.PersonalName.c_str());
        pic.strTextVirtualCard = QString::fromUtf8(person.VirtualCardNo.c_str());
        pic.strLabelName = tr("Enter name");
        m_pPicBrowseWidget->AddPic(pic);
    }
    m_pPicBrowseWidget->SetEditEnabled(false);
}

void CRemoveBlackListDlg::OnStackedCurrentChanged(int iPage)
{
    if (iPage != 0 && iPage != 1)
        return;
    SetConfirmBtnText(iPage == 0 ? tr("Next Step") : tr("Ok"));
    SetLeftBtnVisible(iPage != 0);
}

void CRemoveBlackListDlg::OnLeftBtnClicked()
{
    m_pStackedWidget->setCurrentIndex(0);
}

bool CRemoveBlackListDlg::CheckCurrentPage()
{
    GetTipLabel()->clear();
    const int page = m_pStackedWidget->currentIndex();
    if (page == 0 && m_pDeviceWidget->GetCheckedDevices().empty()) {
        GetTipLabel()->setText(tr("Please select one device at least!"));
        return false;
    }
    if (page == 1 && m_pPicBrowseWidget->CheckedULsh().isEmpty()) {
        GetTipLabel()->setText(tr("Please select one personel at least!"));
        return false;
    }
    return true;
}

void CRemoveBlackListDlg::onComfirmBtnClicked()
{
    if (!CheckCurrentPage())
        return;
    m_vecDeviceGuids.clear();
    m_vecPersonGuids.clear();
    const int page = m_pStackedWidget->currentIndex();
    if (page == 0) {
        m_pStackedWidget->setCurrentIndex(1);
        return;
    }
    if (page != 1)
        return;
    m_vecDeviceGuids = m_pDeviceWidget->GetCheckedDevices();
    for (uint lsh : m_pPicBrowseWidget->CheckedULsh())
        m_vecPersonGuids.push_back(m_mapLshToGuid.value(lsh).toUtf8().toStdString());
    if (!m_vecDeviceGuids.empty() && !m_vecPersonGuids.empty()) {
        // Built first: it registers for the manager's notices before the removal starts.
        CUpLoadProgressDlg progress(m_vecDeviceGuids, this);
        Keel::CSingleton<CBlacklistDownloadMgr>::Instance()->StartDownload(m_vecDeviceGuids, m_vecPersonGuids, true,
                                                                           true);
        progress.exec();
    }
    accept();
}

void CRemoveBlackListDlg::OnSelectChanged()
{
    m_pPicBrowseWidget->SetAllCheckedStatus(m_pckSelectAll->isChecked());
}

void CRemoveBlackListDlg::OnPicCheckStateChanged()
{
    const bool blocked = m_pckSelectAll->blockSignals(true);
    m_pckSelectAll->setChecked(m_pPicBrowseWidget->IsAllChecked());
    m_pckSelectAll->blockSignals(blocked);
}

void CRemoveBlackListDlg::OnSearchPics()
{
    m_pPicBrowseWidget->SearchFilter(m_pSearchEdit->GetCurrentFilterText());
}

void CRemoveBlackListDlg::OnCancelRemove()
{
    for (const std::string& device : m_vecDeviceGuids)
        Keel::CSingleton<CBlacklistDownloadMgr>::Instance()->StopDownload(device);
    reject();
}

} // namespace Doorward
