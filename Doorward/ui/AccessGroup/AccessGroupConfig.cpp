/*
 * Edits the members of one access group: its persons, its doors and devices, its name and its plan
 * template. Each half of the dialog has a tree with check boxes on the left and a flat list of
 * chosen entries on the right, and the arrow buttons copy checked entries over or remove selected
 * ones. In resident mode the organisations of the chosen persons are counted as well, and the path
 * they share decides which outdoor devices the door tree offers. Confirming checks the input and
 * copies the right-hand lists into vectors that the caller then reads through the getters. The
 * group object itself is read here but not changed.
 */
#include "ui/AccessGroup/AccessGroupConfig.h"
#include "ui/Common/HeaderFit.h"

#include "logical/HostPointerHolder.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Orgnization/Orgnization.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "ui/AccessGroup/AccessCombinationModel.h"
#include "ui/MainFrame/BaseFrame.h"
#include "ui/Schedule/SchedulePublicFrame.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/LocationViewWidget.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/ScheduleRecords.h"
#include "TesselGUIToolkit/StandardItem.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/ToolTip.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/ValidateLineEditEx.h"
#include "Viewhub/GroupResourceInfo.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/IGroupManager.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/PublicClientController.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSet>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace Doorward {

namespace {

// Serves as translation context in FormText and as object name of the form, so changing it loses
// the translations of the texts made in SetupUi.
const char kFormContext[] = "uiAccessGrupConfig";
constexpr int kAddTemplateRight = 3;
const char kUserIcon[] = ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/User.png";
const char kOrgIcon[] = ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Orgnazation.png";
const char kDoorIcon[] = ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/door_closed_sml.png";
const char kDeviceIcon[] = ":/Orvane/Tree/Images/Public/Control/Tree/Device.png";

// One value shared by all dialogs of the process. It is handed out by reference so that
// SetClientLanguage can write through it.
int& ClientLanguage()
{
    static int language = 0;
    return language;
}

QString FormText(const char* text)
{
    return QCoreApplication::translate(kFormContext, text);
}

COrgnizationManager* Orgnizations()
{
    return Keel::CSingleton<COrgnizationManager>::Instance();
}

// Decides whether two entries mean the same door or device; GetRemovedDoors depends on it.
bool SameObject(const AccessGroupObjectInfo& a, const AccessGroupObjectInfo& b)
{
    // The device id is a fixed array. strnlen stops at the first zero byte or at the end of the
    // array, so an array without a terminator is not read past its end and bytes left after the
    // terminator do not count.
    return a.ObjectType == b.ObjectType && a.DoorID == b.DoorID &&
           std::string(a.DeviceID, strnlen(a.DeviceID, sizeof(a.DeviceID))) ==
               std::string(b.DeviceID, strnlen(b.DeviceID, sizeof(b.DeviceID)));
}

// The item has no owner until the caller puts it into a model or under another item.
TesselGUIToolkit::CStandardItem* Item(const QString& icon, const QString& text, const QMap<int, QVariant>& values)
{
    auto* it = new TesselGUIToolkit::CStandardItem(QIcon(icon), text);
    it->SetItemData(values);
    it->setEditable(false);
    return it;
}

// Every top-level row's value under one role, for set lookups.
QSet<QString> RowValues(const QStandardItemModel* model, int role)
{
    // Values are compared as text, so a door id has to be looked up as QString::number(id). A row
    // without the role adds an empty string, which no door number can equal.
    QSet<QString> values;
    if (!model)
        return values;
    for (int r = 0; r < model->rowCount(); ++r)
        values.insert(model->item(r, 0)->data(role).toString());
    return values;
}

} // namespace

