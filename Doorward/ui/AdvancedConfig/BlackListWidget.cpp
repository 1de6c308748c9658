#include "ui/AdvancedConfig/BlackListWidget.h"

#include "logical/NetWork/BlacklistDownloadMgr.h"
#include "logical/PostToGui.h"
#include "ui/AdvancedConfig/AddPicWidget.h"
#include "ui/AdvancedConfig/PicBrowseWidget.h"
#include "ui/AdvancedConfig/UpLoadProgressDlg.h"
#include "ui/AdvancedConfig/UpLoadSelectDeviceDlg.h"
#include "ui/AdvancedConfig/UpLoadWidget.h"

#include <algorithm>

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CheckBox.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/ToolButton.h"
#include "TesselGUIToolkit/WarningDlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Doorward {

namespace {

const char kIconFolder[] = ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/";
const char kPageButtonStyle[] =
    "QToolButton{border-image:url(:/TesselGUIToolkit/Button/Images/Button/Button.png) 4;border-width:4px;}"
    "QToolButton:hover,QToolButton:focus,QToolButton:checked{border-image:url(:/TesselGUIToolkit/Button/Images/"
    "Button/ButtonHover.png) 4;border-width:4px;}"
    "QToolButton:pressed{border-image:url(:/TesselGUIToolkit/Button/Images/Button/ButtonSelected.png) 4;"
    "border-width:4px;}"
    "QToolButton:hover,QToolButton:focus,QToolButton:pressed{color:rgb(164,13,13);}";

QIcon Icon(const char* file)
{
    return QIcon(QString::fromLatin1(kIconFolder) + QString::fromLatin1(file));
}

QString FormText(const char* text)
{
    return QCoreApplication::translate("CBlackListWidget", text);
}

CBlackListMgr* Persons()
{
    return Keel::CSingleton<CBlackListMgr>::Instance();
}

} // namespace

CBlackListWidget::CBlackListWidget(QWidget* parent) : QWidget(parent)
{
    SetupForm();
    Persons()->LoadBlackListInfo();
    Persons()->RegisterObserver(this);

    m_pPicBrowseWidget = new CPicBrowseWidget(this);
    m_pPicBrowseWidget->SetMargins(5, 5, 5, 5);
    m_pPicBrowseWidget->SetSpacing(5, 5);
    m_pStackedWidget->insertWidget(0, m_pPicBrowseWidget);
    m_pBtnDelete->setEnabled(false);
    m_pBtnUpload->setEnabled(false);
    m_pckSelectAll->setEnabled(false);
    m_pUpLoadWidget = new CUpLoadWidget(this);
    m_pStackedWidget->insertWidget(1, m_pUpLoadWidget);
    m_pPicBrowseWidget->SetEditEnabled(false);

    GetLocalPics();

    connect(m_pBtnPersonnelManage, &QToolButton::clicked, this, &CBlackListWidget::OnShowPersonnelManage);
    connect(m_pBtnUploadManage, &QToolButton::clicked, this, &CBlackListWidget::OnShowUploadManage);
    connect(m_pBtnAdd, &QToolButton::clicked, this, &CBlackListWidget::OnAddPic);
    connect(m_pBtnDelete, &QToolButton::clicked, this, &CBlackListWidget::OnDeletePic);
    connect(m_pBtnUpload, &QToolButton::clicked, this, &CBlackListWidget::OnUploadPic);
    connect(m_pckSelectAll, &QCheckBox::stateChanged, this, &CBlackListWidget::OnSelectAllPicBoxClicked);
    connect(m_pBtnGetLocalPics, &QToolButton::clicked, this, &CBlackListWidget::GetLocalPics);
    connect(m_pPicBrowseWidget, &CPicBrowseWidget::SignalPicCheckStateChanged, this,
            &CBlackListWidget::OnPicCheckStateChanged);
    connect(m_pPicBrowseWidget, &CPicBrowseWidget::SignalModifyPicListInfo, this, &CBlackListWidget::OnModifyPicInfo);
    connect(m_pStackedWidget, &QStackedWidget::currentChanged, this, &CBlackListWidget::OnTabIndexChanged);
    // Emitted on the page's thread (PostToGui): a direct connection.
    connect(this, &CBlackListWidget::SignalBlackState, this, &CBlackListWidget::OnBlackMgrState, Qt::AutoConnection);

    OnShowPersonnelManage();
    m_pBtnGetLocalPics->hide();
}

