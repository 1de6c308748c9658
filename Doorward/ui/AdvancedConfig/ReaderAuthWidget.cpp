#include "ui/AdvancedConfig/ReaderAuthWidget.h"
#include "controller/AdvancedConfig/DeviceRuleReader.h"
#include "ui/Common/WordElide.h"

#include "controller/Auxiliary/RunWithChaseDialog.h"
#include "logical/HostPointerHolder.h"
#include "Keel/StringUtil.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/ScheduleTimeFrame.h"
#include "TesselGUIToolkit/SecondarySortFilterModelEx.h"
#include "TesselGUIToolkit/StandardItem.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/WaitWatcher.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/InformationMgr.h"
#include "controller/Personel/PersonelListModel.h"
#include "logical/AdvancedConfig/ConfigXmlBuilder.h"
#include "logical/Database/ParamsConfigSession.h"
#include "ui/AdvancedConfig/ReaderAuthModeButton.h"
#include "ui/AdvancedConfig/ReaderAuthModeWidget.h"
#include "ui/AdvancedConfig/DoorRuleWidgets.h"
#include "ui/Common/ControlToolWidget.h"
#include "ui/Common/DownLoadWidget.h"
#include "ui/Common/TreeViewWidget.h"
#include "ui/Schedule/TimeScheduleFrame.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegExp>
#include <QSpacerItem>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace Doorward {
namespace {

constexpr int kReaderNode = 84;
constexpr int kButtonsPerRow = 4;
const std::vector<int> kDefaultModes = {3, 2, 5, 8, 14, 13, 19};

struct ModeRow {
    int mode;
    const char* keyword;
    int code;
};
// Value, device keyword and device code of each mode.
const ModeRow kModeTable[] = {
    {0, "invalid", -1},
    {1, "sleep", -1},
    {2, "swipecardandpassword", 1},
    {3, "swipecard", 0},
    {4, "swipecardorpasswd", 2},
    {5, "fingerPrint", 3},
    {6, "fingerPrintAndPasswd", 4},
    {7, "fingerPrintorCard", 7},
    {8, "fingerPrintAndCard", 8},
    {9, "fingerPrintAndCardAndPasswd", 9},
    {10, "faceOrFpOrCardOrPw", 12},
    {11, "faceAndFingerPrint", 13},
    {12, "faceAndPassword", 14},
    {13, "faceAndCard", 15},
    {14, "face", 11},
    {15, "employeeNoAndPassword", 19},
    {16, "fingerPrintOrPassword", 5},
    {17, "employeeNoAndFp", 20},
    {18, "employeeNoAndFpAndPw", 21},
    {19, "faceAndFpAndCard", 16},
    {20, "faceAndPwAndFp", 17},
    {21, "employeeNoAndface", 22},
    {22, "faceOrFaceAndCard", 18},
    {23, "fingerPrintOrFace", 6},
    {24, "swipecardOrFaceOrPw", 10},
};

QString FormText(const char* text)
{
    return QCoreApplication::translate("ReaderAuthWidget", text);
}

QString WithColon(const QString& text)
{
    return text + QCoreApplication::translate("Doorward::CReaderAuthWidget", ":");
}

TesselGUIToolkit::CToolPushButton* MakeWeekButton(QWidget* parent, const char* name, const char* icon, const char* text)
{
    return MakeDoorRuleButton(parent, "ReaderAuthWidget", name, icon, text);
}

std::string* DayField(ReaderVerifyPlan& plan, int day)
{
    std::string* days[7] = {&plan.strMonday, &plan.strTuesday,  &plan.strWednesday, &plan.strThursday,
                            &plan.strFriday, &plan.strSaturday, &plan.strSunday};
    return day >= 0 && day < 7 ? days[day] : nullptr;
}

const std::string& DayField(const ReaderVerifyPlan& plan, int day)
{
    return *DayField(const_cast<ReaderVerifyPlan&>(plan), day);
}

// The gateway document's record of a plan, for the given reader.
ReaderVerifyPlanParam ToParam(const ReaderVerifyPlan& plan, int readerNo)
{
    ReaderVerifyPlanParam param;
    param.ReaderNo = readerNo;
    param.Monday = plan.strMonday;
    param.Tuesday = plan.strTuesday;
    param.Wednesday = plan.strWednesday;
    param.Thursday = plan.strThursday;
    param.Friday = plan.strFriday;
    param.Saturday = plan.strSaturday;
    param.Sunday = plan.strSunday;
    return param;
}

QStringList SplitKeepEmpty(const QString& text, QChar sep)
{
    return text.split(sep, Qt::KeepEmptyParts);
}

} // namespace

