/*
 * Runs the page on which an operator sets how each door of a controller uses first cards and which
 * cards are first cards there. Choosing a controller fills the door table, reads the controller's
 * card list behind a progress dialog and lists its cards marked as first cards. Adding and
 * deleting change only the mark on a card; Save stores the door settings, then sends them and the
 * cards, revoked ones included, to the controller. The card list read last is shared by the list,
 * the picker and Save, so each checks which controller it belongs to.
 */
#include "ui/AdvancedConfig/FirstCardWidget.h"

#include "controller/AdvancedConfig/DeviceRuleReader.h"
#include "logical/HostPointerHolder.h"
#include "logical/AdvancedConfig/PendingDeviceWork.h"
#include "controller/Auxiliary/RunWithChaseDialog.h"
#include "logical/NetWork/AccessDownLoadMgr.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/PostToGui.h"
#include "ui/AdvancedConfig/AddCardWidget.h"
#include "ui/AdvancedConfig/ConfigPageParts.h"
#include "ui/Common/ControlToolWidget.h"
#include "ui/Common/DownLoadWidget.h"
#include "ui/Common/LineWidget.h"
#include "ui/Common/TreeViewWidget.h"
#include "ui/InformationQuery/AdvancedMutiPageWidget.h"
#include "ui/InformationQuery/MultiTreeView.h"

#include "Keel/Singleton.h"
#include "Keel/TimeUtil.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/FilterLineEdit.h"
#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/IntValidator.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/SecondarySortFilterModelEx.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/TableDelegate.h"
#include "TesselGUIToolkit/TableWidget.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/ToolTip.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/InformationMgr.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QHBoxLayout>
#include <QMetaType>
#include <QRegExp>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>

// Lets a std::string be carried in a QVariant; the macro has to stand at global scope, before the
// namespace opens.
Q_DECLARE_METATYPE(std::string)

