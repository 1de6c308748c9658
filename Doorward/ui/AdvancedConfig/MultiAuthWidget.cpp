/*
 * Runs the page on which a controller's card groups and authentication groups are edited. Choosing
 * a controller loads its stored groups and the cards it holds; the member names and counts are
 * worked out from those cards. Add, edit and delete write to CMultiAuthMgr at once, and the save
 * button only sends the stored configuration to the controller. Table rows carry a key under
 * kKeyRole that leads to the records in m_mapCardGroup and m_mapAuthGroup. Notices from the
 * observer arrive queued and either mark the card list as stale or schedule one rebuild of the
 * member texts.
 */
#include "ui/AdvancedConfig/MultiAuthWidget.h"

#include "controller/AdvancedConfig/DeviceRuleReader.h"
#include "logical/HostPointerHolder.h"
#include "Keel/Error.h"
#include "Keel/Guid.h"
#include "Keel/Singleton.h"
#include "Keel/StringUtil.h"
#include "Keel/TimeUtil.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/IntValidator.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/ToolTip.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/IAbstractACSDoor.h"
#include "Viewhub/IAbstractDevice.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/PublicClientController.h"
#include "controller/AccessGroup/AdvancedFunctionsObserver.h"
#include "controller/Auxiliary/RunWithChaseDialog.h"
#include "controller/Personel/PersonelListModel.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "logical/StoreTransaction.h"
#include "ui/AdvancedConfig/AddAuthGroup.h"
#include "ui/AdvancedConfig/AddCardsGroupWidget.h"
#include "ui/AdvancedConfig/AuthGroupModel.h"
#include "ui/AdvancedConfig/CardGroupModel.h"
#include "ui/AdvancedConfig/ConfigPageParts.h"
#include "ui/AdvancedConfig/DoorRuleWidgets.h"
#include "ui/Common/ControlToolWidget.h"
#include "ui/Common/TreeViewWidget.h"
#include "ui/InformationQuery/MultiTreeView.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

