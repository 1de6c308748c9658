#include "ui/MainFrame/AccessGroupGuideDlg.h"

#include "controller/Auxiliary/RunWithChaseDialog.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/NetWork/AccessDownLoadMgr.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "ui/AccessGroup/AccessDownloadResult.h"
#include "ui/AccessGroup/AccessGroupConfig.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/WaitWatcher.h"

#include <QFrame>
#include <QGridLayout>

namespace Doorward {

namespace {

CAcessGroupManager* Groups()
{
    return Keel::CSingleton<CAcessGroupManager>::Instance();
}

// The page's own group form of the guide's choice, so the guide stores through the same code.
GroupData ToGroupData(const GroupDataFGUIDE& data)
{
    GroupData out;
    out.PersonelIDs = data.m_vecPersonelIDs;
    for (const GroupDoorRecord& r : data.m_vecDoors) {
        AccessGroupObjectInfo o;
        o.ObjectType = r.ResourceType;
        o.DoorID = r.ResourceID;
        DBSessionUtil::CopyFixedText(o.DeviceID, r.DeviceGUID);
        out.Objects.push_back(o);
    }
    return out;
}

} // namespace

CAccessGroupGuideDlg::CAccessGroupGuideDlg(QWidget* parent) : QWidget(parent)
{
    SetupUi();
    m_pConfig = new CAccessGroupConfig(this);
    connect(m_pConfig, &CAccessGroupConfig::SignalSaveSuccess, this, &CAccessGroupGuideDlg::OnSaveAccessGroup,
            Qt::DirectConnection);
    connect(m_pColumn->Picture(), &CGuideLabel::SignalLabelClicked, this, &CAccessGroupGuideDlg::OnGuideLabelClicked);
    m_gridlayout->addWidget(m_pConfig->GetSetUpUiWidget(), 0, 0);
}

CAccessGroupGuideDlg::~CAccessGroupGuideDlg() = default;

CRefPtr<CAcessGroup> CAccessGroupGuideDlg::GuideGroup() const
{
    return m_pGuideGroup;
}

void CAccessGroupGuideDlg::SetupUi()
{
    setObjectName(QStringLiteral("CAccessGroupGuideDlg"));
    resize(994, 601);
    setWindowTitle(tr("CAccessGroupGuideDlg"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    m_pColumn = std::make_unique<CGuideColumn>(
        this, CGuideColumn::Pictures{"AccessGrp_S.png", "AccessGrp_B.png", "AccessGrp_S_EN.png", "AccessGrp_B_EN.png"},
        CGuideColumn::Names{"label", "label_2", "label_4", "label_5"}, tr("Access Control"),
        tr("Click to see a larger image"));
    grid->addLayout(m_pColumn->Layout(), 0, 0);

    m_pConfigFrame = new QFrame(this);
    m_pConfigFrame->setObjectName(QStringLiteral("frame"));
    m_pConfigFrame->setFixedSize(660, 562);
    m_pConfigFrame->setStyleSheet(
        QStringLiteral("#frame { background: rgb(242, 242, 242); border: 1px solid rgb(192,193,196); }"));
    m_gridlayout = new QGridLayout(m_pConfigFrame);
    m_gridlayout->setObjectName(QStringLiteral("m_gridlayout"));
    m_gridlayout->setSpacing(0);
    grid->addWidget(m_pConfigFrame, 0, 1, 3, 1);
}

bool CAccessGroupGuideDlg::QueryGuidePage()
{
    if (!m_bRefreshPending)
        m_pConfig->SetAcessGroup(m_pGuideGroup);
    m_bRefreshPending = false;
    m_pConfig->CheckInput();
    m_pGuideGroup = Groups()->GetAcessGroupByName(m_pConfig->GetGroupName());
    return m_bCompleted;
}

void CAccessGroupGuideDlg::RefreshConfigPage()
{
    if (!m_bRefreshPending)
        return;
    m_pConfig->ResetItemMap();
    m_pConfig->InitDialog();
}

bool CAccessGroupGuideDlg::ResetGuidePage()
{
    m_bRefreshPending = true;
    m_pConfig->ResetItemMap();
    m_pConfig->InitDialog();
    return true;
}

void CAccessGroupGuideDlg::OnSaveAccessGroup()
{
    GroupDataFGUIDE data;
    m_pConfig->GetSelectedPersonelIDs(data.m_vecPersonelIDs);
    m_pConfig->GetSelectedDoors(data.m_vecDoors);
    const std::string name = m_pConfig->GetGroupName();
    const std::string plan = m_pConfig->GetScheduleGUID();
    const std::string orgs = CAccessGroupFrame::GroupOrgnizations(ToGroupData(data).Objects);

    // A step queried again updates the group it made before instead of making a second one.
    CRefPtr<CAcessGroup> group =
        m_pGuideGroup ? Groups()->GetAcessGroupByID(m_pGuideGroup->GetAcessGroupID()) : CRefPtr<CAcessGroup>();
    if (group) {
        group->SetOrgnizationGuid(orgs, 0);
        if (group->GetGroupName() != name)
            group->SetGroupName(name);
        if (group->GetPlanTemplate() != plan)
            group->SetPlanTemplate(plan);
        RunWithChaseDialog(this, &CAccessGroupGuideDlg::UpdateJob, group, data, this);
    } else {
        group = Groups()->AddAcessGroup(name, plan, "", orgs, true);
        if (!group) {
            // Nothing was made, so the step is not done, whatever an earlier query answered.
            m_bCompleted = false;
            return;
        }
        RunWithChaseDialog(this, &CAccessGroupGuideDlg::SaveJob, group, data, this);
    }
    const std::vector<std::string> ids{group->GetAcessGroupID()};
    CAccessDownloadResult dialog(this);
    dialog.SetDownloadGroups(ids);
    Keel::CSingleton<CDoorAccessDownloadMgr>::Instance()->StartGroupDownload(ids, true, false);
    dialog.exec();
    // Done only when every device of the download succeeded or partly succeeded, not merely the
    // one that answered last.
    m_bCompleted = dialog.AllDevicesSucceeded();
}

int CAccessGroupGuideDlg::SaveGuideGroupData(const CRefPtr<CAcessGroup>& group, const GroupDataFGUIDE& data)
{
    return CAccessGroupFrame::FillGroup(group, ToGroupData(data));
}

int CAccessGroupGuideDlg::SaveJob(CRefPtr<CAcessGroup> group, GroupDataFGUIDE data)
{
    return SaveGuideGroupData(group, data);
}

int CAccessGroupGuideDlg::UpdateJob(CRefPtr<CAcessGroup> group, GroupDataFGUIDE data)
{
    return CAccessGroupFrame::ApplyChanges(group, ToGroupData(data));
}

void CAccessGroupGuideDlg::OnGuideLabelClicked(bool large)
{
    m_pColumn->ShowPicture(large, {m_pConfigFrame});
    emit SignalLabelClikced(large);
}

} // namespace Doorward
