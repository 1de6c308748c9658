/*
 * Edits the anti-passing back configuration that spans several controllers and deletes its records
 * on a server. The stored configuration is loaded into m_savedParam and the controls; the chosen
 * hosts in m_vecHostGUIDs then decide the rows of the reader table, one per card reader. Followers
 * are kept as reader names in the table cells and turned into GUIDs through m_mapReaderNameToGUID
 * on saving. Hosts must therefore be set before the table is built, and table and name map must be
 * ready before stored reader settings are applied. Saving collects the screen into m_newParam,
 * checks it, stores it and only then makes it the new m_savedParam.
 */
#include "ui/AdvancedConfig/CrossDeviceAntiBackWidget.h"

#include "logical/HostPointerHolder.h"
#include "controller/Auxiliary/RunWithChaseDialog.h"
#include "logical/AdvancedConfig/CrossDeviceAntiBackMgr.h"
#include "logical/Orgnization/Orgnization.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/Common/ControlToolWidget.h"
#include "ui/Common/DownLoadWidget.h"
#include "ui/Common/LineWidget.h"
#include "ui/Common/SelectedHostWidget.h"
#include "ui/Common/TreeViewWidget.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CheckBox.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/IntValidator.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/SortFilterModel.h"
#include "TesselGUIToolkit/StandardItem.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/TableDelegate.h"
#include "TesselGUIToolkit/TableWidget.h"
#include "TesselGUIToolkit/ToolTip.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/InformationMgr.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QPixmap>
#include <QRegExp>
#include <QShowEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Doorward {

namespace {

constexpr int kDeviceGuidRole = 715;
constexpr int kReaderGuidRole = 853;
constexpr int kReaderNoRole = 854;
// Column 0 of the reader table holds true under this role in the row of the first reader of the
// route; the icon only pictures it.
constexpr int kFirstReaderRole = 257;
constexpr int kIconRole = 436;
constexpr int kNodeTypeRole = 657;
constexpr int kOrgIdRole = 956;
constexpr int kParentOrgIdRole = 957;
constexpr int kOrgLevelRole = 958;
constexpr int kPersonelIdRole = 976;
constexpr int kCardIdRole = 991;
constexpr int kPersonNode = 87;
constexpr int kOrganisationNode = 88;
constexpr int kCardNode = 89;
// The ability filter flags of the host and of the server lists.
constexpr int kHostAbility = 10;
constexpr int kServerAbility = 11;

const char kChosenIcon[] = ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/FisrtChoose.png";
const char kNotChosenIcon[] = ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/FisrtChooseDisable.png";

QString Colon()
{
    return QCoreApplication::translate("Doorward::CCrossDeviceAntiBackWidget", ":");
}

QString FormText(const char* text)
{
    return QCoreApplication::translate("CCrossDeviceAntiBackWidget", text);
}

// fixedWidth sets a minimum of 100, not a fixed size, so a longer text can still widen the label.
TesselGUIToolkit::CLabel* MakeLabel(QWidget* parent, const char* name, bool fixedWidth = true)
{
    auto* label = new TesselGUIToolkit::CLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    if (fixedWidth)
        label->setMinimumWidth(100);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

TesselGUIToolkit::CComboBox* MakeCombo(QWidget* parent, const char* name)
{
    auto* combo = new TesselGUIToolkit::CComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setFixedSize(200, 23);
    return combo;
}

// Empty parts are dropped, so the separator that closes a stored list does no harm: "a;b;" gives a
// and b.
std::vector<std::string> SplitList(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    for (const QString& part : QString::fromStdString(text).split(QLatin1Char(separator), Qt::SkipEmptyParts))
        parts.push_back(part.toStdString());
    return parts;
}

orvane::IAbstractZebDeviceManager* DeviceManager()
{
    return Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
}

} // namespace

// Builds the tool strip above a grid of three columns. Row 3 (server and record deletion) and row
// 4 (section ID) are both created here; ApplyModeLayout later shows the one that belongs to the
// mode. Most label texts are set by the constructor.
void CCrossDeviceAntiBackWidgetForm::Setup(QWidget* page)
{
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("CCrossDeviceAntiBackWidget"));
    page->resize(927, 589);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pShow = new QWidget(page);
    m_pShow->setObjectName(QStringLiteral("m_pShow"));
    m_pShow->setAttribute(Qt::WA_StyledBackground, true);
    m_pShow->setStyleSheet(QStringLiteral(
        "#m_pShow{border-image:url(:/TesselGUIToolkit/Tree/Images/TesselGUIToolKit/Tree/TreeBg.png) 34 5 0 5;"
        "border-width:34px 5px 0px 5px;}"));
    outer->addWidget(m_pShow);
    auto* main = new QVBoxLayout(m_pShow);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    widget_2 = new QWidget(m_pShow);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    // The tool strip inside is 35 high.
    widget_2->setFixedHeight(35);
    auto* bar = new QHBoxLayout(widget_2);
    bar->setContentsMargins(0, 0, 0, 0);
    m_pToolWidget = new CControlToolWidget(widget_2);
    m_pToolWidget->setObjectName(QStringLiteral("m_pToolWidget"));
    bar->addWidget(m_pToolWidget);
    main->addWidget(widget_2);

