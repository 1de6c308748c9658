#include "ui/AdvancedConfig/AddAuthGroup.h"

#include "Keel/Singleton.h"
#include "Keel/StringUtil.h"
#include "TesselGUIToolkit/CheckBox.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/StandardItem.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/ToolTip.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"
#include "controller/Personel/PersonelListModel.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "ui/AdvancedConfig/ACCSeletedVaildGroupModel.h"
#include "ui/AdvancedConfig/DoorRuleWidgets.h"
#include "ui/InformationQuery/MultiTreeView.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace Doorward {

namespace {

QString FormText(const char* text)
{
    return QCoreApplication::translate("CAddAuthGroup", text);
}

TesselGUIToolkit::CPushButton* MakeButton(QWidget* parent, const char* name, const char* icon, const char* tip)
{
    auto* button = new TesselGUIToolkit::CPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(120, 23);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setToolTip(FormText(tip));
    return button;
}

// The rows a view reports selected, in its order.
std::vector<int> SelectedRows(CMultiTreeView* view)
{
    std::vector<int> rows;
    for (const QModelIndex& index : view->GetSelectedIndexes())
        rows.push_back(index.row());
    return rows;
}

} // namespace

void CAddAuthGroupForm::Setup(QWidget* content)
{
    content->setObjectName(QStringLiteral("CAddAuthGroup"));
    auto* outer = new QGridLayout(content);
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    auto* form = new QGridLayout();
    form->setSpacing(6);
    m_pLabel_Template = new QLabel(FormText("Template"), content);
    m_pLabel_Template->setObjectName(QStringLiteral("m_pLabel_Template"));
    m_pComboBox_Template = new TesselGUIToolkit::CComboBox(content);
    m_pComboBox_Template->setObjectName(QStringLiteral("m_pComboBox_Template"));
    m_pLabel_AuthType = new QLabel(FormText("Certificate Type"), content);
    m_pLabel_AuthType->setObjectName(QStringLiteral("m_pLabel_AuthType"));
    m_pComboBox_AuthType = new TesselGUIToolkit::CComboBox(content);
    m_pComboBox_AuthType->setObjectName(QStringLiteral("m_pComboBox_AuthType"));
    m_pLabel_Offline = new QLabel(FormText("Offline Authentication"), content);
    m_pLabel_Offline->setObjectName(QStringLiteral("m_pLabel_Offline"));
    m_pCheckBox_Offline = new TesselGUIToolkit::CCheckBox(FormText("Enable super password when offline."), content);
    m_pCheckBox_Offline->setObjectName(QStringLiteral("m_pCheckBox_Offline"));
    QWidget* fields[] = {m_pComboBox_Template, m_pComboBox_AuthType, m_pCheckBox_Offline};
    QLabel* labels[] = {m_pLabel_Template, m_pLabel_AuthType, m_pLabel_Offline};
    for (int r = 0; r < 3; ++r) {
        fields[r]->setMinimumHeight(23);
        // 180 at the usual font; never so narrow that the texts are cut.
        fields[r]->setMaximumWidth(std::max(180, fields[r]->sizeHint().width()));
        form->addWidget(labels[r], r, 0);
        form->addWidget(fields[r], r, 1);
    }
    outer->addLayout(form, 0, 0);
    outer->addItem(new QSpacerItem(115, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);

    auto* lists = new QVBoxLayout();
    lists->setSpacing(10);
    m_pGroupListlabel = new QLabel(content);
    m_pGroupListlabel->setObjectName(QStringLiteral("m_pGroupListlabel"));
    m_pGroupListlabel->setFixedHeight(28);
    m_pGroupListlabel->setMinimumWidth(90);
    m_pGroupListlabel->setMaximumWidth(280);
    lists->addWidget(m_pGroupListlabel);
    auto* row = new QHBoxLayout();
    row->setSpacing(15);
    row->setContentsMargins(0, 0, 11, 11);
    m_pOldRoleGroup = new CMultiTreeView(content);
    m_pOldRoleGroup->setObjectName(QStringLiteral("m_pOldRoleGroup"));
    m_pOldRoleGroup->setHeaderHidden(true);
    row->addWidget(m_pOldRoleGroup);
    auto* middle = new QVBoxLayout();
    middle->setSpacing(15);
    middle->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* buttons = new QVBoxLayout();
    buttons->setSpacing(10);
    m_pGroupAdd = MakeButton(content, "m_pGroupAdd", ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Add.png", "Add");
    m_pGroupDelete =
        MakeButton(content, "m_pGroupDelete", ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Delete.png", "Delete");
    m_pGroupUp =
        MakeButton(content, "m_pGroupUp", ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/move-up.png", "Move Up");
    m_pGroupDown = MakeButton(content, "m_pGroupDown", ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/move-down.png",
                              "Move Down");
    for (QWidget* button : {m_pGroupAdd, m_pGroupDelete, m_pGroupUp, m_pGroupDown})
        buttons->addWidget(button);
    middle->addLayout(buttons);
    m_pRemarklabel = new QTextEdit(content);
    m_pRemarklabel->setObjectName(QStringLiteral("m_pRemarklabel"));
    m_pRemarklabel->setReadOnly(true);
    m_pRemarklabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_pRemarklabel->setMaximumSize(120, 100);
    middle->addWidget(m_pRemarklabel);
    middle->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    row->addLayout(middle);
    m_pNewRoleGroup = new CMultiTreeView(content);
    m_pNewRoleGroup->setObjectName(QStringLiteral("m_pNewRoleGroup"));
    m_pNewRoleGroup->setHeaderHidden(true);
    row->addWidget(m_pNewRoleGroup);
    lists->addLayout(row);
    outer->addLayout(lists, 1, 0, 1, 2);
}

CAddAuthGroup::CAddAuthGroup(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    m_ui.Setup(GetSetUpUiWidget());
    ReConnect(GetConfirmBtn(), &QPushButton::clicked, this, &CAddAuthGroup::OnConfirmBtnClicked);
    SetCloseBtnVisible(true);
    SetConfirmBtnText(tr("OK"));
    for (QLabel* label : {m_ui.m_pLabel_Template, m_ui.m_pLabel_AuthType, m_ui.m_pLabel_Offline})
        label->setText(label->text() + tr(":"));
    setFixedSize(500, 600);
    m_pOldRoleModel = new TesselGUIToolkit::CStandardItemModel(this);
    m_ui.m_pOldRoleGroup->setModel(m_pOldRoleModel);
    m_pNewRoleModel = new CACCSeletedVaildGroupModel(this);
    m_ui.m_pNewRoleGroup->setModel(m_pNewRoleModel);
    // Name and count side by side in the narrow list.
    m_ui.m_pNewRoleGroup->header()->setStretchLastSection(true);
    m_ui.m_pNewRoleGroup->setColumnWidth(0, 90);
    m_ui.m_pNewRoleGroup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    connect(m_ui.m_pComboBox_AuthType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CAddAuthGroup::OnAuthenticationTypeChanged);
    connect(m_ui.m_pGroupAdd, &QPushButton::clicked, this, &CAddAuthGroup::OnAddRoleToAuthenticationGroup);
    connect(m_ui.m_pGroupDelete, &QPushButton::clicked, this, &CAddAuthGroup::OnDeleteRoleToAuthenticationGroup);
    connect(m_ui.m_pGroupUp, &QPushButton::clicked, this, &CAddAuthGroup::OnUpRoleToAuthenticationGroup);
    connect(m_ui.m_pGroupDown, &QPushButton::clicked, this, &CAddAuthGroup::OnDownRoleToAuthenticationGroup);
    connect(m_ui.m_pNewRoleGroup, &TesselGUIToolkit::CAbstractItemView::SignalCurrentChanged, this,
            &CAddAuthGroup::OnMoveRoleGroup);
    connect(m_ui.m_pOldRoleGroup, qOverload<const QModelIndex&>(&TesselGUIToolkit::CAbstractItemView::SignalClicked),
            this, &CAddAuthGroup::OnOldCardGroupRoleChanged);
    connect(m_ui.m_pNewRoleGroup, qOverload<const QModelIndex&>(&TesselGUIToolkit::CAbstractItemView::SignalClicked),
            this, &CAddAuthGroup::OnNewCardGroupRoleChanged);

    m_ui.m_pRemarklabel->setStyleSheet(
        QStringLiteral("QTextEdit#m_pRemarklabel{border: none; background-color:transparent; "
                       "text-align: left;} QToolTip{border-width: 2px;}"));
    QPalette palette = m_ui.m_pRemarklabel->palette();
    palette.setColor(QPalette::Text, Qt::black);
    m_ui.m_pRemarklabel->setPalette(palette);
    const QString remark =
        tr("Remark") + tr(":") + tr("Certification group need to swiping card according to the configuration sequence");
    m_ui.m_pRemarklabel->setPlainText(remark);
    m_ui.m_pRemarklabel->setToolTip(remark);
}

CAddAuthGroup::~CAddAuthGroup() = default;

int CAddAuthGroup::MostCardGroups(int authType)
{
    return authType == 1 || authType == 2 ? 7 : 8;
}

int CAddAuthGroup::CurrentAuthType() const
{
    return m_ui.m_pComboBox_AuthType->currentIndex() < 0 ? 0
                                                         : m_ui.m_pComboBox_AuthType->currentData(Qt::UserRole).toInt();
}

void CAddAuthGroup::SetAuthGroup(const std::string& deviceGUID, const AuthGroupParamStruct& record,
                                 std::map<int, int> memberNums, bool isAdd)
{
    m_struAuthGroup = record;
    m_strDeviceGUID = deviceGUID;
    m_bAdd = isAdd;
    m_mapCardGroupMemberNum = std::move(memberNums);

    m_ui.m_pComboBox_Template->clear();
    for (const TesselGUIToolkit::stuSchedule& s : Keel::CSingleton<CSchedulePublicMgr>::Instance()->GetScheduleData()) {
        const QString text = s.nIndex == 1   ? tr("Default Enable Schedule Template")
                             : s.nIndex == 2 ? tr("Default Disable Schedule Template")
                                             : s.strName;
        m_ui.m_pComboBox_Template->AddItem(text, text, s.strGuid);
    }
    const int plan = m_ui.m_pComboBox_Template->findData(QString::fromStdString(m_struAuthGroup.PlanTemplate),
                                                         Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_ui.m_pComboBox_Template->setCurrentIndex(plan >= 0 ? plan : (m_ui.m_pComboBox_Template->count() > 0 ? 0 : -1));

    m_ui.m_pComboBox_AuthType->clear();
    m_ui.m_pComboBox_AuthType->AddItem(tr("Local Authentication"), QString(), 0);
    m_ui.m_pComboBox_AuthType->AddItem(tr("Local Authentication and Remotely Open Door"), QString(), 1);
    m_ui.m_pComboBox_AuthType->AddItem(tr("Local Authentication and Super Password"), QString(), 2);
    m_ui.m_pComboBox_AuthType->setCurrentIndex(0);
    if (!m_bAdd) {
        SetTitle(tr("Modify"));
        m_ui.m_pComboBox_AuthType->setCurrentIndex(
            m_ui.m_pComboBox_AuthType->findData(m_struAuthGroup.AuthType, Qt::UserRole));
        if (m_struAuthGroup.Offline != 0 && m_ui.m_pCheckBox_Offline->isCheckable())
            m_ui.m_pCheckBox_Offline->setChecked(true);
    } else {
        SetTitle(tr("Add"));
    }
    // The boxes were measured empty: they are measured again over their items.
    for (QComboBox* combo :
         {static_cast<QComboBox*>(m_ui.m_pComboBox_Template), static_cast<QComboBox*>(m_ui.m_pComboBox_AuthType)}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        combo->setMaximumWidth(std::max(180, combo->sizeHint().width()));
    }
    LoadCardGroups();
    LoadSelectedCardGroups();
}

void CAddAuthGroup::GetAuthGroup(AuthGroupParamStruct& record) const
{
    record = m_struAuthGroup;
}

void CAddAuthGroup::LoadCardGroups()
{
    m_pOldRoleModel->clear();
    m_ui.m_pGroupDelete->setEnabled(false);
    m_ui.m_pGroupUp->setEnabled(false);
    m_ui.m_pGroupDown->setEnabled(false);
    m_ui.m_pGroupAdd->setEnabled(false);
    std::vector<MultiAuthCardGroupParamStruct> groups;
    Keel::CSingleton<CMultiAuthMgr>::Instance()->GetCardGroups(groups, m_strDeviceGUID);
    std::sort(groups.begin(), groups.end(),
              [](const MultiAuthCardGroupParamStruct& a, const MultiAuthCardGroupParamStruct& b) {
                  return a.CardGroupID < b.CardGroupID;
              });
    m_mapCardGroupName.clear();
    std::vector<int> chosen;
    for (const std::string& part : SplitCommaList(m_struAuthGroup.GroupNo))
        chosen.push_back(CPersonelListModel::StringToInt(part));
    for (const MultiAuthCardGroupParamStruct& group : groups) {
        m_mapCardGroupName[group.CardGroupID] = group.CardGroupName;
        if (std::find(chosen.begin(), chosen.end(), group.CardGroupID) != chosen.end())
            continue;
        auto* item = new TesselGUIToolkit::CStandardItem(TesselGUIToolkit::ConvertToUnicode(group.CardGroupName));
        item->setEditable(false);
        item->setData(group.CardGroupID, kCardGroupIdRole);
        m_pOldRoleModel->appendRow(item);
    }
    if (m_pOldRoleModel->rowCount() > 0) {
        MakeCurrent(m_ui.m_pOldRoleGroup, 0);
        m_ui.m_pGroupAdd->setEnabled(true);
    }
}

TesselGUIToolkit::CTreeViewItem* CAddAuthGroup::MakeChosenRow(int id, const QString& name, const QVariant& count) const
{
    auto* item = new TesselGUIToolkit::CTreeViewItem();
    item->SetText(0, name);
    item->SetData(0, kCardGroupIdRole, id);
    if (count.isValid())
        item->SetData(1, Qt::DisplayRole, count);
    item->SetData(1, kHintRole, tr("Card Swiping Times"));
    item->SetData(1, Qt::ForegroundRole, QColor(Qt::blue));
    item->SetData(1, Qt::ToolTipRole, tr("Card Swiping Times"));
    item->SetFlags(1, Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
    return item;
}

void CAddAuthGroup::LoadSelectedCardGroups()
{
    const std::vector<std::string> ids = SplitCommaList(m_struAuthGroup.GroupNo);
    const std::vector<std::string> counts = SplitCommaList(m_struAuthGroup.SwipCount);
    if (ids.empty() || ids.size() != counts.size())
        return;
    m_bMovingRole = true;
    for (size_t i = 0; i < ids.size(); ++i) {
        const int id = CPersonelListModel::StringToInt(ids[i]);
        const auto name = m_mapCardGroupName.find(id);
        m_pNewRoleModel->insertRow(
            static_cast<int>(i),
            MakeChosenRow(
                id, name == m_mapCardGroupName.end() ? QString() : TesselGUIToolkit::ConvertToUnicode(name->second),
                CPersonelListModel::StringToInt(counts[i])));
    }
    m_bMovingRole = false;
}

void CAddAuthGroup::MakeCurrent(CMultiTreeView* view, int row)
{
    view->ClearSelectedIndexes();
    const QModelIndex index = view->model()->index(row, 0);
    view->setCurrentIndex(index);
    view->AppendSelectedIndex(index);
}

void CAddAuthGroup::UpdateMoveButtons()
{
    const int rows = m_pNewRoleModel->rowCount();
    const int current = m_ui.m_pNewRoleGroup->currentIndex().row();
    if (rows <= 1) {
        m_ui.m_pGroupUp->setEnabled(false);
        m_ui.m_pGroupDown->setEnabled(false);
        return;
    }
    m_ui.m_pGroupUp->setEnabled(current != 0);
    m_ui.m_pGroupDown->setEnabled(current != rows - 1);
}

void CAddAuthGroup::OnAuthenticationTypeChanged()
{
    if (CurrentAuthType() == 1) {
        m_ui.m_pCheckBox_Offline->setEnabled(true);
        m_ui.m_pCheckBox_Offline->setCheckable(true);
    } else {
        m_ui.m_pCheckBox_Offline->setCheckable(false);
        m_ui.m_pCheckBox_Offline->setChecked(false);
        m_ui.m_pCheckBox_Offline->setEnabled(false);
    }
}

void CAddAuthGroup::OnAddRoleToAuthenticationGroup()
{
    std::vector<int> rows = SelectedRows(m_ui.m_pOldRoleGroup);
    if (rows.empty()) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("Please select a Card Group first at least."), this, false, false, false);
        return;
    }
    const int most = MostCardGroups(CurrentAuthType());
    if (m_pNewRoleModel->rowCount() + static_cast<int>(rows.size()) > most) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("At most %1 roles can be added.").arg(most), this, false, false, false);
        return;
    }
    m_bMovingRole = true;
    for (int row : rows) {
        const int id = m_pOldRoleModel->item(row)->data(kCardGroupIdRole).toInt();
        const auto name = m_mapCardGroupName.find(id);
        m_pNewRoleModel->insertRow(
            m_pNewRoleModel->rowCount(),
            MakeChosenRow(
                id, name == m_mapCardGroupName.end() ? QString() : TesselGUIToolkit::ConvertToUnicode(name->second),
                QVariant()));
    }
    std::vector<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        m_pOldRoleModel->removeRow(*it);
    const int lowest = sorted.front();
    if (m_pOldRoleModel->rowCount() > 0)
        MakeCurrent(m_ui.m_pOldRoleGroup, lowest > 0 ? lowest - 1 : 0);
    if (m_pNewRoleModel->rowCount() == 1 || rows.size() > 1)
        MakeCurrent(m_ui.m_pNewRoleGroup, 0);
    if (m_ui.m_pNewRoleGroup->currentIndex().isValid()) {
        m_ui.m_pGroupDelete->setEnabled(true);
        UpdateMoveButtons();
    }
    if (m_pOldRoleModel->rowCount() == 0)
        m_ui.m_pGroupAdd->setEnabled(false);
    m_bMovingRole = false;
}

void CAddAuthGroup::OnDeleteRoleToAuthenticationGroup()
{
    std::vector<int> rows = SelectedRows(m_ui.m_pNewRoleGroup);
    if (rows.empty()) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("Please select a Card Group first at least."), this, false, false, false);
        return;
    }
    m_bMovingRole = true;
    for (int row : rows) {
        const QModelIndex index = m_pNewRoleModel->index(row, 0);
        auto* item = new TesselGUIToolkit::CStandardItem(index.data(Qt::DisplayRole).toString());
        item->setEditable(false);
        item->setData(index.data(kCardGroupIdRole).toInt(), kCardGroupIdRole);
        m_pOldRoleModel->appendRow(item);
    }
    std::vector<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        m_pNewRoleModel->removeRows(*it, 1);
    const int lowest = sorted.front();
    if (m_pNewRoleModel->rowCount() > 0)
        MakeCurrent(m_ui.m_pNewRoleGroup, lowest > 0 ? lowest - 1 : 0);
    if (m_pOldRoleModel->rowCount() > 0) {
        m_ui.m_pGroupAdd->setEnabled(true);
        if (m_pOldRoleModel->rowCount() == 1 || rows.size() > 1)
            MakeCurrent(m_ui.m_pOldRoleGroup, 0);
    }
    if (m_pNewRoleModel->rowCount() == 0) {
        m_ui.m_pGroupDelete->setEnabled(false);
        m_ui.m_pGroupUp->setEnabled(false);
        m_ui.m_pGroupDown->setEnabled(false);
    } else {
        UpdateMoveButtons();
    }
    m_bMovingRole = false;
}