void CReaderAuthWidgetForm::Setup(QWidget* page)
{
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("ReaderAuthWidget"));
    page->resize(1007, 679);
    page->setWindowTitle(FormText("Form"));
    auto* grid = new QGridLayout(page);
    grid->setSpacing(4);
    grid->setContentsMargins(0, 4, 0, 4);

    widget = new QWidget(page);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setMinimumSize(250, 0);
    widget->setMaximumSize(250, 16777215);
    auto* left = new QGridLayout(widget);
    left->setContentsMargins(4, 0, 0, 0);
    m_pTreeView = new CTreeViewWidget(widget);
    m_pTreeView->setObjectName(QStringLiteral("m_pTreeView"));
    left->addWidget(m_pTreeView, 0, 0);
    grid->addWidget(widget, 0, 0, 2, 1);

    m_pShowMian = new QWidget(page);
    m_pShowMian->setObjectName(QStringLiteral("m_pShowMian"));
    m_pShowMian->setStyleSheet(
        QStringLiteral("QWidget#m_pShowMian\n{\n\tborder-image: "
                       "url(:/TesselGUIToolkit/Tree/Images/TesselGUIToolKit/Tree/TreeBg.png) 34 5 "
                       "0 5;\n\tborder-width:34 5 0 5;\n}"));
    auto* main = new QVBoxLayout(m_pShowMian);
    main->setContentsMargins(0, 0, 0, 4);
    main->setSpacing(4);
    m_pToolWidget = new CControlToolWidget(m_pShowMian);
    m_pToolWidget->setObjectName(QStringLiteral("m_pToolWidget"));
    main->addWidget(m_pToolWidget);
    auto* nameRow = new QHBoxLayout();
    nameRow->setContentsMargins(8, 0, 8, 0);
    m_pReaderName = new TesselGUIToolkit::CLabel(m_pShowMian);
    m_pReaderName->setObjectName(QStringLiteral("m_pReaderName"));
    m_pReaderName->SetText(FormText("TextLabel"));
    nameRow->addWidget(m_pReaderName);
    m_pReaderNameLineEdit = new TesselGUIToolkit::CLineEdit(m_pShowMian);
    m_pReaderNameLineEdit->setObjectName(QStringLiteral("m_pReaderNameLineEdit"));
    m_pReaderNameLineEdit->setFixedSize(230, 23);
    m_pReaderNameLineEdit->setEnabled(false);
    nameRow->addWidget(m_pReaderNameLineEdit);
    nameRow->addStretch(1);
    main->addLayout(nameRow);
    m_pReaderAuth = new TesselGUIToolkit::CLabel(m_pShowMian);
    m_pReaderAuth->setObjectName(QStringLiteral("m_pReaderAuth"));
    main->addWidget(m_pReaderAuth);
    // Four fixed 125-pixel mode buttons a row, the brush label and Config share the row: its
    // gaps are narrow, so the page still fits a 1024-pixel window.
    auto* modeRow = new QHBoxLayout();
    modeRow->setContentsMargins(2, 0, 2, 0);
    modeRow->setSpacing(4);
    m_pReaderAuthTypeLabel = new TesselGUIToolkit::CLabel(m_pShowMian);
    m_pReaderAuthTypeLabel->setObjectName(QStringLiteral("m_pReaderAuthTypeLabel"));
    m_pReaderAuthTypeLabel->setFixedHeight(30);
    m_pReaderAuthTypeLabel->setMinimumWidth(120);
    modeRow->addWidget(m_pReaderAuthTypeLabel, 0, Qt::AlignTop);
    m_pWidgetModes = new QWidget(m_pShowMian);
    m_pWidgetModes->setObjectName(QStringLiteral("m_pWidgetModes"));
    m_pLayoutModes = new QGridLayout(m_pWidgetModes);
    m_pLayoutModes->setObjectName(QStringLiteral("m_pLayoutModes"));
    m_pLayoutModes->setContentsMargins(0, 5, 0, 5);
    m_pLayoutModes->setHorizontalSpacing(2);
    m_pLayoutModes->setVerticalSpacing(4);
    modeRow->addWidget(m_pWidgetModes, 0, Qt::AlignTop);
    modeRow->addStretch(1);
    m_pConfig =
        MakeWeekButton(m_pShowMian, "m_pConfig", ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Edit.png", "Config");
    m_pConfig->setMaximumHeight(24);
    modeRow->addWidget(m_pConfig, 0, Qt::AlignTop);
    main->addLayout(modeRow);
    grid->addWidget(m_pShowMian, 0, 1);

    m_pShowReaderTime = new QWidget(page);
    m_pShowReaderTime->setObjectName(QStringLiteral("m_pShowReaderTime"));
    m_pShowReaderTime->setStyleSheet(
        QStringLiteral("QWidget#m_pShowReaderTime\n{\n\tborder-image: "
                       "url(:/TesselGUIToolkit/Tree/Images/TesselGUIToolKit/Tree/TreeBg.png) "
                       "34 5 0 5;\n\tborder-width:34 5 0 5;\n}"));
    auto* week = new QVBoxLayout(m_pShowReaderTime);
    week->setContentsMargins(4, 0, 4, 4);
    week->setSpacing(4);
    auto* head = new QHBoxLayout();
    label = new TesselGUIToolkit::CLabel(m_pShowReaderTime);
    label->setObjectName(QStringLiteral("label"));
    label->setFixedHeight(34);
    label->SetText(FormText("Card Reader Authentication Week Sechdule Settings"));
    head->addWidget(label);
    head->addStretch(1);
    m_pBtnCopy = MakeWeekButton(m_pShowReaderTime, "m_pBtnCopy",
                                ":/Orvane/Doorward/Images/Doorward/Doorward/Schedule/Copy.png", "Copy to Week");
    m_pBtnRemove = MakeWeekButton(m_pShowReaderTime, "m_pBtnRemove",
                                  ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Delete.png", "Delete");
    m_pBtnEmpty = MakeWeekButton(m_pShowReaderTime, "m_pBtnEmpty",
                                 ":/Orvane/Doorward/Images/Doorward/Doorward/Schedule/empty.png", "Clear");
    head->addWidget(m_pBtnCopy);
    head->addWidget(m_pBtnRemove);
    head->addWidget(m_pBtnEmpty);
    week->addLayout(head);
    m_pScheduleFrame = new TimeScheduleFrame(m_pShowReaderTime);
    m_pScheduleFrame->setObjectName(QStringLiteral("m_pScheduleFrame"));
    week->addWidget(m_pScheduleFrame, 1);
    grid->addWidget(m_pShowReaderTime, 1, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
}

CReaderAuthWidget::CReaderAuthWidget(int nMoveStep, int nResizeStep, QWidget* parent) : QWidget(parent)
{
    m_ui.Setup(this);
    m_ui.m_pTreeView->SetDownLoadBtnToolTip(tr("Card reader authentication downloading operation"));

    Viewhub::ZebDeviceNodeParam filter;
    filter.abNodes[Viewhub::ZebDeviceNodeParam::CardReaderFlag] = true;
    Viewhub::ControllerDeviceAbilityParam ability;
    ability.abyAbility[1] = 1;
    m_pDeviceTreeModel = new Viewhub::CIACSDeviceManagerModel(
        filter, Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager(), ability, this);

    LoadModeList();
    CreateModeButtons();
    LayoutModeButtons(m_vecModes);
    m_pCopyTargetModel = new TesselGUIToolkit::CStandardItemModel(this);

    // The week area.
    m_ui.m_pBtnCopy->setToolTip(tr("Copy to Week"));
    m_ui.m_pBtnRemove->setToolTip(tr("Delete the Selected TimeSection"));
    m_ui.m_pBtnEmpty->setToolTip(tr("Clear All TimeSection"));
    qRegisterMetaType<Doorward::TimeScheduleData::ScheduleItemType>("Doorward::TimeScheduleData::ScheduleItemType");
    connect(this, &CReaderAuthWidget::SignalTypeChange, m_ui.m_pScheduleFrame, &TimeScheduleFrame::SignalTypeChange);
    connect(this, &CReaderAuthWidget::SignalDeleteSelectItem, m_ui.m_pScheduleFrame,
            &TimeScheduleFrame::SignalDeleteSelectItem);
    connect(m_ui.m_pBtnCopy, &QAbstractButton::clicked, this, &CReaderAuthWidget::OnBtnCopy);
    connect(m_ui.m_pBtnRemove, &QAbstractButton::clicked, this, &CReaderAuthWidget::OnBtnDelete);
    connect(m_ui.m_pBtnEmpty, &QAbstractButton::clicked, this, &CReaderAuthWidget::OnBtnEmpty);
    connect(m_ui.m_pScheduleFrame, &TimeScheduleFrame::SignalScenceSelected, this, &CReaderAuthWidget::OnItemSelected);
    UpdateScheduleButtons();

    m_ui.m_pToolWidget->SetAddBtnHidden(true);
    m_ui.m_pToolWidget->SetDeleteBtnHidden(true);
    m_ui.m_pToolWidget->SetTitle(tr("Property"));
    m_ui.m_pToolWidget->SetCopyToBtnEnabled(false);
    m_ui.m_pToolWidget->SetSaveBtnEnabled(false);
    m_ui.m_pConfig->setEnabled(false);
    SetModeButtonsEnabled(false);

    m_ui.m_pTreeView->SetModel(m_pDeviceTreeModel);
    // Controller and reader names are long; the panel scrolls rather than cutting them.
    m_ui.m_pTreeView->GetTreeView()->SetColumnResizeToContents(0);
    if (m_pDeviceTreeModel->GetModelCount() == 0)
        m_ui.m_pTreeView->SetDownLoadBtnEnabled(false);
    if (m_pDeviceTreeModel->rowCount() > 0)
        m_ui.m_pTreeView->ExpandAll(QModelIndex());

    connect(m_ui.m_pConfig, &QAbstractButton::clicked, this, &CReaderAuthWidget::OnConfig);
    m_ui.m_pReaderName->SetText(WithColon(tr("Card Reader Name")));
    m_ui.m_pReaderAuth->SetText(WithColon(tr("Card Reader Authentication Mode")));
    const QString brush = tr("Authentication Mode Select Brush");
    m_ui.m_pReaderAuthTypeLabel->SetText(
        m_ui.m_pReaderAuthTypeLabel->fontMetrics().elidedText(brush, Qt::ElideRight, 115));
    m_ui.m_pReaderAuthTypeLabel->setToolTip(brush);
    m_ui.m_pReaderAuth->hide();
    // A zero step keeps the editor's own.
    if (nMoveStep > 0)
        m_ui.m_pScheduleFrame->SetMoveStep(nMoveStep);
    if (nResizeStep > 0)
        m_ui.m_pScheduleFrame->SetResizeStep(nResizeStep);
    connect(m_ui.m_pTreeView, &CTreeViewWidget::SignalCurrentIndexChanged, this,
            &CReaderAuthWidget::OnTreeViewItemClicked);
    connect(m_pDeviceTreeModel, &Viewhub::CIACSDeviceManagerModel::SignalDataChanged, this,
            &CReaderAuthWidget::OnDeviceModify);
    connect(m_ui.m_pToolWidget, &CControlToolWidget::SignalSaveBtnClicked, this, &CReaderAuthWidget::OnSaveBtnClicked);
    connect(m_ui.m_pToolWidget, &CControlToolWidget::SignalCopyToBtnClicked, this,
            &CReaderAuthWidget::OnCopyToOtherTempBtnClicked);
}

CReaderAuthWidget::~CReaderAuthWidget() = default;

int CReaderAuthWidget::ModeFromKeyword(const std::string& keyword)
{
    for (const ModeRow& row : kModeTable) {
        if (keyword == row.keyword)
            return row.mode;
    }
    return 0;
}

int CReaderAuthWidget::ModeToDeviceCode(int mode)
{
    return mode >= 2 && mode <= 24 ? kModeTable[mode].code : -1;
}

int CReaderAuthWidget::DeviceCodeToMode(int code)
{
    if (code < 0 || code > 22)
        return 100;
    for (const ModeRow& row : kModeTable) {
        if (row.code == code)
            return row.mode;
    }
    return 100;
}

std::vector<TimeScheduleData> CReaderAuthWidget::DayTextToSections(const std::string& text)
{
    std::vector<TimeScheduleData> out;
    if (text.empty())
        return out;
    QStringList parts = SplitKeepEmpty(QString::fromStdString(text), QLatin1Char(';'));
    parts.removeLast(); // what follows the final ";" is never a section
    const QTime midnight(0, 0, 0);
    for (const QString& part : parts) {
        const QStringList pieces = SplitKeepEmpty(part, QLatin1Char(','));
        if (pieces.size() != 3) {
            out.emplace_back(midnight, midnight, static_cast<TimeScheduleData::ScheduleItemType>(0));
            continue;
        }
        out.emplace_back(midnight.addSecs(pieces[0].toInt(nullptr, 10)), midnight.addSecs(pieces[1].toInt(nullptr, 10)),
                         static_cast<TimeScheduleData::ScheduleItemType>(pieces[2].toInt(nullptr, 10)));
    }
    return out;
}

std::string CReaderAuthWidget::SectionsToDayText(const std::vector<TimeScheduleData>& sections)
{
    const QTime midnight(0, 0, 0);
    QString text;
    for (const TimeScheduleData& s : sections) {
        text += QStringLiteral("%1,%2,%3;")
                    .arg(std::abs(s.start.secsTo(midnight)))
                    .arg(std::abs(s.stop.secsTo(midnight)))
                    .arg(static_cast<int>(s.type));
    }
    return text.toStdString();
}

ReaderVerifyPlan CReaderAuthWidget::ScheduleToPlan(const TimeScheduleWeek& week)
{
    ReaderVerifyPlan plan;
    const int days = std::min(week.size(), 7);
    for (int day = 0; day < days; ++day)
        *DayField(plan, day) = SectionsToDayText(week.value(day));
    return plan;
}

std::string CReaderAuthWidget::ModesToContent(const std::vector<int>& modes)
{
    std::string content;
    for (int mode : modes)
        content += std::to_string(mode) + ",";
    return content;
}

std::vector<int> CReaderAuthWidget::ContentToModes(const std::string& content)
{
    std::vector<std::string> pieces;
    Keel::StringUtil::SplitString(pieces, content, ',');
    std::vector<int> modes;
    for (const std::string& piece : pieces) {
        if (!piece.empty())
            modes.push_back(CPersonelListModel::StringToInt(piece));
    }
    return modes;
}

void CReaderAuthWidget::LoadModeList()
{
    std::vector<ParamsConfigInfo> rows;
    if (!ParamsConfigSession::QueryParamsConfig(rows, std::string()))
        return;
    const auto it = std::find_if(rows.begin(), rows.end(), [](const ParamsConfigInfo& r) {
        return r.ParamsType == kParamsTypeModes && r.DeviceGUID.empty();
    });
    m_vecModes.clear();
    if (it != rows.end()) {
        m_vecModes = ContentToModes(it->ParamsContent);
        m_bModeRowStored = true;
        return;
    }
    m_vecModes = kDefaultModes;
    ParamsConfigInfo row;
    row.ParamsType = kParamsTypeModes;
    row.ParamsContent = ModesToContent(kDefaultModes);
    m_bModeRowStored = ParamsConfigSession::AddParamsConfig(row);
}

void CReaderAuthWidget::CreateModeButtons()
{
    m_mapModeButtons.clear();
    QList<QAbstractButton*> buttons;
    for (int mode = 2; mode <= 24; ++mode) {
        auto* button = new CReaderAuthModeButton(this);
        button->setText(CReaderAuthModeWidget::ModeText(mode));
        button->setToolTip(button->text());
        button->setFixedSize(125, 23);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->SetMode(mode);
        button->hide();
        m_mapModeButtons[mode] = button;
        buttons << button;
        connect(button, &QAbstractButton::clicked, this, &CReaderAuthWidget::OnModeButtonClicked);
    }
    // The fixed width is too narrow for the longest mode names: they keep their icon and leading
    // words, apart from each other, the whole name as tool tip.
    ElideAtWordsWhenNarrow(buttons);
}

void CReaderAuthWidget::LayoutModeButtons(const std::vector<int>& modes)
{
    while (QLayoutItem* item = m_ui.m_pLayoutModes->takeAt(0)) {
        if (item->widget())
            item->widget()->hide();
        delete item;
    }
    const int n = static_cast<int>(modes.size());
    const int rows = (n + kButtonsPerRow - 1) / kButtonsPerRow;
    for (int k = 0; k < n; ++k) {
        const auto it = m_mapModeButtons.find(modes[k]);
        if (it == m_mapModeButtons.end())
            continue;
        m_ui.m_pLayoutModes->addWidget(it->second, k / kButtonsPerRow, k % kButtonsPerRow);
        it->second->show();
    }
    m_ui.m_pWidgetModes->setFixedHeight(25 * rows + 10 + std::max(0, 4 * rows - 4));
}

void CReaderAuthWidget::SetSupportedModes(const std::vector<std::string>& keywords)
{
    if (!m_bEditable)
        return;
    m_vecSupportedModes.clear();
    for (const std::string& k : keywords)
        m_vecSupportedModes.push_back(ModeFromKeyword(k));
    for (int drop : {0, 1}) {
        const auto it = std::find(m_vecSupportedModes.begin(), m_vecSupportedModes.end(), drop);
        if (it != m_vecSupportedModes.end())
            m_vecSupportedModes.erase(it);
    }
    const auto supported = [this](int mode) {
        return std::find(m_vecSupportedModes.begin(), m_vecSupportedModes.end(), mode) != m_vecSupportedModes.end();
    };
    m_vecModes.erase(std::remove_if(m_vecModes.begin(), m_vecModes.end(), [&](int m) { return !supported(m); }),
                     m_vecModes.end());
    if (!m_vecModes.empty())
        m_nDefaultMode = m_vecModes.front();
    for (auto& [mode, button] : m_mapModeButtons) {
        const bool offered = std::find(m_vecModes.begin(), m_vecModes.end(), mode) != m_vecModes.end();
        button->setVisible(supported(mode) && offered);
    }
}

void CReaderAuthWidget::SetModeButtonsEnabled(bool bEnabled)
{
    for (auto& entry : m_mapModeButtons)
        entry.second->setEnabled(bEnabled);
}

void CReaderAuthWidget::UpdateScheduleButtons()
{
    m_ui.m_pBtnEmpty->setEnabled(m_bScheduleEditable);
    m_ui.m_pBtnRemove->setEnabled(false);
    m_ui.m_pBtnCopy->setEnabled(false);
    m_ui.m_pScheduleFrame->SetScheduleEnabled(m_bScheduleEditable);
}

std::vector<std::string> CReaderAuthWidget::ModeKeywords(orvane::IAbstractZebDevice* device)
{
    std::vector<std::string> pieces, out;
    if (!device)
        return out;
    Keel::StringUtil::SplitString(pieces, device->GetCapabilities().strReaderModes, ',');
    for (const std::string& p : pieces) {
        if (!p.empty())
            out.push_back(p);
    }
    return out;
}

orvane::IAbstractZebDevice* CReaderAuthWidget::FindController(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    return m_pDeviceTreeModel->FindDeviceByDeviceGUID(
        index.data(Viewhub::OwnerDeviceGuidRole).toString().toStdString());
}

void CReaderAuthWidget::LoadCurrentNode()
{
    const QModelIndex index = m_ui.m_pTreeView->GetCurrentIndex();
    if (!index.isValid())
        return;
    m_listCopyTargets.clear();
    m_ui.m_pScheduleFrame->ClearSchedule();
    update();
    m_ui.m_pToolWidget->SetCopyToBtnEnabled(false);
    m_ui.m_pToolWidget->SetSaveBtnEnabled(false);
    m_bPlanRead = false;
    const int type = index.data(Viewhub::NodeTypeRole).toInt();
    if (type != kReaderNode) {
        m_bScheduleEditable = false;
        m_stDevicePlan = ReaderVerifyPlan();
        m_stCurNode = NodeParam();
        m_stCurNode.strDeviceGUID = index.data(Viewhub::OwnerDeviceGuidRole).toString().toStdString();
        m_stCurNode.nNodeType = type;
        m_ui.m_pConfig->setEnabled(false);
        SetModeButtonsEnabled(false);
        UpdateScheduleButtons();
        m_ui.m_pReaderNameLineEdit->clear();
        m_ui.m_pReaderNameLineEdit->setToolTip(QString());
        return;
    }
    m_stCurNode.nNodeType = kReaderNode;
    m_stCurNode.nNodeNo = index.data(Viewhub::CardReaderNoRole).toInt();
    m_stCurNode.strDeviceGUID = index.data(Viewhub::OwnerDeviceGuidRole).toString().toStdString();
    m_stCurNode.strNodeGUID = index.data(Viewhub::CardReaderGuidRole).toString().toStdString();
    const QString name = index.data(Qt::DisplayRole).toString();
    m_ui.m_pReaderNameLineEdit->setText(name);
    m_ui.m_pReaderNameLineEdit->setToolTip(name);
    m_bScheduleEditable = m_bEditable;
    LoadModeList();
    orvane::IAbstractZebDevice* device = m_pDeviceTreeModel->FindDeviceByDeviceGUID(m_stCurNode.strDeviceGUID);
    if (!device) {
        m_bScheduleEditable = false;
        UpdateScheduleButtons();
        return;
    }
    SetSupportedModes(ModeKeywords(device));
    LayoutModeButtons(m_vecModes);
    m_ui.m_pConfig->setEnabled(m_bEditable);
    SetModeButtonsEnabled(m_bEditable);
    UpdateScheduleButtons();
    m_nBrushCode = ModeToDeviceCode(m_nDefaultMode);
    OnReaderTypeChanged();

    m_stDevicePlan = ReaderVerifyPlan();
    m_stDevicePlan.nReaderNo = m_stCurNode.nNodeNo;
    m_bPlanRead = CDeviceRuleReader::GetReaderVerifyPlan(m_stCurNode.strDeviceGUID, m_stDevicePlan);
    m_stSavedPlan = m_stDevicePlan;
    if (m_bPlanRead) {
        OnReaderTypeChanged();
        LoadPlanIntoSchedule(m_stDevicePlan);
    }
    // A week that was never read must not be sent over the reader's plan.
    m_ui.m_pToolWidget->SetCopyToBtnEnabled(m_bEditable && m_bPlanRead);
    m_ui.m_pToolWidget->SetSaveBtnEnabled(m_bEditable && m_bPlanRead);
    m_ui.m_pScheduleFrame->SetScheduleEnabled(m_bScheduleEditable);
}

void CReaderAuthWidget::LoadPlanIntoSchedule(const ReaderVerifyPlan& plan)
{
    TimeScheduleWeek week;
    for (int day = 0; day < 7; ++day)
        week.insert(day, DayTextToSections(DayField(plan, day)));
    m_ui.m_pScheduleFrame->SetWeekScheduleData(week);
}

void CReaderAuthWidget::OnReaderTypeChanged()
{
    emit SignalTypeChange(static_cast<TimeScheduleData::ScheduleItemType>(DeviceCodeToMode(m_nBrushCode)));
}

bool CReaderAuthWidget::IsPlanModified() const
{
    const ReaderVerifyPlan plan = ScheduleToPlan(m_ui.m_pScheduleFrame->GetWeekScheduleData());
    for (int day = 0; day < 7; ++day) {
        if (DayField(plan, day) != DayField(m_stDevicePlan, day))
            return true;
    }
    return !m_listCopyTargets.isEmpty();
}

void CReaderAuthWidget::OnTreeViewItemClicked(const QModelIndex& index)
{
    if (!index.isValid() || isHidden() || !parentWidget() || !parentWidget()->parentWidget())
        return;
    orvane::IAbstractZebDeviceManager* manager = Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
    DeviceInfo info;
    const bool known = manager && manager->GetDeviceInfo(info, m_stCurNode.strDeviceGUID);
    // Only an operator who holds the right is asked; without it there is nothing to save.
    if (m_bEditable && m_bPlanRead && parentWidget()->parentWidget()->isVisible() &&
        m_stCurNode.nNodeType == kReaderNode && known && IsPlanModified()) {
        if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), tr("Save new settings?"), this,
                                                            QPixmap()) == 1)
            ModifyParam(m_stCurNode);
    }
    LoadCurrentNode();
}