    widget_3 = new QWidget(m_pShow);
    widget_3->setObjectName(QStringLiteral("widget_3"));
    widget_3->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    main->addWidget(widget_3, 1);
    auto* grid = new QGridLayout(widget_3);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);

    m_pEnableAntiBackCheckBox = new TesselGUIToolkit::CCheckBox(widget_3);
    m_pEnableAntiBackCheckBox->setObjectName(QStringLiteral("m_pEnableAntiBackCheckBox"));
    m_pEnableAntiBackCheckBox->setMinimumHeight(30);
    grid->addWidget(m_pEnableAntiBackCheckBox, 0, 0, 1, 2);

    m_pAntiBackModeLabel = MakeLabel(widget_3, "m_pAntiBackModeLabel");
    m_pAntiBackModeComb = MakeCombo(widget_3, "m_pAntiBackModeComb");
    grid->addWidget(m_pAntiBackModeLabel, 1, 0);
    grid->addWidget(m_pAntiBackModeComb, 1, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);

    m_pAntiBackRuleLabel = MakeLabel(widget_3, "m_pAntiBackRuleLabel");
    m_pAntiBackRuleComb = MakeCombo(widget_3, "m_pAntiBackRuleComb");
    grid->addWidget(m_pAntiBackRuleLabel, 2, 0);
    grid->addWidget(m_pAntiBackRuleComb, 2, 1);

    m_pServerLabel = MakeLabel(widget_3, "m_pServerLabel");
    m_pServerComb = MakeCombo(widget_3, "m_pServerComb");
    m_pAntiBackRecordDel = new TesselGUIToolkit::CPushButton(widget_3);
    m_pAntiBackRecordDel->setObjectName(QStringLiteral("m_pAntiBackRecordDel"));
    m_pAntiBackRecordDel->setFixedWidth(200);
    m_pAntiBackRecordDel->setMaximumHeight(23);
    m_pAntiBackRecordDel->setText(FormText("Delete Record"));
    grid->addWidget(m_pServerLabel, 3, 0);
    grid->addWidget(m_pServerComb, 3, 1);
    grid->addWidget(m_pAntiBackRecordDel, 3, 2, Qt::AlignLeft);

    m_pSectionIDLabel = MakeLabel(widget_3, "m_pSectionIDLabel", false);
    m_pSectionIDLineEdit = new TesselGUIToolkit::CLineEdit(widget_3);
    m_pSectionIDLineEdit->setObjectName(QStringLiteral("m_pSectionIDLineEdit"));
    m_pSectionIDLineEdit->setFixedSize(200, 23);
    grid->addWidget(m_pSectionIDLabel, 4, 0);
    grid->addWidget(m_pSectionIDLineEdit, 4, 1);

    m_pAntiBackHostName = MakeLabel(widget_3, "m_pAntiBackHostName");
    m_pAntiBackHostPushButton = new TesselGUIToolkit::CPushButton(widget_3);
    m_pAntiBackHostPushButton->setObjectName(QStringLiteral("m_pAntiBackHostPushButton"));
    m_pAntiBackHostPushButton->setFixedSize(200, 23);
    m_pAntiBackHostPushButton->setText(FormText("Select Host"));
    grid->addWidget(m_pAntiBackHostName, 5, 0);
    grid->addWidget(m_pAntiBackHostPushButton, 5, 1);

    m_pSelectedHostWidget = new CSelectedHostWidget(widget_3);
    m_pSelectedHostWidget->setObjectName(QStringLiteral("m_pSelectedHostWidget"));
    m_pSelectedHostWidget->setMinimumHeight(80);
    grid->addWidget(m_pSelectedHostWidget, 6, 1, 1, 2);

    m_pConfigReaderLabel = MakeLabel(widget_3, "m_pConfigReaderLabel");
    m_pTipsLabel1 = new TesselGUIToolkit::CLabel(widget_3);
    m_pTipsLabel1->setObjectName(QStringLiteral("m_pTipsLabel1"));
    m_pTipsLabel1->setWordWrap(true);
    grid->addWidget(m_pConfigReaderLabel, 7, 0);
    grid->addWidget(m_pTipsLabel1, 7, 1, 1, 2);
    // Spans rows 8 and 9 of the label column, beside the second note and the table.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 8, 0, 2, 1);
    m_pTipsLabel2 = new TesselGUIToolkit::CLabel(widget_3);
    m_pTipsLabel2->setObjectName(QStringLiteral("m_pTipsLabel2"));
    m_pTipsLabel2->setWordWrap(true);
    grid->addWidget(m_pTipsLabel2, 8, 1, 1, 2);

    m_pAntiBackTree = new TesselGUIToolkit::CTableWidget(widget_3);
    m_pAntiBackTree->setObjectName(QStringLiteral("m_pAntiBackTree"));
    m_pAntiBackTree->setAlternatingRowColors(true);
    m_pAntiBackTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pAntiBackTree->setTextElideMode(Qt::ElideRight);
    grid->addWidget(m_pAntiBackTree, 9, 1, 1, 2);
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(2, 1);

    // Each call places its second widget right after its first, so the pairs have to form one
    // chain in this order.
    QWidget::setTabOrder(m_pEnableAntiBackCheckBox, m_pAntiBackModeComb);
    QWidget::setTabOrder(m_pAntiBackModeComb, m_pAntiBackRuleComb);
    QWidget::setTabOrder(m_pAntiBackRuleComb, m_pServerComb);
    QWidget::setTabOrder(m_pServerComb, m_pSectionIDLineEdit);
    QWidget::setTabOrder(m_pSectionIDLineEdit, m_pAntiBackHostPushButton);
    QWidget::setTabOrder(m_pAntiBackHostPushButton, m_pAntiBackTree);
    QWidget::setTabOrder(m_pAntiBackTree, m_pAntiBackRecordDel);
    m_pEnableAntiBackCheckBox->setText(FormText("Enable Cross Device Anti Back"));
}

// Gives the controls their first values before any of the slots is connected, so filling the boxes
// triggers nothing. LoadStoredParam runs after the connections and relies on the slots to follow
// its changes.
CCrossDeviceAntiBackWidget::CCrossDeviceAntiBackWidget(QWidget* parent) : QWidget(parent)
{
    m_ui.Setup(this);
    m_ui.m_pAntiBackModeLabel->SetText(tr("Anti Back Mode") + Colon());
    m_ui.m_pAntiBackRuleLabel->SetText(tr("Anti Back rule") + Colon());
    m_ui.m_pServerLabel->SetText(tr("Server") + Colon());
    m_ui.m_pSectionIDLabel->SetText(tr("Section ID") + Colon());
    m_ui.m_pAntiBackHostName->SetText(tr("Anti Back Host") + Colon());
    m_ui.m_pConfigReaderLabel->SetText(tr("Config Reader") + Colon());
    // The position of an item is the number that is stored: BuildParam writes index 0 as mode 0
    // and index 1 as mode 1, and the rule box works alike. Reordering the items would change the
    // meaning of saved configurations.
    m_ui.m_pAntiBackModeComb->addItem(tr("Base on Card"));
    m_ui.m_pAntiBackModeComb->addItem(tr("Base on Web"));
    m_ui.m_pAntiBackRuleComb->addItem(tr("Route Anti Back"));
    m_ui.m_pAntiBackRuleComb->addItem(tr("In or Out Anti Back"));
    m_ui.m_pEnableAntiBackCheckBox->setChecked(true);
    // The range is tested again in CheckParam, because the field can also be left empty, which
    // BuildParam turns into 0.
    m_ui.m_pSectionIDLineEdit->setValidator(new TesselGUIToolkit::CIntValidator(1, 100, m_ui.m_pSectionIDLineEdit));

    m_ui.m_pToolWidget->SetAddBtnHidden(true);
    m_ui.m_pToolWidget->SetDeleteBtnHidden(true);
    m_ui.m_pToolWidget->SetCopyToBtnHidden(true);
    m_ui.m_pToolWidget->SetSaveBtnEnabled(true);
    m_ui.m_pToolWidget->SetTitle(tr("Config Cross Device Anti back"));
    m_ui.m_pTipsLabel1->SetText(tr("Note1: about the line of anti-passing back, click on the name card reader on the "
                                   "left side of the icon to choose the first card reader."));
    m_ui.m_pTipsLabel2->SetText(tr("Note2: after the first card reader certification through, can add the subsequent "
                                   "reader list certified by any of the card reader."));
    m_ui.m_pTipsLabel1->setEnabled(false);
    m_ui.m_pTipsLabel2->setEnabled(false);

    TesselGUIToolkit::CTableWidget* table = m_ui.m_pAntiBackTree;
    auto* first = new TesselGUIToolkit::CTableDelegate(table);
    first->SetHintSize(QSize(0, 23));
    table->setItemDelegate(first);
    table->SetColumnCount(4);
    table->SetHeaderLabels(
        {tr("Card Reader"), tr("Card Reader"), tr("Card Reader Afterward"), tr("Enable Anti-passing Back")});
    // The 535 of column 2 is only a starting value, since the stretch mode set below takes over
    // that column.
    const int widths[] = {200, 200, 535};
    for (int c = 0; c < 3; ++c)
        table->setColumnWidth(c, widths[c]);
    // The followers take what is left; the check column's title is never cut.
    table->header()->setStretchLastSection(false);
    table->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    table->header()->setSectionResizeMode(3, QHeaderView::ResizeToContents);

    // Card-based layout until the stored configuration says otherwise.
    ApplyModeLayout(0);
    {
        const QSignalBlocker blocker(m_ui.m_pAntiBackRuleComb);
        m_ui.m_pAntiBackRuleComb->setCurrentIndex(m_savedParam.AntiBackRule);
    }
    // Called by hand because the slot is not connected yet; it hides the columns the rule does not
    // use.
    OnAntiBackRuleIndexChanged(m_savedParam.AntiBackRule);

    m_pReaderModel = new TesselGUIToolkit::CStandardItemModel(this);
    Viewhub::ZebDeviceNodeParam filter;
    // Two models over the same device manager: one lists the devices with the host ability, the
    // other those with the server ability. Both use the default node filter.
    Viewhub::ControllerDeviceAbilityParam hostAbility;
    hostAbility.abyAbility[kHostAbility] = 1;
    Viewhub::ControllerDeviceAbilityParam serverAbility;
    serverAbility.abyAbility[kServerAbility] = 1;
    m_pHostDevModel = new Viewhub::CIACSDeviceManagerModel(filter, DeviceManager(), hostAbility, this);
    m_pServerDevModel = new Viewhub::CIACSDeviceManagerModel(filter, DeviceManager(), serverAbility, this);
    m_pHostChoiceModel = new TesselGUIToolkit::CStandardItemModel(this);
    m_ui.m_pSelectedHostWidget->SetDeviceModel(m_pHostDevModel);
    {
        const QSignalBlocker blocker(m_ui.m_pServerComb);
        m_ui.m_pServerComb->setModel(m_pServerDevModel);
        // QComboBox selects a row by itself when it gets a model; without this reset a server
        // would look chosen that nobody picked.
        m_ui.m_pServerComb->setCurrentIndex(-1);
    }
    // Has to follow setModel, which is where the box attaches itself to the model.
    WatchServerRebuilds();
    m_pCardModel = new TesselGUIToolkit::CStandardItemModel(this);
    m_pReaderProxy = new TesselGUIToolkit::CSortFilterModel(this);
    m_pReaderProxy->setDynamicSortFilter(true);
    // Lets a host stay in the filtered tree as long as one of its readers passes the filter.
    m_pReaderProxy->setRecursiveFilteringEnabled(true);
    m_pReaderProxy->SetFilterMode(1);
    m_pReaderProxy->setSourceModel(m_pReaderModel);

    connect(m_ui.m_pToolWidget, &CControlToolWidget::SignalSaveBtnClicked, this,
            &CCrossDeviceAntiBackWidget::OnSaveBtnClicked);
    connect(m_ui.m_pAntiBackHostPushButton, &QPushButton::clicked, this,
            &CCrossDeviceAntiBackWidget::OnHostSelectedClicked);
    connect(m_ui.m_pSelectedHostWidget, &CSelectedHostWidget::SignalSelectHostChanged, this,
            &CCrossDeviceAntiBackWidget::OnSelectHostChanged);
    // The signal is overloaded, so the variant that also reports the clicked role has to be named.
    connect(m_ui.m_pAntiBackTree,
            qOverload<const QModelIndex&, TesselGUIToolkit::CItemDataRole>(
                &TesselGUIToolkit::CAbstractItemView::SignalClicked),
            this, &CCrossDeviceAntiBackWidget::OnAntiBackTableStateChange);
    connect(m_ui.m_pAntiBackModeComb, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CCrossDeviceAntiBackWidget::OnAntiBackModeIndexChanged);
    connect(m_ui.m_pAntiBackRuleComb, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CCrossDeviceAntiBackWidget::OnAntiBackRuleIndexChanged);
    connect(m_ui.m_pServerComb, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CCrossDeviceAntiBackWidget::OnServerIndexChanged);
    connect(m_ui.m_pEnableAntiBackCheckBox, &QCheckBox::stateChanged, this,
            &CCrossDeviceAntiBackWidget::OnEnableAntiBackStateChanged);
    connect(m_ui.m_pAntiBackRecordDel, &QPushButton::clicked, this, &CCrossDeviceAntiBackWidget::OnRecordDelClicked);

    m_pTableDelegate = new TesselGUIToolkit::CTableDelegate(table);
    m_pTableDelegate->SetHintSize(QSize(0, 23));
    table->setItemDelegate(m_pTableDelegate);
    // The view does not own its delegate. By now the table uses the second one, so the first can
    // go; otherwise it would live on as a child until the table is destroyed.
    delete first;

    LoadStoredParam();
    // Needed even after LoadStoredParam, which returns early without a stored configuration and
    // whose changes do not always send a signal.
    UpdateEnabledControls();
}

