/*
 * Runs the page that manages a tree of organisations and the persons in them. The tree's current
 * organisation drives the page: it sets the filter of the proxy in front of the person table, the
 * device panel and the place of new persons. Longer store operations run on a worker behind a busy
 * dialog and get copied values, while widgets and models stay with the GUI thread. Manager notices
 * are posted to that thread, and a batch suspends the person list's row signals until it ends. A
 * search puts its own model behind the same proxy until the view is restored.
 */
#include "ui/Personel/OrgnizationFrame.h"
#include "ui/Common/WordElide.h"

#include "controller/Personel/BackupStaffInfoObject.h"
#include "controller/Personel/ErrInfoController.h"
#include "controller/Personel/DeviceImportRunner.h"
#include "controller/Personel/OutDoorDevListModel.h"
#include "controller/Personel/PersonelListModel.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Orgnization/EstateOrgnizations.h"
#include "logical/Orgnization/Orgnization.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/FixedText.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/Personel/PersonelService.h"
#include "logical/PostToGui.h"
#include "ui/MainFrame/DataSyncWidget.h"
#include "ui/Personel/AddBatchOrgnization.h"
#include "ui/Personel/AddOrgnization.h"
#include "ui/Personel/AddPersonel.h"
#include "ui/Personel/AdjustDepartment.h"
#include "ui/Personel/AttendanceWidget.h"
#include "ui/Personel/BatchPersonel.h"
#include "ui/Personel/BackupProgressBar.h"
#include "ui/Personel/Card/BatchCard.h"
#include "ui/Personel/Card/CardLogTab.h"
#include "ui/Personel/Card/CardReaderFrame.h"
#include "controller/Auxiliary/CardSenderController.h"
#include "controller/Auxiliary/RunWithChaseDialog.h"
#include "ui/Personel/ExportStaffDlg.h"
#include "ui/Personel/ImExportFacePicDlg.h"
#include "ui/Personel/ImExportSelectDlg.h"
#include "ui/Personel/ImportFromDeviceDlg.h"
#include "ui/Personel/ImportFromDeviceResult.h"
#include "ui/Personel/ImportStaffDlg.h"
#include "ui/Personel/ModelingFailRecord.h"
#include "ui/Personel/OperationResultDlg.h"
#include "ui/Personel/OrgnizationTreeview.h"
#include "ui/Personel/OutDoorDevSelect.h"
#include "ui/Personel/SceneSelect.h"

#include "Keel/Guid.h"
#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/FilterLineEdit.h"
#include "TesselGUIToolkit/IntValidator.h"
#include "TesselGUIToolkit/LocationViewWidget.h"
#include "TesselGUIToolkit/MultiPageTableView.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/WaitWatcher.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "logical/HostPointerHolder.h"
#include "Viewhub/IAbstractAttendanceManager.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/OrgnizationExModel.h"
#include "Viewhub/PublicClientController.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QRegExp>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QDate>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStorageInfo>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <unordered_set>
#include <set>
#include <thread>

namespace Doorward {

namespace {

const char kIcons[] = ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/";

COrgnizationManager* Orgs()
{
    return Keel::CSingleton<COrgnizationManager>::Instance();
}

CCardManager* Cards()
{
    return Keel::CSingleton<CCardManager>::Instance();
}

CAcessGroupManager* Groups()
{
    return Keel::CSingleton<CAcessGroupManager>::Instance();
}

// Can be null, so callers test the pointer before they use it. Without a host the page gets no
// organisation model and both rights stay refused.
CPublicClientController* Host()
{
    return TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
}

orvane::IAbstractAttendanceManager* AttendanceManager()
{
    CPublicClientController* host = Host();
    return host ? host->GetAttendanceManager() : nullptr;
}

// The dialog's attendance rules go to the host only outside the resident scene.
void StoreAttendance(const std::string& personelId, const CAddPersonel* dialog)
{
    orvane::IAbstractAttendanceManager* manager = AttendanceManager();
    // A scene not yet chosen is refused here as well, not just the resident one. The return is
    // silent: the person is already saved by then, and the caller reports success.
    if (!manager || Keel::CSingleton<CPersonelManager>::Instance()->GetScene() != CPersonelManager::kSceneNonResident)
        return;
    AttendanceInfo flags;
    dialog->GetAttendanceInfo(&flags);
    manager->SetPersonelAttendance(personelId, flags.Flags.data());
}

// What the person dialog hands over for a save.
CPersonelService::PersonelEdit EditOf(const CAddPersonel* dialog)
{
    // Gathers the values through the dialog's getters, so that the service works on plain data and
    // needs no access to the dialog. SaveNewPersonel overwrites the organisation fields
    // afterwards; a modification passes the result on as it is.
    CPersonelService::PersonelEdit edit;
    dialog->GetPersonelInfo(&edit.info);
    dialog->GetPrivateData(&edit.privateData);
    dialog->GetPhoto(&edit.photo);
    dialog->GetCardInfos(&edit.cards);
    dialog->GetFingerprints(&edit.fingers);
    // The face is filled in just for a changed picture. Otherwise edit.face stays as constructed,
    // which tells a save of other fields apart from one that brings a new face.
    if (dialog->IsFaceChanged()) {
        FaceTableRecord face;
        dialog->GetFaceInfo(&face);
        edit.face = face;
    }
    dialog->GetAccessGroupIDs(&edit.groups);
    return edit;
}

// Used for the refused card numbers in notices: A1 and B2 give "A1, B2", and an empty list gives
// an empty string. The texts are read as UTF-8.
QString JoinTexts(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts)
        list.append(QString::fromStdString(text));
    return list.join(QStringLiteral(", "));
}

} // namespace

// The order matters: SetupUi makes the widgets, InitModels gives them models, and the connections
// and the first filtering need both. The observer can be registered before the models exist,
// because OnNotify does no more than queue a call for the page's thread.
COrgnizationFrame::COrgnizationFrame(QWidget* parent) : QFrame(parent)
{
    SetupUi();
    Personels()->RegisterObserver(this);
    m_pLocationViewWidget->SetView(m_pOrgniztionTree);
    InitModels();

    connect(m_pBtnAddOrgnization, &QAbstractButton::clicked, this, &COrgnizationFrame::OnAddOrgnization);
    connect(m_pBtnEditOrgnization, &QAbstractButton::clicked, this, &COrgnizationFrame::OnEditOrgnization);
    connect(m_pBtnDelOrgnization, &QAbstractButton::clicked, this, &COrgnizationFrame::OnDelOrgnization);
    connect(m_pBtnAddPersonel, &QAbstractButton::clicked, this, &COrgnizationFrame::OnAddPersonel);
    connect(m_pBtnEditPersonel, &QAbstractButton::clicked, this, &COrgnizationFrame::OnEditPersonel);
    connect(m_pBtnDelPersonel, &QAbstractButton::clicked, this, &COrgnizationFrame::OnDelPersonel);
    connect(m_pBtnChangeOrg, &QAbstractButton::clicked, this, &COrgnizationFrame::OnChangeOrgnization);
    connect(m_pBtnBatchPersonel, &QAbstractButton::clicked, this, &COrgnizationFrame::OnBatchAddPersonels);
    connect(m_pBtnImport, &QAbstractButton::clicked, this, &COrgnizationFrame::OnImport);
    connect(m_pBtnExport, &QAbstractButton::clicked, this, &COrgnizationFrame::OnExport);
    connect(m_pBtnSearch, &QAbstractButton::clicked, this, &COrgnizationFrame::OnSearchPersonel);
    connect(m_pLineEditSearch, &TesselGUIToolkit::CFilterLineEdit::SignalClearText, this,
            &COrgnizationFrame::OnRestorePersonels);
    connect(m_pBtnReset, &QAbstractButton::clicked, this, &COrgnizationFrame::OnRestorePersonels);
    connect(m_pBtnAdvancedSearch, &QAbstractButton::clicked, this, &COrgnizationFrame::OnAdvancedSearchBtnClicked);
    connect(m_pBtnBatchCard, &QAbstractButton::clicked, this, &COrgnizationFrame::OnBatchIssueCards);
    connect(m_pBtnModelFailFace, &QAbstractButton::clicked, this, &COrgnizationFrame::OnBtnModelFailFace);
    connect(m_pBtnGetPersonel, &QAbstractButton::clicked, this, &COrgnizationFrame::OnGetPersonelsFromDev);
    connect(m_pBtnReadCard, &QAbstractButton::clicked, this, &COrgnizationFrame::OnBtnReadCard);
    connect(this, &COrgnizationFrame::SignalBatchOrgnization, this, &COrgnizationFrame::OnBatchAddOrgnization);
    connect(this, &COrgnizationFrame::SignalQucikAddOrg, this, &COrgnizationFrame::OnBatchAddOrg);
    if (CPublicClientController* host = Host())
        connect(host, &CPublicClientController::SignalSelectScene, this,
                [this](bool guide) { OnShowSceneSelect(guide); });

    // The panel starts hidden with a count of 0 and appears at once just for the resident scene
    // with client language 1. OnShowSceneSelect makes the same test when the scene is chosen
    // later, so the two conditions have to stay alike.
    m_pOutdoorPanel->hide();
    SetOutdoorCount(0);
    if (Personels()->GetScene() == CPersonelManager::kSceneResident && Host() && Host()->GetClientLanguage() == 1)
        BuildOutdoorPanel();

    if (m_pOrgModel && m_pOrgModel->rowCount() > 0)
        OnClickedOrgnizationItem(m_pOrgModel->index(0, 0));

    TesselGUIToolkit::CTableView* view = m_pPersonelTable->GetTableView();
    if (view->selectionModel())
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &COrgnizationFrame::OnCurrentIndexChanged);
    connect(m_pPersonelTable, &TesselGUIToolkit::CMultiPageTableView::SignalSelectionChanged, this,
            &COrgnizationFrame::OnCurrentIndexChanged);
    connect(m_pPersonelTable, &TesselGUIToolkit::CMultiPageTableView::SignalClicked, this,
            &COrgnizationFrame::OnTableItemClicked);
    // OnNotify posts each notice to the page's thread and emits it there: a direct connection.
    connect(this, &COrgnizationFrame::SignalPersonelMgrState, this, &COrgnizationFrame::OnSignalPersonelMgrState);

    TesselGUIToolkit::CObjectSingleton<CBackupStaffInfoObject>::CreateInstance(this);
    TesselGUIToolkit::CObjectSingleton<CCardSenderController>::CreateInstance(this);
    m_pLineEditSearch->setPlaceholderText(tr("Please input the name or card no."));
    m_pLineEditSearch->setToolTip(tr("Please input the name or card no."));
    // Both rights start refused and come from the host here, before any button is usable.
    RefreshRights();
}

COrgnizationFrame::~COrgnizationFrame()
{
    // Unregisters before anything is torn down, so that a notice does not meet a half destroyed
    // page.
    Personels()->SyncUnregisterObserver(this);
    if (m_pPersonelDialog)
        delete m_pPersonelDialog.data();
    // The tree lets go of the model before it is deleted. The page deletes the model although it
    // came from the host's GetOrgnizationModel, so the page acts as its owner.
    if (m_pOrgniztionTree)
        m_pOrgniztionTree->setModel(nullptr);
    delete m_pOrgModel;
    m_pOrgModel = nullptr;
    TesselGUIToolkit::CObjectSingleton<CBackupStaffInfoObject>::DestroyInstance();
    TesselGUIToolkit::CObjectSingleton<CCardSenderController>::DestroyInstance();
    // An import from a device does not outlive the page that started it.
    CDeviceImportRunner::Instance().Stop();
}