void CReaderAuthWidget::OnDeviceModify()
{
    const QModelIndex index = m_ui.m_pTreeView->GetCurrentIndex();
    if (index.isValid())
        OnTreeViewItemClicked(index);
}

void CReaderAuthWidget::OnSaveBtnClicked()
{
    if (!m_bEditable || !m_bPlanRead)
        return;
    const QModelIndex index = m_ui.m_pTreeView->GetCurrentIndex();
    if (!index.isValid() || index.data(Viewhub::NodeTypeRole).toInt() != kReaderNode || !FindController(index))
        return;
    NodeParam node;
    node.nNodeType = kReaderNode;
    node.nNodeNo = index.data(Viewhub::CardReaderNoRole).toInt();
    node.strDeviceGUID = index.data(Viewhub::OwnerDeviceGuidRole).toString().toStdString();
    node.strNodeGUID = index.data(Viewhub::CardReaderGuidRole).toString().toStdString();
    ModifyParam(node);
}

void CReaderAuthWidget::ShowNotice(const QString& text)
{
    TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
        text, this, false, false, false);
}

bool CReaderAuthWidget::ModifyParam(NodeParam struNode)
{
    if (struNode.strDeviceGUID.empty() || struNode.strNodeGUID.empty() || struNode.nNodeType == 0 ||
        struNode.nNodeNo == 0)
        return false;
    const TimeScheduleWeek week = m_ui.m_pScheduleFrame->GetWeekScheduleData();
    m_ui.m_pScheduleFrame->SetModified(false);
    ReaderVerifyPlan plan = ScheduleToPlan(week);
    plan.nReaderNo = struNode.nNodeNo;
    m_stSavedPlan = plan;
    CConfigXmlBuilder builder;
    if (!builder.SetReaderVerifyPlan(struNode.strDeviceGUID, ToParam(plan, plan.nReaderNo))) {
        ShowNotice(tr("Saving failed!"));
    } else {
        m_stDevicePlan = m_stSavedPlan;
        m_strSucceededReaders.clear();
        m_strFailedReaders.clear();
        QString text = tr("Saving succeeded.");
        if (!m_listCopyTargets.isEmpty()) {
            // The targets are resolved here, on the GUI thread; the job only sends.
            m_vecJobTargets.clear();
            for (const std::string& guid : m_listCopyTargets) {
                CardReaderInfo reader;
                if (!m_pDeviceTreeModel->GetCardReader(guid, reader))
                    continue;
                CopyTarget target;
                target.nReaderNo = reader.iReaderNo;
                target.strDeviceGUID = reader.strDeviceGUID;
                QString owner;
                if (orvane::IAbstractZebDevice* device =
                        m_pDeviceTreeModel->FindDeviceByDeviceGUID(reader.strDeviceGUID))
                    owner = TesselGUIToolkit::ConvertToUnicode(device->GetName());
                target.strLabel = TesselGUIToolkit::ConvertToUnicode(reader.strName) + QStringLiteral("(") + owner +
                                  QStringLiteral("),");
                m_vecJobTargets.push_back(target);
            }
            RunWithChaseDialog(this, &CReaderAuthWidget::DownloadPlanToReaders, m_listCopyTargets, this,
                               QString::fromLatin1(kLoadingGif), tr("Processing"));
        }
        if (!m_strFailedReaders.isEmpty())
            text += m_strFailedReaders + tr("Saving failed!");
        ShowNotice(text);
    }
    m_listCopyTargets.clear();
    return true;
}