namespace Doorward {

namespace {

// The context is fixed to the page's class name, the same one handed to MakeDoorRuleButton, so
// labels and buttons find their translations in one place.
QString FormText(const char* text)
{
    return QCoreApplication::translate("CMultiAuthWidget", text);
}

// The rows a table has selected, each once, in the order the selection holds them.
std::vector<int> SelectedRows(CMultiTreeView* view)
{
    std::vector<int> rows;
    // A selected row can appear here once for each of its cells, so cells (2,0), (2,1) and (0,0)
    // give the rows 2 and 0. The result is not sorted.
    for (const QModelIndex& index : view->GetSelectedIndexes()) {
        if (std::find(rows.begin(), rows.end(), index.row()) == rows.end())
            rows.push_back(index.row());
    }
    return rows;
}

// Finds a row again by its key after other rows were removed and positions have shifted. The key
// must have the type stored in the row: a number for card groups, a string for authentication
// groups. Returns -1 when no row has it.
int RowOfKey(const QAbstractItemModel* model, const QVariant& key)
{
    for (int r = model->rowCount() - 1; r >= 0; --r) {
        if (model->index(r, 0).data(CMultiAuthWidget::kKeyRole) == key)
            return r;
    }
    return -1;
}

// Edit and Delete keep one size.
TesselGUIToolkit::CToolPushButton* FixedButton(QWidget* parent, const char* context, const char* name, const char* icon,
                                               const char* text)
{
    TesselGUIToolkit::CToolPushButton* button = MakeDoorRuleButton(parent, context, name, icon, text);
    button->setFixedSize(80, 23);
    return button;
}

} // namespace

// Creates the controller tree on the left, 250 pixels wide, and the two group frames one above the
// other on the right. It fills the pointers the page's constructor goes on to use, so it has to be
// the first call there.
void CMultiAuthWidgetForm::Setup(QWidget* page)
{
    // A name given to the page by its creator is kept.
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("CMultiAuthWidget"));
    page->resize(960, 630);
    page->setWindowTitle(FormText("CMultiAuthWidget"));
    auto* grid = new QGridLayout(page);
    grid->setObjectName(QStringLiteral("gridLayout_4"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 4, 0, 4);
    widget1 = new QWidget(page);
    widget1->setObjectName(QStringLiteral("widget1"));
    widget1->setFixedWidth(250);
    auto* left = new QGridLayout(widget1);
    left->setContentsMargins(4, 0, 4, 0);
    m_pDeviceTreeWidget = new CTreeViewWidget(widget1);
    m_pDeviceTreeWidget->setObjectName(QStringLiteral("m_pDeviceTreeWidget"));
    left->addWidget(m_pDeviceTreeWidget, 0, 0);
    grid->addWidget(widget1, 0, 0);

    auto* right = new QVBoxLayout();
    right->setSpacing(6);
    m_pFrame_Card = new QFrame(page);
    m_pFrame_Card->setObjectName(QStringLiteral("m_pFrame_Card"));
    m_pFrame_Card->setFrameShape(QFrame::StyledPanel);
    m_pFrame_Card->setFrameShadow(QFrame::Raised);
    auto* card = new QGridLayout(m_pFrame_Card);
    card->setSpacing(6);
    card->setContentsMargins(0, 0, 0, 0);
    auto* cardBar = new QWidget(m_pFrame_Card);
    cardBar->setObjectName(QStringLiteral("widget"));
    cardBar->setMinimumHeight(30);
    auto* cardBarLayout = new QGridLayout(cardBar);
    cardBarLayout->setContentsMargins(0, 0, 0, 0);
    m_pCardGroupWidget = new CControlToolWidget(cardBar);
    m_pCardGroupWidget->setObjectName(QStringLiteral("m_pCardGroupWidget"));
    cardBarLayout->addWidget(m_pCardGroupWidget, 0, 0);
    // The title bar spans the four columns of the row below it: three buttons and a stretching
    // spacer that keeps them at the left.
    card->addWidget(cardBar, 0, 0, 1, 4);
    const char* add = ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Add.png";
    const char* edit = ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Edit.png";
    const char* del = ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Delete.png";
    m_pAddBtn_Card = MakeDoorRuleButton(m_pFrame_Card, "CMultiAuthWidget", "m_pAddBtn_Card", add, "Add");
    m_pEditBtn_Card = FixedButton(m_pFrame_Card, "CMultiAuthWidget", "m_pEditBtn_Card", edit, "Edit");
    m_pDeleteBtn_Card = FixedButton(m_pFrame_Card, "CMultiAuthWidget", "m_pDeleteBtn_Card", del, "Delete");
    card->addWidget(m_pAddBtn_Card, 1, 0);
    card->addWidget(m_pEditBtn_Card, 1, 1);
    card->addWidget(m_pDeleteBtn_Card, 1, 2);
    card->addItem(new QSpacerItem(394, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 3);
    m_pTable_Card = new CMultiTreeView(m_pFrame_Card);
    m_pTable_Card->setObjectName(QStringLiteral("m_pTable_Card"));
    card->addWidget(m_pTable_Card, 2, 0, 1, 4);
    right->addWidget(m_pFrame_Card);

    m_pFrame_Auth = new QFrame(page);
    m_pFrame_Auth->setObjectName(QStringLiteral("m_pFrame_Auth"));
    m_pFrame_Auth->setFrameShape(QFrame::StyledPanel);
    m_pFrame_Auth->setFrameShadow(QFrame::Raised);
    auto* auth = new QGridLayout(m_pFrame_Auth);
    auth->setSpacing(6);
    auth->setContentsMargins(0, 0, 0, 0);
    auto* authBar = new QWidget(m_pFrame_Auth);
    authBar->setObjectName(QStringLiteral("widget_2"));
    authBar->setMinimumHeight(30);
    auto* authBarLayout = new QGridLayout(authBar);
    authBarLayout->setContentsMargins(0, 0, 0, 0);
    m_pAuthGroupWidget = new CControlToolWidget(authBar);
    m_pAuthGroupWidget->setObjectName(QStringLiteral("m_pAuthGroupWidget"));
    authBarLayout->addWidget(m_pAuthGroupWidget, 0, 0);
    auth->addWidget(authBar, 0, 0);
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    m_pLabel_Door = new QLabel(FormText("Door"), m_pFrame_Auth);
    m_pLabel_Door->setObjectName(QStringLiteral("m_pLabel_Door"));
    m_pComboBox_Door = new TesselGUIToolkit::CComboBox(m_pFrame_Auth);
    m_pComboBox_Door->setObjectName(QStringLiteral("m_pComboBox_Door"));
    m_pLabel_Internal = new QLabel(FormText("Internal"), m_pFrame_Auth);
    m_pLabel_Internal->setObjectName(QStringLiteral("m_pLabel_Internal"));
    m_pLineEdit_Internal = new TesselGUIToolkit::CLineEdit(m_pFrame_Auth);
    m_pLineEdit_Internal->setObjectName(QStringLiteral("m_pLineEdit_Internal"));
    // The casts give both entries one type; without them the braced list has no common type for
    // the loop to deduce.
    for (QWidget* field : {static_cast<QWidget*>(m_pComboBox_Door), static_cast<QWidget*>(m_pLineEdit_Internal)}) {
        field->setMinimumHeight(23);
        field->setMaximumWidth(180);
    }
    // The unit shown behind the interval field.
    label = new QLabel(FormText("s"), m_pFrame_Auth);
    label->setObjectName(QStringLiteral("label"));
    m_pAddBtn_Auth = MakeDoorRuleButton(m_pFrame_Auth, "CMultiAuthWidget", "m_pAddBtn_Auth", add, "Add");
    m_pEditBtn_Auth = FixedButton(m_pFrame_Auth, "CMultiAuthWidget", "m_pEditBtn_Auth", edit, "Edit");
    m_pDeleteBtn_Auth = FixedButton(m_pFrame_Auth, "CMultiAuthWidget", "m_pDeleteBtn_Auth", del, "Delete");
    row->addWidget(m_pLabel_Door);
    row->addWidget(m_pComboBox_Door);
    row->addWidget(m_pLabel_Internal);
    row->addWidget(m_pLineEdit_Internal);
    row->addWidget(label);
    // Takes up the free width, so the buttons of this row stand at the right end.
    row->addItem(new QSpacerItem(28, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(m_pAddBtn_Auth);
    row->addWidget(m_pEditBtn_Auth);
    row->addWidget(m_pDeleteBtn_Auth);
    auth->addLayout(row, 1, 0);
    m_pTable_Auth = new CMultiTreeView(m_pFrame_Auth);
    m_pTable_Auth->setObjectName(QStringLiteral("m_pTable_Auth"));
    auth->addWidget(m_pTable_Auth, 2, 0);
    right->addWidget(m_pFrame_Auth);
    grid->addLayout(right, 0, 1);
}

// Builds the widgets, attaches the models, sets the state for no controller chosen and only then
// connects the signals. The order matters in several places, as noted below.
CMultiAuthWidget::CMultiAuthWidget(QWidget* parent) : QWidget(parent)
{
    m_ui.Setup(this);
    Viewhub::ZebDeviceNodeParam filter;
    Viewhub::ControllerDeviceAbilityParam ability;
    ability.abyAbility[2] = 1;
    m_pDevModel = new Viewhub::CIACSDeviceManagerModel(
        filter, Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager(), ability, this);

    m_pCardGroupModel = new CCardGroupModel(this);
    m_pAuthGroupModel = new CAuthGroupModel(this);
    // The models are set before the connections further down: setModel gives a view a new
    // selection model, and a connection made to an earlier one would no longer report this table's
    // selection.
    m_ui.m_pTable_Card->setModel(m_pCardGroupModel);
    m_ui.m_pTable_Auth->setModel(m_pAuthGroupModel);
    // Column 0 shows nothing; FillAuthGroupRow uses it just to carry the group's GUID.
    m_ui.m_pTable_Auth->setColumnHidden(0, true);
    m_pObserver = new CAdvancedFunctionsObserver();
    m_pObserver->setParent(this);

    m_ui.m_pCardGroupWidget->SetAddBtnHidden(true);
    m_ui.m_pCardGroupWidget->SetDeleteBtnHidden(true);
    m_ui.m_pCardGroupWidget->SetCopyToBtnHidden(true);
    m_ui.m_pCardGroupWidget->SetSaveBtnHidden(false);
    m_ui.m_pCardGroupWidget->SetSaveBtnEnabled(false);
    m_ui.m_pCardGroupWidget->SetTitle(tr("Cards Group Settings"));
    m_ui.m_pAuthGroupWidget->SetAddBtnHidden(true);
    m_ui.m_pAuthGroupWidget->SetDeleteBtnHidden(true);
    m_ui.m_pAuthGroupWidget->SetSaveBtnHidden(true);
    m_ui.m_pAuthGroupWidget->SetCopyToBtnHidden(true);
    m_ui.m_pAuthGroupWidget->SetSaveBtnEnabled(false);
    m_ui.m_pAuthGroupWidget->SetTitle(tr("Auth Group Settings"));

    // With no controller chosen there is nothing to add to or edit. OnContrllerTreeItemChange and
    // SetEnable turn these controls on.
    m_ui.m_pAddBtn_Card->setEnabled(false);
    m_ui.m_pAddBtn_Auth->setEnabled(false);
    m_ui.m_pLineEdit_Internal->setEnabled(false);
    m_ui.m_pComboBox_Door->setEnabled(false);
    m_ui.m_pEditBtn_Card->setEnabled(false);
    m_ui.m_pDeleteBtn_Card->setEnabled(false);
    m_ui.m_pEditBtn_Auth->setEnabled(false);
    m_ui.m_pDeleteBtn_Auth->setEnabled(false);
    // OnSaveBtnClicked takes the range back from this validator and shows the tool tip below as
    // its message, so the limits in both must agree.
    m_ui.m_pLineEdit_Internal->setValidator(new TesselGUIToolkit::CIntValidator(1, 255, this));
    m_ui.m_pLineEdit_Internal->setToolTip(tr("Ranges from %1 to %2.").arg(1).arg(255));
    // The same default is used by OnDoorItemChange for a door without groups.
    m_ui.m_pLineEdit_Internal->setText(QStringLiteral("30"));

    connect(m_ui.m_pDeviceTreeWidget, &CTreeViewWidget::SignalItemSelected, this,
            &CMultiAuthWidget::OnContrllerTreeItemChange);
    connect(m_ui.m_pComboBox_Door, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMultiAuthWidget::OnDoorItemChange);
    // textEdited is sent for the user's typing but not for setText, so showing a door's stored
    // interval does not write it back to the store. Despite the slot's name it runs on each change
    // of the text, not at the end of editing.
    connect(m_ui.m_pLineEdit_Internal, &QLineEdit::textEdited, this, &CMultiAuthWidget::OnInternalEditFinished);
    connect(m_ui.m_pAddBtn_Card, &QAbstractButton::clicked, this, &CMultiAuthWidget::OnAddCardGroupBtnClicked);
    connect(m_ui.m_pDeleteBtn_Card, &QAbstractButton::clicked, this, &CMultiAuthWidget::OnDeleteCardGroupBtnClicked);
    connect(m_ui.m_pEditBtn_Card, &QAbstractButton::clicked, this, &CMultiAuthWidget::OnEditCardGroupsBtnClicked);
    connect(m_ui.m_pAddBtn_Auth, &QAbstractButton::clicked, this, &CMultiAuthWidget::OnAddAuthGroupBtnClicked);
    connect(m_ui.m_pDeleteBtn_Auth, &QAbstractButton::clicked, this, &CMultiAuthWidget::OnDeleteAuthGroupBtnClicked);
    connect(m_ui.m_pEditBtn_Auth, &QAbstractButton::clicked, this, &CMultiAuthWidget::OnEditAuthGroupsBtnClicked);
    connect(m_ui.m_pCardGroupWidget, &CControlToolWidget::SignalSaveBtnClicked, this,
            &CMultiAuthWidget::OnSaveBtnClicked);
    // SignalClicked has overloads, so the wanted one is named by its parameters.
    connect(m_ui.m_pTable_Card,
            qOverload<const QModelIndex&, TesselGUIToolkit::CItemDataRole>(
                &TesselGUIToolkit::CAbstractItemView::SignalClicked),
            this, &CMultiAuthWidget::OnShowCardGroupDetails);
    connect(m_ui.m_pTable_Auth,
            qOverload<const QModelIndex&, TesselGUIToolkit::CItemDataRole>(
                &TesselGUIToolkit::CAbstractItemView::SignalClicked),
            this, &CMultiAuthWidget::OnShowAuthGroupDetails);
    connect(m_ui.m_pTable_Card->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CMultiAuthWidget::OnCardGroupTableSelectionChanged);
    connect(m_ui.m_pTable_Auth->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CMultiAuthWidget::OnAuthGroupTableSelectionChanged);
    // A queued connection copies its arguments into an event, which requires these types to be
    // registered under their names first.
    qRegisterMetaType<CDoorAccessDownloadMgrObserver::Param>("CDoorAccessDownloadMgrObserver::Param");
    qRegisterMetaType<IPersonelManagerObserver::Param>("IPersonelManagerObserver::Param");
    qRegisterMetaType<IPersonelObserver::Param>("IPersonelObserver::Param");
    // The three observer signals are queued, so the handlers run from the page's own event loop
    // and not inside the call that raised the notice.
    connect(m_pObserver, &CAdvancedFunctionsObserver::SignalDoorAccessDownloadMgrState, this,
            &CMultiAuthWidget::OnDoorAccessDownloadMgrState, Qt::QueuedConnection);
    connect(m_pObserver, &CAdvancedFunctionsObserver::SignalPersonelManagerState, this,
            &CMultiAuthWidget::OnPersonelManagerState, Qt::QueuedConnection);
    connect(m_pObserver, &CAdvancedFunctionsObserver::SignalPersonelState, this, &CMultiAuthWidget::OnPersonelState,
            Qt::QueuedConnection);
    // Attached last, so that a selection made while the tree fills already finds its slot
    // connected.
    m_ui.m_pDeviceTreeWidget->SetModel(m_pDevModel);
}

CMultiAuthWidget::~CMultiAuthWidget() = default;

// Returns the lowest number from 1 to limit that is not taken, so gaps left by deleted groups are
// used again. With 1, 2 and 4 taken and a limit of 8 the answer is 3. When no number is free, or
// the limit is 0, it returns 0.
int CMultiAuthWidget::FreeCardGroupNumber(const std::vector<int>& taken, int limit)
{
    for (int n = 1; n <= limit; ++n) {
        if (std::find(taken.begin(), taken.end(), n) == taken.end())
            return n;
    }
    return 0;
}

// The two lists run in parallel: the count at a position belongs to the group at that position.
// Removing 3 from "1,3,5" with counts "2,1,4" leaves "1,5," and "2,4,", each entry now followed by
// a comma. An absent number removes nothing.
bool CMultiAuthWidget::RemoveCardGroup(std::string& groupNo, std::string& swipCount, int number)
{
    const std::vector<std::string> groups = SplitCommaList(groupNo);
    const std::vector<std::string> counts = SplitCommaList(swipCount);
    // With lists of different length a count cannot be matched to its group, so both strings are
    // left as they are.
    if (groups.size() != counts.size())
        return false;
    std::string newGroups;
    std::string newCounts;
    const std::string removed = std::to_string(number);
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i] == removed)
            continue;
        newGroups += groups[i] + ",";
        newCounts += counts[i] + ",";
    }
    groupNo = newGroups;
    swipCount = newCounts;
    return true;
}

// Gives an empty string when the tree has no current item; callers pass it on or test it for that.
std::string CMultiAuthWidget::CurrentControllerGuid() const
{
    const QModelIndex index = m_ui.m_pDeviceTreeWidget->GetCurrentIndex();
    return index.isValid() ? index.data(Viewhub::OwnerDeviceGuidRole).toString().toStdString() : std::string();
}

void CMultiAuthWidget::Notice(const QString& text)
{
    TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
        text, this, false, false, false);
}