void COrgnizationFrame::SetupUi()
{
    setObjectName(QStringLiteral("UiOrgnizationFram"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(3);
    grid->setContentsMargins(1, 1, 1, 1);
    const auto make = [](QWidget* owner, const char* name, const QString& text, const char* icon) {
        auto* b = new TesselGUIToolkit::CToolPushButton(owner);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        // A narrow window cuts the texts of the tool bar; the tip keeps them readable.
        b->setToolTip(text);
        // The minimum width of 1 lets the layout squeeze a button in a narrow window instead of
        // widening the page. Search and Reset raise it later from their size hints.
        b->setMinimumSize(1, 28);
        if (icon) {
            b->setIcon(QIcon(QString::fromLatin1(kIcons) + QString::fromLatin1(icon)));
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        return b;
    };

    auto* frame2 = new QFrame(this);
    frame2->setObjectName(QStringLiteral("frame_2"));
    frame2->setFixedWidth(260);
    // The column needs 23 for the location row, 2 for the spacing and 28 for the buttons, together
    // 53 of the 56 pixels allowed.
    frame2->setMaximumHeight(56);
    auto* left = new QVBoxLayout(frame2);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(2);
    m_pLocationViewWidget = new TesselGUIToolkit::CLocationViewWidget(frame2);
    m_pLocationViewWidget->setObjectName(QStringLiteral("m_pLocationViewWidget"));
    m_pLocationViewWidget->setMinimumHeight(23);
    left->addWidget(m_pLocationViewWidget);
    auto* orgButtons = new QHBoxLayout;
    m_pBtnAddOrgnization = make(frame2, "m_pBtnAddOrgnization", tr("Add"), "Add.png");
    m_pBtnEditOrgnization = make(frame2, "m_pBtnEditOrgnization", tr("Modify"), "Edit.png");
    m_pBtnDelOrgnization = make(frame2, "m_pBtnDelOrgnization", tr("Delete"), "Delete.png");
    for (QWidget* b : {m_pBtnAddOrgnization, m_pBtnEditOrgnization, m_pBtnDelOrgnization})
        orgButtons->addWidget(b);
    orgButtons->addStretch();
    left->addLayout(orgButtons);
    grid->addWidget(frame2, 0, 0);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("widget"));
    top->setMaximumHeight(56);
    auto* right = new QVBoxLayout(top);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(2);
    auto* row1 = new QHBoxLayout;
    m_pBtnAddPersonel = make(top, "m_pBtnAddPersonel", tr("Add"), "Add.png");
    m_pBtnEditPersonel = make(top, "m_pBtnEditPersonel", tr("Modify"), "Edit.png");
    m_pBtnDelPersonel = make(top, "m_pBtnDelPersonel", tr("Delete"), "Delete.png");
    m_pBtnChangeOrg = make(top, "m_pBtnChangeOrg", tr("Adjust Orgnization"), "AdjustPersonel.png");
    m_pBtnImport = make(top, "m_pBtnImport", tr("Import"), "Import.png");
    m_pBtnExport = make(top, "m_pBtnExport", tr("Export"), "Export.png");
    m_pBtnGetPersonel = make(top, "m_pBtnGetPersonel", tr("Get Personel"), "GetPersonel.png");
    m_pBtnBatchPersonel = make(top, "m_pBtnBatchPersonel", tr("Batch Add Personel"), "PersonelBatch.png");
    m_pBtnBatchCard = make(top, "m_pBtnBatchCard", tr("Batch Issue Card"), "BachCard.png");
    m_pBtnModelFailFace = make(top, "m_pBtnModelFailFace", tr("Model Fail Face"), "nor.png");
    for (QWidget* b : {m_pBtnAddPersonel, m_pBtnEditPersonel, m_pBtnDelPersonel, m_pBtnChangeOrg, m_pBtnImport,
                       m_pBtnExport, m_pBtnGetPersonel, m_pBtnBatchPersonel, m_pBtnBatchCard, m_pBtnModelFailFace})
        row1->addWidget(b);
    row1->addStretch();
    // Ten buttons do not fit a narrow window with their whole texts: with narrow margins each
    // keeps its icon and its first words, the whole text as tool tip.
    row1->setSpacing(2);
    for (QToolButton* b : std::initializer_list<QToolButton*>{
             m_pBtnAddPersonel, m_pBtnEditPersonel, m_pBtnDelPersonel, m_pBtnChangeOrg, m_pBtnImport, m_pBtnExport,
             m_pBtnGetPersonel, m_pBtnBatchPersonel, m_pBtnBatchCard, m_pBtnModelFailFace})
        b->setStyleSheet(QStringLiteral("padding: 0px; margin: 0px;"));
    ElideAtWordsWhenNarrow({m_pBtnAddPersonel, m_pBtnEditPersonel, m_pBtnDelPersonel, m_pBtnChangeOrg, m_pBtnImport,
                            m_pBtnExport, m_pBtnGetPersonel, m_pBtnBatchPersonel, m_pBtnBatchCard,
                            m_pBtnModelFailFace});
    right->addLayout(row1);
    auto* row2 = new QHBoxLayout;
    m_pBtnReadCard = new QToolButton(top);
    m_pBtnReadCard->setObjectName(QStringLiteral("m_pBtnReadCard"));
    m_pBtnReadCard->setText(tr("Start Read"));
    m_pBtnReadCard->setMinimumWidth(80);
    m_pBtnReadCard->setMinimumHeight(23);
    m_pBtnReadCard->setAutoRaise(true);
    m_pBtnReadCard->setPopupMode(QToolButton::MenuButtonPopup);
    m_pCardIssuerMenu = new QMenu(this);
    QAction* issuerSetting = m_pCardIssuerMenu->addAction(tr("Card Issuer Setting"));
    issuerSetting->setObjectName(QStringLiteral("m_pActionCardIssuerSetting"));
    connect(issuerSetting, &QAction::triggered, this, &COrgnizationFrame::OnShowCardCfg);
    m_pBtnReadCard->setMenu(m_pCardIssuerMenu);
    m_pLineEditSearch = new TesselGUIToolkit::CFilterLineEdit(top);
    m_pLineEditSearch->setObjectName(QStringLiteral("m_pLineEditSearch"));
    m_pLineEditSearch->setFixedSize(160, 23);
    const auto label = [top](const char* name, const QString& text) {
        auto* l = new QLabel(text + QLatin1Char(':'), top);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    const auto edit = [top](const char* name) {
        auto* e = new QLineEdit(top);
        e->setObjectName(QString::fromLatin1(name));
        // 80 wide where there is room; the shown search fields give way in a narrow window.
        e->setFixedHeight(23);
        e->setMinimumWidth(50);
        e->setMaximumWidth(80);
        return e;
    };
    m_pLableCardNo = label("m_pLableCardNo", tr("Card No"));
    m_pEditCardNo = edit("m_pEditCardNo");
    m_pEditCardNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9a-zA-Z]{1,20}$")), m_pEditCardNo));
    m_pLablePersonelNo = label("m_pLablePersonelNo", tr("Number"));
    m_pEditPersonelNo = edit("m_pEditPersonelNo");
    m_pEditPersonelNo->setValidator(new TesselGUIToolkit::CIntValidator(1, 10000, m_pEditPersonelNo));
    m_pLablePersonelName = label("m_pLablePersonelName", tr("Name"));
    m_pEditPersonelName = edit("m_pEditPersonelName");
    m_pEditPersonelName->setMaxLength(32);
    m_pLableGender = label("m_pLableGender", tr("Gender"));
    m_pComboGender = new QComboBox(top);
    m_pComboGender->setObjectName(QStringLiteral("m_pComboGender"));
    // The item data is compared with PersonelGender in MatchPersonels: 0 means no condition, while
    // 1 and 2 have to equal the stored value. The translated texts play no part in it.
    m_pComboGender->addItem(tr("all"), 0);
    m_pComboGender->addItem(tr("male"), 1);
    m_pComboGender->addItem(tr("female"), 2);
    m_pComboGender->setCurrentIndex(0);
    m_pBtnSearch = make(top, "m_pBtnSearch", tr("Search"), nullptr);
    m_pBtnReset = make(top, "m_pBtnReset", tr("Reset"), nullptr);
    m_pBtnAdvancedSearch = make(top, "m_pBtnAdvancedSearch", tr("Advanced Search"), nullptr);
    row2->addWidget(m_pBtnReadCard);
    row2->addWidget(m_pLineEditSearch);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pLableCardNo, m_pEditCardNo, m_pLablePersonelNo,
                                                      m_pEditPersonelNo, m_pLablePersonelName, m_pEditPersonelName,
                                                      m_pLableGender, m_pComboGender, m_pBtnSearch, m_pBtnReset})
        row2->addWidget(w);
    row2->addStretch();
    row2->addWidget(m_pBtnAdvancedSearch);
    // The search row gives way in its edits and stretch, never in a button's text.
    for (QWidget* b : std::initializer_list<QWidget*>{m_pBtnReadCard, m_pBtnSearch, m_pBtnReset})
        b->setMinimumWidth(b->sizeHint().width());
    // At most 100 wide: in a narrow window with the search fields shown it keeps its first word.
    m_pBtnAdvancedSearch->setMaximumWidth(100);
    ElideAtWordsWhenNarrow({m_pBtnAdvancedSearch});
    // Both rows fit the tool bar's 56 pixels: the search row is as high as its edits.
    for (QWidget* b : std::initializer_list<QWidget*>{m_pBtnSearch, m_pBtnReset, m_pBtnAdvancedSearch})
        b->setMinimumHeight(23);
    // The page starts in the normal search. Hiding the advanced fields and leaving
    // m_pLineEditSearch shown is what IsAdvancedSearch reads as that mode.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pLablePersonelNo, m_pEditPersonelNo, m_pLablePersonelName,
                                                      m_pEditPersonelName, m_pLableCardNo, m_pEditCardNo,
                                                      m_pLableGender, m_pComboGender, m_pBtnReset})
        w->hide();
    right->addLayout(row2);
    grid->addWidget(top, 0, 1);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("widget_3"));
    auto* bodyGrid = new QGridLayout(body);
    bodyGrid->setContentsMargins(0, 0, 0, 0);
    bodyGrid->setSpacing(3);
    m_pOrgniztionTree = new COrgnizationTreeview(body);
    m_pOrgniztionTree->setFixedWidth(260);
    bodyGrid->addWidget(m_pOrgniztionTree, 0, 0, 2, 1);
    m_pPersonelTable = new TesselGUIToolkit::CMultiPageTableView(body);
    m_pPersonelTable->setObjectName(QStringLiteral("m_pPersonelTable"));
    bodyGrid->addWidget(m_pPersonelTable, 0, 1);
    m_pOutdoorPanel = new QWidget(body);
    m_pOutdoorPanel->setObjectName(QStringLiteral("widget_4"));
    m_pOutdoorPanel->setMaximumHeight(215);
    m_pOutdoorPanel->setAttribute(Qt::WA_StyledBackground);
    m_pOutdoorPanel->setStyleSheet(
        QStringLiteral("#widget_4 { border-image: url(:/Orvane/Tree/Images/Public/Control/Tree/TreeBgExA.png) 34 5 0 "
                       "5; border-width: 34px 5px 0px 5px; }"));
    auto* panel = new QVBoxLayout(m_pOutdoorPanel);
    auto* panelHead = new QHBoxLayout;
    m_pLabelDeviceCount = new QLabel(m_pOutdoorPanel);
    m_pLabelDeviceCount->setObjectName(QStringLiteral("m_pLabelDeviceCount"));
    m_pLabelDeviceCount->setMinimumSize(195, 33);
    m_pLabelDeviceCount->setMaximumHeight(33);
    m_pLabelDeviceCount->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pBtnShowHide = new TesselGUIToolkit::CPushButton(m_pOutdoorPanel);
    m_pBtnShowHide->setObjectName(QStringLiteral("m_pBtnShowHide"));
    m_pBtnShowHide->setCheckable(true);
    m_pBtnShowHide->setFixedSize(24, 23);
    // Hide.png while the devices show, Show.png once they are hidden.
    const auto showHideLook = [this](bool collapsed) {
        m_pBtnShowHide->setStyleSheet(
            QStringLiteral("QPushButton{border: none;margin:0;border-image:url(:/Orvane/Alarm/Images/Alarm/%1.png); }")
                .arg(collapsed ? QStringLiteral("Show") : QStringLiteral("Hide")));
        m_pBtnShowHide->setToolTip(collapsed ? tr("Show") : tr("Hide"));
    };
    showHideLook(false);
    panelHead->addWidget(m_pLabelDeviceCount);
    panelHead->addStretch();
    panelHead->addWidget(m_pBtnShowHide);
    panel->addLayout(panelHead);
    m_pOutdoorFrame = new QFrame(m_pOutdoorPanel);
    m_pOutdoorFrame->setObjectName(QStringLiteral("m_pFrame"));
    auto* bindRow = new QHBoxLayout(m_pOutdoorFrame);
    bindRow->setContentsMargins(0, 0, 0, 0);
    m_pBtnBindDev = make(m_pOutdoorFrame, "m_pBtnBindDev", tr("Bind Device"), "DevBind.png");
    m_pBtnUnbindDev = make(m_pOutdoorFrame, "m_pBtnUnbindDev", tr("Unbind Device"), "DevUnbind.png");
    bindRow->addWidget(m_pBtnBindDev);
    bindRow->addWidget(m_pBtnUnbindDev);
    bindRow->addStretch();
    panel->addWidget(m_pOutdoorFrame);
    m_pOutdoorDevTable = new TesselGUIToolkit::CTableView(m_pOutdoorPanel);
    m_pOutdoorDevTable->setObjectName(QStringLiteral("m_pOutdoorDevTable"));
    m_pOutdoorDevTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pOutdoorDevTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pOutdoorDevTable->setRootIsDecorated(false);
    m_pOutdoorDevTable->header()->setStretchLastSection(true);
    panel->addWidget(m_pOutdoorDevTable);
    m_pBtnUnbindDev->setEnabled(false);
    // A checked button means collapsed. The lambda holds its own copy of showHideLook, because it
    // runs long after SetupUi has returned. The head row with the count and this button stays
    // visible, so the panel can be opened again.
    connect(m_pBtnShowHide, &QAbstractButton::toggled, this, [this, showHideLook](bool collapsed) {
        m_pOutdoorFrame->setVisible(!collapsed);
        m_pOutdoorDevTable->setVisible(!collapsed);
        showHideLook(collapsed);
    });
    bodyGrid->addWidget(m_pOutdoorPanel, 1, 1);
    grid->addWidget(body, 1, 0, 1, 2);
}