// Opens the dialog for an existing group. The templates must be listed before the group's own one
// can be selected, and InitModels must run before BindViews, which hands the models to the views.
CAccessGroupConfig::CAccessGroupConfig(const CRefPtr<CAcessGroup>& group, QWidget* parent)
    : CBaseDialogWithBottom(parent), m_pGroup(group)
{
    Build(tr("Edit Access Group"));
    FillTemplates();
    if (m_pGroup) {
        m_pEditGroupName->setText(TesselGUIToolkit::ConvertToUnicode(m_pGroup->GetGroupName()));
        // If the group's template is no longer in the list, findData gives -1 and the box shows no
        // choice. Confirming then stores an empty template id.
        m_pComboxPlan->setCurrentIndex(m_pComboxPlan->findData(QString::fromStdString(m_pGroup->GetPlanTemplate()),
                                                               Qt::UserRole,
                                                               Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    InitModels();
    BindViews(true);
    FinishFields();
    UpdateCountLabels();
}

// Opens the dialog for a new group: m_pGroup stays null, so InitModels leaves both right-hand
// lists empty.
CAccessGroupConfig::CAccessGroupConfig(QWidget* parent) : CBaseDialogWithBottom(parent)
{
    Build(tr("Add Access Group"));
    InitDialog();
    UpdateCountLabels();
}

CAccessGroupConfig::~CAccessGroupConfig() = default;

// InitModels reads this value when it runs, so it has to be set before a dialog is created. A
// dialog already open keeps its mode until its models are built again.
void CAccessGroupConfig::SetClientLanguage(int language)
{
    ClientLanguage() = language;
}

QString CAccessGroupConfig::GetCommonOrgPath(const QMap<QString, int>& keys)
{
    if (keys.isEmpty())
        return QString();
    // A single key is returned as it is, with its star. Among several keys a star in the reference
    // path is never copied to the result.
    if (keys.size() == 1)
        return keys.firstKey();
    std::vector<QStringList> lists;
    int reference = 0;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        lists.push_back(it.key().split(QLatin1Char('/')));
        // The longest path becomes the reference, the later one on a tie, so that no other path
        // has parts the loop below would miss.
        if (lists.back().size() >= lists[reference].size())
            reference = int(lists.size()) - 1;
    }
    // An entry turns false once the star of that path has been reached; from then on the path
    // agrees with everything.
    std::vector<bool> open(lists.size(), true);
    QStringList result;
    // Taken after the vector is full, because a push_back could move its elements and leave this
    // reference dangling.
    const QStringList& ref = lists[reference];
    for (int i = 0; i < ref.size(); ++i) {
        const QString& c = ref[i];
        std::vector<bool> marked(lists.size(), false);
        for (size_t j = 0; j < lists.size(); ++j) {
            if (!open[j]) {
                marked[j] = true;
                continue;
            }
            // A path that ended without a star stays unmarked, so nothing below it is added: "1/2"
            // with "1/2/5" gives "1/2".
            if (lists[j].size() <= i)
                continue;
            // The reference has reached its own star. Leaving the loop keeps at least the
            // reference unmarked, so the star is not added.
            if (c == QLatin1String("*"))
                break;
            if (lists[j][i] == QLatin1String("*")) {
                marked[j] = true;
                open[j] = false;
            } else if (lists[j][i] == c) {
                marked[j] = true;
            } else {
                break;
            }
        }
        // A part joins the result when each path either holds it here or was closed by a star.
        if (std::all_of(marked.begin(), marked.end(), [](bool m) { return m; }))
            result << c;
    }
    return result.join(QLatin1Char('/'));
}

QString CAccessGroupConfig::OrgKeyOf(const std::string& orgId, const QString& idPath)
{
    std::vector<CRefPtr<COrgnization>> children;
    Orgnizations()->GetChildOrgnizations(orgId, children);
    return children.empty() ? idPath : idPath + QStringLiteral("/*");
}

// Brings the outdoor devices in the door tree into line with the chosen persons. With the last
// person removed, the path is empty and the model is refreshed with that empty path.
void CAccessGroupConfig::OnRefreshOutDev()
{
    if (!m_bResident || !m_pDoorModel)
        return;
    const QString path = GetCommonOrgPath(m_mapOrgKeys);
    // The signal can arrive several times during one click, so an unchanged path ends here without
    // a new refresh.
    if (path == m_strLastOrgPath)
        return;
    m_pDoorModel->RefreshOutdoorDevices(path);
    m_strLastOrgPath = path;
}

void CAccessGroupConfig::Build(const QString& title)
{
    SetCloseBtnVisible(true);
    SetupUi();
    SetTitle(title);
    setFixedSize(685, 580);
    // OnClickedOk calls accept() itself, after the last check has passed, so a failed check leaves
    // the dialog open with the input intact.
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CAccessGroupConfig::OnClickedOk);
    connect(m_pBtnAddPersonel, &QAbstractButton::clicked, this, &CAccessGroupConfig::OnAddPersonel);
    connect(m_pBtnAddDoor, &QAbstractButton::clicked, this, &CAccessGroupConfig::OnAddDoor);
    connect(m_pBtnDelDoor, &QAbstractButton::clicked, this, &CAccessGroupConfig::OnDelDoor);
    connect(m_pBtnDelPersonel, &QAbstractButton::clicked, this, &CAccessGroupConfig::OnDelPersonel);
    connect(m_pBtnSetPlan, &QAbstractButton::clicked, this, &CAccessGroupConfig::OnSetPlanTemplate);
    // Nothing is checked or selected yet. The data and selection slots switch the arrows on later.
    for (QWidget* b : {static_cast<QWidget*>(m_pBtnAddPersonel), static_cast<QWidget*>(m_pBtnDelPersonel),
                       static_cast<QWidget*>(m_pBtnAddDoor), static_cast<QWidget*>(m_pBtnDelDoor)})
        b->setEnabled(false);
}

void CAccessGroupConfig::SetupUi()
{
    QWidget* form = GetSetUpUiWidget();
    form->setObjectName(QString::fromLatin1(kFormContext));
    form->resize(678, 513);
    auto* column = new QVBoxLayout(form);
    auto* blocks = new QHBoxLayout;
    column->addLayout(blocks, 1);

    // Builds one half of the dialog. The widget pointers come in by reference, so the same code
    // fills the person members in one call and the door members in the other.
    const auto block = [&](const char* heading, const char* selectedHeading,
                           TesselGUIToolkit::CLocationViewWidget*& loc1, TesselGUIToolkit::CTreeView*& tree1,
                           TesselGUIToolkit::CToolPushButton*& add, TesselGUIToolkit::CToolPushButton*& del,
                           QLabel*& countLabel, TesselGUIToolkit::CLocationViewWidget*& loc2,
                           TesselGUIToolkit::CTreeView*& tree2, const char* names[6]) {
        auto* left = new QVBoxLayout;
        auto* title = new QLabel(FormText(heading), form);
        title->setMinimumHeight(20);
        // Four lists share the dialog's width: a heading wraps rather than being cut.
        title->setWordWrap(true);
        left->addWidget(title);
        loc1 = new TesselGUIToolkit::CLocationViewWidget(form);
        loc1->setObjectName(QString::fromLatin1(names[0]));
        loc1->setMinimumHeight(24);
        left->addWidget(loc1);
        tree1 = new TesselGUIToolkit::CTreeView(form);
        tree1->setObjectName(QString::fromLatin1(names[1]));
        left->addWidget(tree1);
        blocks->addLayout(left, 1);

        auto* arrows = new QVBoxLayout;
        // The stretching spacers above and below keep the two arrows in the middle of the column's
        // height.
        arrows->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        add = new TesselGUIToolkit::CToolPushButton(form);
        add->setObjectName(QString::fromLatin1(names[2]));
        add->setText(QStringLiteral(">"));
        add->setFixedWidth(22);
        arrows->addWidget(add);
        del = new TesselGUIToolkit::CToolPushButton(form);
        del->setObjectName(QString::fromLatin1(names[3]));
        del->setText(QStringLiteral("<"));
        del->setFixedWidth(22);
        arrows->addWidget(del);
        arrows->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        // A layout cannot be given a fixed width, so the arrows sit in a small widget that can.
        auto* arrowBox = new QWidget(form);
        arrowBox->setFixedWidth(24);
        arrowBox->setLayout(arrows);
        arrows->setContentsMargins(0, 0, 0, 0);
        blocks->addWidget(arrowBox);

        auto* right = new QVBoxLayout;
        countLabel = new QLabel(FormText(selectedHeading), form);
        countLabel->setMinimumHeight(20);
        countLabel->setWordWrap(true);
        right->addWidget(countLabel);
        loc2 = new TesselGUIToolkit::CLocationViewWidget(form);
        loc2->setObjectName(QString::fromLatin1(names[4]));
        loc2->setMinimumHeight(24);
        right->addWidget(loc2);
        tree2 = new TesselGUIToolkit::CTreeView(form);
        tree2->setObjectName(QString::fromLatin1(names[5]));
        right->addWidget(tree2);
        blocks->addLayout(right, 1);
    };
    // The order is fixed by the indexes used in block: left locator, left tree, add, delete, right
    // locator, right tree.
    const char* personNames[6] = {"m_pLocationPersonel_1", "m_pPersonelTable1",     "m_pBtnAddPersonel",
                                  "m_pBtnDelPersonel",     "m_pLocationPersonel_2", "m_pPersonelTable2"};
    block("Selectable Personel", "Selected Personel(0)", m_pLocationPersonel_1, m_pPersonelTable1, m_pBtnAddPersonel,
          m_pBtnDelPersonel, m_pLabelSelectedPersonel, m_pLocationPersonel_2, m_pPersonelTable2, personNames);
    const char* doorNames[6] = {"m_pLocationDoor_1", "m_pDoorTable1",     "m_pBtnAddDoor",
                                "m_pBtnDelDoor",     "m_pLocationDoor_2", "m_pDoorTable2"};
    block("Selectable Door/Device", "Selected Door/Device(0)", m_pLocationDoor_1, m_pDoorTable1, m_pBtnAddDoor,
          m_pBtnDelDoor, m_pLabelSelectedDoor, m_pLocationDoor_2, m_pDoorTable2, doorNames);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(FormText("Access Group Name:"), form), 0, 0);
    m_pEditGroupName = new TesselGUIToolkit::CValidateLineEditEx(form);
    m_pEditGroupName->setObjectName(QStringLiteral("m_pEditGroupName"));
    grid->addWidget(m_pEditGroupName, 0, 1);
    grid->addWidget(new QLabel(FormText("Plan Template:"), form), 1, 0);
    m_pComboxPlan = new TesselGUIToolkit::CComboBox(form);
    m_pComboxPlan->setObjectName(QStringLiteral("m_pComboxPlan"));
    grid->addWidget(m_pComboxPlan, 1, 1);
    m_pBtnSetPlan = new TesselGUIToolkit::CPushButton(form);
    m_pBtnSetPlan->setObjectName(QStringLiteral("m_pBtnSetPlan"));
    m_pBtnSetPlan->setText(FormText("Add Plan Template"));
    grid->addWidget(m_pBtnSetPlan, 1, 2);
    column->addLayout(grid);
}