bool CMultiAuthWidget::AskDelete()
{
    return TesselGUIToolkit::CWarningDlg::CheckMessageInfo(
               tr("Information"), tr("Delete the selected items?"), this,
               QPixmap(QStringLiteral(":/AccessControl/Icon/Images/AccessControl/Icon/Info.png"))) == 1;
}

// Any failure to find an access controller gives 0. The add handlers compare the row count with
// this limit, so 0 makes them refuse every addition, even to an empty table.
int CMultiAuthWidget::GroupLimit(bool cardGroups) const
{
    CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    orvane::IAbstractDevice* device = host ? host->GetIDeviceByGUID(CurrentControllerGuid()) : nullptr;
    if (!device || device->GetDeviceType() != kAccessControllerType)
        return 0;
    return cardGroups ? device->GetAbility().iCardGroupLimit : device->GetAbility().iAuthGroupLimit;
}

// Works from its argument alone and returns its outcome by value, which lets ReadCardList run it
// as a job without sharing the page's members.
CMultiAuthWidget::ReadResult CMultiAuthWidget::ReadDeviceCards(const QString& controllerGuid)
{
    ReadResult result;
    result.bOk = CDeviceRuleReader::GetDeviceCards(controllerGuid.toStdString(), result.cards);
    return result;
}

bool CMultiAuthWidget::ReadCardList(const std::string& controllerGuid)
{
    // The job works on its own copy; the page takes the list, and the error with it, on the
    // GUI thread once the job has ended.
    const ReadResult result =
        RunWithChaseDialog(this, &CMultiAuthWidget::ReadDeviceCards, QString::fromStdString(controllerGuid), this,
                           QString::fromLatin1(kLoadingGif), tr("Processing..."));
    // After a failed read the list is emptied, so cards of the controller chosen before cannot be
    // shown as this one's.
    m_struCardParam = result.bOk ? result.cards : conduit::AllCardParam();
    m_bCardListRead = result.bOk;
    // Cleared whatever the outcome. A change of controller, a finished download or a change to a
    // person's cards sets it again.
    m_bReadDeviceCards = false;
    m_vecDeviceCards.clear();
    CCardManager* cards = Keel::CSingleton<CCardManager>::Instance();
    for (const conduit::CardParamItem& item : m_struCardParam.vecCards) {
        // A card number that CCardManager does not know gets no entry here but stays in
        // m_struCardParam. The member texts are therefore built from known cards only.
        if (CRefPtr<CCard> card = cards->GetCardByCardNo(item.strCardNo))
            m_vecDeviceCards.push_back(card);
    }
    if (!result.bOk) {
        const Keel::Error::ErrorCode error = Keel::Error::GetLastError();
        CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
        Notice(tr("Failed to read the controller's cards.") +
               (host ? host->GetErrorMessageByCode(error.source, error.code) : QString()));
    }
    // A save sends the cards of this list, so it is offered only after the list was read.
    m_ui.m_pCardGroupWidget->SetSaveBtnEnabled(m_bEnable && m_bCardListRead);
    return result.bOk;
}