void COrgnizationFrame::InitModels()
{
    if (CPublicClientController* host = Host())
        m_pOrgModel = host->GetOrgnizationModel();
    if (m_pOrgModel) {
        // The model comes before the selection connections below: setModel gives a Qt view a new
        // selection model, and connections to an earlier one would not follow.
        // OnBatchAddOrgFinished repeats them for that reason.
        m_pOrgniztionTree->setModel(m_pOrgModel);
        m_pOrgniztionTree->SetColumnResizeToContents(0);
        m_pOrgniztionTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_pOrgniztionTree->expandToDepth(0);
        connect(m_pOrgModel, &QAbstractItemModel::rowsRemoved, this, &COrgnizationFrame::OnOrgRowsChanged);
        connect(m_pOrgModel, &Viewhub::COrgnizationExModel::SignalBatchOrgAddStarted, this,
                &COrgnizationFrame::OnBatchAddOrgStarted);
        connect(m_pOrgModel, &Viewhub::COrgnizationExModel::SignalBatchOrgAddFinished, this,
                &COrgnizationFrame::OnBatchAddOrgFinished);
        connect(m_pOrgniztionTree, &COrgnizationTreeview::SignalDragItems, this, &COrgnizationFrame::OnProcessDragDrop);
        // Both signals lead to the same slot, which takes no arguments and reads the tree's
        // current index itself. If one click raises both, the second run just sets the same filter
        // again.
        connect(m_pOrgniztionTree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &COrgnizationFrame::OnSelectionChanged);
        connect(m_pOrgniztionTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &COrgnizationFrame::OnSelectionChanged);
    }
    m_pListModel = new CPersonelListModel(this);
    // The proxy stands between the person list and the table. It filters the organisation column
    // by its key role, and with dynamic sorting off it does not sort or filter again when data
    // changes; OnClickedOrgnizationItem asks for that.
    m_pPersonelFilter = new QSortFilterProxyModel(this);
    m_pPersonelFilter->setFilterKeyColumn(CPersonelListModel::kColOrgnization);
    m_pPersonelFilter->setFilterRole(CPersonelListModel::kOrgKeyRole);
    m_pPersonelFilter->setDynamicSortFilter(false);
    m_pPersonelFilter->setSourceModel(m_pListModel);
    m_pPersonelTable->SetSortingEnabled(true, 0);
    m_pPersonelTable->SetModel(m_pPersonelFilter);
    ConnectListModel(true);
    TesselGUIToolkit::CTableView* view = m_pPersonelTable->GetTableView();
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
}

// Switches the row signals and the organisation signal of the person list as a group. They are off
// during a batch and while search results are shown, when a refresh per stored person would be
// wasted.
void COrgnizationFrame::ConnectListModel(bool on)
{
    if (on) {
        // UniqueConnection lets this be called with true repeatedly, as when a batch ends and the
        // normal view is restored later. Without it one inserted row would refresh the page twice.
        connect(m_pListModel, &QAbstractItemModel::rowsInserted, this, &COrgnizationFrame::OnSuorceRowsChanged,
                Qt::UniqueConnection);
        connect(m_pListModel, &QAbstractItemModel::rowsRemoved, this, &COrgnizationFrame::OnSuorceRowsChanged,
                Qt::UniqueConnection);
        connect(m_pListModel, &CPersonelListModel::SignalOrgChanged, this, &COrgnizationFrame::OnSignalOrgChanged,
                Qt::UniqueConnection);
    } else {
        disconnect(m_pListModel, &QAbstractItemModel::rowsInserted, this, &COrgnizationFrame::OnSuorceRowsChanged);
        disconnect(m_pListModel, &QAbstractItemModel::rowsRemoved, this, &COrgnizationFrame::OnSuorceRowsChanged);
        disconnect(m_pListModel, &CPersonelListModel::SignalOrgChanged, this, &COrgnizationFrame::OnSignalOrgChanged);
    }
}

QString COrgnizationFrame::GetFrameName()
{
    return QStringLiteral("OrgnizationFrame");
}

QString COrgnizationFrame::GetFrameTitle()
{
    return tr("Orgnization Manager");
}

QPixmap COrgnizationFrame::GetFrameIcon()
{
    return QPixmap(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Tab/Orgnization.png"));
}

QWidget* COrgnizationFrame::GetFrameWidget()
{
    return this;
}

// Asks the host for both rights; without a host they are refused. The person right has to be
// stored before OnCurrentIndexChanged runs, since that method sets the person buttons from it.
void COrgnizationFrame::RefreshRights()
{
    CPublicClientController* host = Host();
    m_bPersonelRight = host && host->CheckAcsOperRight(kAcsPermissionType, kPersonelRight, this, kShowNoPrivilegeWay);
    OnCurrentIndexChanged();
    m_bOrgnizationRight =
        host && host->CheckAcsOperRight(kAcsPermissionType, kOrgnizationRight, this, kShowNoPrivilegeWay);
    for (QWidget* b : {m_pBtnAddOrgnization, m_pBtnDelOrgnization, m_pBtnEditOrgnization})
        b->setEnabled(m_bOrgnizationRight);
}

void COrgnizationFrame::ShowNotice(const QString& text)
{
    TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
        text, this, false, false, false);
}

// Tells of a save and, in a second line, of the cards left out. With A1 refused the notice shows
// the saved text and then "These cards were not added: A1". The person is saved in both cases.
void COrgnizationFrame::ShowSaved(const QString& saved, const std::vector<std::string>& refusedCards)
{
    if (refusedCards.empty())
        ShowNotice(saved);
    else
        ShowNotice(saved + QLatin1Char('\n') + tr("These cards were not added: %1").arg(JoinTexts(refusedCards)));
}

void COrgnizationFrame::OnNotify(const orvane::IPersonelManagerObserver::Param& param)
{
    // Queued from the notification thread and from the page's own alike.
    PostToGui(
        this, [this, param] { emit SignalPersonelMgrState(param); }, Qt::QueuedConnection);
}

void COrgnizationFrame::OnSignalPersonelMgrState(const orvane::IPersonelManagerObserver::Param& param)
{
    // A batch silences the row signals at its start and catches up at its end with one new
    // filtering. The table is thus refreshed once instead of once per inserted or removed row.
    if (param.iChangeType == orvane::IPersonelManagerObserver::BatchBegin) {
        ConnectListModel(false);
        m_pLocationViewWidget->SetSignalConnectFlag(true);
    } else if (param.iChangeType == orvane::IPersonelManagerObserver::BatchEnd) {
        ConnectListModel(true);
        OnClickedOrgnizationItem(m_pOrgniztionTree->currentIndex());
        m_pLocationViewWidget->SetSignalConnectFlag(false);
    }
}

void COrgnizationFrame::OnSuorceRowsChanged()
{
    m_pPersonelTable->UpdatePage();
}

void COrgnizationFrame::OnCurrentIndexChanged()
{
    if (!m_bPersonelRight) {
        for (QWidget* b : {m_pBtnEditPersonel, m_pBtnDelPersonel, m_pBtnChangeOrg, m_pBtnExport, m_pBtnAddPersonel,
                           m_pBtnBatchCard, m_pBtnBatchPersonel, m_pBtnGetPersonel, m_pBtnImport})
            b->setEnabled(false);
        return;
    }
    const QItemSelectionModel* selection = m_pPersonelTable->GetTableView()->selectionModel();
    const int selected = selection ? selection->selectedRows(0).size() : 0;
    // These buttons need a selected row and a filled proxy. With 1 row selected, Modify, Delete
    // and Adjust Orgnization are on; with 3 rows Modify goes off, since its dialog edits a single
    // person; with 0 rows the three are off.
    const bool any = selected > 0 && m_pPersonelFilter && m_pPersonelFilter->rowCount() > 0;
    m_pBtnEditPersonel->setEnabled(any && selected == 1);
    m_pBtnDelPersonel->setEnabled(any);
    m_pBtnChangeOrg->setEnabled(any);
    for (QWidget* b :
         {m_pBtnExport, m_pBtnAddPersonel, m_pBtnBatchCard, m_pBtnBatchPersonel, m_pBtnGetPersonel, m_pBtnImport})
        b->setEnabled(true);
}

void COrgnizationFrame::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // The delay lets the page appear before the question does. As the page is the timer's context
    // object, the call is dropped if the page is destroyed in the meantime.
    QTimer::singleShot(1000, this, [this] { OnShowSceneSelect(false); });
}

void COrgnizationFrame::OnShowSceneSelect(bool bIsGuideCall)
{
    // The delayed call asks at most once, and only on a visible page. Leaving the page within the
    // second returns before m_bSceneAsked is set, so the next showing tries again. A guide call
    // skips both tests but still stops below when a scene exists.
    if (!bIsGuideCall && (!isVisible() || m_bSceneAsked))
        return;
    m_bSceneAsked = true;
    if (Personels()->GetScene() != CPersonelManager::kSceneNone)
        return;
    CSceneSelect dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int scene = dialog.GetScene();
    if (!Personels()->SetScene(scene))
        return;
    // Reached only after SetScene succeeded, so the host is not told of a scene that was not
    // stored.
    if (CPublicClientController* host = Host())
        host->ACSSenceChanged();
    if (scene == CPersonelManager::kSceneResident && Host() && Host()->GetClientLanguage() == 1) {
        BuildOutdoorPanel();
        emit SignalBatchOrgnization();
    }
}