int CReaderAuthWidget::DownloadPlanToReaders(QList<std::string> readers)
{
    (void)readers; // resolved into m_vecJobTargets, in the same order, before the job started
    CConfigXmlBuilder builder;
    for (const CopyTarget& target : m_vecJobTargets) {
        if (builder.SetReaderVerifyPlan(target.strDeviceGUID, ToParam(m_stSavedPlan, target.nReaderNo)))
            m_strSucceededReaders += target.strLabel;
        else
            m_strFailedReaders += target.strLabel;
    }
    if (!m_strSucceededReaders.isEmpty())
        m_strSucceededReaders.chop(1);
    if (!m_strFailedReaders.isEmpty())
        m_strFailedReaders.chop(1);
    return 0;
}

void CReaderAuthWidget::BuildCopyTargetModel()
{
    m_pCopyTargetModel->clear();
    for (int row = 0; row < m_pDeviceTreeModel->rowCount(); ++row) {
        const QModelIndex top = m_pDeviceTreeModel->index(row, 0);
        const std::string guid = top.data(Viewhub::OwnerDeviceGuidRole).toString().toStdString();
        auto* controller = new TesselGUIToolkit::CStandardItem(top.data(Qt::DisplayRole).toString());
        controller->setCheckable(true);
        controller->setData(QString::fromStdString(guid), Viewhub::OwnerDeviceGuidRole);
        m_pCopyTargetModel->appendRow(controller);
        orvane::IAbstractZebDevice* device = m_pDeviceTreeModel->FindDeviceByDeviceGUID(guid);
        std::vector<DoorInfo> doors;
        if (!device || !device->GetDoorList(doors))
            continue;
        std::vector<CardReaderInfo> readers;
        device->GetCardReaders(readers);
        for (const DoorInfo& door : doors) {
            auto* doorItem = new TesselGUIToolkit::CStandardItem(TesselGUIToolkit::ConvertToUnicode(door.strName));
            doorItem->setCheckable(true);
            doorItem->setData(QString::fromStdString(door.strDoorGUID), Viewhub::DoorGuidRole);
            controller->appendRow(doorItem);
            for (const CardReaderInfo& reader : readers) {
                if (reader.iDoorNo != door.iDoorNo)
                    continue;
                auto* readerItem =
                    new TesselGUIToolkit::CStandardItem(TesselGUIToolkit::ConvertToUnicode(reader.strName));
                readerItem->setCheckable(true);
                readerItem->setData(QString::fromStdString(reader.strReaderGUID), Viewhub::CardReaderGuidRole);
                readerItem->setData(reader.iReaderNo, Viewhub::CardReaderNoRole);
                doorItem->appendRow(readerItem);
            }
        }
    }
}