namespace Doorward {

namespace {

constexpr int kDeviceGuidRole = 715;
// The text is also the translation key, and its range repeats the validator's in LoadDoorTable: a
// new limit has to change both.
const char kDurationTip[] = "Remain open duration ranges from 1 to 1440(Minute)";

QString FormText(const char* text)
{
    return QCoreApplication::translate("CFirstCardWidget", text);
}

} // namespace

CACCFirstCardWidgetModel::CACCFirstCardWidgetModel(QObject* parent) : TesselGUIToolkit::CTreeViewModel(parent)
{
    SetColumnCount(4);
    const char* headers[] = {"Card No.", "Person Name", "Activating Date", "Expiring Date"};
    const int widths[] = {130, 150, 180, 180};
    for (int c = 0; c < 4; ++c) {
        setHeaderData(c, Qt::Horizontal, QCoreApplication::translate("Doorward::CACCFirstCardWidgetModel", headers[c]));
        setHeaderData(c, Qt::Horizontal, widths[c], 388);
        setHeaderData(c, Qt::Horizontal, int(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
    }
}

// The picker's model. Its rows carry the card ID in column 0 under
// CACCFirstCardWidgetModel::kCardIdRole, the same role the first card list uses.
CACCFirstCardCardModel::CACCFirstCardCardModel(QObject* parent) : TesselGUIToolkit::CTreeViewModel(parent)
{
    SetColumnCount(2);
    const char* headers[] = {"Card No.", "Person Name"};
    for (int c = 0; c < 2; ++c) {
        setHeaderData(c, Qt::Horizontal, QCoreApplication::translate("Doorward::CACCFirstCardCardModel", headers[c]));
        setHeaderData(c, Qt::Horizontal, 200, 388);
        setHeaderData(c, Qt::Horizontal, int(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
    }
}

// Stacks the right side from top to bottom: door toolbar, door table, card toolbar, button row,
// card list. The door table keeps a fixed height of 150, and the card list alone has a stretch
// factor, so it takes the spare height.
void CFirstCardWidgetForm::Setup(QWidget* page)
{
    const ConfigPageParts::Frame frame =
        ConfigPageParts::SetupFrame(page, "CFirstCardWidget", 1057, 636, "widget1", "m_pDeviceTreeWidget");
    widget1 = frame.left;
    m_pDeviceTreeWidget = frame.tree;
    m_pShow = frame.show;
    QVBoxLayout* main = frame.main;
    m_pDoorToolWidget = new CControlToolWidget(m_pShow);
    m_pDoorToolWidget->setObjectName(QStringLiteral("m_pDoorToolWidget"));
    main->addWidget(m_pDoorToolWidget);
    m_pFirstCardDoorWidget = new TesselGUIToolkit::CTableWidget(m_pShow);
    m_pFirstCardDoorWidget->setObjectName(QStringLiteral("m_pFirstCardDoorWidget"));
    m_pFirstCardDoorWidget->setFixedHeight(150);
    main->addWidget(m_pFirstCardDoorWidget);
    m_pCardToolWidget = new CControlToolWidget(m_pShow);
    m_pCardToolWidget->setObjectName(QStringLiteral("m_pCardToolWidget"));
    main->addWidget(m_pCardToolWidget);
    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(2, 0, 2, 0);
    buttons->setSpacing(6);
    m_pAbbBtn = new TesselGUIToolkit::CToolPushButton(m_pShow);
    m_pAbbBtn->setObjectName(QStringLiteral("m_pAbbBtn"));
    m_pDeleteBtn = new TesselGUIToolkit::CToolPushButton(m_pShow);
    m_pDeleteBtn->setObjectName(QStringLiteral("m_pDeleteBtn"));
    const char* icons[] = {":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Add.png",
                           ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Delete.png"};
    int i = 0;
    // icons is read in the order of this list, Add before Delete; a button added here needs its
    // icon at the same place.
    for (TesselGUIToolkit::CToolPushButton* button : {m_pAbbBtn, m_pDeleteBtn}) {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setMinimumSize(80, 23);
        button->setIcon(QIcon(QString::fromLatin1(icons[i++])));
        buttons->addWidget(button);
    }
    buttons->addItem(new QSpacerItem(178, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pFilterLineEdit = new TesselGUIToolkit::CFilterLineEdit(m_pShow);
    m_pFilterLineEdit->setObjectName(QStringLiteral("m_pFilterLineEdit"));
    m_pFilterLineEdit->setFixedSize(230, 23);
    buttons->addWidget(m_pFilterLineEdit);
    main->addLayout(buttons);
    m_pFirstCardCardWidget = new CAdvancedMutiPageWidget(m_pShow);
    m_pFirstCardCardWidget->setObjectName(QStringLiteral("m_pFirstCardCardWidget"));
    main->addWidget(m_pFirstCardCardWidget, 1);
}

// Builds the form, then the models, then the connections. The signals come last, so nothing done
// to the widgets while they are being set up reaches the page's slots. Download, Save and Add
// depend on there being at least one controller.
CFirstCardWidget::CFirstCardWidget(QWidget* parent) : QWidget(parent)
{
    m_ui.Setup(this);
    m_ui.m_pDeviceTreeWidget->SetDownLoadBtnToolTip(tr("Download Door Open with First Card"));
    m_ui.m_pFilterLineEdit->setMaxLength(1024);
    m_ui.m_pDoorToolWidget->SetAddBtnHidden(true);
    m_ui.m_pDoorToolWidget->SetDeleteBtnHidden(true);
    m_ui.m_pDoorToolWidget->SetCopyToBtnHidden(true);
    m_ui.m_pDoorToolWidget->SetSaveBtnEnabled(false);
    m_ui.m_pDoorToolWidget->SetTitle(tr("Access Control Point First Card Parameters"));
    m_ui.m_pAbbBtn->setText(tr("Add"));
    m_ui.m_pAbbBtn->setToolTip(tr("Add First Card"));
    m_ui.m_pAbbBtn->setEnabled(false);
    m_ui.m_pDeleteBtn->setText(tr("Delete"));
    m_ui.m_pDeleteBtn->setToolTip(tr("Delete First Card"));
    m_ui.m_pDeleteBtn->setEnabled(false);
    m_ui.m_pDeviceTreeWidget->SetDownLoadBtnToolTip(tr("Download First Card Open Door Configuration"));
    m_ui.m_pCardToolWidget->SetAddBtnHidden(true);
    m_ui.m_pCardToolWidget->SetDeleteBtnHidden(true);
    m_ui.m_pCardToolWidget->SetSaveBtnHidden(true);
    m_ui.m_pCardToolWidget->SetCopyToBtnHidden(true);
    m_ui.m_pCardToolWidget->SetTitle(tr("First Card List"));

    TesselGUIToolkit::CTableWidget* doors = m_ui.m_pFirstCardDoorWidget;
    auto* delegate = new TesselGUIToolkit::CTableDelegate(doors);
    delegate->SetHintSize(QSize(0, 23));
    doors->setItemDelegate(delegate);
    doors->SetColumnCount(4);
    doors->SetHeaderLabels(
        {tr("Access Control Point"), tr("First Card Mode"), tr("Remain Open Duration (Minute)"), QString()});
    const int widths[] = {180, 190, 200};
    for (int c = 0; c < 3; ++c)
        doors->GetModel()->setHeaderData(c, Qt::Horizontal, widths[c], 388);

    m_pObserver = new CAdvancedFunctionsObserver();
    m_pObserver->setParent(this);

    Viewhub::ZebDeviceNodeParam filter;
    Viewhub::ControllerDeviceAbilityParam ability;
    ability.abyAbility[3] = 1;
    m_pDeviceModel = new Viewhub::CIACSDeviceManagerModel(
        filter, Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager(), ability, this);
    m_pDownloadDeviceModel = new TesselGUIToolkit::CStandardItemModel(this);
    m_pCandidateModel = new CACCFirstCardCardModel(this);
    m_pFirstCardModel = new CACCFirstCardWidgetModel(this);
    m_pSortFilterModel = new TesselGUIToolkit::CSecondarySortFilterModelEx(this);
    m_pSortFilterModel->setSourceModel(m_pFirstCardModel);
    m_pSortFilterModel->SetFilterMode(0);
    // Column -1 makes the filter look at all columns, so a typed name finds a card as well as its
    // number does.
    m_pSortFilterModel->setFilterKeyColumn(-1);
    m_ui.m_pFirstCardCardWidget->SetModel(m_pSortFilterModel, 0);

    m_ui.m_pDeviceTreeWidget->SetModel(m_pDeviceModel);
    if (m_pDeviceModel->rowCount() == 0) {
        m_ui.m_pDeviceTreeWidget->EnableDownLoadBtn(false);
    } else {
        // The first controller is made current by hand, because the tree's selection signal is
        // connected only further down.
        m_curIndex = m_pDeviceModel->index(0, 0);
        m_ui.m_pDoorToolWidget->SetSaveBtnEnabled(true);
        m_ui.m_pAbbBtn->setEnabled(true);
    }

    connect(m_ui.m_pDoorToolWidget, &CControlToolWidget::SignalSaveBtnClicked, this,
            &CFirstCardWidget::OnSaveBtnClicked);
    // A click on a controller forces a new read of its cards, even when they are already held.
    // OnDeviceModify calls the same slot directly and leaves the flag alone.
    connect(m_ui.m_pDeviceTreeWidget, &CTreeViewWidget::SignalItemSelected, this, [this](QModelIndex index) {
        m_bReadDeviceCards = true;
        OnContrllerTreeItemChange(index);
    });
    connect(m_ui.m_pFilterLineEdit, &TesselGUIToolkit::CFilterLineEdit::SignalFilterChanged, this,
            &CFirstCardWidget::OnReapplyLineEditFilter);
    connect(m_ui.m_pFirstCardCardWidget, &CAdvancedMutiPageWidget::SignalPageChanged, this,
            &CFirstCardWidget::OnPageChanged);
    connect(m_ui.m_pDeviceTreeWidget, &CTreeViewWidget::SignalDownLoadBtnClicked, this,
            &CFirstCardWidget::OnDownLoadBtnClicked);
    connect(m_ui.m_pFirstCardDoorWidget,
            qOverload<const QModelIndex&>(&TesselGUIToolkit::CAbstractItemView::SignalClicked), this,
            &CFirstCardWidget::OnEnableFirstCardCheckBoxStateChange);
    connect(m_ui.m_pFirstCardCardWidget, &CAdvancedMutiPageWidget::SignalSectionClicked, this,
            &CFirstCardWidget::OnHeaderClicked);
    connect(m_ui.m_pFirstCardCardWidget, qOverload<QModelIndex>(&CAdvancedMutiPageWidget::SignalClicked), this,
            &CFirstCardWidget::OnBtnStateChanged);
    // The add task posts its signal to the page's thread (PostToGui): a direct connection.
    connect(this, &CFirstCardWidget::SignalAddCardUpdate, this, &CFirstCardWidget::OnAddCardUpdate);
    connect(m_ui.m_pAbbBtn, &QToolButton::clicked, this, &CFirstCardWidget::OnAddBtnClicked);
    connect(m_ui.m_pDeleteBtn, &QToolButton::clicked, this, &CFirstCardWidget::OnDeleteBtnClicked);
    // Queued connections copy their arguments into an event, which Qt can do only for registered
    // types; without these lines the three slots below would not be called.
    qRegisterMetaType<CDoorAccessDownloadMgrObserver::Param>("CDoorAccessDownloadMgrObserver::Param");
    qRegisterMetaType<IPersonelManagerObserver::Param>("IPersonelManagerObserver::Param");
    qRegisterMetaType<IPersonelObserver::Param>("IPersonelObserver::Param");
    connect(m_pObserver, &CAdvancedFunctionsObserver::SignalDoorAccessDownloadMgrState, this,
            &CFirstCardWidget::OnDoorAccessDownloadMgrState, Qt::QueuedConnection);
    connect(m_pObserver, &CAdvancedFunctionsObserver::SignalPersonelManagerState, this,
            &CFirstCardWidget::OnPersonelManagerState, Qt::QueuedConnection);
    connect(m_pObserver, &CAdvancedFunctionsObserver::SignalPersonelState, this, &CFirstCardWidget::OnPersonelState,
            Qt::QueuedConnection);
}

// Collects the card IDs of the selected rows before anything is deleted, because DeleteCards
// rebuilds the model and the indexes end with it. Any answer but 1 in the dialog leaves the cards
// as they are.
void CFirstCardWidget::OnDeleteBtnClicked()
{
    QList<std::string> ids;
    int firstRow = -1;
    for (const QModelIndex& index : m_ui.m_pFirstCardCardWidget->GetTreeView()->GetSelectedIndexes()) {
        if (firstRow < 0)
            firstRow = index.row();
        // The view shows the sorted and filtered proxy, so its row number is not the model's.
        // Column 0 is taken because only that cell carries the card ID.
        const QModelIndex row = m_pSortFilterModel->mapToSource(index.sibling(index.row(), 0));
        ids << m_pFirstCardModel->index(row.row(), 0)
                   .data(CACCFirstCardWidgetModel::kCardIdRole)
                   .toString()
                   .toStdString();
    }
    if (ids.isEmpty()) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("Please Chose the First Card you want to delete!"), this, false, false, false);
        return;
    }
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), tr("Delete the selected First Cards?"),
                                                        this) != 1)
        return;
    DeleteCards(ids);
    // The row above the first deleted one stays in view.
    SelectListRow(firstRow - 1);
}

CFirstCardWidget::~CFirstCardWidget() = default;

void CFirstCardWidget::ShowNotice(const QString& text)
{
    TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
        text, this, false, false, false);
}

std::string CFirstCardWidget::CurrentGuid() const
{
    return m_curIndex.data(kDeviceGuidRole).toString().toStdString();
}

// Keeps the right for the slots that switch buttons later and applies it now. Download, Save and
// Add need the right and at least one controller; Delete also needs a selected card.
void CFirstCardWidget::SetEnable(bool bEnable)
{
    m_bEnable = bEnable;
    m_ui.m_pFirstCardDoorWidget->setEnabled(bEnable);
    const bool any = m_pDeviceModel->rowCount() > 0;
    m_ui.m_pDeviceTreeWidget->EnableDownLoadBtn(bEnable && any);
    m_ui.m_pDoorToolWidget->SetSaveBtnEnabled(bEnable && any);
    m_ui.m_pAbbBtn->setEnabled(bEnable && any);
    m_ui.m_pDeleteBtn->setEnabled(bEnable && any &&
                                  !m_ui.m_pFirstCardCardWidget->GetTreeView()->GetSelectedIndexes().isEmpty());
    if (!bEnable) {
        // Unsaved door edits are dropped: the table shows what is stored.
        m_ui.m_pFirstCardDoorWidget->Clear();
        // The rows have to exist before ApplyDoorSettings can fill them. When the query fails they
        // keep their defaults, mode 0 and 10 minutes, which may differ from what is stored.
        LoadDoorTable();
        FirstCardParam param;
        bool ok = false;
        Keel::CSingleton<CFirstCardMgr>::Instance()->QueryFirstCardDoorRelByDeviceGUID(param, CurrentGuid(), ok);
        if (ok)
            ApplyDoorSettings(param);
    }
}

// Rebuilds the page for a controller in a fixed order: empty door rows, the card list, the stored
// door settings, then the first card list. If the settings cannot be queried, the doors keep their
// defaults and the card list stays empty.
void CFirstCardWidget::OnContrllerTreeItemChange(QModelIndex index)
{
    if (!index.isValid()) {
        m_pFirstCardModel->Clear();
        m_ui.m_pFirstCardDoorWidget->Clear();
        return;
    }
    // m_bInputValid changes only in CollectDoorSettings, so correcting the number is not enough to
    // leave: another Save has to accept it first. Choosing the same controller again passes this
    // check and reloads its rows.
    if (m_curIndex.isValid() && m_curIndex != index && !m_bInputValid) {
        // The last Save was refused for an empty duration: stay on the controller being edited.
        m_ui.m_pDeviceTreeWidget->SetCurrentIndexDirect(m_curIndex);
        return;
    }
    // The door table follows the clicked controller also without the right (it is disabled then).
    m_curIndex = index;
    m_pFirstCardModel->Clear();
    m_ui.m_pDoorToolWidget->SetSaveBtnEnabled(m_bEnable);
    m_ui.m_pAbbBtn->setEnabled(m_bEnable);
    m_ui.m_pDeleteBtn->setEnabled(false);
    m_ui.m_pFirstCardDoorWidget->Clear();
    const std::string guid = CurrentGuid();
    // Has to run before EnsureCardsRead, which moves m_strCardsDevice to the new controller: after
    // it the two would be equal and the old page number would stay.
    if (guid != m_strCardsDevice)
        m_iCurPage = 1;
    LoadDoorTable();
    EnsureCardsRead(guid);
    FirstCardParam param;
    bool ok = false;
    Keel::CSingleton<CFirstCardMgr>::Instance()->QueryFirstCardDoorRelByDeviceGUID(param, guid, ok);
    if (!ok)
        return;
    ApplyDoorSettings(param);
    RefreshFirstCardList();
}

// Reads the controller's cards unless they are already held and nothing has asked for a new read.
// The dialog returns once the task is done, so callers can use the list straight after. A failed
// read also clears the flag and is not repeated until it is set again.
void CFirstCardWidget::EnsureCardsRead(const std::string& guid)
{
    if (!m_bReadDeviceCards && guid == m_strCardsDevice)
        return;
    RunWithChaseDialog(this, &CFirstCardWidget::ReadDeviceCards, QString::fromStdString(guid), this,
                       QString::fromLatin1(kLoadingGif), tr("Processing..."));
    m_bReadDeviceCards = false;
}

// Runs as the task of a progress dialog, so it fills members and touches no widget. Success is
// told by m_bCardsRead, not by the returned 1; m_strCardsDevice is set either way, and after a
// failure Save refuses to send cards.
int CFirstCardWidget::ReadDeviceCards(QString deviceGuid)
{
    m_struCardParam = conduit::AllCardParam();
    const std::string guid = deviceGuid.toStdString();
    m_bCardsRead = CDeviceRuleReader::GetDeviceCards(guid, m_struCardParam);
    m_strCardsDevice = guid;
    // Done once per controller. Filling the sent list again at a later read would drop a card
    // unmarked since the last Save, and Save would no longer see it as one to revoke.
    if (m_bCardsRead && !m_vecSentFirstCards.count(guid)) {
        // What the controller was last sent is not known here; its present first cards stand for it,
        // so the first Save revokes those deleted since.
        std::vector<CRefPtr<CCard>>& sent = m_vecSentFirstCards[guid];
        CCardManager* cards = Keel::CSingleton<CCardManager>::Instance();
        for (const conduit::CardParamItem& entry : m_struCardParam.vecCards) {
            CRefPtr<CCard> card = cards->GetCardByCardNo(entry.strCardNo);
            if (card && card->IsFirstCardDevice(guid))
                sent.push_back(card);
        }
    }
    return 1;
}

// Adds one row per door with default values. Rows are addressed from 0, so the table has to be
// cleared first, and their order is the device's door order, which ApplyDoorSettings and the
// stored records rely on.
void CFirstCardWidget::LoadDoorTable()
{
    if (!m_curIndex.isValid())
        return;
    orvane::IAbstractZebDevice* device = m_pDeviceModel->FindDeviceByDeviceGUID(CurrentGuid());
    if (!device)
        return;
    const std::vector<std::string> keywords = device->GetDeviceCapabilities()->vecFunctions;
    const bool authorized = std::find(keywords.begin(), keywords.end(), "authorized") != keywords.end();
    std::vector<DoorInfo> doors;
    if (!device->GetDoorList(doors))
        return;
    TesselGUIToolkit::CTableWidget* table = m_ui.m_pFirstCardDoorWidget;
    for (size_t r = 0; r < doors.size(); ++r) {
        const int row = static_cast<int>(r);
        table->AddBottomLevelItem();
        table->SetText(row, 0, TesselGUIToolkit::ConvertToUnicode(doors[r].strName));
        table->SetUserDefineData(row, 0, QString::fromStdString(doors[r].strDoorGUID), kDoorIdRole);
        auto* mode = new TesselGUIToolkit::CComboBox(this);
        // The position of an item is the value stored in EnableFirstCard: 0 forbids, 1 is normal
        // open, 2 is authorization. The third exists only for controllers that list the
        // "authorized" function.
        mode->addItem(tr("Forbid Normal Open"));
        mode->addItem(tr("Normal Open"));
        if (authorized)
            mode->addItem(tr("Authorization"));
        mode->setCurrentIndex(0);
        table->SetItemWidget(row, 1, mode);
        // Connected after the starting index is set, so filling a row does not call the slot.
        connect(mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CFirstCardWidget::OnComboboxChanged);
        auto* duration = new CLineWidget(this);
        duration->SetLineText(QString::number(10, 10));
        duration->SetLineValidator(new TesselGUIToolkit::CIntValidator(1, 1440, duration));
        duration->setEnabled(false);
        table->SetItemWidget(row, 2, duration);
        connect(duration, &CLineWidget::SignalMousePress, this, &CFirstCardWidget::OnLineEditFocusIn);
    }
}

// Puts stored settings into rows by position, so the records have to come in the device's door
// order. With two records and four doors, rows 0 and 1 are filled and rows 2 and 3 keep their
// defaults; records beyond the last row are ignored.
void CFirstCardWidget::ApplyDoorSettings(const FirstCardParam& param)
{
    TesselGUIToolkit::CTableWidget* table = m_ui.m_pFirstCardDoorWidget;
    for (size_t k = 0; k < param.Doors.size() && static_cast<int>(k) < table->GetRowCount(); ++k) {
        const FirstCardDoorRelInfo& rec = param.Doors[k];
        const int row = static_cast<int>(k);
        if (auto* mode = qobject_cast<QComboBox*>(table->GetItemWidget(row, 1))) {
            // Without the block OnComboboxChanged would run for each row and move the table's
            // current cell. The duration's enabled state is therefore set by hand below.
            QSignalBlocker block(mode);
            mode->setCurrentIndex(rec.EnableFirstCard);
        }
        if (auto* duration = qobject_cast<CLineWidget*>(table->GetItemWidget(row, 2))) {
            duration->SetLineText(QString::number(rec.FirstCardOpenDelay));
            duration->setEnabled(rec.EnableFirstCard == 1);
        }
    }
}

// Finds the row by comparing cell widgets with the sender, since a combo box does not know its
// row. Only mode 1 uses the duration, so only there can it be edited.
void CFirstCardWidget::OnComboboxChanged(int iIndex)
{
    auto* mode = qobject_cast<QComboBox*>(sender());
    if (!mode)
        return;
    TesselGUIToolkit::CTableWidget* table = m_ui.m_pFirstCardDoorWidget;
    for (int r = 0; r < table->GetRowCount(); ++r) {
        if (table->GetItemWidget(r, 1) == mode) {
            table->setCurrentIndex(table->GetIndex(r, 1));
            if (QWidget* duration = table->GetItemWidget(r, 2))
                duration->setEnabled(iIndex == 1);
            return;
        }
    }
}

// Draws one page of the controller's first cards from the held card list and the marks on the
// cards. It asks the controller nothing, and shows no cards when the held list belongs to another
// controller.
void CFirstCardWidget::RefreshFirstCardList()
{
    m_pFirstCardModel->Clear();
    const std::string guid = CurrentGuid();
    CCardManager* cards = Keel::CSingleton<CCardManager>::Instance();
    CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
    std::vector<CRefPtr<CCard>> first;
    if (guid == m_strCardsDevice) {
        for (const conduit::CardParamItem& entry : m_struCardParam.vecCards) {
            CRefPtr<CCard> card = cards->GetCardByCardNo(entry.strCardNo);
            if (card && card->IsFirstCardDevice(guid))
                first.push_back(card);
        }
    }
    m_iTotalNum = static_cast<int>(first.size());
    // Rounds up, and an empty list still has one page. With R rows per page, R cards give (2R - 1)
    // / R = 1 page, R + 1 cards give 2R / R = 2, and none gives 0, raised to 1.
    const int pages = std::max(1, (m_iTotalNum + kRowsPerPage - 1) / kRowsPerPage);
    // Deleting the last card of the last page leaves the number one too high; this brings it back
    // to a page that exists.
    m_iCurPage = std::min(std::max(1, m_iCurPage), pages);
    m_ui.m_pFirstCardCardWidget->UpdatePageInfo(m_iTotalNum, m_iCurPage);
    QList<TesselGUIToolkit::CTreeViewItem*> rows;
    for (int i = (m_iCurPage - 1) * kRowsPerPage; i < std::min(m_iTotalNum, m_iCurPage * kRowsPerPage); ++i) {
        const CRefPtr<CCard>& card = first[i];
        CRefPtr<CPersonel> holder = persons->GetPersonelByID(card->GetCardHolderID());
        if (!holder)
            continue;
        int64_t from = 0;
        int64_t to = 0;
        card->GetValidTime(from, to);
        auto* item = new TesselGUIToolkit::CTreeViewItem();
        item->SetText(0, QString::fromStdString(card->GetCardNo()));
        item->SetData(0, CACCFirstCardWidgetModel::kCardIdRole, QString::fromStdString(card->GetCardID()));
        item->SetText(1, TesselGUIToolkit::ConvertToUnicode(holder->GetPersonelName()));
        item->SetText(2, QString::fromStdString(Keel::TimeUtil::TimeT2StrDate(static_cast<time_t>(from))));
        item->SetText(3, QString::fromStdString(Keel::TimeUtil::TimeT2StrDate(static_cast<time_t>(to))));
        rows.append(item);
    }
    m_pFirstCardModel->insertRows(0, rows);
    // The model holds one page, so this orders the rows within it; the pages themselves follow the
    // controller's card order.
    m_pSortFilterModel->sort(0, Qt::AscendingOrder);
    m_ui.m_pDeleteBtn->setEnabled(m_bEnable && !rows.isEmpty());
}

// The text is used as a regular expression, so a dot stands for any character: 12.4 also finds
// 1234. An empty text lets every row through. Only the page now shown is searched, because the
// model holds no other rows.
void CFirstCardWidget::OnReapplyLineEditFilter(QString text)
{
    const QString t = text.trimmed();
    m_pSortFilterModel->setFilterRegExp(QRegExp(t, Qt::CaseInsensitive));
    m_ui.m_pFilterLineEdit->setToolTip(t);
    m_ui.m_pDeleteBtn->setEnabled(m_bEnable && m_pSortFilterModel->rowCount() > 0);
}

// Offers the cards that are on the controller, not yet marked as first cards and have a known
// holder. The choice is limited to the controller's list because the first card list and Save walk
// that same list.
void CFirstCardWidget::LoadCandidateCards()
{
    m_pCandidateModel->Clear();
    const std::string guid = m_ui.m_pDeviceTreeWidget->GetCurrentIndex().data(kDeviceGuidRole).toString().toStdString();
    EnsureCardsRead(guid);
    if (guid != m_strCardsDevice)
        return;
    CCardManager* cards = Keel::CSingleton<CCardManager>::Instance();
    CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
    QList<TesselGUIToolkit::CTreeViewItem*> rows;
    for (const conduit::CardParamItem& entry : m_struCardParam.vecCards) {
        CRefPtr<CCard> card = cards->GetCardByCardNo(entry.strCardNo);
        if (!card || card->IsFirstCardDevice(guid))
            continue;
        CRefPtr<CPersonel> holder = persons->GetPersonelByID(card->GetCardHolderID());
        if (!holder)
            continue;
        auto* item = new TesselGUIToolkit::CTreeViewItem();
        item->SetText(0, QString::fromStdString(card->GetCardNo()));
        item->SetData(0, CACCFirstCardWidgetModel::kCardIdRole, QString::fromStdString(card->GetCardID()));
        item->SetText(1, TesselGUIToolkit::ConvertToUnicode(holder->GetPersonelName()));
        rows.append(item);
    }
    m_pCandidateModel->insertRows(0, rows);
}

QStringList CFirstCardWidget::CandidateCardNumbers()
{
    LoadCandidateCards();
    QStringList out;
    for (int r = 0; r < m_pCandidateModel->rowCount(); ++r)
        out << m_pCandidateModel->index(r, 0).data().toString();
    return out;
}

// Fills the candidates before the picker gets the model, then waits for the dialog. Cards are
// added only after it was accepted, so closing it in any other way changes nothing.
void CFirstCardWidget::OnAddBtnClicked()
{
    if (!m_ui.m_pDeviceTreeWidget->GetCurrentIndex().isValid()) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(tr("Please select a controller!"), this,
                                                                              false, false, false);
        return;
    }
    // A fresh picker for every opening; the one before goes.
    delete m_pAddCardWidget;
    m_pAddCardWidget = new CAddCardWidget(this);
    connect(m_pAddCardWidget, &CAddCardWidget::SignalConfirmBtnClicked, this,
            &CFirstCardWidget::OnAddCardConfirmBtnClicked);
    connect(m_pAddCardWidget, &CAddCardWidget::SignalItemDoubleClicked, this, &CFirstCardWidget::OnItemDoubleClicked);
    LoadCandidateCards();
    m_pAddCardWidget->ClearSelectedIndexes();
    m_pAddCardWidget->SetTitle(tr("Add Card"));
    m_pAddCardWidget->SetOperationText(tr("Please select card to add") + tr(":"));
    m_pAddCardWidget->ClearFilterText();
    m_pAddCardWidget->SetCardModel(m_pCandidateModel, 3);
    if (m_pAddCardWidget->exec() != QDialog::Accepted)
        return;
    AddCards(m_pAddCardWidget->GetSelectedCards());
}

void CFirstCardWidget::OnAddCardConfirmBtnClicked()
{
    if (!m_pAddCardWidget)
        return;
    if (m_pAddCardWidget->GetSelectedCards().isEmpty()) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(tr("Please select one card at least!"),
                                                                              this, false, false, false);
        return;
    }
    m_pAddCardWidget->accept();
}