// Lists the templates anew and selects the first one, so a caller that wants another selection
// must set it afterwards.
void CAccessGroupConfig::FillTemplates()
{
    m_pComboxPlan->clear();
    for (const TesselGUIToolkit::stuSchedule& s : Keel::CSingleton<CSchedulePublicMgr>::Instance()->GetScheduleData()) {
        // The entries with index 1 and 2 are shown under translated names instead of their stored
        // ones.
        const QString text = s.nIndex == 1   ? tr("Default Enable Schedule Template")
                             : s.nIndex == 2 ? tr("Default Disable Schedule Template")
                                             : s.strName;
        // The template's guid goes along as item data. Selecting the group's template, finding a
        // new one and saving all work with that guid, not with the shown text.
        m_pComboxPlan->AddItem(text, text, s.strGuid);
    }
    // With no templates the index is -1, and the template id is empty on confirming.
    m_pComboxPlan->setCurrentIndex(m_pComboxPlan->count() > 0 ? 0 : -1);
}

// Puts the dialog back to its starting state with new models. It leaves m_pGroup and m_mapOrgKeys
// alone: to use a dialog again, call SetAcessGroup and ResetItemMap first, or the old group is
// loaded again and the old organisation counts are added to.
void CAccessGroupConfig::InitDialog()
{
    // The door model is made anew without devices: the path it shows starts empty too, so
    // the same organisations chosen again do fill it.
    m_strLastOrgPath.clear();
    m_pEditGroupName->clear();
    // The new models start without check marks or selection and send no signal about it, so the
    // arrows have to be switched off by hand.
    for (QWidget* b : {static_cast<QWidget*>(m_pBtnAddPersonel), static_cast<QWidget*>(m_pBtnDelPersonel),
                       static_cast<QWidget*>(m_pBtnAddDoor), static_cast<QWidget*>(m_pBtnDelDoor)})
        b->setEnabled(false);
    FillTemplates();
    InitModels();
    BindViews(false);
    FinishFields();
    UpdateCountLabels();
}

void CAccessGroupConfig::FinishFields()
{
    CPublicClientController* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    // Without a controller, or without the right, templates can be chosen but not added.
    m_pBtnSetPlan->setEnabled(
        controller && controller->CheckAcsOperRight(kAcsPermissionType, kAddTemplateRight, this, kShowNoPrivilegeWay));
    m_pEditGroupName->setValidator(new TesselGUIToolkit::CRegExpValidator(32, this));
    m_pEditGroupName->setFocus();
}