// Batches of organisations.

void COrgnizationFrame::OnBatchAddOrgnization()
{
    CAddBatchOrgnization dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        emit SignalQucikAddOrg(dialog.GetEstateName(), dialog.GetCommunities(), dialog.GetBuildings(),
                               dialog.GetUnits());
}

// Takes the numbers from the dialog and creates the organisations on a worker. The batch carries
// plain values, and an empty ParentID means that the tree has no root yet.
void COrgnizationFrame::OnBatchAddOrg(QString strOrgName, int nCommuties, int nBuildings, int nUnits)
{
    BatchOrg batch;
    batch.EstateName = strOrgName;
    batch.Communities = nCommuties;
    batch.Buildings = nBuildings;
    batch.Units = nUnits;
    // The host model is read here, on the GUI thread, never by the pool worker.
    if (m_pOrgModel && m_pOrgModel->HasRootItem())
        batch.ParentID =
            m_pOrgModel->index(0, 0).data(Viewhub::COrgnizationExModel::kOrgIdRole).toString().toStdString();
    const int result = Doorward::RunWithChaseDialog(
        this, [this, batch](COrgnizationFrame*) { return CreateBatchOrgnizations(batch); }, this);
    if (result < 0)
        ShowNotice(tr("The orgnization tree was not refreshed in time."));
}