CBlackListWidget::~CBlackListWidget()
{
    Persons()->SyncUnregisterObserver(this);
    Persons()->ClearBlackListInfo();
    m_listKeys.clear();
    m_struUpload = UploadRequest();
}

void CBlackListWidget::SetupForm()
{
    setObjectName(QStringLiteral("CBlackListWidget"));
    setWindowTitle(FormText("CBlackListWidget"));
    m_pVerticalLayout = new QVBoxLayout(this);
    m_pVerticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_pVerticalLayout->setSpacing(0);
    m_pVerticalLayout->setContentsMargins(0, 0, 0, 0);

    auto makeButton = [this](QWidget* parent, const char* name, const char* text, const char* icon, int width) {
        auto* button = new TesselGUIToolkit::CToolButton(parent);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(FormText(text));
        button->setIcon(Icon(icon));
        button->setMinimumSize(width, 23);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return button;
    };
    m_pHorizontalLayout = new QHBoxLayout;
    m_pHorizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_pHorizontalLayout->setSpacing(6);
    m_pHorizontalLayout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pBtnPersonnelManage = makeButton(this, "m_pBtnPersonnelManage", "PersonnelManage", "PersonelManagerSel.png", 110);
    m_pBtnUploadManage = makeButton(this, "m_pBtnUploadManage", "UploadManage", "UploadManager.png", 110);
    for (QToolButton* button : {m_pBtnPersonnelManage, m_pBtnUploadManage}) {
        button->setStyleSheet(QString::fromLatin1(kPageButtonStyle));
        m_pHorizontalLayout->addWidget(button);
    }
    m_pHorizontalLayout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pVerticalLayout->addLayout(m_pHorizontalLayout);

    m_pContainerWidget = new QWidget(this);
    m_pContainerWidget->setObjectName(QStringLiteral("m_pContainerWidget"));
    auto* bar = new QHBoxLayout(m_pContainerWidget);
    bar->setObjectName(QStringLiteral("horizontalLayout_2"));
    bar->setSpacing(3);
    bar->setContentsMargins(3, 2, 2, 0);
    m_pBtnAdd = makeButton(m_pContainerWidget, "m_pBtnAdd", "Add", "Add.png", 80);
    m_pBtnDelete = makeButton(m_pContainerWidget, "m_pBtnDelete", "Delete", "Delete.png", 80);
    m_pBtnUpload = makeButton(m_pContainerWidget, "m_pBtnUpload", "Upload", "Upload.png", 80);
    m_pBtnGetLocalPics = makeButton(m_pContainerWidget, "m_pBtnGetLocalPics", "refresh", "AdjustPersonel.png", 80);
    for (QToolButton* button : {m_pBtnAdd, m_pBtnDelete, m_pBtnUpload, m_pBtnGetLocalPics})
        bar->addWidget(button);
    bar->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pckSelectAll = new TesselGUIToolkit::CCheckBox(FormText("SelectAll"), m_pContainerWidget);
    m_pckSelectAll->setObjectName(QStringLiteral("m_pckSelectAll"));
    // At least 80 wide, and as wide as its text needs, so the text is never cut.
    m_pckSelectAll->setMinimumSize(80, 26);
    m_pckSelectAll->setMaximumHeight(26);
    bar->addWidget(m_pckSelectAll);
    m_pVerticalLayout->addWidget(m_pContainerWidget);

    m_pStackedWidget = new QStackedWidget(this);
    m_pStackedWidget->setObjectName(QStringLiteral("m_pStackedWidget"));
    m_pVerticalLayout->addWidget(m_pStackedWidget, 1);
}

void CBlackListWidget::SetOperationRight(bool bRight)
{
    setEnabled(bRight);
}