// Walks the cards once and collects names and counts for every group at the same time, instead of
// once per table row. The map returned holds only groups with at least one member card, so callers
// must cope with a missing entry.
std::map<int, CMultiAuthWidget::MemberSummary> CMultiAuthWidget::MemberSummaries() const
{
    const std::string device = CurrentControllerGuid();
    CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
    // Indexed by the group number itself, which is why the highest number needs one more slot.
    std::array<MemberSummary, CCard::kMaxGroupNumber + 1> summaries;
    // Per person: the groups that already list the name, and the name, converted once.
    struct Listed {
        uint32_t named = 0;
        QString name;
    };
    std::unordered_map<const CPersonel*, Listed> listed;
    listed.reserve(m_vecDeviceCards.size());
    uint32_t seen = 0;
    std::string holder;
    for (const CRefPtr<CCard>& card : m_vecDeviceCards) {
        // One call yields both the groups of the card on this controller, one bit each, and the ID
        // of its holder. A card with no bit set belongs to no group here.
        const uint32_t bits = card->GetCardGroupBits(device, &holder);
        if (bits == 0)
            continue;
        seen |= bits;
        // The holder is looked up once per card, whatever the number of its groups.
        CRefPtr<CPersonel> person = persons->GetPersonelByID(holder);
        uint32_t fresh = 0;
        const QString* name = nullptr;
        if (person) {
            auto inserted = listed.try_emplace(person.get());
            Listed& entry = inserted.first->second;
            if (inserted.second)
                entry.name = TesselGUIToolkit::ConvertToUnicode(person->GetPersonelName());
            // Keeps a person with several cards from being named twice in a group. If the first
            // card has bits 0101 and the second 0110, fresh is 0010 for the second: the name is
            // added to group 2, not again to group 3, although both cards are counted there.
            fresh = bits & ~entry.named;
            entry.named |= bits;
            name = &entry.name;
        }
        for (int group = CCard::kMinGroupNumber; group <= CCard::kMaxGroupNumber; ++group) {
            // Group n is held in bit n - 1, so group 3 is tested with the value 4.
            const uint32_t bit = 1u << (group - 1);
            if (!(bits & bit))
                continue;
            MemberSummary& summary = summaries[group];
            // A card whose holder is not found still counts here, but adds neither to withHolder
            // nor to the names. RebuildMembers chooses between the two counts.
            ++summary.all;
            if (!person)
                continue;
            ++summary.withHolder;
            if (fresh & bit)
                summary.names << *name;
        }
    }
    std::map<int, MemberSummary> out;
    for (int group = CCard::kMinGroupNumber; group <= CCard::kMaxGroupNumber; ++group) {
        if (seen & (1u << (group - 1)))
            out.emplace(group, std::move(summaries[group]));
    }
    return out;
}

// Turns the stored group numbers into names for display. An entry that is not a number or has no
// record in m_mapCardGroup is left out: "1,3" shows one name when just group 1 is known. That map
// must be loaded before this is called.
QString CMultiAuthWidget::CardGroupText(const std::string& groupNo) const
{
    QStringList names;
    for (const std::string& part : SplitCommaList(groupNo)) {
        bool ok = false;
        const int id = QString::fromStdString(part).toInt(&ok);
        const auto it = ok ? m_mapCardGroup.find(id) : m_mapCardGroup.end();
        if (it != m_mapCardGroup.end())
            names << TesselGUIToolkit::ConvertToUnicode(it->second.CardGroupName);
    }
    return names.join(QLatin1Char(','));
}

// The schedules with index 1 and 2 are shown under translated names; others appear under the name
// they were stored with.
QString CMultiAuthWidget::TemplateText(const std::string& guid) const
{
    TesselGUIToolkit::stuSchedule schedule;
    Keel::CSingleton<CSchedulePublicMgr>::Instance()->GetSchedule(guid, schedule);
    if (schedule.nIndex == 1)
        return tr("Default Enable Schedule Template");
    if (schedule.nIndex == 2)
        return tr("Default Disable Schedule Template");
    return schedule.strName;
}

// Writes the row and, beside it, the group's entry in m_mapCardGroupMemberNum, which the
// authentication group dialog later receives. Filling a row is therefore also what keeps that
// count current.
void CMultiAuthWidget::FillCardGroupRow(TesselGUIToolkit::CTreeViewItem* item,
                                        const MultiAuthCardGroupParamStruct& group,
                                        const std::map<int, MemberSummary>& members)
{
    item->SetText(0, TesselGUIToolkit::ConvertToUnicode(group.CardGroupName));
    // The group number is the row's key; the handlers reach the record through it and not through
    // the row's position.
    item->SetData(0, kKeyRole, group.CardGroupID);
    item->SetText(1, TesselGUIToolkit::ConvertToUnicode(Keel::TimeUtil::TimeT2StrDatetime(group.ValidBeginTime)) +
                         QStringLiteral(" ") + tr("To") + QStringLiteral(" ") +
                         TesselGUIToolkit::ConvertToUnicode(Keel::TimeUtil::TimeT2StrDatetime(group.ValidEndTime)));
    // A group without member cards has no entry, so an empty summary stands in and the name cell
    // is cleared.
    const auto found = members.find(group.CardGroupID);
    const MemberSummary none;
    const MemberSummary& summary = found == members.end() ? none : found->second;
    item->SetText(2, summary.names.join(QLatin1Char(',')));
    m_mapCardGroupMemberNum[group.CardGroupID] = summary.all;
    item->SetText(3, tr("Detail"));
    item->SetHyperlink(3, true);
}

// Also used to write an existing row again after its card groups changed, so it sets every column.
void CMultiAuthWidget::FillAuthGroupRow(TesselGUIToolkit::CTreeViewItem* item, const AuthGroupParamStruct& group,
                                        const QString& doorName)
{
    item->SetText(0, QString());
    item->SetData(0, kKeyRole, QString::fromStdString(group.GUID));
    item->SetText(1, doorName);
    item->SetText(2, TemplateText(group.PlanTemplate));
    const QString types[] = {tr("Local Authentication"), tr("Local Authentication and Remotely Open Door"),
                             tr("Local Authentication and Super Password")};
    // The type is an index into the three texts, for example 2 for the super password text. A
    // value outside 0 to 2 leaves the cell empty instead of reading past the array.
    item->SetText(3, group.AuthType >= 0 && group.AuthType <= 2 ? types[group.AuthType] : QString());
    item->SetText(4, group.Offline == 0 ? tr("No") : tr("Yes"));
    item->SetText(5, CardGroupText(group.GroupNo));
    item->SetText(6, tr("Detail"));
    item->SetHyperlink(6, true);
}