void CFirstCardWidget::OnItemDoubleClicked(QModelIndex)
{
    if (m_pAddCardWidget)
        m_pAddCardWidget->accept();
}

// Counts the numbers in a list that has the separator after every item: "101,102," splits into
// three parts, the last one empty, which gives 2. The separator is translated, and has to be the
// one AddFirstCards writes.
int CFirstCardWidget::CountCardNumbers(const QString& text)
{
    if (text.isEmpty())
        return 0;
    return text.split(tr(",")).size() - 1;
}

// Marks the cards as first cards of the controller and returns the numbers of those that
// succeeded. The mark is all that changes here; the controller learns of it at the next Save.
QString CFirstCardWidget::AddFirstCards(QString deviceGuid, QList<std::string> cardIds)
{
    QString result;
    CCardManager* cards = Keel::CSingleton<CCardManager>::Instance();
    const std::string guid = deviceGuid.toStdString();
    for (const std::string& id : cardIds) {
        CRefPtr<CCard> card = cards->GetCardByID(id);
        // Only a card whose list was stored counts; one already listed is done as well.
        if (card && (card->IsFirstCardDevice(guid) || card->SetFirstCardDevice(guid, true)))
            result += QString::fromStdString(card->GetCardNo()) + tr(",");
    }
    // The slot redraws widgets and must run on the page's thread, while this is a dialog task. The
    // IDs are captured by copy to outlive it.
    PostToGui(this, [this, cardIds] { emit SignalAddCardUpdate(cardIds); });
    return result;
}