// Builds the four models and connects them. BindViews has to follow, because the views still refer
// to the models deleted here.
void CAccessGroupConfig::InitModels()
{
    // Deleting a model also ends its connections, so slots do not pile up when this runs again. On
    // the first run the pointers are null and delete does nothing.
    delete m_pPersonelTreeModel;
    delete m_pSelectedPersonelModel;
    delete m_pDoorModel;
    delete m_pSelectedDoorModel;
    // Resident mode needs both conditions. It is settled before anything is loaded, because the
    // row builders, the organisation counts and the door model depend on it.
    m_bResident = Keel::CSingleton<CPersonelManager>::Instance()->GetScene() == 1 && ClientLanguage() == 1;
    m_pPersonelTreeModel = new TesselGUIToolkit::CStandardItemModel(this);
    // The tree is filled before its slots are connected, so building it runs neither of them.
    LoadPersonelTree();
    // Connected before the arrow-button slot, so that the slot sees the whole carried change.
    connect(m_pPersonelTreeModel, &QAbstractItemModel::dataChanged, this,
            [this, model = m_pPersonelTreeModel](const QModelIndex& tl, const QModelIndex& br,
                                                 const QVector<int>& roles) { CarryCheckDown(model, tl, br, roles); });
    connect(m_pPersonelTreeModel, &QAbstractItemModel::dataChanged, this, &CAccessGroupConfig::OnPersonelDataChanged);

    m_pSelectedPersonelModel = new TesselGUIToolkit::CStandardItemModel(this);
    m_pSelectedPersonelModel->setColumnCount(2);
    m_pSelectedPersonelModel->setHorizontalHeaderLabels({tr("Personel Name"), tr("Orgnization")});
    if (m_pGroup)
        LoadGroupPersonels();

    // The door model has to exist before the refresh signal below is sent, since OnRefreshOutDev
    // gives up without it.
    m_pDoorModel = new CAccessCombinationModel(m_bResident, this);
    if (m_bResident) {
        // InitModels can run more than once on one dialog. The unique connection keeps a single
        // signal from calling the slot several times.
        connect(this, &CAccessGroupConfig::SignalRefreshOutdoor, this, &CAccessGroupConfig::OnRefreshOutDev,
                Qt::UniqueConnection);
        // LoadGroupPersonels has counted all organisations by now, so one signal covers the whole
        // group instead of one for each person.
        if (m_pSelectedPersonelModel->rowCount() > 0)
            emit SignalRefreshOutdoor();
    }
    // The lambda holds the model pointer itself, not the member, so it works on the model it was
    // connected to. As with the persons, this connection comes first, so that OnDoorDataChanged
    // sees the finished change.
    connect(m_pDoorModel, &QAbstractItemModel::dataChanged, this,
            [this, model = m_pDoorModel](const QModelIndex& tl, const QModelIndex& br, const QVector<int>& roles) {
                CarryCheckDown(model, tl, br, roles);
            });
    connect(m_pDoorModel, &QAbstractItemModel::dataChanged, this, &CAccessGroupConfig::OnDoorDataChanged);

    m_pSelectedDoorModel = new TesselGUIToolkit::CStandardItemModel(this);
    m_pSelectedDoorModel->setColumnCount(2);
    m_pSelectedDoorModel->setHorizontalHeaderLabels({tr("Door/Device Name"), tr("Door Group")});
    if (m_pGroup)
        LoadGroupDoors();
    for (QStandardItemModel* m : {m_pSelectedPersonelModel, m_pSelectedDoorModel}) {
        for (int c = 0; c < 2; ++c)
            m->setHeaderData(c, Qt::Horizontal, int(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
    }
}

// Gives each view its model. The flag does nothing but expand the door tree, which happens when an
// existing group is edited; the columns are fitted in both cases.
void CAccessGroupConfig::BindViews(bool sizeColumns)
{
    const struct {
        TesselGUIToolkit::CLocationViewWidget* locate;
        TesselGUIToolkit::CTreeView* view;
        QAbstractItemModel* model;
        bool selectedList;
    } views[] = {{m_pLocationPersonel_1, m_pPersonelTable1, m_pPersonelTreeModel, false},
                 {m_pLocationPersonel_2, m_pPersonelTable2, m_pSelectedPersonelModel, true},
                 {m_pLocationDoor_1, m_pDoorTable1, m_pDoorModel, false},
                 {m_pLocationDoor_2, m_pDoorTable2, m_pSelectedDoorModel, true}};
    for (const auto& v : views) {
        v.locate->SetView(v.view);
        v.view->setModel(v.model);
        // The right-hand lists allow several rows to be selected, so that one click can remove
        // them together.
        if (v.selectedList)
            v.view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        else
            v.view->header()->hide();
        // Four lists share the dialog's fixed width: each column follows its names (a person
        // under a deep organisation too), and a list scrolls sideways rather than cutting one.
        FitColumnsToContents(v.view);
    }
    if (sizeColumns)
        m_pDoorTable1->expandAll();
    // setModel gives a view a new selection model, so these connections must come after the loop
    // and be made again whenever the models change.
    connect(m_pPersonelTable2->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CAccessGroupConfig::OnPersonelItemChanged);
    connect(m_pDoorTable2->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CAccessGroupConfig::OnDoorItemChanged);
}

// The labels do not follow the models by themselves, so whatever adds or removes rows has to call
// this.
void CAccessGroupConfig::UpdateCountLabels()
{
    m_pLabelSelectedPersonel->setText(tr("Selected Personel(%1)").arg(m_pSelectedPersonelModel->rowCount()));
    m_pLabelSelectedDoor->setText(tr("Selected Door/Device(%1)").arg(m_pSelectedDoorModel->rowCount()));
}

void CAccessGroupConfig::LoadPersonelTree()
{
    orvane::OrgnizationInfo root;
    // Without a root organisation the tree stays empty and no person can be added.
    if (!Orgnizations()->GetRootOrgnizationInfo(root))
        return;
    auto* item = Item(QString::fromLatin1(kOrgIcon), TesselGUIToolkit::ConvertToUnicode(root.OrgName),
                      {{kRoleNodeType, int(kNodeOrgnization)}, {kRoleOrgID, QString::fromStdString(root.OrgID)}});
    item->setCheckable(true);
    m_pPersonelTreeModel->insertRow(0, item);
    FillOrgnization(item, root.OrgID);
}

// Puts the persons of an organisation first and its child organisations after them, then goes down
// into each child. It ends where there are no more children, so the organisations must form a tree
// without loops.
void CAccessGroupConfig::FillOrgnization(QStandardItem* item, const std::string& orgId)
{
    std::vector<CRefPtr<CPersonel>> persons;
    Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelsByOrgID(persons, orgId);
    for (const CRefPtr<CPersonel>& p : persons) {
        auto* it = Item(QString::fromLatin1(kUserIcon), TesselGUIToolkit::ConvertToUnicode(p->GetPersonelName()),
                        {{kRoleNodeType, int(kNodePersonel)},
                         {kRolePersonelID, QString::fromStdString(p->GetPersonelID())},
                         {kRoleOrgID, QString::fromStdString(p->GetPersonelOrgID())}});
        it->setCheckable(true);
        item->appendRow(it);
    }
    std::vector<CRefPtr<COrgnization>> children;
    Orgnizations()->GetChildOrgnizations(orgId, children);
    for (const CRefPtr<COrgnization>& child : children) {
        auto* it =
            Item(QString::fromLatin1(kOrgIcon), TesselGUIToolkit::ConvertToUnicode(child->GetOrgName()),
                 {{kRoleNodeType, int(kNodeOrgnization)}, {kRoleOrgID, QString::fromStdString(child->GetOrgID())}});
        it->setCheckable(true);
        item->appendRow(it);
        FillOrgnization(it, child->GetOrgID());
    }
}

// Adds to the given vector without clearing it. Checked organisations are not returned themselves:
// CarryCheckDown has already checked the persons under them.
void CAccessGroupConfig::GetCheckedPersonels(std::vector<CheckedPersonelEntry>& entries) const
{
    ForEachCheckedItem(m_pPersonelTreeModel->invisibleRootItem(), kNodePersonel, [&](QStandardItem* it) {
        if (it->data(kRolePersonelID).toString().isEmpty())
            return;
        CheckedPersonelEntry e;
        e.strName = it->text();
        e.strPersonelID = it->data(kRolePersonelID).toString();
        e.strPersonelOrgID = it->data(kRoleOrgID).toString();
        // One call gives both the path to show and the path of ids; OnAddPersonel builds the
        // organisation key from the latter.
        e.strOrgPath = GetItemPath(it, e.strOrgIDPath);
        entries.push_back(e);
    });
}

void CAccessGroupConfig::AppendPersonelRow(const QString& name, const QString& personelId, const QString& orgId,
                                           const QString& orgPath, const QString& orgKey)
{
    auto* first = Item(QString::fromLatin1(kUserIcon), name,
                       {{kRoleNodeType, int(kNodePersonel)}, {kRolePersonelID, personelId}, {kRoleOrgID, orgId}});
    // The key is kept on the row so that removing the person lowers exactly the count raised on
    // adding. Worked out again later, it could differ, for instance if the organisation had gained
    // its first child.
    if (m_bResident)
        first->setData(orgKey, kRoleOrgKey);
    auto* second = new QStandardItem(orgPath);
    second->setEditable(false);
    m_pSelectedPersonelModel->appendRow({first, second});
}

void CAccessGroupConfig::AppendDoorRow(const QString& name, const QString& groupName, int doorId,
                                       const QString& deviceId)
{
    // The device of a door is stored under kRoleDoorDeviceGuid, not kRoleDeviceGuid. A search for
    // chosen devices therefore does not find a door's device, and a door and its whole device can
    // both be chosen.
    const QMap<int, QVariant> values{
        {kRoleNodeType, int(kNodeDoor)}, {kRoleDoorID, doorId}, {kRoleDoorDeviceGuid, deviceId}};
    m_pSelectedDoorModel->appendRow(
        {Item(QString::fromLatin1(kDoorIcon), name, values), Item(QString(), groupName, values)});
}

void CAccessGroupConfig::AppendDeviceRow(const QString& name, const QString& deviceId, const QString& orgPath)
{
    const QMap<int, QVariant> values{{kRoleNodeType, int(kNodeDevice)}, {kRoleDeviceGuid, deviceId}};
    QList<QStandardItem*> cells{Item(QString::fromLatin1(kDeviceIcon), name, values)};
    // Outside resident mode a device row has a single cell, so the second column stays blank.
    if (m_bResident) {
        QMap<int, QVariant> second = values;
        second.insert(kRoleDoorDeviceGuid, deviceId);
        cells << Item(QString(), orgPath, second);
    }
    m_pSelectedDoorModel->appendRow(cells);
}

void CAccessGroupConfig::LoadGroupPersonels()
{
    m_vecSelectedPersonelIDs.clear();
    m_pGroup->GetPersonelIDs(m_vecSelectedPersonelIDs);
    for (const std::string& id : m_vecSelectedPersonelIDs) {
        CRefPtr<CPersonel> p = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(id);
        // A person who cannot be found gets no row. The id stays in the vector until confirming,
        // which rebuilds the vector from the rows and so leaves it out.
        if (!p)
            continue;
        std::string idPath;
        // The id path is needed for the organisation key alone, so it is fetched in resident mode
        // and not otherwise.
        const std::string path = m_bResident ? Orgnizations()->GetOrgnizationPathWithIDs(p->GetPersonelOrgID(), idPath)
                                             : Orgnizations()->GetOrgnizationPath(p->GetPersonelOrgID());
        const QString key = m_bResident ? OrgKeyOf(p->GetPersonelOrgID(), QString::fromStdString(idPath)) : QString();
        AppendPersonelRow(TesselGUIToolkit::ConvertToUnicode(p->GetPersonelName()),
                          QString::fromStdString(p->GetPersonelID()), QString::fromStdString(p->GetPersonelOrgID()),
                          TesselGUIToolkit::ConvertToUnicode(path), key);
        // Counts persons per key; OnDelPersonel needs the number to know when the last one of an
        // organisation leaves.
        if (m_bResident)
            ++m_mapOrgKeys[key];
    }
}

void CAccessGroupConfig::LoadGroupDoors()
{
    std::vector<AccessGroupDoorRecord> doors;
    m_pGroup->GetDoors(doors);
    m_vecSelectedObjects.clear();
    for (const AccessGroupDoorRecord& d : doors) {
        AccessGroupObjectInfo o;
        o.ObjectType = d.ObjectType;
        o.DoorID = d.DoorID;
        DBSessionUtil::CopyFixedText(o.DeviceID, d.DeviceID);
        m_vecSelectedObjects.push_back(o);
    }
    // Keeps the starting state for GetRemovedDoors. It is taken before the lookups below, so an
    // entry that gets no row is included too and counts as removed once the dialog has been
    // confirmed.
    m_vecInitialObjects = m_vecSelectedObjects;
    auto* groups = static_cast<orvane::IGroupManager*>(CHostPointerHolder::Instance()->GetGroupManager());
    orvane::IAbstractZebDeviceManager* devices = CHostPointerHolder::Instance()->GetDeviceManager();
    for (const AccessGroupObjectInfo& o : m_vecSelectedObjects) {
        if (o.ObjectType == 1) {
            GroupResourceInfo door;
            if (!groups || !groups->GetGroupResourceInfo(o.DoorID, door))
                continue;
            AppendDoorRow(TesselGUIToolkit::ConvertToUnicode(door.strName),
                          TesselGUIToolkit::ConvertToUnicode(door.strGroupName), door.iDoorID,
                          QString::fromStdString(door.strDeviceGUID));
            // The door's data is given back after its fields have been copied into the row.
            groups->ReleaseResource(door);
        } else {
            DeviceInfo info;
            // A device gets a row when the host knows it and it has the outdoor type; others are
            // passed over.
            if (!devices || !devices->GetDeviceInfo(info, o.DeviceID) || info.iDeviceType != kOutdoorDeviceType)
                continue;
            QString orgPath;
            if (m_bResident) {
                if (CRefPtr<COrgnization> org = Orgnizations()->FindOrgnizationByOutDoorDev(o.DeviceID))
                    orgPath = TesselGUIToolkit::ConvertToUnicode(Orgnizations()->GetOrgnizationPath(org->GetOrgID()));
            }
            AppendDeviceRow(TesselGUIToolkit::ConvertToUnicode(info.mainInfo.strName), QString::fromLatin1(o.DeviceID),
                            orgPath);
        }
    }
}

namespace {

// Every checkable item below the index takes the state.
void SetCheckBelow(QAbstractItemModel* model, const QModelIndex& index, int state)
{
    // Goes through the whole subtree. An item without a check box is not changed, but its children
    // are still visited.
    for (int r = 0; r < model->rowCount(index); ++r) {
        const QModelIndex child = model->index(r, 0, index);
        // Writing only where the state differs saves needless change signals, as each setData can
        // send one.
        if ((model->flags(child) & Qt::ItemIsUserCheckable) && child.data(Qt::CheckStateRole).toInt() != state)
            model->setData(child, state, Qt::CheckStateRole);
        SetCheckBelow(model, child, state);
    }
}

} // namespace

// Passes a changed check mark on to everything below the changed items. Its own writes send the
// same signal again, and the flag makes those nested calls return at once.
void CAccessGroupConfig::CarryCheckDown(QAbstractItemModel* model, const QModelIndex& topLeft,
                                        const QModelIndex& bottomRight, const QVector<int>& roles)
{
    // By Qt's convention an empty role list means that any role may have changed, so it is handled
    // like a check change.
    if (m_bCarryingCheck || !topLeft.isValid() || (!roles.isEmpty() && !roles.contains(Qt::CheckStateRole)))
        return;
    // An organisation or door group checked or unchecked takes everything under it along, so
    // that checking it alone is enough to add what it holds.
    m_bCarryingCheck = true;
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        const QModelIndex index = model->index(r, 0, topLeft.parent());
        const QVariant state = index.data(Qt::CheckStateRole);
        // A partly checked parent says nothing definite about its children, so that state is not
        // passed down.
        if (state.isValid() && state.toInt() != Qt::PartiallyChecked)
            SetCheckBelow(model, index, state.toInt());
    }
    // Lowered before returning, because the arrow-button slot runs next for the same signal and
    // does its work only with the flag down.
    m_bCarryingCheck = false;
}

void CAccessGroupConfig::OnPersonelDataChanged(const QModelIndex&, const QModelIndex&)
{
    // Checking an organisation with three persons can send four signals. The three nested ones
    // stop here, and the tree is walked once, for the outer one.
    if (m_bCarryingCheck)
        return;
    // The whole tree is looked at again, because after one item is unchecked others may still be
    // checked.
    std::vector<CheckedPersonelEntry> checked;
    GetCheckedPersonels(checked);
    m_pBtnAddPersonel->setEnabled(!checked.empty());
}

void CAccessGroupConfig::OnDoorDataChanged(const QModelIndex&, const QModelIndex&)
{
    if (m_bCarryingCheck)
        return;
    std::vector<CheckedDoorEntry> checked;
    GetCheckedDoorEntries(checked);
    m_pBtnAddDoor->setEnabled(!checked.empty());
}

void CAccessGroupConfig::OnPersonelItemChanged()
{
    m_pBtnDelPersonel->setEnabled(m_pPersonelTable2->selectionModel() &&
                                  m_pPersonelTable2->selectionModel()->hasSelection());
}

void CAccessGroupConfig::OnDoorItemChanged()
{
    m_pBtnDelDoor->setEnabled(m_pDoorTable2->selectionModel() && m_pDoorTable2->selectionModel()->hasSelection());
}

// Copies the checked persons to the right-hand list. The tree is left as it is, so a second click
// finds the same persons and skips them as present.
void CAccessGroupConfig::OnAddPersonel()
{
    std::vector<CheckedPersonelEntry> checked;
    GetCheckedPersonels(checked);
    QSet<QString> present = RowValues(m_pSelectedPersonelModel, kRolePersonelID);
    for (const CheckedPersonelEntry& e : checked) {
        if (present.contains(e.strPersonelID))
            continue;
        // Entered at once, so a person who occurs twice among the checked entries is added once.
        present.insert(e.strPersonelID);
        const QString key = m_bResident ? OrgKeyOf(e.strPersonelOrgID.toStdString(), e.strOrgIDPath) : QString();
        AppendPersonelRow(e.strName, e.strPersonelID, e.strPersonelOrgID, e.strOrgPath, key);
        // Only the first person under a key can change the common path. The second one raises the
        // count from 1 to 2 and sends nothing.
        if (m_bResident && ++m_mapOrgKeys[key] == 1)
            emit SignalRefreshOutdoor();
    }
    UpdateCountLabels();
}

void CAccessGroupConfig::OnDelPersonel()
{
    // The ids are collected before any row is removed, because removing rows makes the selected
    // indexes invalid.
    QSet<QString> ids;
    for (const QModelIndex& index : m_pPersonelTable2->selectionModel()->selectedRows()) {
        const QString id = m_pSelectedPersonelModel->item(index.row(), 0)->data(kRolePersonelID).toString();
        if (!id.isEmpty())
            ids.insert(id);
    }
    // Runs from the end so that a removal does not shift rows still to be visited. Going forward,
    // removing row 1 would move row 2 into its place and the loop would step over it.
    for (int r = m_pSelectedPersonelModel->rowCount() - 1; r >= 0; --r) {
        QStandardItem* it = m_pSelectedPersonelModel->item(r, 0);
        if (!ids.contains(it->data(kRolePersonelID).toString()))
            continue;
        if (m_bResident) {
            const QString key = it->data(kRoleOrgKey).toString();
            auto k = m_mapOrgKeys.find(key);
            // An entry that falls to 0 must leave the map: GetCommonOrgPath looks at the keys, not
            // the counts, and would go on including an organisation nobody belongs to.
            if (k != m_mapOrgKeys.end() && --k.value() <= 0) {
                m_mapOrgKeys.erase(k);
                // The row still exists at this point, which does no harm, because OnRefreshOutDev
                // works from the map and not from the rows.
                emit SignalRefreshOutdoor();
            }
        }
        m_pSelectedPersonelModel->removeRow(r);
    }
    UpdateCountLabels();
}

int CAccessGroupConfig::OtherGroupsHoldingDoor(int doorId) const
{
    int count = Keel::CSingleton<CAcessGroupManager>::Instance()->GetDoorAcessGroupCount(doorId);
    // The group being edited is taken out of the count. If the manager reports 4 groups and this
    // one is among them, the result is 3; for a new group the number stays as reported.
    if (m_pGroup && m_pGroup->HasDoor(doorId))
        --count;
    return count;
}

void CAccessGroupConfig::OnAddDoor()
{
    std::vector<CheckedDoorEntry> checked;
    GetCheckedDoorEntries(checked);
    QSet<QString> doors = RowValues(m_pSelectedDoorModel, kRoleDoorID);
    QSet<QString> devices = RowValues(m_pSelectedDoorModel, kRoleDeviceGuid);
    for (const CheckedDoorEntry& e : checked) {
        if (e.object.ObjectType == 1) {
            // The edited group's own door does not count against the limit.
            if (OtherGroupsHoldingDoor(e.object.DoorID) >= kMaxGroupsPerDoor) {
                // A refused door brings up its own notice, and the loop carries on with the
                // remaining entries.
                ShowNotice(e.strName + QStringLiteral(" ") + tr("add to group failed.") +
                           tr("A door can only add to 4 groups."));
                continue;
            }
            const QString key = QString::number(e.object.DoorID);
            if (doors.contains(key))
                continue;
            doors.insert(key);
            AppendDoorRow(e.strName, e.strGroup, e.object.DoorID, QString::fromLatin1(e.object.DeviceID));
        } else {
            // The limit on groups is checked for doors; a device is only compared with those
            // already listed.
            const QString guid = QString::fromLatin1(e.object.DeviceID);
            if (devices.contains(guid))
                continue;
            devices.insert(guid);
            AppendDeviceRow(e.strName, guid, e.strGroup);
        }
    }
    UpdateCountLabels();
}

void CAccessGroupConfig::OnDelDoor()
{
    // Doors and devices are identified by different roles, so their ids are kept apart and
    // compared together with the row's type.
    QSet<QString> doorIds, deviceIds;
    for (const QModelIndex& index : m_pDoorTable2->selectionModel()->selectedRows()) {
        QStandardItem* it = m_pSelectedDoorModel->item(index.row(), 0);
        const int type = it->data(kRoleNodeType).toInt();
        if (type == kNodeDoor)
            doorIds.insert(it->data(kRoleDoorID).toString());
        else if (type == kNodeDevice)
            deviceIds.insert(it->data(kRoleDeviceGuid).toString());
    }
    // Backwards for the same reason as in OnDelPersonel.
    for (int r = m_pSelectedDoorModel->rowCount() - 1; r >= 0; --r) {
        QStandardItem* it = m_pSelectedDoorModel->item(r, 0);
        const int type = it->data(kRoleNodeType).toInt();
        if ((type == kNodeDoor && doorIds.contains(it->data(kRoleDoorID).toString())) ||
            (type == kNodeDevice && deviceIds.contains(it->data(kRoleDeviceGuid).toString())))
            m_pSelectedDoorModel->removeRow(r);
    }
    UpdateCountLabels();
}

void CAccessGroupConfig::OnSetPlanTemplate()
{
    // The limit and its message agree: at most 255 templates.
    if (Keel::CSingleton<CSchedulePublicMgr>::Instance()->GetCount() >= kMaxTemplateCount) {
        ShowNotice(tr("The maximum template is 255."));
        return;
    }
    CSchedulePublicDialog dialog(this);
    // Cancelling returns before the list is rebuilt, so the current choice stays.
    if (dialog.exec() != QDialog::Accepted)
        return;
    FillTemplates();
    // The new template is the one the dialog stored, wherever the list puts it.
    const int made = m_pComboxPlan->findData(dialog.GetStoredScheduleData().strGuid);
    // If the new template is not found, the last entry is selected; in an empty list that is -1,
    // no selection.
    m_pComboxPlan->setCurrentIndex(made >= 0 ? made : m_pComboxPlan->count() - 1);
}

void CAccessGroupConfig::ShowNotice(const QString& text)
{
    TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
        text, this, false, false, false);
}