// Reloads the page for the chosen controller. Card groups and card list come first, because the
// authentication rows filled at the end take their group names from m_mapCardGroup.
void CMultiAuthWidget::OnContrllerTreeItemChange(const QModelIndex& index)
{
    m_pCardGroupModel->Clear();
    m_pAuthGroupModel->Clear();
    m_ui.m_pLineEdit_Internal->setEnabled(index.isValid());
    m_ui.m_pComboBox_Door->setEnabled(index.isValid());
    // The tables have been cleared by now, so an invalid item leaves an empty page, and a hidden
    // page does not read from the controller.
    if (!index.isValid() || isHidden())
        return;
    // The cards held so far belong to the controller chosen before.
    m_bReadDeviceCards = true;
    m_ui.m_pCardGroupWidget->SetSaveBtnEnabled(m_bEnable);
    m_ui.m_pAuthGroupWidget->SetSaveBtnEnabled(m_bEnable);
    m_ui.m_pAddBtn_Card->setEnabled(m_bEnable);
    m_ui.m_pAddBtn_Auth->setEnabled(m_bEnable);
    m_ui.m_pComboBox_Door->setEnabled(m_bEnable);
    m_ui.m_pLineEdit_Internal->setEnabled(m_bEnable);
    // The tables are empty at this point, so these two calls disable the edit and delete buttons.
    OnCardGroupTableSelectionChanged();
    OnAuthGroupTableSelectionChanged();
    const std::string guid = index.data(Viewhub::OwnerDeviceGuidRole).toString().toStdString();
    m_vecCardGroup.clear();
    m_mapCardGroup.clear();
    m_mapCardGroupMemberNum.clear();
    Keel::CSingleton<CMultiAuthMgr>::Instance()->GetCardGroups(m_vecCardGroup, guid);
    // Puts the rows in ascending order of group number, whatever order the store returned.
    std::sort(m_vecCardGroup.begin(), m_vecCardGroup.end(),
              [](const MultiAuthCardGroupParamStruct& a, const MultiAuthCardGroupParamStruct& b) {
                  return a.CardGroupID < b.CardGroupID;
              });
    for (const MultiAuthCardGroupParamStruct& group : m_vecCardGroup)
        m_mapCardGroup[group.CardGroupID] = group;
    if (m_bReadDeviceCards)
        ReadCardList(guid);
    int row = 0;
    // Has to follow ReadCardList, since the summaries are made from m_vecDeviceCards. The one
    // result serves all the rows.
    const std::map<int, MemberSummary> members = MemberSummaries();
    for (const MultiAuthCardGroupParamStruct& group : m_vecCardGroup) {
        auto* item = new TesselGUIToolkit::CTreeViewItem();
        FillCardGroupRow(item, group, members);
        m_pCardGroupModel->insertRow(row++, item);
    }
    // Clearing and refilling the combo would send index changes and load the authentication groups
    // in between. They are held back until the method ends, which is why OnDoorItemChange is
    // called by hand below.
    const QSignalBlocker blocker(m_ui.m_pComboBox_Door);
    m_ui.m_pComboBox_Door->clear();
    std::vector<DoorInfo> doors;
    if (orvane::IAbstractZebDeviceManager* manager =
            Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager())
        manager->GetDeviceDoors(doors, guid);
    for (const DoorInfo& door : doors)
        m_ui.m_pComboBox_Door->AddItem(TesselGUIToolkit::ConvertToUnicode(door.strName), QString(),
                                       QString::fromStdString(door.strDoorGUID));
    OnDoorItemChange(0);
}

// Reports the door chosen in the combo. The outputs are written only on success, so a caller finds
// its own values unchanged when it returns false.
bool CMultiAuthWidget::CurrentDoor(std::string& deviceGuid, int& doorNo, QString& doorName) const
{
    orvane::IAbstractZebDeviceManager* manager = Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
    const QString doorGuid = m_ui.m_pComboBox_Door->currentData(Qt::UserRole).toString();
    orvane::IAbstractACSDoor* door =
        manager && !doorGuid.isEmpty() ? manager->GetDoor(doorGuid.toStdString()) : nullptr;
    if (!door)
        return false;
    deviceGuid = door->GetDeviceGUID();
    doorNo = door->GetDoorNo();
    doorName = TesselGUIToolkit::ConvertToUnicode(door->GetName());
    // The door obtained from GetDoor is given back once its values have been copied out; the path
    // with no door has nothing to release.
    manager->ReleaseDoor(door);
    return true;
}

// The combo knows doors by GUID and the caller by number, so the controller's door list translates
// between them. When the index changes, OnDoorItemChange follows and shows that door's interval
// and groups. An unknown number changes nothing.
void CMultiAuthWidget::ChooseDoor(const std::string& controllerGuid, int doorNo)
{
    orvane::IAbstractZebDeviceManager* manager = Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
    std::vector<DoorInfo> doors;
    if (manager)
        manager->GetDeviceDoors(doors, controllerGuid);
    for (const DoorInfo& door : doors) {
        if (door.iDoorNo != doorNo)
            continue;
        const int index = m_ui.m_pComboBox_Door->findData(QString::fromStdString(door.strDoorGUID), Qt::UserRole);
        if (index >= 0)
            m_ui.m_pComboBox_Door->setCurrentIndex(index);
        return;
    }
}

// Gives 0 for an empty or unreadable field, a value outside the range of 1 to 255 that the field
// accepts.
int CMultiAuthWidget::IntervalValue() const
{
    bool ok = false;
    const int value = m_ui.m_pLineEdit_Internal->text().trimmed().toInt(&ok);
    return ok ? value : 0;
}

void CMultiAuthWidget::OnDoorItemChange(int iIndex)
{
    orvane::IAbstractZebDeviceManager* manager = Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
    const QString doorGuid = m_ui.m_pComboBox_Door->itemData(iIndex, Qt::UserRole).toString();
    orvane::IAbstractACSDoor* door =
        manager && !doorGuid.isEmpty() ? manager->GetDoor(doorGuid.toStdString()) : nullptr;
    // Without a door the table and the records stay as they are; they are cleared only once there
    // is something to replace them.
    if (!door)
        return;
    m_pAuthGroupModel->Clear();
    m_vecAuthGroup.clear();
    m_mapAuthGroup.clear();
    Keel::CSingleton<CMultiAuthMgr>::Instance()->GetAuthGroups(m_vecAuthGroup, door->GetDeviceGUID());
    // The map takes the groups of every door of the controller, while the table below shows those
    // of one door. Deleting a card group relies on this to remove its number from the other doors'
    // groups too.
    for (const AuthGroupParamStruct& group : m_vecAuthGroup)
        m_mapAuthGroup[group.GUID] = group;
    bool any = false;
    const QString doorName = TesselGUIToolkit::ConvertToUnicode(door->GetName());
    for (const AuthGroupParamStruct& group : m_vecAuthGroup) {
        if (group.DoorNo != door->GetDoorNo())
            continue;
        any = true;
        // The field shows one interval for the door. Each group writes it in turn and the last one
        // remains; OnInternalEditFinished keeps them equal by storing an edit to each group of the
        // door.
        m_ui.m_pLineEdit_Internal->setText(QString::number(group.Internal));
        auto* item = new TesselGUIToolkit::CTreeViewItem();
        FillAuthGroupRow(item, group, doorName);
        m_pAuthGroupModel->insertRow(m_pAuthGroupModel->rowCount(), item);
    }
    if (!any)
        m_ui.m_pLineEdit_Internal->setText(QStringLiteral("30"));
    // The door is still used for its number inside the loop, so it is released only here.
    manager->ReleaseDoor(door);
}

// Stores the interval in each group of the current door while the user types: "45" is stored first
// as 4 and then as 45. Text that is not a number is stored as 0. The range is checked when the
// configuration is sent.
void CMultiAuthWidget::OnInternalEditFinished(const QString& strText)
{
    if (!m_bEnable)
        return;
    std::string device;
    int doorNo = 0;
    QString doorName;
    if (!CurrentDoor(device, doorNo, doorName))
        return;
    bool ok = false;
    const int value = strText.trimmed().toInt(&ok);
    std::vector<AuthGroupParamStruct> groups;
    // The groups are fetched from the store again, and only those of the chosen door are changed.
    Keel::CSingleton<CMultiAuthMgr>::Instance()->GetAuthGroups(groups, device);
    for (AuthGroupParamStruct& group : groups) {
        if (group.DoorNo != doorNo)
            continue;
        group.Internal = ok ? value : 0;
        Keel::CSingleton<CMultiAuthMgr>::Instance()->SaveAuthGroup(group);
        // The page's copies follow, so a later store of them keeps the interval.
        m_mapAuthGroup[group.GUID] = group;
    }
}