void CAddAuthGroup::OnUpRoleToAuthenticationGroup()
{
    const std::vector<int> rows = SelectedRows(m_ui.m_pNewRoleGroup);
    if (rows.empty() || rows.front() < 1 || rows.front() >= m_pNewRoleModel->rowCount())
        return;
    const int r = rows.front();
    m_bMovingRole = true;
    const QModelIndex name = m_pNewRoleModel->index(r, 0);
    TesselGUIToolkit::CTreeViewItem* moved =
        MakeChosenRow(name.data(kCardGroupIdRole).toInt(), name.data().toString(), m_pNewRoleModel->index(r, 1).data());
    m_pNewRoleModel->removeRows(r, 1);
    m_pNewRoleModel->insertRow(r - 1, moved);
    MakeCurrent(m_ui.m_pNewRoleGroup, r - 1);
    UpdateMoveButtons();
    m_bMovingRole = false;
}

void CAddAuthGroup::OnDownRoleToAuthenticationGroup()
{
    const std::vector<int> rows = SelectedRows(m_ui.m_pNewRoleGroup);
    if (rows.empty() || rows.front() < 0 || rows.front() >= m_pNewRoleModel->rowCount() - 1)
        return;
    const int r = rows.front();
    m_bMovingRole = true;
    const QModelIndex name = m_pNewRoleModel->index(r, 0);
    TesselGUIToolkit::CTreeViewItem* moved =
        MakeChosenRow(name.data(kCardGroupIdRole).toInt(), name.data().toString(), m_pNewRoleModel->index(r, 1).data());
    m_pNewRoleModel->removeRows(r, 1);
    m_pNewRoleModel->insertRow(r + 1, moved);
    MakeCurrent(m_ui.m_pNewRoleGroup, r + 1);
    UpdateMoveButtons();
    m_bMovingRole = false;
}