void CReaderAuthWidget::OnCopyToOtherTempBtnClicked()
{
    if (!m_bEditable)
        return;
    if (!m_pCopyToDlg) {
        m_pCopyToDlg = new CDownLoadWidget(this);
        disconnect(m_pCopyToDlg, &CDownLoadWidget::SignalDownLoadConfirmBtnClicked, nullptr, nullptr);
        connect(m_pCopyToDlg, &CDownLoadWidget::SignalDownLoadConfirmBtnClicked, this,
                &CReaderAuthWidget::OnCopyToWidgetConfirmBtnClicked);
    }
    BuildCopyTargetModel();
    m_pCopyToDlg->SetTitle(tr("Select Card Reader"));
    m_pCopyToDlg->SetTreeTitle(WithColon(tr("Select Card Reader to Copy")));
    m_pCopyToDlg->ResetSelection(m_pCopyTargetModel);
    auto* proxy = new TesselGUIToolkit::CSecondarySortFilterModelEx(this);
    const QModelIndex current = m_ui.m_pTreeView->GetCurrentIndex();
    if (current.isValid()) {
        proxy->setSourceModel(m_pCopyTargetModel);
        proxy->SetSecondaryFilterKeyColumn(0);
        proxy->setDynamicSortFilter(true);
        proxy->SetFilterMode(1);
        proxy->SetSecondaryFilterRole(Viewhub::CardReaderGuidRole);
        // The GUID is matched as it is, never as a pattern.
        proxy->SetSecondaryFilterRegExp(QStringLiteral("^") +
                                        QRegExp::escape(current.data(Viewhub::CardReaderGuidRole).toString()) +
                                        QStringLiteral("$"));
    }
    m_pCopyToDlg->SetModel(proxy);
    m_pCopyToDlg->ExpandAll(QModelIndex());
    m_pCopyToDlg->exec();
    m_pCopyToDlg->SetModel(nullptr);
    delete proxy;
}