CCrossDeviceAntiBackWidget::~CCrossDeviceAntiBackWidget() = default;

void CCrossDeviceAntiBackWidget::ShowNotice(const QString& text)
{
    TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
        text, this, false, false, false);
}

// Reads one entry of the device's ability list as a decimal number. On a null device, a short list
// or text that is no number it returns false and leaves value untouched, so callers can preset a
// default. " 16 " gives 16, "16x" fails. This page reads position 0 as the host limit, 1 as the
// follower limit and 2 as the mark of a selectable host.
bool CCrossDeviceAntiBackWidget::AbilityNumber(orvane::IAbstractZebDevice* device, size_t position, int& value)
{
    if (!device)
        return false;
    const std::vector<std::string> abilities = device->GetDeviceInfo().abilities;
    if (position >= abilities.size())
        return false;
    bool ok = false;
    const int number = QString::fromStdString(abilities[position]).trimmed().toInt(&ok, 10);
    if (!ok)
        return false;
    value = number;
    return true;
}

QString CCrossDeviceAntiBackWidget::ToolTipOfNames(const QStringList& names)
{
    QString tip;
    for (int i = 0; i < names.size(); ++i) {
        tip += names[i];
        // Breaks the line after every fourth name but never after the last. With six names the
        // comma after index 3 gets the line break, those after 0, 1, 2 and 4 are plain, and index
        // 5 gets none.
        if (i + 1 < names.size())
            tip += (i % 4 == 3) ? QStringLiteral(",\n") : QStringLiteral(",");
    }
    return tip;
}

// Fills the page from the stored configuration. If the query fails or there is no device manager,
// the defaults of the constructor stay on screen and in m_savedParam.
void CCrossDeviceAntiBackWidget::LoadStoredParam()
{
    MultiAntiBackParam stored;
    if (!Keel::CSingleton<CCrossDeviceAntiBackMgr>::Instance()->LGCQueryAntiInfoByModAndRule(stored) ||
        !DeviceManager())
        return;
    // Must be set before the boxes are touched: a change of the mode runs
    // OnAntiBackModeIndexChanged, which compares with m_savedParam and takes the rule from it.
    m_savedParam = stored;
    m_ui.m_pEnableAntiBackCheckBox->setChecked(m_savedParam.EnableAntiBack == 1);
    m_ui.m_pAntiBackModeComb->setCurrentIndex(m_savedParam.AntiBackMode == 1 ? 1 : 0);
    m_ui.m_pAntiBackRuleComb->setCurrentIndex(m_savedParam.AntiBackRule == 1 ? 1 : 0);
    // The box sends no signal when it already stands on the stored rule, so the columns are
    // brought in line by hand.
    OnAntiBackRuleIndexChanged(m_ui.m_pAntiBackRuleComb->currentIndex());
    m_ui.m_pSectionIDLineEdit->setText(QString::number(m_savedParam.AntiBackSectorID));

    // Starting from no selection makes the choice of a row a real change, so OnServerIndexChanged
    // runs and records the GUID. A stored server that is not in the list leaves the box empty.
    m_ui.m_pServerComb->setCurrentIndex(-1);
    for (int r = 0; r < m_pServerDevModel->rowCount(); ++r) {
        if (m_pServerDevModel->index(r, 0).data(kDeviceGuidRole).toString().toStdString() ==
            m_savedParam.AntiBackServerGUID) {
            m_ui.m_pServerComb->setCurrentIndex(r);
            break;
        }
    }

    // Only stored hosts that the model still knows are taken over. As BuildParam writes this
    // vector, the others drop out of the configuration with the next save.
    m_vecHostGUIDs.clear();
    for (const std::string& guid : SplitList(m_savedParam.FollowDeviceList, ';')) {
        if (m_pHostDevModel->FindDeviceByDeviceGUID(guid))
            m_vecHostGUIDs.push_back(guid);
    }
    m_ui.m_pSelectedHostWidget->SetHosts(m_vecHostGUIDs);
    // The order matters: the rows must exist before stored settings can be put into them, and
    // ApplyStoredReaders needs the complete name map to turn follower GUIDs into names. If a host
    // cannot be read, the rows stay blank.
    BuildReaderTable();
    if (BuildReaderNameMap())
        ApplyStoredReaders();
}