void CAccessGroupConfig::ShowNameTip(const QString& text)
{
    m_pEditGroupName->setFocus();
    // The tip wants screen coordinates, so the edit's corner is converted first.
    TesselGUIToolkit::CToolTip::ShowText(m_pEditGroupName->mapToGlobal(QPoint(0, 0)), text, m_pEditGroupName);
}

// Checks name, persons, doors and, in resident mode, the devices, and stops at the first failure
// with a message. The results are stored along the way, so the getters give a checked result only
// after this has run to its end.
void CAccessGroupConfig::OnClickedOk()
{
    // Lowered first, so that each early return below makes CheckInput report failure.
    m_bCheckPassed = false;
    const QString name = m_pEditGroupName->text();
    if (name.isEmpty()) {
        ShowNameTip(tr("Name can not be empty."));
        return;
    }
    const std::string converted = TesselGUIToolkit::ConvertFromUnicode(name);
    if (CRefPtr<CAcessGroup> other = Keel::CSingleton<CAcessGroupManager>::Instance()->GetAcessGroupByName(converted)) {
        // A group being edited may keep its own name. For a new group any existing group with that
        // name is refused.
        if (!m_pGroup || other->GetAcessGroupID() != m_pGroup->GetAcessGroupID()) {
            ShowNameTip(tr("The name is exist."));
            return;
        }
    }
    m_strGroupName = converted;
    m_strTemplateGuid = m_pComboxPlan->currentIndex() >= 0
                            ? m_pComboxPlan->currentData(Qt::UserRole).toString().toStdString()
                            : std::string();

    // The rows are what counts: the vector loaded from the group is thrown away and filled again
    // from the list.
    m_vecSelectedPersonelIDs.clear();
    for (int r = 0; r < m_pSelectedPersonelModel->rowCount(); ++r)
        m_vecSelectedPersonelIDs.push_back(
            m_pSelectedPersonelModel->item(r, 0)->data(kRolePersonelID).toString().toStdString());
    if (m_vecSelectedPersonelIDs.empty()) {
        ShowNotice(tr("Please select a personel at least."));
        return;
    }
    m_vecSelectedObjects.clear();
    for (int r = 0; r < m_pSelectedDoorModel->rowCount(); ++r) {
        QStandardItem* it = m_pSelectedDoorModel->item(r, 0);
        AccessGroupObjectInfo o;
        if (it->data(kRoleNodeType).toInt() == kNodeDoor) {
            o.ObjectType = 1;
            o.DoorID = it->data(kRoleDoorID).toInt();
            DBSessionUtil::CopyFixedText(o.DeviceID, it->data(kRoleDoorDeviceGuid).toString().toStdString());
        } else {
            o.ObjectType = 2;
            // A device has no door id and gets -1. SameObject compares this number as well, so a
            // device loaded from the group is recognised as kept if its record also holds -1.
            o.DoorID = -1;
            DBSessionUtil::CopyFixedText(o.DeviceID, it->data(kRoleDeviceGuid).toString().toStdString());
        }
        m_vecSelectedObjects.push_back(o);
    }
    if (m_vecSelectedObjects.empty()) {
        ShowNotice(tr("Please select a door or device at least."));
        return;
    }
    // Adding or removing persons can change which devices the tree offers, while the chosen list
    // keeps its rows. A chosen device that is no longer offered therefore stops the save.
    if (m_bResident) {
        std::vector<std::string> offered;
        m_pDoorModel->GetOutdoorDeviceIDs(offered);
        const std::set<std::string> inTree(offered.begin(), offered.end());
        for (const AccessGroupObjectInfo& o : m_vecSelectedObjects) {
            if (o.ObjectType != 2 || inTree.count(o.DeviceID))
                continue;
            DeviceInfo info;
            orvane::IAbstractZebDeviceManager* devices = CHostPointerHolder::Instance()->GetDeviceManager();
            if (devices)
                devices->GetDeviceInfo(info, o.DeviceID);
            ShowNotice(tr("Device %1 is not exist on left tree.")
                           .arg(TesselGUIToolkit::ConvertToUnicode(info.mainInfo.strName)));
            return;
        }
    }
    m_bCheckPassed = true;
    // Sent before accept(), so a receiver finds the dialog still open and its results complete.
    emit SignalSaveSuccess();
    accept();
}