void CFirstCardWidget::AddCards(const QList<std::string>& cardIds)
{
    if (!m_ui.m_pDeviceTreeWidget->GetCurrentIndex().isValid()) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(tr("Please select a controller!"), this,
                                                                              false, false, false);
        return;
    }
    const QString guid = m_ui.m_pDeviceTreeWidget->GetCurrentIndex().data(kDeviceGuidRole).toString();
    const QString result = RunWithChaseDialog(this, &CFirstCardWidget::AddFirstCards, guid, cardIds, this,
                                              QString::fromLatin1(kLoadingGif), tr("Processing"));
    const int k = CountCardNumbers(result);
    // One card that could not be stored is enough for the failure notice, yet the others stay
    // marked: of three IDs with two stored, k is 2, the notice reports failure and the list is
    // still sorted.
    if (k < cardIds.size() || (k == 0 && !cardIds.isEmpty()))
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("Adding failed. Please check the database connection."), TesselGUIToolkit::GetIndependentWindow(this),
            false, false, false);
    else
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("Adding First Card succeeded") + tr(",") +
                tr("Please download again if you want to apply the configuration!"),
            this, false, false, false);
    if (k > 0)
        m_pSortFilterModel->sort(0, Qt::AscendingOrder);
}

void CFirstCardWidget::OnAddCardUpdate(QList<std::string>)
{
    // The list is drawn again from the controller's card list, so a card added past the shown
    // page only moves the page information, and one that falls on the page is drawn in its place.
    RefreshFirstCardList();
    SelectListRow(0);
}