// Mode 0 shows the section ID row, other modes the server row. Leaving the server mode empties
// m_strServerGUID, which also blocks OnRecordDelClicked. m_strChosenServerGUID and the box keep
// the choice, so it can return with the mode.
void CCrossDeviceAntiBackWidget::ApplyModeLayout(int mode)
{
    const bool web = mode != 0;
    m_ui.m_pServerLabel->setVisible(web);
    m_ui.m_pServerComb->setVisible(web);
    m_ui.m_pAntiBackRecordDel->setVisible(web);
    m_ui.m_pSectionIDLabel->setVisible(!web);
    m_ui.m_pSectionIDLineEdit->setVisible(!web);
    const bool route = m_ui.m_pAntiBackRuleComb->currentIndex() == 0;
    m_ui.m_pTipsLabel1->setVisible(route);
    m_ui.m_pTipsLabel2->setVisible(route);
    if (!web)
        m_strServerGUID.clear();
}

void CCrossDeviceAntiBackWidget::OnAntiBackModeIndexChanged(int iIndex)
{
    ApplyModeLayout(iIndex);
    if (iIndex != 0) {
        m_ui.m_pAntiBackRecordDel->setEnabled(false);
        // The index of the server box did not change while it was hidden, so no signal comes.
        // Calling the slot restores m_strServerGUID, which the card layout had emptied.
        if (m_ui.m_pServerComb->currentIndex() >= 0)
            OnServerIndexChanged(m_ui.m_pServerComb->currentIndex());
    }
    // Back on the stored mode, the stored rule comes back with it.
    if (iIndex == m_savedParam.AntiBackMode) {
        const int rule = m_savedParam.AntiBackRule == 1 ? 1 : 0;
        {
            // Blocked because the slot is called directly below. That way it runs exactly once,
            // whether or not the index changes.
            const QSignalBlocker blocker(m_ui.m_pAntiBackRuleComb);
            m_ui.m_pAntiBackRuleComb->setCurrentIndex(rule);
        }
        OnAntiBackRuleIndexChanged(rule);
    }
    // Also settles the delete button, which was switched off above and comes back if a server is
    // chosen and editing is allowed.
    UpdateEnabledControls();
}

// Columns 0 and 1 both hold the reader's name. The route rule shows column 0 with the first-reader
// icon and the followers in column 2; the other rule shows the plain column 1. Hidden columns keep
// their contents, so switching back and forth loses nothing, and BuildParam reads them whatever
// the rule.
void CCrossDeviceAntiBackWidget::OnAntiBackRuleIndexChanged(int iIndex)
{
    TesselGUIToolkit::CTableWidget* table = m_ui.m_pAntiBackTree;
    const bool route = iIndex == 0;
    table->setColumnHidden(0, !route);
    table->setColumnHidden(1, route);
    table->setColumnHidden(2, !route);
    for (int r = 0; r < table->GetRowCount(); ++r) {
        // The icon is worked out again from m_strFirstReaderGUID, because the other rule had
        // replaced it with an empty picture.
        if (route)
            SetFirstReaderIcon(r, table->GetUserDefineData(r, 0, kReaderGuidRole).toString().toStdString() ==
                                      m_strFirstReaderGUID);
        else
            table->SetUserDefineData(r, 0, QPixmap(), kIconRole);
    }
    m_ui.m_pTipsLabel1->setVisible(route);
    m_ui.m_pTipsLabel2->setVisible(route);
}

// A combo box can move its current index when rows of its model come, go or are reset. The counter
// is above zero during such a change, which lets OnServerIndexChanged tell these moves from a
// choice; afterwards the chosen server is selected again.
void CCrossDeviceAntiBackWidget::WatchServerRebuilds()
{
    // Connected after the box's own handlers, so the ends run once the box has moved.
    const auto begin = [this]() { ++m_nServerRebuilds; };
    // Changes may nest, so only the end that brings the counter back to zero restores the
    // selection. The first test keeps an end without a begin from pushing the counter below zero.
    const auto end = [this]() {
        if (m_nServerRebuilds > 0 && --m_nServerRebuilds == 0)
            ShowChosenServer();
    };
    QAbstractItemModel* servers = m_pServerDevModel;
    connect(servers, &QAbstractItemModel::modelAboutToBeReset, this, begin);
    connect(servers, &QAbstractItemModel::modelReset, this, end);
    connect(servers, &QAbstractItemModel::rowsAboutToBeInserted, this, begin);
    connect(servers, &QAbstractItemModel::rowsInserted, this, end);
    connect(servers, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin);
    connect(servers, &QAbstractItemModel::rowsRemoved, this, end);
    connect(servers, &QAbstractItemModel::layoutAboutToBeChanged, this, begin);
    connect(servers, &QAbstractItemModel::layoutChanged, this, end);
}

// Finds the server by GUID, since its row may have shifted: a server on row 2 is on row 3 after an
// insertion above it. If it is gone the box shows nothing, but m_strChosenServerGUID stays, so the
// server is selected again once it returns to the list.
void CCrossDeviceAntiBackWidget::ShowChosenServer()
{
    int row = -1;
    // Without a chosen server the loop does not start and the row stays -1; otherwise a row
    // without a GUID would match the empty text.
    for (int r = 0; !m_strChosenServerGUID.empty() && r < m_pServerDevModel->rowCount(); ++r) {
        if (m_pServerDevModel->index(r, 0).data(kDeviceGuidRole).toString().toStdString() == m_strChosenServerGUID) {
            row = r;
            break;
        }
    }
    {
        // Putting the selection back is not a new choice, so the slot must not run and overwrite
        // the remembered GUID.
        const QSignalBlocker blocker(m_ui.m_pServerComb);
        m_ui.m_pServerComb->setCurrentIndex(row);
    }
    UpdateEnabledControls();
}

void CCrossDeviceAntiBackWidget::OnServerIndexChanged(int iIndex)
{
    // What the box does by itself while its list is rebuilt is nobody's choice.
    if (m_nServerRebuilds > 0)
        return;
    // Two copies with different lives: this one remembers the choice across list changes and mode
    // switches, while m_strServerGUID is the server in use and is emptied in card mode.
    m_strChosenServerGUID = iIndex >= 0
                                ? m_pServerDevModel->index(iIndex, 0).data(kDeviceGuidRole).toString().toStdString()
                                : std::string();
    m_ui.m_pAntiBackRecordDel->setEnabled(iIndex >= 0 && m_bRight && m_ui.m_pEnableAntiBackCheckBox->isChecked());
    m_strServerGUID = iIndex >= 0 ? m_pServerDevModel->index(iIndex, 0).data(kDeviceGuidRole).toString().toStdString()
                                  : std::string();
    int limit = 0;
    // The server's own limit replaces the previous one. If no server is chosen or its ability
    // cannot be read, the old limit stays.
    if (AbilityNumber(m_pServerDevModel->FindDeviceByDeviceGUID(m_strServerGUID), 0, limit))
        m_nMaxHostNum = limit;
}

void CCrossDeviceAntiBackWidget::OnEnableAntiBackStateChanged(int iIndex)
{
    Q_UNUSED(iIndex);
    UpdateEnabledControls();
}

// The one place that derives the enabled state from the operation right and the enable box. Slots
// that change the right, the box, the mode or the server list call it instead of setting controls
// one by one.
void CCrossDeviceAntiBackWidget::UpdateEnabledControls()
{
    const bool editable = m_bRight && m_ui.m_pEnableAntiBackCheckBox->isChecked();
    QWidget* controls[] = {m_ui.m_pAntiBackModeLabel, m_ui.m_pAntiBackRuleLabel,      m_ui.m_pServerLabel,
                           m_ui.m_pSectionIDLabel,    m_ui.m_pAntiBackHostName,       m_ui.m_pConfigReaderLabel,
                           m_ui.m_pAntiBackModeComb,  m_ui.m_pAntiBackRuleComb,       m_ui.m_pServerComb,
                           m_ui.m_pSectionIDLineEdit, m_ui.m_pAntiBackHostPushButton, m_ui.m_pAntiBackTree};
    for (QWidget* w : controls)
        w->setEnabled(editable);
    if (editable)
        m_ui.m_pSelectedHostWidget->SetWidgetEnabled(true);
    else
        m_ui.m_pSelectedHostWidget->setEnabled(false);
    m_ui.m_pAntiBackRecordDel->setEnabled(editable && m_ui.m_pServerComb->currentIndex() >= 0);
    // Depends on the right alone. Tied to its own check mark, the box could not be checked again
    // after being cleared. Saving stays possible for the same reason: switching the function off
    // has to be stored too.
    m_ui.m_pEnableAntiBackCheckBox->setEnabled(m_bRight);
    m_ui.m_pToolWidget->SetSaveBtnEnabled(m_bRight);
}