void CAddAuthGroup::OnMoveRoleGroup(const QModelIndex& current, const QModelIndex& previous)
{
    Q_UNUSED(previous);
    if (m_bMovingRole)
        return;
    if (!current.isValid()) {
        m_ui.m_pGroupDelete->setEnabled(false);
        m_ui.m_pGroupUp->setEnabled(false);
        m_ui.m_pGroupDown->setEnabled(false);
        return;
    }
    m_ui.m_pGroupDelete->setEnabled(true);
    if (m_pNewRoleModel->rowCount() > 1 && m_ui.m_pNewRoleGroup->GetSelectedIndexes().size() < 2) {
        UpdateMoveButtons();
    } else {
        m_ui.m_pGroupUp->setEnabled(false);
        m_ui.m_pGroupDown->setEnabled(false);
    }
}

void CAddAuthGroup::OnOldCardGroupRoleChanged(const QModelIndex& index)
{
    m_ui.m_pGroupAdd->setEnabled(index.isValid() || !m_ui.m_pOldRoleGroup->GetSelectedIndexes().isEmpty());
}

void CAddAuthGroup::OnNewCardGroupRoleChanged(const QModelIndex& index)
{
    const QList<QModelIndex> selected = m_ui.m_pNewRoleGroup->GetSelectedIndexes();
    const auto set = [this](bool del, bool up, bool down) {
        m_ui.m_pGroupDelete->setEnabled(del);
        m_ui.m_pGroupUp->setEnabled(up);
        m_ui.m_pGroupDown->setEnabled(down);
    };
    if (!index.isValid() && selected.isEmpty()) {
        set(false, false, false);
    } else if (m_pNewRoleModel->rowCount() == 1 || selected.size() > 1) {
        set(true, false, false);
    } else if (selected.isEmpty()) {
        set(false, false, false);
    } else {
        const int r = selected.first().row();
        set(true, r != 0, r != m_pNewRoleModel->rowCount() - 1);
    }
}