// Selects one row, counted in the sorted and filtered list, and brings the number into range: with
// five rows, -1 becomes 0 and 7 becomes 4. The row is made current and also added to the view's
// own selected list, because Delete reads that list.
void CFirstCardWidget::SelectListRow(int proxyRow)
{
    CMultiTreeView* view = m_ui.m_pFirstCardCardWidget->GetTreeView();
    view->ClearSelectedIndexes();
    if (m_pSortFilterModel->rowCount() == 0) {
        view->clearSelection();
        return;
    }
    const QModelIndex row =
        m_pSortFilterModel->index(std::min(std::max(0, proxyRow), m_pSortFilterModel->rowCount() - 1), 0);
    view->setCurrentIndex(row);
    view->AppendSelectedIndex(row);
}

void CFirstCardWidget::OnPageChanged()
{
    m_iCurPage = m_ui.m_pFirstCardCardWidget->GetCurrentPage();
    RefreshFirstCardList();
    SelectListRow(0);
}

void CFirstCardWidget::OnHeaderClicked(int)
{
    if (m_pSortFilterModel->rowCount() > 0)
        SelectListRow(0);
}

// Without the right the button keeps the disabled state SetEnable gave it, whatever is clicked.
void CFirstCardWidget::OnBtnStateChanged(QModelIndex)
{
    if (m_bEnable)
        m_ui.m_pDeleteBtn->setEnabled(!m_ui.m_pFirstCardCardWidget->GetTreeView()->GetSelectedIndexes().isEmpty());
}