void CCrossDeviceAntiBackWidget::SetOperationRight(bool bRight)
{
    m_bRight = bRight;
    UpdateEnabledControls();
}

// Rebuilds the list of selectable hosts on each show event, so it reflects the devices present at
// that moment. OnHostSelectedClicked offers exactly this list.
void CCrossDeviceAntiBackWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_pHostChoiceModel->clear();
    auto* all = new TesselGUIToolkit::CStandardItem(tr("All Devices"));
    all->setIcon(QIcon(QStringLiteral(":/AccessControl/Icon/Images/AccessControl/Icon/all_device.png")));
    all->setCheckable(true);
    all->setEditable(false);
    m_pHostChoiceModel->appendRow(all);
    for (int r = 0; r < m_pHostDevModel->rowCount(); ++r) {
        const std::string guid = m_pHostDevModel->index(r, 0).data(kDeviceGuidRole).toString().toStdString();
        orvane::IAbstractZebDevice* device = m_pHostDevModel->FindDeviceByDeviceGUID(guid);
        int eligible = 0;
        // A host is offered only if its ability at position 2 is the number 1; a missing or
        // unreadable entry counts as not eligible.
        if (!device || !AbilityNumber(device, 2, eligible) || eligible != 1)
            continue;
        auto* item = new TesselGUIToolkit::CStandardItem(TesselGUIToolkit::ConvertToUnicode(device->GetName()));
        item->setIcon(QIcon(QStringLiteral(":/AccessControl/Icon/Images/AccessControl/Icon/device.png")));
        item->setCheckable(true);
        item->setEditable(false);
        item->setData(QString::fromStdString(guid), kDeviceGuidRole);
        all->appendRow(item);
    }
    // Without a selectable host the whole page is disabled. The test is repeated on the next show
    // event.
    setEnabled(all->rowCount() > 0);
}

// Lets the user pick the hosts and takes the choice over only if it stays within the host limit.
// The present hosts are ticked beforehand, so confirming without a change gives the same set.
void CCrossDeviceAntiBackWidget::OnHostSelectedClicked()
{
    if (!m_bRight)
        return;
    CDownLoadWidget dialog(this);
    dialog.SetTitle(tr("Select Host"));
    dialog.SetModel(m_pHostChoiceModel);
    dialog.ExpandAll(QModelIndex());
    dialog.ResetSelection(m_pHostChoiceModel);
    dialog.SetCheckedHosts(m_vecHostGUIDs);
    dialog.ConnectDeviceItemSelected();
    if (dialog.exec() == QDialog::Accepted) {
        std::vector<std::string> chosen;
        // Keeps only GUIDs of known hosts, which also passes over entries that stand for no
        // device.
        for (const std::string& guid : dialog.GetCheckedItems()) {
            if (m_pHostDevModel->FindDeviceByDeviceGUID(guid))
                chosen.push_back(guid);
        }
        // In card mode no server sets the limit, so the lowest limit among the chosen hosts
        // counts. From a present value of 16, hosts with limits 8 and 4 bring it down to 4, and a
        // choice of five hosts is refused. Hosts without a readable limit do not take part.
        if (m_ui.m_pAntiBackModeComb->currentIndex() == 0) {
            for (const std::string& guid : chosen) {
                int limit = 0;
                if (AbilityNumber(m_pHostDevModel->FindDeviceByDeviceGUID(guid), 0, limit) && limit < m_nMaxHostNum)
                    m_nMaxHostNum = limit;
            }
        }
        // On refusal nothing is changed: the hosts, the table and the name map stay as they were
        // before the dialog.
        if (static_cast<int>(chosen.size()) > m_nMaxHostNum) {
            TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
                tr("Host number no more than %1").arg(m_nMaxHostNum), TesselGUIToolkit::GetIndependentWindow(this));
        } else {
            m_vecHostGUIDs = chosen;
            m_ui.m_pSelectedHostWidget->SetHosts(m_vecHostGUIDs);
            BuildReaderTable();
            BuildReaderNameMap();
        }
    }
    m_ui.m_pSelectedHostWidget->setFocus();
}

// Takes over the host list after a change made in the host widget itself. The name map is not
// rebuilt here; BuildReaderTable adds the names it lacks.
void CCrossDeviceAntiBackWidget::OnSelectHostChanged()
{
    m_vecHostGUIDs = m_ui.m_pSelectedHostWidget->GetSelectedHosts();
    BuildReaderTable();
}

