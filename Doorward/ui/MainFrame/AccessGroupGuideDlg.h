#pragma once

#include "logical/RefPtr.h"
#include "ui/AccessGroup/AccessGroupDialogRecords.h"
#include "ui/AccessGroup/AccessGroupFrame.h"

#include "ui/MainFrame/GuideColumn.h"

#include <QWidget>

#include <memory>

class QFrame;
class QGridLayout;

namespace Doorward {

class CAcessGroup;
class CAccessGroupConfig;

// What the guide's save job receives: the persons and the doors and whole devices chosen in the
// embedded dialog.
struct GroupDataFGUIDE {
    std::vector<std::string> m_vecPersonelIDs;
    std::vector<GroupDoorRecord> m_vecDoors;
};

// The host's first-use guide step that makes an access group and downloads it. The embedded
// access-group dialog takes the input; the step is done only when every device of the download
// succeeded or partly succeeded.
class CAccessGroupGuideDlg : public QWidget {
    Q_OBJECT

public:
    explicit CAccessGroupGuideDlg(QWidget* parent = nullptr);
    ~CAccessGroupGuideDlg() override;

    // The host asks whether the step is done; runs the dialog's checks and, when they pass,
    // saves and downloads the group.
    bool QueryGuidePage();
    void RefreshConfigPage();
    bool ResetGuidePage();

    static int SaveGuideGroupData(const CRefPtr<CAcessGroup>& group, const GroupDataFGUIDE& data);

    CAccessGroupConfig* Config() const { return m_pConfig; }
    CGuideLabel* GuidePicture() const { return m_pColumn->Picture(); }
    CRefPtr<CAcessGroup> GuideGroup() const;

signals:
    void SignalLabelClikced(bool bClikced);

public slots:
    void OnSaveAccessGroup();
    void OnGuideLabelClicked(bool large);

private:
    void SetupUi();
    int SaveJob(CRefPtr<CAcessGroup> group, GroupDataFGUIDE data);
    int UpdateJob(CRefPtr<CAcessGroup> group, GroupDataFGUIDE data);

    CAccessGroupConfig* m_pConfig = nullptr;
    CRefPtr<CAcessGroup> m_pGuideGroup;
    bool m_bRefreshPending = true;
    bool m_bCompleted = false;

    std::unique_ptr<CGuideColumn> m_pColumn;
    QFrame* m_pConfigFrame = nullptr;
    QGridLayout* m_gridlayout = nullptr;
};

} // namespace Doorward