void CReaderAuthWidget::OnCopyToWidgetConfirmBtnClicked()
{
    m_listCopyTargets.clear();
    const QList<std::string> readers = CDownLoadWidget::GetCheckedReaderIds(m_pCopyTargetModel);
    if (readers.isEmpty()) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("Please select a Card Reader to copy at least."), this, false, false, false);
        return;
    }
    m_listCopyTargets = readers;
    if (m_pCopyToDlg)
        m_pCopyToDlg->accept();
}

void CReaderAuthWidget::OnConfig()
{
    if (!m_bEditable)
        return;
    CReaderAuthModeWidget picker(this);
    picker.SetOptionalModes(m_vecSupportedModes);
    picker.SetSelectedModes(m_vecModes);
    if (picker.exec() != QDialog::Accepted)
        return;
    picker.GetSelectedModes(m_vecModes);
    ParamsConfigInfo row;
    row.ParamsType = kParamsTypeModes;
    row.ParamsContent = ModesToContent(m_vecModes);
    // A row that could not be added at load is added now, so the choice survives the next load.
    if (m_bModeRowStored)
        ParamsConfigSession::ModifyParamsContent(row);
    else
        m_bModeRowStored = ParamsConfigSession::AddParamsConfig(row);
    LayoutModeButtons(m_vecModes);
    SetModeButtonsEnabled(m_bEditable);
}