// Goes through the complete confirmation, so on success it also sends SignalSaveSuccess and closes
// the dialog; it is not a mere test.
bool CAccessGroupConfig::CheckInput()
{
    OnClickedOk();
    return m_bCheckPassed;
}

// Clears the counts without touching the rows or sending a refresh, so it belongs directly before
// InitDialog, which builds the lists anew.
void CAccessGroupConfig::ResetItemMap()
{
    m_mapOrgKeys.clear();
}

// Only stores the group. Its persons and doors appear when InitModels runs next, through
// InitDialog.
void CAccessGroupConfig::SetAcessGroup(CRefPtr<CAcessGroup> group)
{
    m_pGroup = std::move(group);
}

// Appends to the given vector, as the door getters do. The ids are those loaded or last confirmed,
// not clicks made since.
void CAccessGroupConfig::GetSelectedPersonelIDs(std::vector<std::string>& ids) const
{
    ids.insert(ids.end(), m_vecSelectedPersonelIDs.begin(), m_vecSelectedPersonelIDs.end());
}

void CAccessGroupConfig::GetSelectedDoors(std::vector<AccessGroupObjectInfo>& objects) const
{
    objects.insert(objects.end(), m_vecSelectedObjects.begin(), m_vecSelectedObjects.end());
}

void CAccessGroupConfig::GetSelectedDoors(std::vector<GroupDoorRecord>& doors) const
{
    for (const AccessGroupObjectInfo& o : m_vecSelectedObjects) {
        GroupDoorRecord r;
        r.ResourceType = o.ObjectType;
        r.ResourceID = o.DoorID;
        DBSessionUtil::CopyFixedText(r.DeviceGUID, o.DeviceID);
        doors.push_back(r);
    }
}