// Adds a card group under the lowest free number. Nothing is stored or shown until the dialog is
// accepted.
void CMultiAuthWidget::OnAddCardGroupBtnClicked()
{
    if (!m_bEnable)
        return;
    const std::string guid = CurrentControllerGuid();
    const int limit = GroupLimit(true);
    if (m_pCardGroupModel->rowCount() >= limit) {
        Notice(tr("Only support %1 card groups").arg(limit));
        return;
    }
    // The numbers in use are taken from the keys of the rows, so the table must list the
    // controller's groups completely.
    std::vector<int> taken;
    for (int r = 0; r < m_pCardGroupModel->rowCount(); ++r)
        taken.push_back(m_pCardGroupModel->index(r, 0).data(kKeyRole).toInt());
    MultiAuthCardGroupParamStruct group;
    group.IDMultiAuthCardGroup = Keel::GuidUtil::CreateGuid();
    group.DeviceGUID = guid;
    group.CardGroupID = FreeCardGroupNumber(taken, limit);
    // The dialog is given the device's cards, so a list marked as stale is read again first.
    if (m_bReadDeviceCards)
        ReadCardList(guid);
    CAddCardsGroupWidget dialog(this);
    dialog.InitDialog(guid, group, m_vecDeviceCards, true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.GetCardGroup(group);
    auto* item = new TesselGUIToolkit::CTreeViewItem();
    // The members are worked out after the dialog has closed, so the row shows the memberships as
    // they stand then.
    FillCardGroupRow(item, group, MemberSummaries());
    m_pCardGroupModel->insertRow(m_pCardGroupModel->rowCount(), item);
    m_mapCardGroup[group.CardGroupID] = group;
    if (!Keel::CSingleton<CMultiAuthMgr>::Instance()->AddCardGroup(group))
        Notice(tr("Saving failed!"));
}

// The key sits in column 0, so the current cell's row is used and its column ignored. Returns -1
// without a current cell. It reads the key as a number and thus suits the card group table only.
int CMultiAuthWidget::CurrentRowKey(CMultiTreeView* view) const
{
    const QModelIndex index = view->currentIndex();
    return index.isValid() ? view->model()->index(index.row(), 0).data(kKeyRole).toInt() : -1;
}

void CMultiAuthWidget::OnEditCardGroupsBtnClicked()
{
    if (!m_bEnable)
        return;
    const QModelIndex current = m_ui.m_pTable_Card->currentIndex();
    if (!current.isValid())
        return;
    const int number = CurrentRowKey(m_ui.m_pTable_Card);
    const auto it = m_mapCardGroup.find(number);
    if (it == m_mapCardGroup.end())
        return;
    // The dialog works on a copy, so cancelling leaves the record in the map untouched.
    MultiAuthCardGroupParamStruct group = it->second;
    CAddCardsGroupWidget dialog(this);
    dialog.InitDialog(CurrentControllerGuid(), group, m_vecDeviceCards, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.GetCardGroup(group);
    if (TesselGUIToolkit::CTreeViewItem* item = m_pCardGroupModel->GetItem(m_pCardGroupModel->index(current.row(), 0)))
        FillCardGroupRow(item, group, MemberSummaries());
    m_mapCardGroup[group.CardGroupID] = group;
    if (!Keel::CSingleton<CMultiAuthMgr>::Instance()->ModifyCardGroup(group))
        Notice(tr("Saving failed!"));
    // The authentication rows list card groups by name, so a changed name has to reach them as
    // well.
    RefreshAuthGroupRows();
}

// Removes each selected group from the cards, from the authentication groups and from the store,
// and only afterwards takes the rows out of the table.
void CMultiAuthWidget::OnDeleteCardGroupBtnClicked()
{
    if (!m_bEnable || !AskDelete())
        return;
    const std::string device = CurrentControllerGuid();
    // The rows are noted before the loop, which moves the current index and may thereby change the
    // selection.
    std::vector<int> rows = SelectedRows(m_ui.m_pTable_Card);
    std::vector<int> numbers;
    CCardManager* cards = Keel::CSingleton<CCardManager>::Instance();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int number = m_pCardGroupModel->index(*it, 0).data(kKeyRole).toInt();
        numbers.push_back(number);
        // Every local card with an entry for the controller loses the bit, not only the ones
        // the controller listed: a number used again must start without members.
        std::vector<CRefPtr<CCard>> all;
        cards->GetAllCards(all);
        {
            // The card changes for one group are committed together. Only cards that carry the
            // number are written.
            CStoreTransaction tx;
            for (const CRefPtr<CCard>& card : all) {
                if (card->IsInCardGroup(device, number))
                    card->SetCardGroup(device, number, false);
            }
            tx.Commit();
        }
        // Strips the number, and the count paired with it, from the records of every door. They
        // are saved together after the loop, so a record that loses several groups is stored once.
        for (auto& entry : m_mapAuthGroup)
            RemoveCardGroup(entry.second.GroupNo, entry.second.SwipCount, number);
        m_mapCardGroup.erase(number);
        Keel::CSingleton<CMultiAuthMgr>::Instance()->DeleteCardGroup(device, number);
        m_mapCardGroupMemberNum.erase(number);
        // Moves the current index off a row that is about to go: from row 3 to row 2, and from row
        // 0 to row 1. The rows are still present here, so with more than one of them the target
        // exists.
        if (m_ui.m_pTable_Card->currentIndex().row() == *it && m_pCardGroupModel->rowCount() > 1)
            m_ui.m_pTable_Card->setCurrentIndex(m_pCardGroupModel->index(*it > 0 ? *it - 1 : 1, 0));
    }
    // Removing a row shifts those below it, so each one is looked up by its number and not by the
    // position noted earlier.
    for (int number : numbers) {
        const int row = RowOfKey(m_pCardGroupModel, number);
        if (row >= 0)
            m_pCardGroupModel->removeRows(row, 1);
    }
    for (const auto& entry : m_mapAuthGroup)
        Keel::CSingleton<CMultiAuthMgr>::Instance()->SaveAuthGroup(entry.second);
    RefreshAuthGroupRows();
}

// Adds an authentication group to the door chosen on the page. The dialog supplies the group's own
// settings, while door and interval are taken from the page.
void CMultiAuthWidget::OnAddAuthGroupBtnClicked()
{
    if (!m_bEnable)
        return;
    const std::string guid = CurrentControllerGuid();
    const int limit = GroupLimit(false);
    if (m_pAuthGroupModel->rowCount() >= limit) {
        Notice(tr("Only support %1 authentication groups").arg(limit));
        return;
    }
    AuthGroupParamStruct group;
    group.GUID = Keel::GuidUtil::CreateGuid();
    group.DeviceGUID = guid;
    std::string doorDevice;
    QString doorName;
    // The dialog's duplicate check compares with the groups of the chosen door.
    CurrentDoor(doorDevice, group.DoorNo, doorName);
    CAddAuthGroup dialog(this);
    dialog.SetAuthGroup(guid, group, m_mapCardGroupMemberNum, true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.GetAuthGroup(group);
    // CurrentDoor leaves the number alone when no door is chosen, so it is reset first and does
    // not keep what the dialog returned.
    group.DoorNo = 0;
    CurrentDoor(doorDevice, group.DoorNo, doorName);
    group.Internal = IntervalValue();
    orvane::IAbstractZebDevice* device = m_pDevModel->FindDeviceByDeviceGUID(guid);
    // A controller that can no longer be found ends the addition before a row or a record exists.
    if (!device)
        return;
    DoorInfo door;
    device->GetDoorInfo(static_cast<unsigned>(group.DoorNo), door);
    auto* item = new TesselGUIToolkit::CTreeViewItem();
    FillAuthGroupRow(item, group, TesselGUIToolkit::ConvertToUnicode(door.strName));
    m_pAuthGroupModel->insertRow(m_pAuthGroupModel->rowCount(), item);
    m_mapAuthGroup[group.GUID] = group;
    if (!Keel::CSingleton<CMultiAuthMgr>::Instance()->AddAuthGroup(group))
        Notice(tr("Saving failed!"));
}

// Edits a copy of the record and puts it back under the same GUID. As with a new group, door and
// interval come from the page after the dialog has closed.
void CMultiAuthWidget::OnEditAuthGroupsBtnClicked()
{
    if (!m_bEnable)
        return;
    const QModelIndex current = m_ui.m_pTable_Auth->currentIndex();
    if (!current.isValid())
        return;
    const std::string key = m_pAuthGroupModel->index(current.row(), 0).data(kKeyRole).toString().toStdString();
    const auto it = m_mapAuthGroup.find(key);
    if (it == m_mapAuthGroup.end())
        return;
    AuthGroupParamStruct group = it->second;
    CAddAuthGroup dialog(this);
    dialog.SetAuthGroup(CurrentControllerGuid(), group, m_mapCardGroupMemberNum, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.GetAuthGroup(group);
    std::string doorDevice;
    QString doorName;
    CurrentDoor(doorDevice, group.DoorNo, doorName);
    group.Internal = IntervalValue();
    if (TesselGUIToolkit::CTreeViewItem* item = m_pAuthGroupModel->GetItem(m_pAuthGroupModel->index(current.row(), 0)))
        FillAuthGroupRow(item, group, doorName);
    m_mapAuthGroup[group.GUID] = group;
    if (!Keel::CSingleton<CMultiAuthMgr>::Instance()->SaveAuthGroup(group))
        Notice(tr("Saving failed!"));
}

// Works in two passes like the card group deletion: store and map first, then the rows by key. The
// GUIDs are collected on the way because the row numbers change once removal begins.
void CMultiAuthWidget::OnDeleteAuthGroupBtnClicked()
{
    if (!m_bEnable || !AskDelete())
        return;
    std::vector<int> rows = SelectedRows(m_ui.m_pTable_Auth);
    QStringList deleted;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const QString key = m_pAuthGroupModel->index(*it, 0).data(kKeyRole).toString();
        Keel::CSingleton<CMultiAuthMgr>::Instance()->DeleteAuthGroup(key.toStdString());
        m_mapAuthGroup.erase(key.toStdString());
        deleted << key;
        if (m_ui.m_pTable_Auth->currentIndex().row() == *it && m_pAuthGroupModel->rowCount() > 1)
            m_ui.m_pTable_Auth->setCurrentIndex(m_pAuthGroupModel->index(*it > 0 ? *it - 1 : 1, 0));
    }
    for (const QString& key : deleted) {
        const int row = RowOfKey(m_pAuthGroupModel, key);
        if (row >= 0)
            m_pAuthGroupModel->removeRows(row, 1);
    }
}

// Writes the visible rows again from m_mapAuthGroup after card groups were renamed or deleted. The
// door names come from the device by door number. Rows without a record are skipped, and without a
// device nothing changes.
void CMultiAuthWidget::RefreshAuthGroupRows()
{
    orvane::IAbstractZebDevice* device = m_pDevModel->FindDeviceByDeviceGUID(CurrentControllerGuid());
    if (!device)
        return;
    for (int r = 0; r < m_pAuthGroupModel->rowCount(); ++r) {
        const auto it = m_mapAuthGroup.find(m_pAuthGroupModel->index(r, 0).data(kKeyRole).toString().toStdString());
        if (it == m_mapAuthGroup.end())
            continue;
        DoorInfo door;
        device->GetDoorInfo(static_cast<unsigned>(it->second.DoorNo), door);
        FillAuthGroupRow(m_pAuthGroupModel->GetItem(m_pAuthGroupModel->index(r, 0)), it->second,
                         TesselGUIToolkit::ConvertToUnicode(door.strName));
    }
}

// Sends the group configuration first and the cards second; if the first step fails, no cards are
// sent. Returns 1 for success and -1 for a failure of either step. It runs as a job and uses
// nothing but its arguments and the two managers.
int CMultiAuthWidget::DownloadToDevice(const std::string& controllerGuid, const std::vector<std::string>& cardIds)
{
    if (!Keel::CSingleton<CMultiAuthMgr>::Instance()->LGCDownLoadMultiAuthConfigInfo(controllerGuid))
        return -1;
    // Success is the device's result of the batch, not the gateway taking it.
    std::vector<std::string> confirmed;
    return Keel::CSingleton<CDoorAccessDownloadMgr>::Instance()->DownloadCardAuthAndWait(controllerGuid, cardIds, 3,
                                                                                         confirmed)
               ? 1
               : -1;
}

// Checks the field, the card list and the stored intervals in that order, and sends only when each
// check has passed. The groups themselves were stored when they were edited, so nothing is
// gathered from the tables here.
void CMultiAuthWidget::OnSaveBtnClicked()
{
    if (!m_bEnable)
        return;
    TesselGUIToolkit::CLineEdit* interval = m_ui.m_pLineEdit_Internal;
    // An empty field gets its own message, so it is tested before the range.
    if (interval->text().isEmpty()) {
        TesselGUIToolkit::CToolTip::ShowText(interval->mapToGlobal(QPoint(0, 0)),
                                             QObject::tr("Time internal can not be empty."));
        return;
    }
    // Every edit is stored, also a number outside the range on its way to a valid one; such a
    // number is not sent: the field's own tip names the range.
    const auto* range = qobject_cast<const TesselGUIToolkit::CIntValidator*>(interval->validator());
    if (range && !range->IsInRange(interval->text())) {
        TesselGUIToolkit::CToolTip::ShowText(interval->mapToGlobal(QPoint(0, 0)), interval->toolTip());
        return;
    }
    const std::string guid = CurrentControllerGuid();
    // Without the controller's card list there are no cards to send with the configuration.
    if (guid.empty() || !m_bCardListRead)
        return;
    // The document carries every door of the controller, so another door's stored interval
    // is checked too: that door is shown with the tip.
    std::map<int, int> sent;
    if (!Keel::CSingleton<CMultiAuthMgr>::Instance()->GetSentIntervals(guid, sent)) {
        Notice(tr("Saving failed!"));
        return;
    }
    // The key is the door number and the value its interval. An interval of 300 for door 2 is out
    // of range, so door 2 is chosen, its value appears in the field and nothing is sent. With
    // several such doors the lowest number is shown first.
    for (const auto& door : sent) {
        if (!range || range->IsInRange(QString::number(door.second)))
            continue;
        ChooseDoor(guid, door.first);
        TesselGUIToolkit::CToolTip::ShowText(interval->mapToGlobal(QPoint(0, 0)), interval->toolTip());
        return;
    }
    // The card numbers are resolved here, so the job reads no page state.
    std::vector<std::string> cardIds;
    CCardManager* cards = Keel::CSingleton<CCardManager>::Instance();
    for (const conduit::CardParamItem& item : m_struCardParam.vecCards) {
        if (CRefPtr<CCard> card = cards->GetCardByCardNo(item.strCardNo))
            cardIds.push_back(card->GetCardID());
    }
    const int result = RunWithChaseDialog(this, &CMultiAuthWidget::DownloadToDevice, guid, cardIds, this,
                                          QString::fromLatin1(kLoadingGif), tr("Processing"));
    // DownloadToDevice reports success as 1; anything else leads to the error text below.
    if (result == 1) {
        Notice(tr("Saving succeeded."));
        return;
    }
    const Keel::Error::ErrorCode error = Keel::Error::GetLastError();
    CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    Notice(tr("Saving failed!") + (host ? host->GetErrorMessageByCode(error.source, error.code) : QString()));
}

// A click on the "Detail" link acts like the edit button. The row is taken from the table's
// current index, not from the index passed in.
void CMultiAuthWidget::OnShowCardGroupDetails(const QModelIndex& miIndex, TesselGUIToolkit::CItemDataRole enumType)
{
    Q_UNUSED(miIndex);
    if (m_bEnable && enumType == TesselGUIToolkit::HyperlinkRole)
        OnEditCardGroupsBtnClicked();
}

void CMultiAuthWidget::OnShowAuthGroupDetails(const QModelIndex& miIndex, TesselGUIToolkit::CItemDataRole enumType)
{
    Q_UNUSED(miIndex);
    if (m_bEnable && enumType == TesselGUIToolkit::HyperlinkRole)
        OnEditAuthGroupsBtnClicked();
}

// Deleting takes one or more rows and editing exactly one. Rows are counted, not cells, so a fully
// selected row is still one.
void CMultiAuthWidget::OnCardGroupTableSelectionChanged()
{
    const size_t n = SelectedRows(m_ui.m_pTable_Card).size();
    m_ui.m_pDeleteBtn_Card->setEnabled(m_bEnable && n >= 1);
    m_ui.m_pEditBtn_Card->setEnabled(m_bEnable && n == 1);
}

void CMultiAuthWidget::OnAuthGroupTableSelectionChanged()
{
    const size_t n = SelectedRows(m_ui.m_pTable_Auth).size();
    m_ui.m_pDeleteBtn_Auth->setEnabled(m_bEnable && n >= 1);
    m_ui.m_pEditBtn_Auth->setEnabled(m_bEnable && n == 1);
}

// Switches everything first and then takes back what the state of the page does not allow.
// m_bEnable is set before that, because the selection handlers called at the end read it.
void CMultiAuthWidget::SetEnable(bool enable)
{
    m_bEnable = enable;
    for (QWidget* w : std::initializer_list<QWidget*>{m_ui.m_pAddBtn_Card, m_ui.m_pEditBtn_Card, m_ui.m_pDeleteBtn_Card,
                                                      m_ui.m_pAddBtn_Auth, m_ui.m_pEditBtn_Auth, m_ui.m_pDeleteBtn_Auth,
                                                      m_ui.m_pComboBox_Door, m_ui.m_pLineEdit_Internal})
        w->setEnabled(enable);
    m_ui.m_pCardGroupWidget->SetSaveBtnEnabled(enable && m_bCardListRead);
    m_ui.m_pAuthGroupWidget->SetSaveBtnEnabled(enable);
    // Without a chosen controller these controls stay off even on an enabled page.
    if (!m_ui.m_pDeviceTreeWidget->GetCurrentIndex().isValid()) {
        m_ui.m_pAddBtn_Card->setEnabled(false);
        m_ui.m_pAddBtn_Auth->setEnabled(false);
        m_ui.m_pCardGroupWidget->SetSaveBtnEnabled(false);
        m_ui.m_pComboBox_Door->setEnabled(false);
        m_ui.m_pLineEdit_Internal->setEnabled(false);
    }
    // The loop above has enabled the edit and delete buttons regardless of the selection; these
    // calls set them by the rows selected.
    OnCardGroupTableSelectionChanged();
    OnAuthGroupTableSelectionChanged();
}

void CMultiAuthWidget::OnDoorAccessDownloadMgrState(const CDoorAccessDownloadMgrObserver::Param& struParam)
{
    // Marks the card list as stale and no more. It is read again when it is next needed, on adding
    // a card group or choosing a controller, and not for each notice.
    if (ConfigPageParts::DownloadReachedController(struParam.iKind, struParam.strGroupGUID, CurrentControllerGuid()))
        m_bReadDeviceCards = true;
}

// Joins several notices into one rebuild: the first one sets the flag and a timer of zero length,
// and those arriving before the event loop reaches it add only their data. The page is the timer's
// context, so nothing is called after its destruction.
void CMultiAuthWidget::ScheduleMemberRebuild()
{
    if (m_bRebuildPending)
        return;
    m_bRebuildPending = true;
    QTimer::singleShot(0, this, &CMultiAuthWidget::RebuildMembers);
}

void CMultiAuthWidget::RebuildMembers()
{
    // Cleared before the work, so that a notice arriving from here on can schedule the next
    // rebuild.
    m_bRebuildPending = false;
    ++m_nRebuilds;
    if (!m_bRebuildAll && m_lstRebuildNames.isEmpty())
        return;
    // Every row's texts come from one pass over the cards.
    const std::map<int, MemberSummary> members = MemberSummaries();
    const MemberSummary none;
    for (int r = 0; r < m_pCardGroupModel->rowCount(); ++r) {
        TesselGUIToolkit::CTreeViewItem* item = m_pCardGroupModel->GetItem(m_pCardGroupModel->index(r, 0));
        const int id = item->data(0, kKeyRole).toInt();
        const auto found = members.find(id);
        const MemberSummary& summary = found == members.end() ? none : found->second;
        bool named = false;
        // Compares with the text the row still shows, so it must come before the SetText below. A
        // part of a name is enough: "Ann" also matches a row with "Anna", which is then merely
        // written again.
        for (const QString& name : m_lstRebuildNames)
            named = named || item->Text(2).contains(name, Qt::CaseSensitive);
        // A renamed or removed person: only the rows naming them, holderless cards left out.
        if (named) {
            item->SetText(2, summary.names.join(QLatin1Char(',')));
            m_mapCardGroupMemberNum[id] = summary.withHolder;
        }
        // A person's cards changed: every row, every member card counted.
        if (m_bRebuildAll) {
            item->SetText(2, summary.names.join(QLatin1Char(',')));
            m_mapCardGroupMemberNum[id] = summary.all;
        }
    }
    // The collected changes are dropped only after each row has been tested against them.
    m_lstRebuildNames.clear();
    m_bRebuildAll = false;
}

// Reacts to change type 3 only and notes the person's name, by which RebuildMembers finds the
// affected rows.
void CMultiAuthWidget::OnPersonelManagerState(const IPersonelManagerObserver::Param& struParam)
{
    if (struParam.iChangeType != 3)
        return;
    m_lstRebuildNames << TesselGUIToolkit::ConvertToUnicode(struParam.strPersonelName);
    ScheduleMemberRebuild();
}

// For these three change types the name does not matter: every row is rebuilt. The rebuild uses
// the card list held now, and the list is marked to be read from the controller at its next use.
void CMultiAuthWidget::OnPersonelState(const IPersonelObserver::Param& struParam)
{
    if (struParam.iChangeType != 4 && struParam.iChangeType != 8 && struParam.iChangeType != 12)
        return;
    m_bRebuildAll = true;
    m_bReadDeviceCards = true;
    ScheduleMemberRebuild();
}

} // namespace Doorward