void CReaderAuthWidget::OnModeButtonClicked()
{
    auto* button = qobject_cast<CReaderAuthModeButton*>(sender());
    if (!button || !m_bEditable)
        return;
    const int mode = button->GetMode();
    emit SignalTypeChange(static_cast<TimeScheduleData::ScheduleItemType>(mode));
    const QModelIndex parent = m_ui.m_pTreeView->GetCurrentIndex().parent();
    orvane::IAbstractZebDevice* device = FindController(parent);
    if (!device || device->GetCapabilities().iReaderModePerSection == 1)
        return;
    m_ui.m_pScheduleFrame->ClearSchedule();
    TimeScheduleWeek week;
    for (int day = 0; day < 7; ++day)
        week.insert(day, {TimeScheduleData(QTime(0, 0, 0), QTime(23, 59, 0),
                                           static_cast<TimeScheduleData::ScheduleItemType>(mode))});
    m_ui.m_pScheduleFrame->SetWeekScheduleData(week);
    m_ui.m_pBtnEmpty->setEnabled(false);
    m_ui.m_pBtnRemove->setEnabled(false);
    m_ui.m_pBtnCopy->setEnabled(false);
    m_ui.m_pScheduleFrame->SetScheduleEnabled(false);
}

void CReaderAuthWidget::OnItemSelected(bool bSel)
{
    const QModelIndex index = m_ui.m_pTreeView->GetCurrentIndex();
    if (!index.isValid())
        return;
    orvane::IAbstractZebDevice* device = FindController(index);
    const bool perSection = !device || device->GetCapabilities().iReaderModePerSection == 1;
    const bool on = m_bScheduleEditable && bSel && perSection;
    m_ui.m_pBtnRemove->setEnabled(on);
    m_ui.m_pBtnCopy->setEnabled(on);
}