void CFirstCardWidget::OnEnableFirstCardCheckBoxStateChange(QModelIndex index)
{
    m_ui.m_pFirstCardDoorWidget->setFocus(Qt::PopupFocusReason);
    m_ui.m_pFirstCardDoorWidget->setCurrentIndex(index);
}

void CFirstCardWidget::OnLineEditFocusIn(int)
{
    auto* cell = qobject_cast<CLineWidget*>(sender());
    if (!cell)
        return;
    // The row is the one holding the pressed cell, wherever the table is scrolled.
    TesselGUIToolkit::CTableWidget* table = m_ui.m_pFirstCardDoorWidget;
    for (int r = 0; r < table->GetRowCount(); ++r) {
        if (table->GetItemWidget(r, 2) == cell) {
            table->setCurrentIndex(table->GetIndex(r, 1));
            return;
        }
    }
}

// Loads the current controller again, for instance when its doors changed. The index is normally
// the one already current, so a refused Save does not hold it back, and the held card list is used
// unless a new read is due.
void CFirstCardWidget::OnDeviceModify()
{
    const QModelIndex index = m_ui.m_pDeviceTreeWidget->GetCurrentIndex();
    if (index.isValid())
        OnContrllerTreeItemChange(index);
}

void CFirstCardWidget::LoadDownloadDeviceModel()
{
    if (m_pDeviceModel->rowCount() == 0)
        return;
    ConfigPageParts::FillDeviceChoiceModel(m_pDownloadDeviceModel, m_pDeviceModel, tr("All Devices"), true);
}