void CBlackListWidget::OnNotify(const IBlackListMgrObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalBlackState(param); });
}

uint CBlackListWidget::NextKey() const
{
    uint max = 0;
    for (const auto& pair : m_listKeys)
        max = std::max(max, pair.first);
    return max + 1;
}

void CBlackListWidget::AppendTile(const BlackListPersonalInfo& person)
{
    const uint key = NextKey();
    m_listKeys.append(qMakePair(key, QString::fromUtf8(person.IDPersonalInfo.c_str())));
    PICTUREITEM_INFO pic;
    pic.uLsh = key;
    pic.pixPicture = CPicBrowseItem::TilePictureFromHex(person.PhotoContent, "JPG");
    pic.iExtra = 1;
    pic.strTextName = QString::fromUtf8(person.PersonalName.c_str());
    pic.strLabelName = tr("Enter name");
    pic.strTextVirtualCard = QString::fromUtf8(person.VirtualCardNo.c_str());
    pic.strLabelVirtualCard = tr("Enter Virtual Card");
    pic.iSex = person.Sex;
    m_pPicBrowseWidget->AddPic(pic);
}

QString CBlackListWidget::PersonOfKey(uint uLsh) const
{
    for (const auto& pair : m_listKeys) {
        if (pair.first == uLsh)
            return pair.second;
    }
    return QString();
}

void CBlackListWidget::EnableSelectAll()
{
    m_pckSelectAll->setEnabled(!m_listKeys.isEmpty());
}

bool CBlackListWidget::GetLocalPics()
{
    m_listKeys.clear();
    m_pPicBrowseWidget->ClearPics();
    std::vector<BlackListPersonalInfo> persons;
    Persons()->GetAllBlackListInfo(persons);
    for (const BlackListPersonalInfo& person : persons)
        AppendTile(person);
    m_pPicBrowseWidget->SetEditEnabled(false);
    EnableSelectAll();
    return true;
}

void CBlackListWidget::OnBlackMgrState(IBlackListMgrObserver::Param struParam)
{
    if (struParam.iKind == 0) {
        BlackListPersonalInfo person;
        bool found = false;
        Persons()->GetBlackListInfo(person, struParam.strIDPersonalInfo, found);
        // A person stored just before the tab was made is loaded with the tab and may still be
        // announced afterwards: it keeps its one tile.
        const QString guid = QString::fromUtf8(struParam.strIDPersonalInfo.c_str());
        const bool shown = std::any_of(m_listKeys.begin(), m_listKeys.end(),
                                       [&guid](const auto& pair) { return pair.second == guid; });
        if (found && !shown)
            AppendTile(person);
        EnableSelectAll();
    }
    m_pPicBrowseWidget->SetEditEnabled(false);
}

void CBlackListWidget::OnAddPic()
{
    {
        // Each person it stores reaches the tab as a notice of kind 0 and adds its tile.
        CAddPicWidget dialog(this);
        dialog.exec();
    }
    const bool blocked = m_pckSelectAll->blockSignals(true);
    m_pckSelectAll->setChecked(m_pPicBrowseWidget->IsAllChecked());
    m_pckSelectAll->blockSignals(blocked);
}

void CBlackListWidget::OnDeletePic()
{
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(
            tr("Information"), tr("Are you sure to delete selected personal?"), this,
            QPixmap(QStringLiteral(":/AccessControl/Icon/Images/AccessControl/Icon/Info.png"))) != 1)
        return;
    for (const PICTUREITEM_INFO& pic : m_pPicBrowseWidget->CheckedPics()) {
        m_pPicBrowseWidget->RemovePic(pic.uLsh);
        int at = -1;
        for (int i = 0; i < m_listKeys.size(); ++i) {
            if (m_listKeys[i].first == pic.uLsh) {
                at = i;
                break;
            }
        }
        if (at < 0)
            continue;
        bool ok = false;
        Persons()->DeleteBlackListInfo(m_listKeys[at].second.toUtf8().toStdString(), ok);
        // The tile is gone either way; its pair goes with it, so the tab and the browser keep
        // the same keys. A person not deleted stays stored and shows again in a new tab.
        m_listKeys.removeAt(at);
        if (!ok) {
            TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
                tr("Delete personal information error!"), this);
            break;
        }
    }
    m_pBtnDelete->setEnabled(false);
    m_pBtnUpload->setEnabled(false);
    EnableSelectAll();
    m_pckSelectAll->setChecked(false);
}

