#pragma once

#include "TesselGUIToolkit/BaseDialog.h"

#include <string>
#include <vector>

class QGridLayout;
class QLabel;

namespace TesselGUIToolkit {
class CPushButton;
}

namespace Doorward {

// The one data-sync prompt: collects the GUIDs of changed access groups and offers to download
// them now or later. Closing it means "later".
class CDataSyncWidget : public TesselGUIToolkit::CBaseDialog {
    Q_OBJECT

public:
    // The prompt, created with this parent on the first call; later parents are ignored.
    static CDataSyncWidget* GetInstance(QWidget* parent);
    ~CDataSyncWidget() override;

    void AddGroup(const std::string& strGroupGuid);
    bool RemoveGroup(const std::string& strGroupGuid);
    std::vector<std::string> GetGroups() const;
    std::string GetCurrentGroup() const;
    void SetPromptBlocked(bool blocked);
    bool IsPromptBlocked() const;
    void ShowIfPending();

signals:
    void SignalDataSync(const std::string& strGroupGuid);
    void SignalHideUI();

private slots:
    void OnSyncNow();
    void OnSyncLater();

private:
    explicit CDataSyncWidget(QWidget* parent);

    QGridLayout* m_pGridLayout = nullptr;
    TesselGUIToolkit::CPushButton* m_pBtnNow = nullptr;
    TesselGUIToolkit::CPushButton* m_pBtnLater = nullptr;
    QLabel* m_pTipLabel = nullptr;
    std::string m_strCurrentGroup;
    std::vector<std::string> m_vecGroups;
    bool m_bPromptBlocked = false;
};

} // namespace Doorward
