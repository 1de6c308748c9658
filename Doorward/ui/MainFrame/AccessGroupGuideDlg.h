#pragma once

#include "logical/RefPtr.h"
#include "ui/AccessGroup/AccessGroupDialogRecords.h"
#include "ui/AccessGroup/AccessGroupFrame.h"

#include <QLabel>
#include <QWidget>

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

// The picture of a guide step: a click toggles between the small and the large picture.
class CGuideLabel : public QLabel {
    Q_OBJECT

public:
    explicit CGuideLabel(QWidget* parent = nullptr) : QLabel(parent) {}

signals:
    void SignalLabelClicked(bool large);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_bLarge = false;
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

    QFrame* m_frame_Page = nullptr;
    CGuideLabel* m_pGuidePicture = nullptr;
    QLabel* m_pTipIcon = nullptr;
    QLabel* m_pTipText = nullptr;
    QFrame* m_pConfigFrame = nullptr;
    QGridLayout* m_gridlayout = nullptr;
};

} // namespace Doorward