void CReaderAuthWidget::OnBtnDelete()
{
    if (!m_bScheduleEditable)
        return;
    emit SignalDeleteSelectItem();
    update();
}

void CReaderAuthWidget::OnBtnEmpty()
{
    if (!m_bScheduleEditable)
        return;
    m_ui.m_pScheduleFrame->ClearSchedule();
    update();
}

void CReaderAuthWidget::OnBtnCopy()
{
    if (!m_bScheduleEditable)
        return;
    const int day = m_ui.m_pScheduleFrame->GetCurrentDay();
    if (day < 0)
        return;
    for (int to = 0; to < 7; ++to) {
        if (to != day)
            m_ui.m_pScheduleFrame->CopyDaySchedule(day, to);
    }
}

void CReaderAuthWidget::SetConfigRight(bool bRight)
{
    m_bEditable = bRight;
    if (auto* edit = m_ui.m_pScheduleFrame->GetScheduleTimeFrame())
        edit->setEnabled(bRight);
    if (!bRight) {
        m_ui.m_pTreeView->SetDownLoadBtnEnabled(false);
        m_ui.m_pConfig->setEnabled(false);
        m_bScheduleEditable = false;
        UpdateScheduleButtons();
        LoadCurrentNode();
        return;
    }
    const QModelIndex current = m_ui.m_pTreeView->GetCurrentIndex();
    orvane::IAbstractZebDevice* device = FindController(current.parent().parent());
    if (!device)
        device = FindController(current);
    if (!device)
        return;
    SetSupportedModes(ModeKeywords(device));
    m_ui.m_pTreeView->SetDownLoadBtnEnabled(m_pDeviceTreeModel->GetModelCount() > 0);
    if (!current.isValid())
        return;
    // The right brings the reader back to a fresh read, so Save follows a read plan.
    LoadCurrentNode();
}

} // namespace Doorward