// Sends to the chosen controllers through CFirstCardMgr, by GUID only: door edits that were not
// saved are not handed over, and the card and revocation steps of Save are not run.
void CFirstCardWidget::OnDownLoadBtnClicked()
{
    CDownLoadWidget dialog(this);
    LoadDownloadDeviceModel();
    dialog.SetTitle(tr("Download Door Open with First Card"));
    dialog.SetTreeTitle(tr("Please choose at least one device to download permission") + tr(":"));
    dialog.SetModel(m_pDownloadDeviceModel);
    dialog.ExpandAll(QModelIndex());
    dialog.ResetSelection(m_pDownloadDeviceModel);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QList<std::string> devices = dialog.GetCheckedItems();
    RunWithChaseDialog(this, &CFirstCardWidget::DownloadToDevices, devices, this, QString::fromLatin1(kLoadingGif),
                       tr("Processing"));
}

// A controller that refuses is skipped and the rest are still served; AfterFirstCardSet runs only
// after a successful set.
int CFirstCardWidget::DownloadToDevices(QList<std::string> deviceGuids)
{
    CFirstCardMgr* mgr = Keel::CSingleton<CFirstCardMgr>::Instance();
    for (const std::string& guid : deviceGuids) {
        if (mgr->LGCFirstCardSet(guid))
            mgr->AfterFirstCardSet(guid);
    }
    return 0;
}

void CFirstCardWidget::OnDoorAccessDownloadMgrState(const CDoorAccessDownloadMgrObserver::Param& struParam)
{
    const std::string shown =
        m_ui.m_pDeviceTreeWidget->GetCurrentIndex().data(kDeviceGuidRole).toString().toStdString();
    // The download may have put cards on the controller: read its list again before the next use.
    if (ConfigPageParts::DownloadReachedController(struParam.iKind, struParam.strGroupGUID, shown))
        m_bReadDeviceCards = true;
}

void CFirstCardWidget::OnPersonelManagerState(const IPersonelManagerObserver::Param&) {}

void CFirstCardWidget::OnPersonelState(const IPersonelObserver::Param&) {}

// Takes the mark off the cards; the cards themselves remain. The controller still treats them as
// first cards until a Save sends the revocation, which DownloadToDevice works out from the sent
// and pending lists.
QString CFirstCardWidget::DeleteFirstCards(std::string deviceGuid, QList<std::string> cardIds)
{
    QString result;
    CCardManager* cards = Keel::CSingleton<CCardManager>::Instance();
    for (const std::string& id : cardIds) {
        CRefPtr<CCard> card = cards->GetCardByID(id);
        if (card && card->SetFirstCardDevice(deviceGuid, false))
            result += QString::fromStdString(card->GetCardNo()) + tr(",");
    }
    return result;
}

// Redraws the list itself once the dialog has returned, whereas adding does so through a signal
// posted by its task.
void CFirstCardWidget::DeleteCards(const QList<std::string>& cardIds)
{
    if (cardIds.isEmpty()) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("Please Chose the First Card you want to delete!"), this, false, false, false);
        return;
    }
    RunWithChaseDialog(this, &CFirstCardWidget::DeleteFirstCards, CurrentGuid(), cardIds, this,
                       QString::fromLatin1(kLoadingGif), tr("Processing"));
    RefreshFirstCardList();
}

// Reads the door table into records, all or nothing: one refused duration gives an empty result,
// so Save stores none of the rows. It also sets m_bInputValid, which decides whether the operator
// may leave this controller.
std::vector<FirstCardDoorRelInfo> CFirstCardWidget::CollectDoorSettings()
{
    m_bInputValid = true;
    std::vector<FirstCardDoorRelInfo> records;
    if (!m_curIndex.isValid())
        return records;
    const std::string guid = CurrentGuid();
    TesselGUIToolkit::CTableWidget* table = m_ui.m_pFirstCardDoorWidget;
    for (int r = 0; r < table->GetRowCount(); ++r) {
        auto* mode = qobject_cast<QComboBox*>(table->GetItemWidget(r, 1));
        auto* duration = qobject_cast<CLineWidget*>(table->GetItemWidget(r, 2));
        if (!mode || !duration)
            return records;
        // The validator lets a number outside its range be typed on the way to a valid one;
        // such a number is refused here like an empty cell, in the one mode that uses the
        // duration: elsewhere the cell cannot be edited and its value is sent as it stands.
        const auto* range = qobject_cast<const TesselGUIToolkit::CIntValidator*>(duration->GetLineEdit()->validator());
        const QString minutes = duration->GetLineText();
        const bool durationApplies = mode->currentIndex() == 1;
        // In mode 1 a duration of 1500 is refused; in mode 0 or 2 the same number passes, as the
        // cell is not in use there. An empty cell is refused in every mode.
        if (minutes.isEmpty() || (durationApplies && range && !range->IsInRange(minutes))) {
            duration->SetLineFocus();
            TesselGUIToolkit::CToolTip::ShowText(duration->mapToGlobal(QPoint(0, 0)), FormText(kDurationTip), nullptr);
            m_bInputValid = false;
            return {};
        }
        FirstCardDoorRelInfo rec;
        rec.DeviceGUID = guid;
        rec.DoorGUID = table->GetUserDefineData(r, 0, kDoorIdRole).toString().toStdString();
        rec.EnableFirstCard = mode->currentIndex();
        rec.FirstCardOpenDelay = minutes.toInt();
        rec.IsDownLoadFirstCard = 0;
        records.push_back(rec);
    }
    return records;
}