// Runs on the worker: adds the estate, then waits until OnBatchAddOrgFinished has set the flag on
// the GUI thread. It returns 0 when the tree is ready or needs no rebuild, and -1 when there is no
// model or the time has run out.
int COrgnizationFrame::CreateBatchOrgnizations(const BatchOrg& batch)
{
    // Cleared before the first organisation is added. Clearing it afterwards could wipe out a
    // finish that had already been reported, and the wait would run to its limit.
    m_bBatchFinished.store(false);
    EstateOrgnizations estate;
    estate.estateName = TesselGUIToolkit::ConvertFromUnicode(batch.EstateName);
    estate.parentId = batch.ParentID;
    estate.communities = batch.Communities;
    estate.buildings = batch.Buildings;
    estate.units = batch.Units;
    // Kind picks the text and n fills its %1: kBuilding with n = 2 gives "Building 2" or its
    // translation.
    estate.name = [](EstateOrgnizations::Kind kind, int n) {
        const QString name = kind == EstateOrgnizations::kCommunity  ? tr("Community %1")
                             : kind == EstateOrgnizations::kBuilding ? tr("Building %1")
                                                                     : tr("Unit %1");
        return TesselGUIToolkit::ConvertFromUnicode(name.arg(n));
    };
    // The estate alone needs no rebuild to wait for.
    if (AddEstateOrgnizations(estate) == kEstateOnly)
        return 0;
    // The tree model rebuilds on the GUI thread, which runs the busy dialog meanwhile; the wait
    // is bounded so that a page without a model never hangs.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nBatchWaitMs);
    while (!m_bBatchFinished.load()) {
        // The steady clock keeps the limit independent of changes to the system time. With
        // m_nBatchWaitMs at 5000, for example, the loop gives up after about 5 seconds, late by
        // little more than one sleep of 20 ms.
        if (!m_pOrgModel || std::chrono::steady_clock::now() >= until)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

void COrgnizationFrame::OnBatchAddOrgStarted()
{
    // Disconnects before the model is swapped. Otherwise selection changes raised by the swap
    // could run OnSelectionChanged while the tree is being rebuilt.
    if (QItemSelectionModel* selection = m_pOrgniztionTree->selectionModel())
        disconnect(selection, nullptr, this, nullptr);
    // An empty model stands in while the real one is rebuilt, so the view does not react to the
    // individual rows. It is made once and kept for later batches.
    if (!m_pPlaceholderModel)
        m_pPlaceholderModel = new QStandardItemModel(this);
    m_pOrgniztionTree->setModel(m_pPlaceholderModel);
}

void COrgnizationFrame::OnBatchAddOrgFinished()
{
    m_bBatchFinished.store(true);
    m_pOrgniztionTree->setModel(m_pOrgModel);
    // A model given anew brings a new header: the column fits its names again.
    m_pOrgniztionTree->SetColumnResizeToContents(0);
    m_pOrgniztionTree->expandToDepth(1);
    connect(m_pOrgniztionTree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &COrgnizationFrame::OnSelectionChanged);
    connect(m_pOrgniztionTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &COrgnizationFrame::OnSelectionChanged);
}

// Organisations.

void COrgnizationFrame::OnClickedOrgnizationItem(QModelIndex miIndex)
{
    // Shows one organisation: first its devices, then its persons through the proxy's filter. An
    // invalid index still reaches the device list, which is emptied by it, but leaves the person
    // filter as it was.
    if (m_pOutDoorDevModel)
        LoadOrgOutDoorDevs(miIndex);
    if (!miIndex.isValid())
        return;
    m_pPersonelFilter->setFilterRole(CPersonelListModel::kOrgKeyRole);
    // Level 1 is the root, to which the whole tree belongs, so an empty pattern accepts every row.
    // This avoids a pattern that lists the keys of the entire tree.
    if (miIndex.data(Viewhub::COrgnizationExModel::kOrgLevelRole).toInt() == 1) {
        m_pPersonelFilter->setFilterRegularExpression(QString());
    } else {
        // The filter names the organisation and those below it. Keys K1, K5 and K7 give
        // ^(K1|K5|K7)$; the anchors matter, because without them K1 would also match a row with
        // the key K12.
        QStringList keys{
            CPersonelListModel::OrgKey(miIndex.data(Viewhub::COrgnizationExModel::kOrgNumberRole).toInt())};
        std::vector<OrgnizationInfo> below;
        Orgs()->GetAllSubOrgnizationInfo(
            miIndex.data(Viewhub::COrgnizationExModel::kOrgIdRole).toString().toStdString(), below);
        for (const OrgnizationInfo& o : below)
            keys.append(CPersonelListModel::OrgKey(o.ID));
        m_pPersonelFilter->setFilterRegularExpression(QStringLiteral("^(") + keys.join(QLatin1Char('|')) +
                                                      QStringLiteral(")$"));
    }
    // Without dynamic filtering the proxy sorts when told: by person number.
    m_pPersonelFilter->sort(CPersonelListModel::kColCode, Qt::AscendingOrder);
    m_pPersonelTable->UpdatePage();
}

// Filters first and sets the buttons afterwards, so browsing works without the organisation right;
// the editing buttons alone depend on it.
void COrgnizationFrame::OnSelectionChanged()
{
    const QModelIndex current = m_pOrgniztionTree->currentIndex();
    OnClickedOrgnizationItem(current);
    if (!m_bOrgnizationRight) {
        for (QWidget* b : {m_pBtnEditOrgnization, m_pBtnDelOrgnization, m_pBtnAddOrgnization})
            b->setEnabled(false);
        return;
    }
    // Add stays on without a current item, since the first organisation of an empty tree has no
    // parent to select; Modify and Delete need one.
    m_pBtnAddOrgnization->setEnabled(true);
    m_pBtnEditOrgnization->setEnabled(current.isValid());
    m_pBtnDelOrgnization->setEnabled(current.isValid());
}

void COrgnizationFrame::OnAddOrgnization()
{
    std::string parentId;
    QModelIndex parent;
    int level = 1;
    // With a root present a new organisation needs a parent, which is the current item. In an
    // empty tree these tests are skipped, and the organisation is added at level 1 with an empty
    // parent id.
    if (m_pOrgModel && m_pOrgModel->HasRootItem()) {
        parent = m_pOrgniztionTree->currentIndex();
        if (!parent.isValid()) {
            ShowNotice(tr("Please select a orgnization as parent orgnization."));
            return;
        }
        // The child would lie one level below, so a parent already at kMaxOrgLevel is refused:
        // with a limit of 10, a parent at 9 still takes a child at 10.
        if (parent.data(Viewhub::COrgnizationExModel::kOrgLevelRole).toInt() >= kMaxOrgLevel) {
            ShowNotice(tr("Department depth can't be bigger than 10."));
            return;
        }
        parentId = parent.data(Viewhub::COrgnizationExModel::kOrgIdRole).toString().toStdString();
        if (CRefPtr<COrgnization> org = Orgs()->FindOrgnization(parentId, std::string()))
            level = org->GetOrgLevel() + 1;
    }
    if (m_pOrgModel)
        m_pOrgModel->SetDeleteParentIndex(parent);
    CAddOrgnization dialog(parentId, false, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const CRefPtr<COrgnization> added = Orgs()->AddOrgnization(TesselGUIToolkit::ConvertFromUnicode(dialog.GetName()),
                                                               parentId, std::string(), level, true);
    ShowNotice(added ? tr("Add orgnization succeed.") : tr("Add orgnization failed."));
    m_pOrgniztionTree->expand(parent);
}

void COrgnizationFrame::OnEditOrgnization()
{
    const QModelIndex current = m_pOrgniztionTree->currentIndex();
    if (!current.isValid()) {
        ShowNotice(tr("Please select a orgnization."));
        return;
    }
    const CRefPtr<COrgnization> org = Orgs()->FindOrgnization(
        current.data(Viewhub::COrgnizationExModel::kOrgIdRole).toString().toStdString(), std::string());
    if (!org)
        return;
    CAddOrgnization dialog(org->GetParentID(), true, this);
    dialog.SetName(current.data(Qt::DisplayRole).toString());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string name = TesselGUIToolkit::ConvertFromUnicode(dialog.GetName());
    if (name == org->GetOrgName())
        return;
    if (!org->SetOrgName(name)) {
        ShowNotice(tr("Modify orgnization failed."));
        return;
    }
    // The tree shows the stored name at once.
    m_pOrgModel->setData(current, dialog.GetName(), Qt::DisplayRole);
    // Paths are built from names, so the rename reaches persons in the organisations below as well
    // as in this one.
    m_pListModel->RefreshOrgnizationPath();
    // The device rows belong to one organisation, so the first row tells whether the panel shows
    // the renamed one. An empty panel has no path to correct.
    if (m_pOutDoorDevModel && m_pOutDoorDevModel->rowCount() > 0 &&
        m_pOutDoorDevModel->index(0, 1).data(COutDoorDevListModel::kOrgGuidRole).toString().toStdString() ==
            org->GetOrgID())
        m_pOutDoorDevModel->SetOrgnizationPath(
            TesselGUIToolkit::ConvertToUnicode(Orgs()->GetOrgnizationPath(org->GetOrgID())));
    ShowNotice(tr("Modify orgnization succeed."));
}

void COrgnizationFrame::OnDelOrgnization()
{
    const QModelIndex current = m_pOrgniztionTree->currentIndex();
    if (!current.isValid()) {
        ShowNotice(tr("Please select a orgnization."));
        return;
    }
    const std::string id = current.data(Viewhub::COrgnizationExModel::kOrgIdRole).toString().toStdString();
    const QModelIndex parent = current.parent();
    const std::string parentId = parent.isValid()
                                     ? parent.data(Viewhub::COrgnizationExModel::kOrgIdRole).toString().toStdString()
                                     : std::string();
    m_pOrgModel->SetDeleteParentIndex(parent);
    if (Orgs()->HasPersonelInSubTree(id, parentId)) {
        ShowNotice(tr("There are personels under this orgnization, please delete the personels first."));
        return;
    }
    if (!TesselGUIToolkit::CWarningDlg::CheckMessageInfo(
            tr("Information"), tr("Are you sure to delete the selected orgnization?"), this, QPixmap()))
        return;
    // This call and the one after the deletion form a bracket that has to be closed on success and
    // failure alike, which is why the result is kept and reported afterwards.
    Orgs()->PostManagerState(true, false);
    const bool ok = Doorward::RunWithChaseDialog(
        this, [id, parentId](COrgnizationFrame*) { return Orgs()->DeleteOrgnization(id, parentId); }, this);
    Orgs()->PostManagerState(false, false);
    ShowNotice(ok ? tr("Delete the orgnization succeed.") : tr("Delete the orgnization failed."));
    m_pOrgniztionTree->expand(parent);
    OnClickedOrgnizationItem(parent);
}

void COrgnizationFrame::OnProcessDragDrop(QModelIndex source, QModelIndex target)
{
    if (!source.isValid() || !target.isValid())
        return;
    // A move changes the tree as much as an edit does: the same right.
    if (!m_bOrgnizationRight)
        return;
    const int targetLevel = target.data(Viewhub::COrgnizationExModel::kOrgLevelRole).toInt();
    const int sourceLevel = source.data(Viewhub::COrgnizationExModel::kOrgLevelRole).toInt();
    if (sourceLevel == 1 || !COrgnizationTreeview::IsDropAccepted(source, target))
        return;
    const std::string sourceId = source.data(Viewhub::COrgnizationExModel::kOrgIdRole).toString().toStdString();
    const std::string targetId = target.data(Viewhub::COrgnizationExModel::kOrgIdRole).toString().toStdString();
    int maxLevel = 0;
    Orgs()->GetMaxSubTreeLevel(sourceId, maxLevel);
    // maxLevel - sourceLevel is the depth of the moved subtree below its head, and the head lands
    // at targetLevel + 1. A source at level 3 with its deepest descendant at 5, dropped on level
    // 6, reaches 5 - 3 + 6 + 1 = 9, which a limit of 10 allows; a target at level 8 would give 11.
    if (maxLevel - sourceLevel + targetLevel + 1 > kMaxOrgLevel)
        return;
    // Children of one parent may not share a name after a move, so the name is looked up under the
    // target first; a hit leaves the store and the tree unchanged.
    if (Orgs()->FindOrgnizationByNameAndParent(targetId,
                                               TesselGUIToolkit::ConvertFromUnicode(source.data().toString()))) {
        ShowNotice(tr("The same name already existed."));
        return;
    }
    // The store first, as one unit; the tree and the person list follow only a move that stood.
    if (!Orgs()->MoveOrgnization(sourceId, targetId, targetLevel)) {
        ShowNotice(tr("Move the orgnization failed."));
        return;
    }
    // Remembered for OnOrgRowsChanged: when MoveItem removes rows from the model, that slot
    // selects the target again and clears the memory. The clearing at the end covers a move that
    // removed none.
    m_indexRememberedTarget = target;
    m_pOrgModel->MoveItem(source, target);
    m_pListModel->RefreshOrgnizationPath();
    // The index is looked up anew by id, because the move may have shifted rows and made the old
    // index stale.
    const QModelIndex moved = m_pOrgModel->IndexOfOrg(QString::fromStdString(targetId));
    m_pOrgniztionTree->selectionModel()->setCurrentIndex(moved, QItemSelectionModel::ClearAndSelect);
    m_indexRememberedTarget = QModelIndex();
}

void COrgnizationFrame::OnOrgRowsChanged()
{
    // Acts during a move alone. A plain deletion finds no remembered target and leaves the
    // selection to the view.
    if (m_indexRememberedTarget.isValid()) {
        m_pOrgniztionTree->selectionModel()->select(m_indexRememberedTarget, QItemSelectionModel::Select);
        m_indexRememberedTarget = QModelIndex();
    }
}

void COrgnizationFrame::OnSignalOrgChanged(QString strOrgChanged)
{
    // The table is filtered again when the reported organisation lies outside the shown subtree,
    // because the proxy does not filter again on a data change by itself. Inside the subtree the
    // row may stay, so nothing is done.
    const QModelIndex current = m_pOrgniztionTree->currentIndex();
    if (current.isValid() && !IsOrgInSubtree(current, strOrgChanged))
        OnClickedOrgnizationItem(current);
}

// Searches depth first and counts the item itself as part of its subtree. It stops at the first
// hit; an invalid index or an id not found below gives false.
bool COrgnizationFrame::IsOrgInSubtree(const QModelIndex& index, const QString& strOrgID) const
{
    if (!index.isValid())
        return false;
    if (index.data(Viewhub::COrgnizationExModel::kOrgIdRole).toString() == strOrgID)
        return true;
    const QAbstractItemModel* model = index.model();
    for (int r = 0; r < model->rowCount(index); ++r) {
        if (IsOrgInSubtree(model->index(r, 0, index), strOrgID))
            return true;
    }
    return false;
}

void COrgnizationFrame::SplitOrgPath(const std::string& strPath, std::vector<std::string>& names)
{
    CBackupStaffInfoObject::SplitOrgPath(strPath, names);
}

// Persons.

QModelIndex COrgnizationFrame::GetCurrentPersonelIndex() const
{
    // Takes the current row, not the selection, and maps it from the table to the source model.
    // The result can be invalid, so callers test it before they read the person id.
    const QItemSelectionModel* selection = m_pPersonelTable->GetTableView()->selectionModel();
    if (!selection || !m_pListModel)
        return QModelIndex();
    return m_pPersonelTable->MapToSourceIndex(selection->currentIndex());
}

// Reads the tree's current item; on false the outputs stay untouched. Callers must keep orgIndex
// and orgNumber apart: both are plain ints, and SetBatchTemplateOrgnization takes them in the
// other order.
bool COrgnizationFrame::CurrentOrgnization(std::string& orgId, int& orgIndex, int& orgNumber) const
{
    const QModelIndex current = m_pOrgniztionTree->currentIndex();
    if (!current.isValid())
        return false;
    orgId = TesselGUIToolkit::ConvertFromUnicode(current.data(Viewhub::COrgnizationExModel::kOrgIdRole).toString());
    orgIndex = current.data(Viewhub::COrgnizationExModel::kOrgIndexRole).toInt();
    orgNumber = current.data(Viewhub::COrgnizationExModel::kOrgNumberRole).toInt();
    return true;
}

// Common test before a person is added; it shows its own notice on refusal. orgId is filled even
// when the limit then refuses, so the return value decides.
bool COrgnizationFrame::CanAddPersonel(std::string& orgId)
{
    int orgIndex = 0, orgNumber = 0;
    if (!CurrentOrgnization(orgId, orgIndex, orgNumber)) {
        ShowNotice(tr("Please select a orgnization."));
        return false;
    }
    // A limit of 100 with 100 persons leaves 0 and refuses; with 99 persons one more is let
    // through.
    if (Personels()->GetPersonelLimit() - Personels()->GetPersonelCount() <= 0) {
        ShowNotice(tr("No more person can be added."));
        return false;
    }
    return true;
}

void COrgnizationFrame::OnAddPersonel()
{
    std::string orgId;
    if (!CanAddPersonel(orgId))
        return;
    auto* dialog = new CAddPersonel(orgId, m_bOutdoorPanelOn, this);
    // Kept so that OnContinueAddPersonel can save from the dialog while exec is still running.
    m_pPersonelDialog = dialog;
    connect(dialog, &CAddPersonel::SignalContinueAddPersonel, this, &COrgnizationFrame::OnContinueAddPersonel);
    if (dialog->exec() == QDialog::Accepted)
        SaveNewPersonel(dialog);
    delete dialog;
    m_pPersonelDialog = nullptr;
}

// Saves the person in the open dialog without closing it, so that another can follow. The limit is
// tested again, since an earlier save may have used the last free place.
void COrgnizationFrame::OnContinueAddPersonel()
{
    std::string orgId;
    if (!CanAddPersonel(orgId))
        return;
    if (m_pPersonelDialog)
        SaveNewPersonel(m_pPersonelDialog);
}

// The organisation is read from the tree at the moment of the save; the id given to the dialog's
// constructor is not used here. Three fields carry it: PersonelIndex the index, PersonelOrgID the
// id and ORGID the number.
bool COrgnizationFrame::SaveNewPersonel(CAddPersonel* dialog)
{
    std::string orgId;
    int orgIndex = 0, orgNumber = 0;
    if (!dialog || !CurrentOrgnization(orgId, orgIndex, orgNumber))
        return false;
    CPersonelService::PersonelEdit edit = EditOf(dialog);
    edit.info.PersonelIndex = orgIndex;
    DBSessionUtil::CopyFixedText(edit.info.PersonelOrgID, orgId);
    edit.info.ORGID = orgNumber;
    std::vector<std::string> refused;
    // An empty id means that the add failed. Refused cards do not fail the save; they come back
    // separately and are named in the notice.
    const std::string id = CPersonelService::AddPersonel(orgId, edit, &refused);
    if (id.empty()) {
        ShowNotice(tr("Add personel failed."));
        return false;
    }
    StoreAttendance(id, dialog);
    ShowSaved(tr("Add personel succeed."), refused);
    return true;
}

void COrgnizationFrame::OnEditPersonel()
{
    const QModelIndex index = GetCurrentPersonelIndex();
    if (!index.isValid())
        return;
    const std::string id = index.data(CPersonelListModel::kPersonelIdRole).toString().toStdString();
    const CRefPtr<CPersonel> person = Personels()->GetPersonelByID(id);
    if (!person)
        return;
    CAddPersonel dialog(QString::fromStdString(id), person->GetPersonelOrgID(), m_bOutdoorPanelOn, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    SaveModifiedPersonel(id, &dialog);
}

// Also called for the dialog of modelling failures, which passes its own id and person dialog. The
// person is looked up again, because it may have been deleted while the dialog was open.
bool COrgnizationFrame::SaveModifiedPersonel(const std::string& personelId, CAddPersonel* dialog)
{
    if (!dialog || !Personels()->GetPersonelByID(personelId))
        return false;
    std::vector<std::string> refused;
    if (!CPersonelService::ModifyPersonel(personelId, EditOf(dialog), &refused)) {
        ShowNotice(tr("Modify personel failed."));
        return false;
    }
    StoreAttendance(personelId, dialog);
    ShowSaved(tr("Modify personel succeed."), refused);
    return true;
}

// Returns the ids from the last entry of the selection to the first, since the loop runs
// backwards. Rows that do not map to a source row are left out, so the result can be shorter than
// the selection.
std::vector<std::string> COrgnizationFrame::SelectedPersonelIDs() const
{
    std::vector<std::string> ids;
    const QItemSelectionModel* selection = m_pPersonelTable->GetTableView()->selectionModel();
    if (!selection || !m_pListModel)
        return ids;
    const QModelIndexList rows = selection->selectedRows(0);
    for (int i = rows.size() - 1; i >= 0; --i) {
        const QModelIndex source = m_pPersonelTable->MapToSourceIndex(rows[i]);
        if (source.isValid())
            ids.push_back(source.data(CPersonelListModel::kPersonelIdRole).toString().toStdString());
    }
    return ids;
}

void COrgnizationFrame::OnDelPersonel()
{
    const std::vector<std::string> ids = SelectedPersonelIDs();
    if (ids.empty())
        return;
    if (!TesselGUIToolkit::CWarningDlg::CheckMessageInfo(
            tr("Information"), tr("Are you sure to delete the selected personel?"), this, QPixmap()))
        return;
    QStringList failed;
    // The worker opens and closes the batch of the deletes on its own thread, which holds the
    // batch's transaction; a batch that did not stand deleted nobody.
    const int deleted = Doorward::RunWithChaseDialog(
        this, [this, ids, &failed](COrgnizationFrame*) { return DeletePersonels(ids, &failed); }, this);
    // The count gives three outcomes: of 5 persons, 0 deleted means that all failed, 5 means
    // success, and 3 leads to a list of the names reported as failed.
    if (deleted == 0)
        ShowNotice(tr("Deleting all persons failed!"));
    else if (deleted == static_cast<int>(ids.size()))
        ShowNotice(tr("Deleting all persons succeeded!"));
    else
        ShowNotice(tr("Failed to delete") + QStringLiteral(":\n") + failed.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// Names come from the service in the store's encoding and are converted for display. failedNames
// may be null when the caller does not need them.
int COrgnizationFrame::DeletePersonels(std::vector<std::string> ids, QStringList* failedNames)
{
    std::vector<std::string> failed;
    const int deleted = CPersonelService::DeletePersonels(ids, &failed);
    if (failedNames) {
        for (const std::string& name : failed)
            failedNames->append(TesselGUIToolkit::ConvertToUnicode(name));
    }
    return deleted;
}

void COrgnizationFrame::SetBatchTemplate(const std::string& personelId)
{
    m_batchTemplate = CPersonelService::TemplateOf(personelId);
}

// Used when there is no person to copy. present = false marks that, while the remaining fields of
// m_batchTemplate keep older values, so present has to be tested before they are used. The number
// comes before the index here.
void COrgnizationFrame::SetBatchTemplateOrgnization(const std::string& orgId, int orgNumber, int orgIndex)
{
    m_batchTemplate.present = false;
    m_batchTemplate.orgId = orgId;
    m_batchTemplate.orgNumber = orgNumber;
    m_batchTemplate.personelIndex = orgIndex;
}

void COrgnizationFrame::OnBatchAddPersonels()
{
    // With persons in the table, the current one is the pattern for the new ones and must be
    // chosen; an empty table falls back to the organisation alone.
    if (m_pPersonelFilter->rowCount() > 0) {
        const QModelIndex current = GetCurrentPersonelIndex();
        if (!current.isValid()) {
            ShowNotice(tr("Please select a personel to copy datas."));
            return;
        }
        SetBatchTemplate(current.data(CPersonelListModel::kPersonelIdRole).toString().toStdString());
    } else {
        std::string orgId;
        int orgIndex = 0, orgNumber = 0;
        if (!CurrentOrgnization(orgId, orgIndex, orgNumber)) {
            ShowNotice(tr("Please select a orgnization."));
            return;
        }
        SetBatchTemplateOrgnization(orgId, orgNumber, orgIndex);
    }
    CBatchPersonel dialog(m_batchTemplate.present, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QStringList codes;
    std::vector<int> fields;
    dialog.GetBatchData(codes, fields);
    // The worker opens and closes the batch of the adds on its own thread, which holds the
    // batch's transaction.
    const BatchAddResult result = Doorward::RunWithChaseDialog(
        this, [this, codes, fields](COrgnizationFrame*) { return BatchAddPersonels(codes, fields); }, this);
    // The notice tells what the run did, not what was hoped for before it.
    if (!result.stored)
        ShowNotice(tr("Adding the persons failed, nothing was stored."));
    else if (result.skipped == 0)
        ShowNotice(tr("All persons are add succeeded."));
    else
        ShowNotice(tr("%1 persons added, %2 updated, %3 not added.")
                       .arg(result.added)
                       .arg(result.updated)
                       .arg(result.skipped));
}

// Turns the codes into UTF-8 and hands them over with the template. It runs on the worker and
// reads m_batchTemplate there, which works because the GUI thread sits in the busy dialog and does
// not set it meanwhile.
COrgnizationFrame::BatchAddResult COrgnizationFrame::BatchAddPersonels(const QStringList& codes,
                                                                       const std::vector<int>& fields)
{
    std::vector<std::string> codeTexts;
    codeTexts.reserve(codes.size());
    for (const QString& code : codes)
        codeTexts.push_back(code.toStdString());
    return CPersonelService::BatchAddPersonels(codeTexts, fields, m_batchTemplate);
}

void COrgnizationFrame::OnChangeOrgnization()
{
    const std::vector<std::string> ids = SelectedPersonelIDs();
    if (ids.empty()) {
        ShowNotice(tr("Please select the personels to adjust orgnization."));
        return;
    }
    CAdjustDepartment dialog(this);
    dialog.SetModel(m_pOrgModel);
    if (m_pOrgniztionTree->currentIndex().isValid())
        dialog.SetCurrentIndex(m_pOrgniztionTree->currentIndex());
    if (dialog.exec() != QDialog::Accepted || dialog.GetOrgID().empty())
        return;
    MovePersonels(ids, dialog.GetOrgID());
}

int COrgnizationFrame::MovePersonels(const std::vector<std::string>& ids, const std::string& targetOrgId)
{
    return CPersonelService::MovePersonels(ids, targetOrgId);
}

// The mode is not stored but read from the search field. isHidden is used because isVisible would
// also be false while the page itself is not shown.
bool COrgnizationFrame::IsAdvancedSearch() const
{
    return m_pLineEditSearch->isHidden();
}

std::vector<CRefPtr<CPersonel>> COrgnizationFrame::MatchPersonels(SearchQuery query)
{
    // A field matches when it holds the text as it is typed: pattern characters are literal.
    const auto pattern = [](const QString& text, bool anyCase) {
        // exactMatch needs the whole text to fit, so .* on both sides turns the test into a search
        // for a part. A typed a.b finds xa.by but not axb, because escape takes the dot literally.
        return QRegExp(QStringLiteral(".*") + QRegExp::escape(text) + QStringLiteral(".*"),
                       anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive, QRegExp::RegExp);
    };
    // The organisations arrive resolved, so this worker code does not read the tree. Persons of
    // other organisations are skipped, and an empty list finds nobody.
    const std::unordered_set<std::string> orgs(query.orgIds.begin(), query.orgIds.end());
    // The quick text passes through the store's encoding and back, as the names compared below
    // come from it too, and ignores case. The advanced patterns respect case.
    const QRegExp quick =
        pattern(TesselGUIToolkit::ConvertToUnicode(TesselGUIToolkit::ConvertFromUnicode(query.text)), true);
    const QRegExp code = pattern(query.code, false);
    const QRegExp name = pattern(query.name, false);
    const QRegExp cardNo = pattern(query.cardNo, false);
    // A person counts as found when one of the cards fits; ids for which the manager returns no
    // card are passed over.
    const auto anyCard = [](const CRefPtr<CPersonel>& p, const QRegExp& re) {
        std::vector<std::string> ids;
        p->GetCardIDs(ids);
        for (const std::string& id : ids) {
            if (CRefPtr<CCard> card = Cards()->GetCardByID(id))
                if (re.exactMatch(QString::fromStdString(card->GetCardNo())))
                    return true;
        }
        return false;
    };
    std::vector<CRefPtr<CPersonel>> all, found;
    Personels()->GetAllPersonels(all);
    for (const CRefPtr<CPersonel>& p : all) {
        if (!orgs.count(p->GetPersonelOrgID()))
            continue;
        const QString personName = TesselGUIToolkit::ConvertToUnicode(p->GetPersonelName());
        bool match;
        if (!query.advanced) {
            match = quick.exactMatch(personName) || anyCard(p, quick);
        } else {
            PersonelInfo info;
            p->GetPersonelInfo(info);
            // The conditions must hold together, and an empty one is left out. Gender 1 with the
            // name Li finds persons of gender 1 whose names contain Li, whatever their codes and
            // cards.
            match = (query.gender == 0 || query.gender == info.PersonelGender) &&
                    (query.code.isEmpty() || code.exactMatch(QString::fromStdString(FixedText(info.PersonelCode)))) &&
                    (query.name.isEmpty() || name.exactMatch(personName)) &&
                    (query.cardNo.isEmpty() || anyCard(p, cardNo));
        }
        if (match)
            found.push_back(p);
    }
    return found;
}

void COrgnizationFrame::OnSearchPersonel()
{
    SearchQuery query;
    query.advanced = IsAdvancedSearch();
    query.text = m_pLineEditSearch->text();
    query.code = m_pEditPersonelNo->text();
    query.name = m_pEditPersonelName->text();
    query.cardNo = m_pEditCardNo->text();
    query.gender = m_pComboGender->currentData().toInt();
    // A search without a condition is taken as a request for the normal view. Gender 0 counts as
    // no condition, while choosing 1 alone is enough for an advanced search.
    if ((!query.advanced && query.text.isEmpty()) || (query.advanced && query.code.isEmpty() && query.name.isEmpty() &&
                                                      query.cardNo.isEmpty() && query.gender == 0)) {
        RestoreOrgnizationView();
        return;
    }
    if (!m_pSearchResult)
        m_pSearchResult = new CPersonelSearchResultModel(this);
    // The search covers the current organisation and those below it, or the first top-level one
    // when nothing is current. The ids are collected here on the GUI thread and travel in query.
    const QModelIndex current = m_pOrgniztionTree->currentIndex().isValid()
                                    ? m_pOrgniztionTree->currentIndex()
                                    : (m_pOrgModel ? m_pOrgModel->index(0, 0) : QModelIndex());
    const std::string orgId = current.data(Viewhub::COrgnizationExModel::kOrgIdRole).toString().toStdString();
    if (!orgId.empty()) {
        query.orgIds.push_back(orgId);
        std::vector<OrgnizationInfo> below;
        Orgs()->GetAllSubOrgnizationInfo(orgId, below);
        for (const OrgnizationInfo& o : below)
            query.orgIds.push_back(o.OrgID);
    }
    const std::vector<CRefPtr<CPersonel>> found = Doorward::RunWithChaseDialog(
        this, [this, query](COrgnizationFrame*) { return MatchPersonels(query); }, this);
    m_pSearchResult->Clear();
    for (const CRefPtr<CPersonel>& p : found)
        m_pSearchResult->AddPersonel(p);
    // Changes in the person list no longer refresh the table while results are shown;
    // RestoreOrgnizationView connects them again.
    ConnectListModel(false);
    m_pPersonelFilter->setSourceModel(m_pSearchResult);
    // The results are already limited to the organisations searched, so the filter left over from
    // the tree is removed; it could otherwise hide rows.
    m_pPersonelFilter->setFilterRegularExpression(QString());
    m_pPersonelTable->SetModel(m_pPersonelFilter);
    m_pPersonelTable->UpdatePage();
    QLineEdit* cursorAt = query.advanced ? m_pEditPersonelNo : static_cast<QLineEdit*>(m_pLineEditSearch);
    cursorAt->setCursorPosition(cursorAt->text().size());
}

void COrgnizationFrame::RestoreOrgnizationView()
{
    // The source is swapped back only when search results are shown; in the normal view this
    // method just connects and filters again.
    if (m_pPersonelFilter->sourceModel() != m_pListModel) {
        m_pPersonelFilter->setSourceModel(m_pListModel);
        m_pPersonelTable->SetModel(m_pPersonelFilter);
    }
    ConnectListModel(true);
    m_pPersonelFilter->setFilterKeyColumn(CPersonelListModel::kColOrgnization);
    OnClickedOrgnizationItem(m_pOrgniztionTree->currentIndex().isValid() ? m_pOrgniztionTree->currentIndex()
                             : m_pOrgModel                               ? m_pOrgModel->index(0, 0)
                                                                         : QModelIndex());
}

void COrgnizationFrame::OnRestorePersonels()
{
    // Clears the fields of both search modes, so a condition hidden by the mode switch can't act
    // in a later search.
    for (QLineEdit* e :
         std::initializer_list<QLineEdit*>{m_pLineEditSearch, m_pEditPersonelNo, m_pEditPersonelName, m_pEditCardNo})
        e->clear();
    m_pComboGender->setCurrentIndex(0);
    RestoreOrgnizationView();
}

void COrgnizationFrame::OnAdvancedSearchBtnClicked()
{
    // Read before the visibility changes, since the search field carries the mode. The button then
    // names the mode it leads to next: after a switch to advanced it says "Normal Search".
    const bool toAdvanced = !m_pLineEditSearch->isHidden();
    m_pBtnAdvancedSearch->setText(toAdvanced ? tr("Normal Search") : tr("Advanced Search"));
    m_pLineEditSearch->setVisible(!toAdvanced);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pLablePersonelNo, m_pEditPersonelNo, m_pLablePersonelName,
                                                      m_pEditPersonelName, m_pLableCardNo, m_pEditCardNo,
                                                      m_pLableGender, m_pComboGender, m_pBtnReset})
        w->setVisible(toAdvanced);
    OnRestorePersonels();
}

void COrgnizationFrame::OnBatchIssueCards()
{
    CBatchCard dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::vector<CardInfo> issued;
    dialog.GetCardInfos(issued);
    ShowNotice(IssueBatchCards(issued));
}

QString COrgnizationFrame::IssueBatchCards(std::vector<CardInfo> issued)
{
    // Occupied and refused cards are separate results and can occur together: occupied numbers get
    // a line each, refused ones share a single line.
    const CPersonelService::IssueResult result = CPersonelService::IssueBatchCards(std::move(issued));
    QString text;
    if (result.occupied.empty()) {
        text = tr("Issued card succeeded.");
    } else {
        text = tr("Issue card error,the follow cards are occupied.");
        for (const std::string& no : result.occupied)
            text += QLatin1Char('\n') + QString::fromStdString(no);
    }
    // A card the store refuses (a person at the card limit) is named instead of passed over.
    if (!result.refused.empty())
        text += QLatin1Char('\n') + tr("These cards were not added: %1").arg(JoinTexts(result.refused));
    return text;
}

void COrgnizationFrame::OnBtnReadCard()
{
    CCardSenderController* sender = TesselGUIToolkit::CObjectSingleton<CCardSenderController>::Instance();
    // The button toggles, and m_bCardReading decides the direction. The flag is set only after the
    // sender has been initialised, so after a failed start the next click tries to start again.
    if (m_bCardReading) {
        if (sender) {
            sender->UnInitCardSender();
            disconnect(sender, qOverload<std::string>(&CCardSenderController::SignalCardNo), this,
                       &COrgnizationFrame::OnCardNoReceive);
        }
        m_pBtnReadCard->setText(tr("Start Read"));
        m_bCardReading = false;
        return;
    }
    if (sender)
        sender->InitCardSender();
    if (!sender || !sender->m_bInit) {
        m_pBtnReadCard->setText(tr("Start Read"));
        ShowNotice(tr("Read card number from Issuer faild."));
        return;
    }
    // Disconnecting first keeps a single connection; two would deliver the same card number to the
    // slot twice.
    disconnect(sender, qOverload<std::string>(&CCardSenderController::SignalCardNo), this,
               &COrgnizationFrame::OnCardNoReceive);
    connect(sender, qOverload<std::string>(&CCardSenderController::SignalCardNo), this,
            &COrgnizationFrame::OnCardNoReceive);
    m_pBtnReadCard->setText(tr("Stop Read"));
    m_bCardReading = true;
}

void COrgnizationFrame::OnCardNoReceive(std::string strCardNO)
{
    if (strCardNO.empty())
        return;
    const QString no = TesselGUIToolkit::ConvertToUnicode(strCardNO);
    // The number goes into the field of the mode in use. This method starts no search; it leaves
    // that to the Search button.
    if (IsAdvancedSearch())
        m_pEditCardNo->setText(no);
    else
        m_pLineEditSearch->setText(no);
}

// Outdoor devices of an organisation.

void COrgnizationFrame::SetOutdoorCount(int count)
{
    m_pLabelDeviceCount->setText(tr("Outdoor Device") + QStringLiteral("(%1)").arg(count));
}

void COrgnizationFrame::BuildOutdoorPanel()
{
    // The model doubles as the mark that the panel is built. A second call returns here, so the
    // buttons are not connected twice.
    if (m_pOutDoorDevModel)
        return;
    m_pOutDoorDevModel = new COutDoorDevListModel(this);
    m_pOutdoorDevTable->setModel(m_pOutDoorDevModel);
    m_pOutdoorDevTable->header()->resizeSection(0, 200);
    connect(m_pBtnBindDev, &QAbstractButton::clicked, this, &COrgnizationFrame::OnBindOutdoorDevice);
    connect(m_pBtnUnbindDev, &QAbstractButton::clicked, this, &COrgnizationFrame::OnUnbindDevice);
    connect(m_pOutdoorDevTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &COrgnizationFrame::OnOutdoorTableIndexChanged);
    m_pOutdoorPanel->show();
    m_bOutdoorPanelOn = true;
    // An organisation may already be current when the scene is chosen later; its devices would
    // otherwise stay missing until the next click in the tree.
    if (m_pOrgniztionTree->currentIndex().isValid())
        LoadOrgOutDoorDevs(m_pOrgniztionTree->currentIndex());
}

// Needs m_pOutDoorDevModel, so callers test it or have just made it. The list is emptied first, so
// an invalid index or an unknown organisation leaves no devices of the previous one behind.
void COrgnizationFrame::LoadOrgOutDoorDevs(const QModelIndex& orgIndex)
{
    m_pOutDoorDevModel->Clear();
    if (!orgIndex.isValid())
        return;
    const CRefPtr<COrgnization> org = Orgs()->FindOrgnization(
        orgIndex.data(Viewhub::COrgnizationExModel::kOrgIdRole).toString().toStdString(), std::string());
    if (!org)
        return;
    std::vector<std::string> bound;
    org->GetBindOutDoorDevGuids(bound);
    for (const std::string& guid : bound)
        m_pOutDoorDevModel->AddOutDoorDev(guid, orgIndex);
    // Makes the first device current, which selects its row and thereby enables Unbind Device
    // through OnOutdoorTableIndexChanged.
    if (!bound.empty())
        m_pOutdoorDevTable->setCurrentIndex(m_pOutDoorDevModel->index(0, 0));
    SetOutdoorCount(static_cast<int>(bound.size()));
}

// Looks the organisation up anew for an action on its devices. The result is null when nothing is
// current, so callers test it.
CRefPtr<COrgnization> COrgnizationFrame::CurrentOrgnizationEntity() const
{
    const QModelIndex current = m_pOrgniztionTree->currentIndex();
    if (!current.isValid())
        return CRefPtr<COrgnization>();
    return Orgs()->FindOrgnization(current.data(Viewhub::COrgnizationExModel::kOrgIdRole).toString().toStdString(),
                                   std::string());
}

void COrgnizationFrame::OnBindOutdoorDevice()
{
    // Binding changes the organisation as much as an edit does: the same right.
    if (!m_pOutDoorDevModel || !m_bOrgnizationRight)
        return;
    const CRefPtr<COrgnization> org = CurrentOrgnizationEntity();
    if (!org)
        return;
    // Asks the manager for the bound devices instead of the current organisation, so that a device
    // bound elsewhere is not offered either.
    std::vector<std::string> bound;
    Orgs()->GetBindOutDoorDevGuids(bound);
    const std::unordered_set<std::string> taken(bound.begin(), bound.end());
    std::vector<std::string> candidates;
    if (orvane::IAbstractZebDeviceManager* devices =
            Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager()) {
        std::vector<DeviceInfo> all;
        devices->GetDeviceList(all);
        for (const DeviceInfo& d : all) {
            // Candidates are outdoor devices that are not taken yet. Without a device manager the
            // list stays empty and the dialog still opens.
            if (d.iDeviceType == kOutdoorDeviceType && !taken.count(d.strDeviceGUID))
                candidates.push_back(d.strDeviceGUID);
        }
    }
    COutDoorDevSelect dialog(this);
    dialog.SetOutDoorDevs(candidates);
    if (dialog.exec() == QDialog::Accepted) {
        for (const std::string& guid : dialog.GetSelectedDevs()) {
            // The row is added after the binding has succeeded, so a refused one leaves no row.
            // The device added last becomes current.
            if (org->BindOutDoorDev(guid) && m_pOutDoorDevModel->AddOutDoorDev(guid, m_pOrgniztionTree->currentIndex()))
                m_pOutdoorDevTable->setCurrentIndex(m_pOutDoorDevModel->index(m_pOutDoorDevModel->rowCount() - 1, 0));
        }
    }
    SetOutdoorCount(m_pOutDoorDevModel->rowCount());
}

void COrgnizationFrame::OnUnbindDevice()
{
    if (!m_pOutDoorDevModel || !m_bOrgnizationRight)
        return;
    const CRefPtr<COrgnization> org = CurrentOrgnizationEntity();
    if (!org)
        return;
    const QModelIndex current = m_pOutdoorDevTable->currentIndex();
    if (current.isValid()) {
        const std::string device =
            current.sibling(current.row(), 0).data(COutDoorDevListModel::kDeviceGuidRole).toString().toStdString();
        std::vector<CRefPtr<CAcessGroup>> groups;
        Groups()->GetAcessGroupsByDevice(groups, device);
        const auto split = [](const std::string& list) {
            return QString::fromStdString(list).split(QLatin1Char('@'), Qt::KeepEmptyParts);
        };
        const QString orgId = QString::fromStdString(org->GetOrgID());
        QStringList affected;
        for (const CRefPtr<CAcessGroup>& g : groups) {
            // The organisations of a group are one text with @ between the ids. contains compares
            // whole parts, so an id that is just a piece of another does not count. The groups
            // found here are named in the question.
            if (split(g->GetOrgnizationGuid()).contains(orgId))
                affected.append(TesselGUIToolkit::ConvertToUnicode(g->GetGroupName()));
        }
        QString question;
        if (!affected.isEmpty())
            question = tr("Unbind the device will influent the access groups") + QStringLiteral(":\n") +
                       affected.join(QStringLiteral(";\n")) + QLatin1Char('\n');
        question += tr("Are you sure to Unbind the selected device?");
        if (!TesselGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), question, this, QPixmap()))
            return;
        // The device leaves the organisation first: a refused unbind leaves the groups as they were.
        if (org->UnbindOutDoorDev(device)) {
            m_pOutDoorDevModel->RemoveOutDoorDev(device);
            for (const CRefPtr<CAcessGroup>& g : groups) {
                // Each group found for the device gets this status, also one that does not name
                // this organisation.
                g->SetDownloadStatus(kGroupStatusException);
                QStringList parts = split(g->GetOrgnizationGuid());
                // A@B@C without B becomes A@C with the count 2. When A stood alone, the list is
                // empty and is written as an empty text with the count 0.
                parts.removeOne(orgId);
                if (parts.isEmpty())
                    g->SetOrgnizationGuid(std::string(), 0);
                else
                    g->SetOrgnizationGuid(parts.join(QLatin1Char('@')).toStdString(), parts.size());
            }
        } else {
            ShowNotice(tr("Unbind the device failed."));
        }
    }
    SetOutdoorCount(m_pOutDoorDevModel->rowCount());
}

void COrgnizationFrame::OnOutdoorTableIndexChanged(QItemSelection selected, QItemSelection deselected)
{
    (void)selected;
    (void)deselected;
    // The two arguments hold just what changed, so the selection model is asked for the rows
    // selected now.
    const QItemSelectionModel* selection = m_pOutdoorDevTable->selectionModel();
    m_pBtnUnbindDev->setEnabled(selection && selection->selectedRows(0).size() == 1);
}

// Persons from a device.

void COrgnizationFrame::OnGetPersonelsFromDev()
{
    m_strImportDeviceGuid.clear();
    const QModelIndex current = m_pOrgniztionTree->currentIndex();
    if (!current.isValid()) {
        ShowNotice(tr("Please select a orgnization."));
        return;
    }
    const std::string orgId = current.data(Viewhub::COrgnizationExModel::kOrgIdRole).toString().toStdString();
    CDataSyncWidget* sync = CDataSyncWidget::GetInstance(nullptr);
    // The sync prompt is held back from here on, and each return below has to lift that through
    // unblock. sync can be null, which unblock accepts.
    if (sync)
        sync->SetPromptBlocked(true);
    // offer tells whether a prompt held back meanwhile is shown now. The early exits pass false;
    // the way through the result dialog passes true.
    const auto unblock = [sync](bool offer) {
        if (!sync)
            return;
        sync->SetPromptBlocked(false);
        if (offer)
            sync->ShowIfPending();
    };
    CImportFromDeviceDlg choice(orgId, this);
    if (choice.exec() != QDialog::Accepted) {
        unblock(false);
        return;
    }
    m_strImportDeviceGuid = choice.GetDeviceGuid();
    orvane::IAbstractZebDeviceManager* devices = Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
    orvane::IAbstractZebDevice* device = devices ? devices->GetDevice(m_strImportDeviceGuid) : nullptr;
    if (!device) {
        unblock(false);
        return;
    }
    // Online needs a user id of 0 or more as well as the device's own report. Both are read before
    // ReleaseDevice, after which the pointer must not be used.
    const bool online = device->GetUserID() >= 0 && device->IsOnline();
    devices->ReleaseDevice(device);
    if (!online) {
        ShowNotice(tr("Device is off line."));
        unblock(false);
        return;
    }
    CImportFromDeviceResult result(m_strImportDeviceGuid, this);
    CDeviceImportRunner::Instance().Start(m_strImportDeviceGuid, orgId);
    result.exec();
    unblock(true);
}

// The dialog gets the save as a function, so a person corrected there takes the same path as one
// edited here, with attendance and notice. Capturing this holds, because the dialog lives on the
// stack of this call.
void COrgnizationFrame::OnBtnModelFailFace()
{
    CModelingFailRecord dialog(
        [this](const std::string& id, CAddPersonel* person) { return SaveModifiedPersonel(id, person); }, this);
    dialog.exec();
}

void COrgnizationFrame::OnShowCardCfg()
{
    CCardReaderFrame dialog(this);
    dialog.exec();
}

// The clicked index is tested for validity, but the person comes from the current row. The role
// tells which icon was hit: the card log, the attendance rules or the person editor.
void COrgnizationFrame::OnTableItemClicked(const QModelIndex& index, TesselGUIToolkit::CItemDataRole role)
{
    if (!index.isValid() || !m_bPersonelRight)
        return;
    const QModelIndex person = GetCurrentPersonelIndex();
    if (!person.isValid())
        return;
    const std::string id = person.data(CPersonelListModel::kPersonelIdRole).toString().toStdString();
    switch (role) {
    case TesselGUIToolkit::IconRole1: {
        CCardLogTab log(id, this);
        log.exec();
        break;
    }
    case TesselGUIToolkit::IconRole2: {
        AttendanceInfo flags;
        // Without a manager the dialog shows the flags as constructed, and accepting it stores
        // nothing.
        orvane::IAbstractAttendanceManager* manager = AttendanceManager();
        if (manager)
            manager->GetPersonelAttendance(id, flags.Flags.data());
        CAttendanceWidget dialog(flags, this);
        if (dialog.exec() == QDialog::Accepted && manager) {
            dialog.GetAttendanceInfo(&flags);
            manager->SetPersonelAttendance(id, flags.Flags.data());
        }
        break;
    }
    case TesselGUIToolkit::IconRole3:
        OnEditPersonel();
        break;
    default:
        break;
    }
}

// Import and export of the person file.

void COrgnizationFrame::OnImport()
{
    // The sync prompt is held back for the whole import and released on the single way out, also
    // after a cancelled choice; ShowIfPending then catches up on it.
    CDataSyncWidget* sync = CDataSyncWidget::GetInstance(nullptr);
    if (sync)
        sync->SetPromptBlocked(true);
    CImExportSelectDlg choice(CImExportSelectDlg::ImportPersonel, CImExportSelectDlg::ImportFace, this);
    // -1 stands for a cancelled choice and matches neither branch. Types 0 and 1 belong to
    // importing, while OnExport uses 2 and 3 of the same numbering.
    const int chosen = choice.exec() == QDialog::Accepted ? choice.GetSelectedType() : -1;
    if (chosen == 0)
        OnImportPersonels();
    else if (chosen == 1)
        OnImportFace();
    if (sync) {
        sync->SetPromptBlocked(false);
        sync->ShowIfPending();
    }
}

void COrgnizationFrame::OnExport()
{
    CImExportSelectDlg choice(CImExportSelectDlg::ExportPersonel, CImExportSelectDlg::ExportFace, this);
    const int chosen = choice.exec() == QDialog::Accepted ? choice.GetSelectedType() : -1;
    if (chosen == 2)
        OnExportPersonels();
    else if (chosen == 3)
        OnExportFace();
}

void COrgnizationFrame::OnImportFace()
{
    CImExportFacePicDlg files(QString(), 0, this);
    if (files.exec() != QDialog::Accepted)
        return;
    const std::string path = files.GetFilePath().toUtf8().toStdString();
    const std::string device = files.GetSelectedDevice().toUtf8().toStdString();
    CImportFaceResult result(this);
    // The manager is the process's; the thread holds nothing of the page, and the page waits
    // for it before it goes on.
    std::thread import([path, device] {
        Keel::CSingleton<CPersonelFaceImExportManager>::Instance()->StartImportFacePic(path, device);
    });
    // The dialog runs on the GUI thread while the other thread imports. The join after it is
    // needed, because destroying a joinable std::thread terminates the program.
    result.exec();
    import.join();
}

void COrgnizationFrame::OnExportFace()
{
    CImExportFacePicDlg files(QString(), 1, this);
    if (files.exec() != QDialog::Accepted)
        return;
    const std::string path = files.GetFilePath().toUtf8().toStdString();
    CPersonelFaceImExportManager* manager = Keel::CSingleton<CPersonelFaceImExportManager>::Instance();
    const bool ok = Doorward::RunWithChaseDialog(
        this, [manager, path](COrgnizationFrame*) { return manager->StartExportFacePic(path); }, this);
    if (ok)
        ShowNotice(tr("Exported."));
    else
        ShowNotice(tr("Export failed.") + QLatin1Char(' ') +
                   QString::fromUtf8(CPersonelFaceImExportManager::GetFileErrorText(manager->GetErrorCode()).c_str()));
}

bool COrgnizationFrame::SaveImportedPersonels(const StaffRows& rows)
{
    CBackupStaffInfoObject::SaveImportedPersonels(rows, m_nImportSaved,
                                                  TesselGUIToolkit::CObjectSingleton<CErrInfoController>::Instance());
    return true;
}

void COrgnizationFrame::OnImportPersonels()
{
    QString path;
    CImportStaffDlg dialog(path, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    path = dialog.GetFilePath();
    CErrInfoController* errors = TesselGUIToolkit::CObjectSingleton<CErrInfoController>::CreateInstance(this);
    CBackupStaffInfoObject* object = TesselGUIToolkit::CObjectSingleton<CBackupStaffInfoObject>::CreateInstance(this);
    // Held by a shared pointer, so the worker's lambda and this method see the same rows without
    // copying them.
    auto rows = std::make_shared<StaffRows>();
    // The file is parsed here on the GUI thread before the worker starts; total is the figure the
    // summary sets the saved count against.
    const int total = object->ParseImportFile(*rows, path, errors);
    m_nImportSaved = 0;
    // The worker reaches only the stores and the collector; the page waits in the busy dialog.
    // The batch's transaction belongs to the worker's thread, so the bracket runs there.
    auto saved = std::make_shared<int>(0);
    const bool stored = Doorward::RunWithChaseDialog(
        this,
        [rows, saved, errors](COrgnizationFrame*) {
            // The closing call gives the result: the count in saved means nothing if the batch
            // does not close successfully.
            Personels()->BatchOperate(true);
            CBackupStaffInfoObject::SaveImportedPersonels(*rows, *saved, errors);
            return Personels()->BatchOperate(false);
        },
        this);
    m_nImportSaved = *saved;
    QStringList lines = errors->GetErrors();
    if (!stored) {
        // The batch did not commit: nothing of the file is stored.
        m_nImportSaved = 0;
        lines.append(tr("Importing failed, nothing of the file was stored."));
    }
    // The summary comes last. With 10 records, 2 complaints and 8 saved it reads "Importing finish
    // 8 / 10."; without complaints it is the success line. After a failed batch it follows the
    // failure line as 0 / 10.
    if (stored && lines.isEmpty())
        lines.append(total != 0 ? tr("Importing succeed!")
                                : tr("Imported file contains no staff information, please check imported file."));
    else if (total != 0)
        lines.append(tr("Importing finish %1 / %2.").arg(m_nImportSaved).arg(total));
    COperationResultDlg result(lines, this);
    result.SetFileName(path);
    result.exec();
}

void COrgnizationFrame::OnExportPersonels()
{
    if (Personels()->GetPersonelCount() == 0) {
        ShowNotice(tr("No Personel to export."));
        return;
    }
    QString folder;
    CExportStaffDlg dialog(folder, this);
    CBackupStaffInfoObject* object = TesselGUIToolkit::CObjectSingleton<CBackupStaffInfoObject>::CreateInstance(this);
    // The progress window is made at the first export and reused, so its signals are connected
    // once. SignalBacupFinished later leads to OnAutoStopBackup, which ends its exec.
    if (!m_pProgress) {
        m_pProgress = new CBackupProgressBar(this);
        connect(m_pProgress, &CBackupProgressBar::SignalStopBackup, this, &COrgnizationFrame::OnStopBackup);
        connect(object, &CBackupStaffInfoObject::SignalUpdataProgress, m_pProgress, &CBackupProgressBar::UpdateState);
        connect(object, &CBackupStaffInfoObject::SignalBacupFinished, this, &COrgnizationFrame::OnAutoStopBackup);
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    folder = dialog.GetPath();
    // path() drops the last part of the chosen path, so the test asks the volume of the directory
    // around it.
    const QStorageInfo disk(QFileInfo(folder).path());
    // The shift by 20 turns bytes into whole MiB: 10485759 bytes give 9 and are refused, 10485760
    // give 10 and pass.
    if (!disk.isValid() || (disk.bytesAvailable() >> 20) < 10) {
        ShowNotice(tr("Low HDD space."));
        return;
    }
    std::vector<int> fields;
    dialog.GetSelectedFields(fields);
    // The fields are set before StartExport, which begins the work. The progress window opens only
    // if the export started; otherwise its exec could wait for a finish that does not come.
    object->SetExportFields(fields);
    if (object->StartExport(folder))
        m_pProgress->exec();
}

void COrgnizationFrame::OnStopBackup()
{
    // Answers the stop signal of the progress window. It asks the exporter to stop and hides the
    // window, which for a QDialog also ends its exec.
    if (CBackupStaffInfoObject* object = TesselGUIToolkit::CObjectSingleton<CBackupStaffInfoObject>::Instance())
        object->StopExport();
    if (m_pProgress)
        m_pProgress->hide();
}

void COrgnizationFrame::OnAutoStopBackup(bool completed)
{
    if (!m_pProgress)
        return;
    const CBackupStaffInfoObject* object = TesselGUIToolkit::CObjectSingleton<CBackupStaffInfoObject>::Instance();
    // Separates three ends: completed, a write failure with the exporter's own message, and a
    // cancelled run. WriteFailed tells the last two apart, as both arrive with completed = false.
    if (completed)
        ShowNotice(tr("Exported."));
    else if (object && object->WriteFailed())
        ShowNotice(object->GetMessage());
    else
        ShowNotice(tr("Cancel."));
    m_pProgress->done(completed ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace Doorward