void CAddAuthGroup::OnConfirmBtnClicked()
{
    m_struAuthGroup.PlanTemplate = m_ui.m_pComboBox_Template->currentIndex() < 0
                                       ? std::string()
                                       : m_ui.m_pComboBox_Template->currentData(Qt::UserRole).toString().toStdString();
    m_struAuthGroup.AuthType = CurrentAuthType();
    m_struAuthGroup.Offline = m_ui.m_pCheckBox_Offline->isChecked() ? 1 : 0;
    const int n = m_pNewRoleModel->rowCount();
    if (n < 1) {
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
            tr("Please add one card group at least"), this, false, false, false);
        return;
    }
    const int most = MostCardGroups(m_struAuthGroup.AuthType);
    if (n > most) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("At most %1 roles can be added.").arg(most), this, false, false, false);
        return;
    }
    std::string ids;
    std::string counts;
    for (int r = 0; r < n; ++r) {
        const int id = m_pNewRoleModel->index(r, 0).data(kCardGroupIdRole).toInt();
        const QModelIndex countCell = m_pNewRoleModel->index(r, 1);
        bool ok = false;
        int count = countCell.data(Qt::DisplayRole).toString().toInt(&ok);
        if (!ok)
            count = 0;
        const auto members = m_mapCardGroupMemberNum.find(id);
        const int limit = std::min(members == m_mapCardGroupMemberNum.end() ? 0 : members->second, kMaxSwipes);
        const QPoint at =
            m_ui.m_pNewRoleGroup->viewport()->mapToGlobal(m_ui.m_pNewRoleGroup->visualRect(countCell).topLeft());
        if (limit <= 0) {
            TesselGUIToolkit::CToolTip::ShowText(at, tr("No cards in this group,please add cards."),
                                                 m_ui.m_pNewRoleGroup);
            return;
        }
        if (count < 1 || count > limit) {
            TesselGUIToolkit::CToolTip::ShowText(at, tr("Ranges from %1 to %2.").arg(1).arg(limit),
                                                 m_ui.m_pNewRoleGroup);
            return;
        }
        ids += std::to_string(id) + ",";
        counts += std::to_string(count) + ",";
    }
    m_struAuthGroup.GroupNo = ids;
    std::vector<AuthGroupParamStruct> stored;
    Keel::CSingleton<CMultiAuthMgr>::Instance()->GetAuthGroups(stored, m_struAuthGroup.DeviceGUID);
    for (const AuthGroupParamStruct& other : stored) {
        if (other.DoorNo == m_struAuthGroup.DoorNo && other.GroupNo == m_struAuthGroup.GroupNo &&
            other.GUID != m_struAuthGroup.GUID) {
            TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
                tr("Duplicated auth groups."), nullptr, false, false, false);
            return;
        }
    }
    m_struAuthGroup.SwipCount = counts;
    accept();
}

} // namespace Doorward