// Builds two views of the same readers side by side: m_pReaderModel, a tree of hosts and readers
// that the follower dialog offers, and the table with one row per reader. New rows start without
// followers, first mark or check; ApplyStoredReaders fills them when a configuration is loaded. A
// host that is unknown or gives no readers is left out of both.
void CCrossDeviceAntiBackWidget::BuildReaderTable()
{
    TesselGUIToolkit::CTableWidget* table = m_ui.m_pAntiBackTree;
    m_pReaderModel->clear();
    // The keys are pointers to the cells of the old rows, so the map is emptied together with the
    // table.
    m_mapLineWidgetRow.clear();
    table->Clear();
    const bool route = m_ui.m_pAntiBackRuleComb->currentIndex() == 0;
    int row = 0;
    for (const std::string& guid : m_vecHostGUIDs) {
        orvane::IAbstractZebDevice* device = m_pHostDevModel->FindDeviceByDeviceGUID(guid);
        std::vector<CardReaderInfo> readers;
        if (!device || !device->GetCardReaders(readers))
            continue;
        const QString deviceName = TesselGUIToolkit::ConvertToUnicode(device->GetName());
        auto* host = new TesselGUIToolkit::CStandardItem(deviceName);
        host->setCheckable(true);
        host->setEditable(false);
        host->setData(QString::fromStdString(guid), kDeviceGuidRole);
        m_pReaderModel->appendRow(host);
        for (const CardReaderInfo& reader : readers) {
            // This name is also the key of the name map, e.g. "Gate_In" for reader In of device
            // Gate. BuildReaderNameMap forms it the same way; if the two differed, followers could
            // no longer be turned into GUIDs.
            const QString name = deviceName + QStringLiteral("_") + TesselGUIToolkit::ConvertToUnicode(reader.strName);
            const QString readerGuid = QString::fromStdString(reader.strReaderGUID);
            auto* child = new TesselGUIToolkit::CStandardItem(name);
            child->setCheckable(true);
            child->setEditable(false);
            child->setData(readerGuid, kReaderGuidRole);
            child->setData(reader.iReaderNo, kReaderNoRole);
            host->appendRow(child);

            table->AddBottomLevelItem();
            const int r = table->GetRowCount() - 1;
            // Column 0 pads the name with spaces, so code that needs the exact name reads column
            // 1.
            table->SetText(r, 0, QStringLiteral("       ") + name);
            table->SetText(r, 1, name);
            for (int c = 0; c < 2; ++c) {
                table->SetUserDefineData(r, c, name, Qt::ToolTipRole);
                table->SetUserDefineData(r, c, int(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
                table->SetUserDefineData(r, c, readerGuid, kReaderGuidRole);
                table->SetUserDefineData(r, c, reader.iReaderNo, kReaderNoRole);
                table->SetUserDefineData(r, c, QString::fromStdString(guid), kDeviceGuidRole);
            }
            table->SetUserDefineData(r, 0, false, kFirstReaderRole);
            if (route)
                SetFirstReaderIcon(r, false);
            else
                table->SetUserDefineData(r, 0, QPixmap(), kIconRole);
            table->SetCheckState(r, 3, false);
            // Covers the callers that do not run BuildReaderNameMap afterwards.
            if (!m_mapReaderNameToGUID.contains(name))
                m_mapReaderNameToGUID.insert(name, readerGuid);
            auto* cell = new CLineWidget(this);
            connect(cell, &CLineWidget::SignalMousePress, this, &CCrossDeviceAntiBackWidget::OnLineEditFocusIn);
            table->SetItemWidget(r, 2, cell);
            // Counts in step with r, because the table was emptied first and each reader adds
            // exactly one row. OnLineEditFocusIn uses it to find the row of a clicked cell.
            m_mapLineWidgetRow.insert(cell, row++);
        }
    }
    // Reader names are long: the name columns grow to them, within reason.
    for (int c = 0; c < 2; ++c) {
        table->resizeColumnToContents(c);
        // Adds 8 pixels of air and keeps the result between 200 and 360: a content width of 150
        // becomes 200, 300 becomes 308 and 400 becomes 360.
        table->setColumnWidth(c, qBound(200, table->columnWidth(c) + 8, 360));
    }
}

// Fills the map from the device manager instead of the table. It stops at the first host whose
// data cannot be read and returns false; the map then holds only the hosts before it.
bool CCrossDeviceAntiBackWidget::BuildReaderNameMap()
{
    m_mapReaderNameToGUID.clear();
    orvane::IAbstractZebDeviceManager* manager = DeviceManager();
    if (!manager)
        return false;
    for (const std::string& guid : m_vecHostGUIDs) {
        DeviceInfo device;
        std::vector<CardReaderInfo> readers;
        if (!manager->GetDeviceInfo(device, guid) || !manager->GetSubDevices(readers, guid))
            return false;
        const QString deviceName = TesselGUIToolkit::ConvertToUnicode(device.mainInfo.strName);
        for (const CardReaderInfo& reader : readers)
            m_mapReaderNameToGUID.insert(deviceName + QStringLiteral("_") +
                                             TesselGUIToolkit::ConvertToUnicode(reader.strName),
                                         QString::fromStdString(reader.strReaderGUID));
    }
    return true;
}

// Changes the picture only. The mark under kFirstReaderRole and m_strFirstReaderGUID are kept by
// the callers and must be changed along with it.
void CCrossDeviceAntiBackWidget::SetFirstReaderIcon(int row, bool chosen)
{
    m_ui.m_pAntiBackTree->SetUserDefineData(row, 0, QPixmap(QString::fromLatin1(chosen ? kChosenIcon : kNotChosenIcon)),
                                            kIconRole);
}

// Null when the cell holds no CLineWidget; callers test for that.
CLineWidget* CCrossDeviceAntiBackWidget::FollowerCell(int row) const
{
    return qobject_cast<CLineWidget*>(m_ui.m_pAntiBackTree->GetItemWidget(row, 2));
}

int CCrossDeviceAntiBackWidget::RowOfReader(const std::string& readerGuid) const
{
    const TesselGUIToolkit::CTableWidget* table = m_ui.m_pAntiBackTree;
    for (int r = 0; r < table->GetRowCount(); ++r) {
        if (table->GetUserDefineData(r, 1, kReaderGuidRole).toString().toStdString() == readerGuid)
            return r;
    }
    return -1;
}

// The text of the cell is the data itself: BuildParam splits it at the commas again. Line breaks
// for reading go into the tool tip only.
void CCrossDeviceAntiBackWidget::ShowFollowers(CLineWidget* cell, const QList<std::string>& names)
{
    QStringList texts;
    for (const std::string& name : names)
        texts << QString::fromStdString(name);
    cell->SetLineText(texts.join(QLatin1Char(',')));
    // The first names show, not the end of the list.
    cell->GetLineEdit()->setCursorPosition(0);
    cell->SetLineToolTip(ToolTipOfNames(texts));
}

// Matches table rows to stored readers by GUID, so the order of either side does not matter. Rows
// without a stored entry keep their blank state.
void CCrossDeviceAntiBackWidget::ApplyStoredReaders()
{
    TesselGUIToolkit::CTableWidget* table = m_ui.m_pAntiBackTree;
    const bool route = m_ui.m_pAntiBackRuleComb->currentIndex() == 0;
    for (int r = 0; r < table->GetRowCount(); ++r) {
        const std::string readerGuid = table->GetUserDefineData(r, 1, kReaderGuidRole).toString().toStdString();
        const MultiAntiBackReaderInfo* stored = nullptr;
        for (const MultiAntiBackReaderInfo& reader : m_savedParam.Readers) {
            if (reader.ReaderGUID == readerGuid) {
                stored = &reader;
                break;
            }
        }
        if (!stored)
            continue;
        // An empty stored GUID means that no first reader was chosen; the test keeps it from
        // matching a row without a GUID.
        const bool first = !m_savedParam.FirstReaderGUID.empty() && readerGuid == m_savedParam.FirstReaderGUID;
        table->SetUserDefineData(r, 0, first, kFirstReaderRole);
        if (first)
            m_strFirstReaderGUID = readerGuid;
        if (route)
            SetFirstReaderIcon(r, first);
        if (!stored->NextReaderList.empty()) {
            // Works on a copy, since the stored entry must stay as it is for later comparison.
            // pop_back removes the closing separator: "g1;g2;" becomes "g1;g2".
            std::string list = stored->NextReaderList;
            list.pop_back();
            m_listNextReaderNames.clear();
            for (const std::string& guid : SplitList(list, ';')) {
                // A reverse lookup from GUID to name. A follower whose reader belongs to none of
                // the present hosts has no name, is not shown and so is not written by the next
                // save.
                const QString name = m_mapReaderNameToGUID.key(QString::fromStdString(guid));
                if (!name.isEmpty())
                    m_listNextReaderNames.append(name.toStdString());
            }
            if (CLineWidget* cell = FollowerCell(r))
                ShowFollowers(cell, m_listNextReaderNames);
        }
        table->SetCheckState(r, 3, stored->EnableAntiBack == 1);
    }
}

// Opens the follower choice for the row whose cell was pressed. The cell is known only as the
// sender of the signal, and m_mapLineWidgetRow gives its row; a direct call would have no sender
// and do nothing.
void CCrossDeviceAntiBackWidget::OnLineEditFocusIn(int position)
{
    Q_UNUSED(position);
    auto* cell = qobject_cast<CLineWidget*>(sender());
    const auto found = m_mapLineWidgetRow.constFind(cell);
    if (!cell || found == m_mapLineWidgetRow.constEnd() || found.value() < 0)
        return;
    const int row = found.value();
    TesselGUIToolkit::CTableWidget* table = m_ui.m_pAntiBackTree;
    const QString readerName = table->GetIndex(row, 1).data(Qt::DisplayRole).toString();
    // Handed over to OnAddAntiBackWidgetConfirmBtnClicked, which runs while the dialog is open and
    // needs the reader to find its follower limit.
    m_strCurReaderGUID = table->GetUserDefineData(row, 1, kReaderGuidRole).toString().toStdString();
    table->setFocus();
    table->setCurrentIndex(table->GetIndex(row, 1));
    cell->SetLineToolTip(cell->GetLineText());
    if (!m_pReaderDialog) {
        m_pReaderDialog = new CDownLoadWidget(this);
        // The dialog is created once and reused. Its confirm signal is cut off from all receivers
        // and led to this class, so that the dialog closes only after the number of readers was
        // accepted.
        disconnect(m_pReaderDialog, &CDownLoadWidget::SignalDownLoadConfirmBtnClicked, nullptr, nullptr);
        connect(m_pReaderDialog, &CDownLoadWidget::SignalDownLoadConfirmBtnClicked, this,
                &CCrossDeviceAntiBackWidget::OnAddAntiBackWidgetConfirmBtnClicked);
    }
    m_pReaderDialog->SetTitle(tr("Select Card Reader"));
    m_pReaderDialog->SetTreeTitle(tr("Please select Card Reader"));
    // All rows share m_pReaderModel, so the ticks of the row edited before have to go; the
    // followers of this row are ticked further down.
    m_pReaderDialog->ResetSelection(m_pReaderModel);
    // The row's own reader is not offered, whatever its name holds.
    m_pReaderProxy->setFilterRegExp(QRegExp(QStringLiteral("^") + QRegExp::escape(readerName) + QStringLiteral("$")));
    m_pReaderDialog->SetModel(m_pReaderProxy);
    m_pReaderDialog->ExpandAll(QModelIndex());
    if (!cell->GetLineText().isEmpty())
        CDownLoadWidget::CheckSecondLevelItemsByNames(m_pReaderModel, cell->GetLineText().toStdString(),
                                                      readerName.toStdString());
    if (m_pReaderDialog->exec() != QDialog::Accepted)
        return;
    // The list was filled by the confirm slot before it accepted the dialog. Confirming with
    // nothing ticked is a valid choice and empties the cell.
    if (m_listNextReaderNames.isEmpty()) {
        cell->ClearLine();
        return;
    }
    ShowFollowers(cell, m_listNextReaderNames);
}

// Checks the ticked readers and closes the dialog only if they are within the limit. On the other
// paths it returns without accepting, so the dialog stays open and the cell keeps its text.
void CCrossDeviceAntiBackWidget::OnAddAntiBackWidgetConfirmBtnClicked()
{
    m_listNextReaderNames.clear();
    QString numbers;
    const QList<std::string> names = CDownLoadWidget::GetCheckedSecondLevelItems(m_pReaderModel, numbers);
    CardReaderInfo reader;
    orvane::IAbstractZebDeviceManager* manager = DeviceManager();
    if (!manager || !manager->GetCardReaderInfo(m_strCurReaderGUID, reader))
        return;
    orvane::IAbstractZebDevice* device = m_pHostDevModel->FindDeviceByDeviceGUID(reader.strDeviceGUID);
    if (!device)
        return;
    // The preset stays if the ability at position 1 is missing. The limit comes from the
    // controller of the row's own reader, not from those of the followers. With a limit of 16,
    // sixteen readers pass and seventeen are refused.
    int limit = kDefaultFollowerLimit;
    AbilityNumber(device, 1, limit);
    if (names.size() > limit) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("Up to %1 card readers are supported.").arg(limit), this);
        return;
    }
    // Stored before accept(), because OnLineEditFocusIn reads the list as soon as exec() returns.
    m_listNextReaderNames = names;
    if (m_pReaderDialog)
        m_pReaderDialog->accept();
}