void CBlackListWidget::OnModifyPicInfo(uint uLsh, QString strTextName, QString strTextVirtualCard, int iSex)
{
    const QString guid = PersonOfKey(uLsh);
    if (guid.isEmpty())
        return;
    BlackListPersonalInfo person;
    person.IDPersonalInfo = guid.toUtf8().toStdString();
    person.Sex = iSex;
    person.PersonalName = strTextName.trimmed().toUtf8().toStdString();
    person.VirtualCardNo = strTextVirtualCard.trimmed().toUtf8().toStdString();
    if (Persons()->IsSameVirtualCardNo(person.IDPersonalInfo, person.VirtualCardNo)) {
        m_pPicBrowseWidget->ShowVirtualCardConflict(uLsh);
        return;
    }
    bool ok = false;
    Persons()->ModifyBlackListInfo(person, ok);
    if (!ok)
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(tr("Update personal information error!"),
                                                                              this);
}

void CBlackListWidget::OnUploadPic()
{
    m_struUpload.vecPersons.clear();
    m_struUpload.vecDevices.clear();
    CUpLoadSelectDeviceDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (const PICTUREITEM_INFO& pic : m_pPicBrowseWidget->CheckedPics()) {
        const QString guid = PersonOfKey(pic.uLsh);
        if (!guid.isEmpty())
            m_struUpload.vecPersons.push_back(guid.toUtf8().toStdString());
    }
    m_struUpload.iMode = dialog.GetUpLoadMode();
    m_struUpload.vecDevices = dialog.GetCheckedDevices();
    if (m_struUpload.vecPersons.empty() || m_struUpload.vecDevices.empty())
        return;
    // Built first: it registers for the manager's notices before the upload starts.
    CUpLoadProgressDlg progress(m_struUpload.vecDevices, this);
    Keel::CSingleton<CBlacklistDownloadMgr>::Instance()->StartDownload(m_struUpload.vecDevices, m_struUpload.vecPersons,
                                                                       m_struUpload.iMode == 1, false);
    progress.exec();
}

void CBlackListWidget::OnPicCheckStateChanged()
{
    const bool blocked = m_pckSelectAll->blockSignals(true);
    m_pckSelectAll->setChecked(m_pPicBrowseWidget->IsAllChecked());
    m_pckSelectAll->blockSignals(blocked);
    const bool any = !m_pPicBrowseWidget->CheckedPics().isEmpty();
    m_pBtnDelete->setEnabled(any);
    m_pBtnUpload->setEnabled(any);
}

void CBlackListWidget::OnSelectAllPicBoxClicked()
{
    const bool all = m_pckSelectAll->isChecked();
    m_pPicBrowseWidget->SetAllCheckedStatus(all);
    m_pBtnDelete->setEnabled(all);
    m_pBtnUpload->setEnabled(all);
}

void CBlackListWidget::OnShowPersonnelManage()
{
    m_pStackedWidget->setCurrentIndex(0);
    m_pBtnPersonnelManage->setIcon(Icon("PersonelManagerSel.png"));
    m_pBtnUploadManage->setIcon(Icon("UploadManager.png"));
}

void CBlackListWidget::OnShowUploadManage()
{
    m_pStackedWidget->setCurrentIndex(1);
    m_pBtnPersonnelManage->setIcon(Icon("PersonelManager.png"));
    m_pBtnUploadManage->setIcon(Icon("UploadManagerSel.png"));
}

void CBlackListWidget::OnTabIndexChanged()
{
    m_pContainerWidget->setVisible(m_pStackedWidget->currentIndex() == 0);
}

} // namespace Doorward