// Gives the entries the group had at the start and no longer has. With doors 3 and 5 at first and
// 5 and 8 after confirming, it returns door 3. Before confirming, both vectors are equal and
// nothing is returned; for a new group the starting vector is empty.
void CAccessGroupConfig::GetRemovedDoors(std::vector<AccessGroupObjectInfo>& objects) const
{
    for (const AccessGroupObjectInfo& initial : m_vecInitialObjects) {
        bool kept = false;
        for (const AccessGroupObjectInfo& s : m_vecSelectedObjects) {
            if (SameObject(initial, s)) {
                kept = true;
                break;
            }
        }
        if (!kept)
            objects.push_back(initial);
    }
}

// Reads the box as it stands now, not the id stored on confirming. Without a selection the
// argument keeps its old value, so the caller should set it beforehand.
void CAccessGroupConfig::GetCurrentTemplateGUID(std::string& guid) const
{
    const int index = m_pComboxPlan->currentIndex();
    if (index < 0 || index >= m_pComboxPlan->count())
        return;
    guid = m_pComboxPlan->itemData(index, Qt::UserRole).toString().toStdString();
}

// This and the two queries after it look at the rows now in the right-hand lists, so they already
// reflect changes that have not been confirmed.
bool CAccessGroupConfig::IsDoorSelected(int doorID) const
{
    return RowValues(m_pSelectedDoorModel, kRoleDoorID).contains(QString::number(doorID));
}

bool CAccessGroupConfig::IsDeviceSelected(const std::string& guid) const
{
    return RowValues(m_pSelectedDoorModel, kRoleDeviceGuid).contains(QString::fromStdString(guid));
}

bool CAccessGroupConfig::IsPersonelSelected(const std::string& personelID) const
{
    return RowValues(m_pSelectedPersonelModel, kRolePersonelID).contains(QString::fromStdString(personelID));
}

// Without a door model the entries stay as they were passed in.
void CAccessGroupConfig::GetCheckedDoorEntries(std::vector<CheckedDoorEntry>& entries) const
{
    if (m_pDoorModel)
        m_pDoorModel->GetCheckedEntries(entries);
}

} // namespace Doorward