// A click on the icon in column 0 chooses the first reader of the route. Clicks on other roles or
// columns change no first mark.
void CCrossDeviceAntiBackWidget::OnAntiBackTableStateChange(QModelIndex index, TesselGUIToolkit::CItemDataRole role)
{
    if (!index.isValid())
        return;
    TesselGUIToolkit::CTableWidget* table = m_ui.m_pAntiBackTree;
    table->setFocus();
    // A check box click: the toolkit reports it as a plain click on the check column.
    if (role == TesselGUIToolkit::CheckStateRole || (role == TesselGUIToolkit::DisplayRole && index.column() == 3)) {
        table->setCurrentIndex(index);
        return;
    }
    if (role != TesselGUIToolkit::IconRole1 || index.column() != 0)
        return;
    const int row = index.row();
    // A second click on the first reader takes the mark away, leaving the route without a first
    // reader.
    if (table->GetUserDefineData(row, 0, kFirstReaderRole).toBool()) {
        table->SetUserDefineData(row, 0, false, kFirstReaderRole);
        SetFirstReaderIcon(row, false);
        m_strFirstReaderGUID.clear();
        return;
    }
    // All marks are cleared before the new one is set, so at most one row is the first reader.
    for (int r = 0; r < table->GetRowCount(); ++r) {
        table->SetUserDefineData(r, 0, false, kFirstReaderRole);
        SetFirstReaderIcon(r, false);
    }
    table->SetUserDefineData(row, 0, true, kFirstReaderRole);
    SetFirstReaderIcon(row, true);
    m_strFirstReaderGUID = table->GetUserDefineData(row, 0, kReaderGuidRole).toString().toStdString();
}

// Reads the whole configuration from the screen without changing or judging it; CheckParam decides
// whether it may be stored.
MultiAntiBackParam CCrossDeviceAntiBackWidget::BuildParam() const
{
    MultiAntiBackParam param;
    param.EnableAntiBack = m_ui.m_pEnableAntiBackCheckBox->isChecked() ? 1 : 0;
    param.AntiBackMode = m_ui.m_pAntiBackModeComb->currentIndex() == 0 ? 0 : 1;
    param.AntiBackRule = m_ui.m_pAntiBackRuleComb->currentIndex() == 0 ? 0 : 1;
    bool ok = false;
    // Empty or non-numeric text becomes 0, which CheckParam refuses in card mode.
    const int sector = m_ui.m_pSectionIDLineEdit->text().trimmed().toInt(&ok, 10);
    param.AntiBackSectorID = ok ? sector : 0;
    // A server only counts in the network mode (the hidden combo can still move when the
    // device list changes).
    if (param.AntiBackMode == 1 && m_ui.m_pServerComb->currentIndex() >= 0)
        param.AntiBackServerGUID = m_strServerGUID;
    param.FirstReaderGUID = m_strFirstReaderGUID;
    // Every GUID is closed by a separator, the last one too: hosts A and B give "A;B;".
    // NextReaderList is written the same way, and ApplyStoredReaders relies on it when it drops
    // the last character.
    for (const std::string& guid : m_vecHostGUIDs)
        param.FollowDeviceList += guid + ";";

    orvane::IAbstractZebDeviceManager* manager = DeviceManager();
    const TesselGUIToolkit::CTableWidget* table = m_ui.m_pAntiBackTree;
    for (int r = 0; r < table->GetRowCount(); ++r) {
        const std::string readerGuid = table->GetUserDefineData(r, 1, kReaderGuidRole).toString().toStdString();
        CardReaderInfo info;
        // A reader the host no longer knows has nothing to be stored under.
        if (!manager || !manager->GetCardReaderInfo(readerGuid, info))
            continue;
        MultiAntiBackReaderInfo reader;
        reader.DeviceGUID = info.strDeviceGUID;
        reader.ReaderGUID = info.strReaderGUID;
        reader.EnableAntiBack = table->GetIndex(r, 3).data(Qt::CheckStateRole).toInt() == Qt::Checked ? 1 : 0;
        if (const CLineWidget* cell = FollowerCell(r)) {
            for (const QString& name : cell->GetLineText().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                // Turns the shown names back into GUIDs; a name missing from the map is passed
                // over.
                const auto guid = m_mapReaderNameToGUID.constFind(name);
                if (guid != m_mapReaderNameToGUID.constEnd())
                    reader.NextReaderList += guid.value().toStdString() + ";";
            }
        }
        param.Readers.push_back(reader);
    }
    return param;
}

// Stops at the first problem, sets the focus on the control concerned and tells the user. A
// configuration with the function switched off passes at once, so it can be saved with empty
// fields.
bool CCrossDeviceAntiBackWidget::CheckParam(const MultiAntiBackParam& param)
{
    if (param.EnableAntiBack != 1)
        return true;
    if (param.AntiBackMode == 1) {
        if (param.AntiBackServerGUID.empty()) {
            m_ui.m_pServerComb->setFocus();
            TesselGUIToolkit::CToolTip::ShowText(m_ui.m_pServerComb->mapToGlobal(QPoint(0, 0)),
                                                 tr("The server is empty!"), m_ui.m_pServerComb);
            return false;
        }
    } else if (param.AntiBackSectorID < 1 || param.AntiBackSectorID > 100) {
        m_ui.m_pSectionIDLineEdit->setFocus();
        TesselGUIToolkit::CToolTip::ShowText(m_ui.m_pSectionIDLineEdit->mapToGlobal(QPoint(0, 0)),
                                             tr("Input range from %1 to %2").arg(1).arg(100),
                                             m_ui.m_pSectionIDLineEdit);
        return false;
    }
    if (param.FollowDeviceList.empty()) {
        m_ui.m_pAntiBackHostPushButton->setFocus();
        ShowNotice(tr("The host list is empty!"));
        return false;
    }
    return true;
}