// Stores the door records, then sends settings and cards to the controller. A record that could
// not be stored does not stop the others or the download, but success is reported only when every
// record was stored and the download returned 1.
void CFirstCardWidget::OnSaveBtnClicked()
{
    if (!m_curIndex.isValid())
        return;
    const std::vector<FirstCardDoorRelInfo> records = CollectDoorSettings();
    if (records.empty())
        return;
    CFirstCardMgr* mgr = Keel::CSingleton<CFirstCardMgr>::Instance();
    bool stored = true;
    for (const FirstCardDoorRelInfo& rec : records) {
        bool ok = false;
        // ok tells whether the lookup itself worked. If it did not, the record is neither replaced
        // nor added, since it is unknown whether the door already has one.
        const bool exists = mgr->IsFirstCardDoorRelExistByDoorGUID(rec.DoorGUID, rec.DeviceGUID, ok);
        if (ok) {
            if (exists)
                mgr->ReplaceFirstCardDoorRel(rec, ok);
            else
                mgr->AddFirstCardDoorRel(rec, ok);
        }
        stored = stored && ok;
    }
    const int r = RunWithChaseDialog(this, &CFirstCardWidget::DownloadToDevice, CurrentGuid(), this,
                                     QString::fromLatin1(kLoadingGif), tr("Processing"));
    ShowNotice(r == 1 && stored ? tr("Saving succeeded.") : tr("Saving failed!"));
}

// Sends the door settings, then every present first card and every card to revoke. Say A and B
// were sent before, B was unmarked and C newly marked: ids holds A, B and C in the controller's
// order, revoked holds B and now holds A and C. If the controller does not confirm B, it goes back
// on the sent list and into the stored revocations, and the next Save sends it again. Returns 1
// for full success, else -1.
int CFirstCardWidget::DownloadToDevice(std::string deviceGuid)
{
    // Revocations the controller has not confirmed, kept across restarts: the sent list of
    // this page only knows the cards sent since it was opened.
    const std::vector<std::string> pendingIds = CPendingDeviceWork::FirstCardRevocations(deviceGuid);
    const std::unordered_set<std::string> pending(pendingIds.begin(), pendingIds.end());
    const bool configured = Keel::CSingleton<CFirstCardMgr>::Instance()->LGCFirstCardSet(deviceGuid);
    // Without the controller's card list nothing can be told about what to revoke.
    if (!m_bCardsRead || m_strCardsDevice != deviceGuid)
        return -1;
    std::vector<CRefPtr<CCard>>& sent = m_vecSentFirstCards[deviceGuid];
    // Sent cards are compared by address, which needs the card manager to return the same object
    // for a card each time. Pending revocations come as IDs, because they outlive the objects.
    std::unordered_set<const CCard*> wasSent;
    for (const CRefPtr<CCard>& card : sent)
        wasSent.insert(card.get());
    std::vector<std::string> ids;
    std::vector<std::string> revoked;
    std::vector<CRefPtr<CCard>> now;
    CCardManager* cards = Keel::CSingleton<CCardManager>::Instance();
    for (const conduit::CardParamItem& entry : m_struCardParam.vecCards) {
        CRefPtr<CCard> card = cards->GetCardByCardNo(entry.strCardNo);
        if (!card)
            continue;
        if (card->IsFirstCardDevice(deviceGuid)) {
            ids.push_back(card->GetCardID());
            now.push_back(card);
        } else if (wasSent.count(card.get()) || pending.count(card->GetCardID())) {
            ids.push_back(card->GetCardID());
            revoked.push_back(card->GetCardID());
        }
    }
    // Checked only after the loop, so that revocations found now are stored even though the door
    // settings did not get through.
    if (!configured) {
        // Nothing was sent: every revocation stays to be sent.
        CPendingDeviceWork::SetFirstCardRevocations(deviceGuid, revoked);
        return -1;
    }
    std::vector<std::string> confirmed;
    // With no card to grant or revoke nothing is sent, and that counts as applied; confirmed then
    // stays empty.
    const bool applied = ids.empty() || Keel::CSingleton<CDoorAccessDownloadMgr>::Instance()->DownloadCardAuthAndWait(
                                            deviceGuid, ids, 4, confirmed);
    // A card leaves the sent list only when the device confirmed its revocation: what it did
    // not confirm is sent again at the next Save, also after a restart.
    const std::unordered_set<std::string> done(confirmed.begin(), confirmed.end());
    std::unordered_set<const CCard*> isFirst;
    for (const CRefPtr<CCard>& card : now)
        isFirst.insert(card.get());
    // Puts back the cards that are no longer first cards but whose revocation was not confirmed,
    // so wasSent finds them at the next Save.
    for (const CRefPtr<CCard>& card : sent) {
        if (!isFirst.count(card.get()) && !done.count(card->GetCardID()))
            now.push_back(card);
    }
    // sent refers to the entry in m_vecSentFirstCards, so this replaces the controller's stored
    // list; it has to follow the loop that reads it.
    sent = std::move(now);
    std::vector<std::string> unconfirmed;
    for (const std::string& id : revoked) {
        if (!done.count(id))
            unconfirmed.push_back(id);
    }
    const bool kept = CPendingDeviceWork::SetFirstCardRevocations(deviceGuid, unconfirmed);
    // Failing to store the open revocations also counts as a failure: after a restart nothing else
    // would remember them. The result is 1 only when both applied and kept are true.
    return applied && kept ? 1 : -1;
}

} // namespace Doorward