// Takes no arguments and returns nothing: m_newParam is its input and m_bTaskResult its answer,
// both members that OnSaveBtnClicked sets beforehand.
void CCrossDeviceAntiBackWidget::SaveParamTask()
{
    m_bTaskResult = Keel::CSingleton<CCrossDeviceAntiBackMgr>::Instance()->LGCCrossDeviceAntiBackSet(m_newParam);
}

void CCrossDeviceAntiBackWidget::OnSaveBtnClicked()
{
    if (!m_bRight)
        return;
    m_newParam = BuildParam();
    if (!CheckParam(m_newParam))
        return;
    // Preset to failure, so a task that never ran is not reported as a success.
    m_bTaskResult = false;
    RunWithChaseDialog(this, &CCrossDeviceAntiBackWidget::SaveParamTask, this);
    if (!m_bTaskResult) {
        ShowNotice(tr("Saving failed!"));
        return;
    }
    ShowNotice(tr("Saving succeeded."));
    // Updated only after a successful save, because OnAntiBackModeIndexChanged goes back to the
    // rule in m_savedParam and must find what is really stored.
    m_savedParam = m_newParam;
}

// Fills one organisation node: first its persons, each with the cards held, then its child
// organisations, for which it calls itself. The recursion ends at organisations without children.
// Persons without cards appear as well.
void CCrossDeviceAntiBackWidget::AddOrgnizationChildren(QStandardItem* item, const std::string& orgId)
{
    std::vector<CRefPtr<CPersonel>> persons;
    Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelsByOrgID(persons, orgId);
    CCardManager* cards = Keel::CSingleton<CCardManager>::Instance();
    for (const CRefPtr<CPersonel>& person : persons) {
        auto* personItem =
            new TesselGUIToolkit::CStandardItem(TesselGUIToolkit::ConvertToUnicode(person->GetPersonelName()));
        personItem->setIcon(QIcon(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/User.png")));
        personItem->setData(kPersonNode, kNodeTypeRole);
        personItem->setData(QString::fromStdString(person->GetPersonelID()), kPersonelIdRole);
        personItem->setData(QString::fromStdString(person->GetPersonelOrgID()), kParentOrgIdRole);
        personItem->setCheckable(true);
        personItem->setEditable(false);
        std::vector<CRefPtr<CCard>> held;
        cards->GetCardsByHolderID(person->GetPersonelID(), held);
        for (const CRefPtr<CCard>& card : held) {
            auto* cardItem = new TesselGUIToolkit::CStandardItem(TesselGUIToolkit::ConvertToUnicode(card->GetCardNo()));
            cardItem->setIcon(QIcon(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/BachCard.png")));
            cardItem->setData(kCardNode, kNodeTypeRole);
            cardItem->setData(QString::fromStdString(card->GetCardID()), kCardIdRole);
            // Card nodes carry the holder's ID under the same role as person nodes, so only
            // kNodeTypeRole tells the two apart.
            cardItem->setData(QString::fromStdString(card->GetCardHolderID()), kPersonelIdRole);
            cardItem->setCheckable(true);
            cardItem->setEditable(false);
            personItem->appendRow(cardItem);
        }
        item->appendRow(personItem);
    }
    std::vector<CRefPtr<COrgnization>> children;
    Keel::CSingleton<COrgnizationManager>::Instance()->GetChildOrgnizations(orgId, children);
    for (const CRefPtr<COrgnization>& child : children) {
        auto* childItem = new TesselGUIToolkit::CStandardItem(TesselGUIToolkit::ConvertToUnicode(child->GetOrgName()));
        childItem->setIcon(QIcon(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Orgnazation.png")));
        childItem->setData(kOrganisationNode, kNodeTypeRole);
        childItem->setData(QString::fromStdString(child->GetOrgID()), kOrgIdRole);
        childItem->setData(QString::fromStdString(child->GetParentID()), kParentOrgIdRole);
        childItem->setData(child->GetOrgLevel(), kOrgLevelRole);
        childItem->setCheckable(true);
        childItem->setEditable(false);
        // The child gets its place in the tree first and is filled by the recursive call after
        // that; its parent owns it from here on.
        item->appendRow(childItem);
        AddOrgnizationChildren(childItem, child->GetOrgID());
    }
}

// Reads organisations, persons and cards anew for each deletion dialog. If the root cannot be read
// it returns before clear(), and the model keeps its former content.
void CCrossDeviceAntiBackWidget::BuildCardTree()
{
    orvane::OrgnizationInfo root;
    if (!Keel::CSingleton<COrgnizationManager>::Instance()->GetRootOrgnizationInfo(root))
        return;
    m_pCardModel->clear();
    auto* rootItem = new TesselGUIToolkit::CStandardItem(TesselGUIToolkit::ConvertToUnicode(root.OrgName));
    rootItem->setIcon(QIcon(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Orgnazation.png")));
    rootItem->setData(kOrganisationNode, kNodeTypeRole);
    rootItem->setData(QString::fromStdString(root.OrgID), kOrgIdRole);
    rootItem->setData(root.OrgLevel, kOrgLevelRole);
    rootItem->setCheckable(true);
    rootItem->setEditable(false);
    m_pCardModel->appendRow(rootItem);
    AddOrgnizationChildren(rootItem, root.OrgID);
}

// Deletes the records of the given cards on the server in use. OnRecordDelClicked reads the
// outcome from m_bTaskResult, not from the returned 0 or -1.
int CCrossDeviceAntiBackWidget::ClearRecordTask(QList<std::string> cards)
{
    m_bTaskResult =
        Keel::CSingleton<CCrossDeviceAntiBackMgr>::Instance()->LGCClearAntiBackRecord(cards, m_strServerGUID);
    return m_bTaskResult ? 0 : -1;
}

void CCrossDeviceAntiBackWidget::OnRecordDelClicked()
{
    // The GUID is empty in card mode and while no server is chosen, and then there is no server to
    // delete from.
    if (!m_bRight || m_strServerGUID.empty())
        return;
    CDownLoadWidget dialog(this);
    dialog.SetConfirmBtnText(tr("Delete"));
    // Cuts the confirm signal from its receivers and connects it to the dialog's own slot for this
    // use, so a click is handled once.
    disconnect(&dialog, &CDownLoadWidget::SignalDownLoadConfirmBtnClicked, nullptr, nullptr);
    connect(&dialog, &CDownLoadWidget::SignalDownLoadConfirmBtnClicked, &dialog,
            &CDownLoadWidget::OnAddConfConfirmBtnClicked);
    BuildCardTree();
    dialog.SetTitle(tr("Select delete anti back record"));
    dialog.SetTreeTitle(tr("Please select delete anti back record"));
    dialog.SetModel(m_pCardModel);
    dialog.ExpandAll(QModelIndex());
    dialog.ResetSelection(m_pCardModel);
    dialog.ConnectCardItemSelected();
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QList<std::string> cards = dialog.GetCheckedCards();
    // Reset because saving uses the same member; an earlier success must not show as the result of
    // this deletion.
    m_bTaskResult = false;
    RunWithChaseDialog(this, &CCrossDeviceAntiBackWidget::ClearRecordTask, cards, this);
    ShowNotice(m_bTaskResult ? tr("Delete anti back record succeeded.") : tr("Delete anti back record failed!"));
}

} // namespace Doorward
