#pragma once

#include "ui/Personel/PersonelCredentialTabs.h"

namespace Doorward {

class CCardTab;
class CFaceTabWidget;
class CFingerTab;

// The enrolment widgets as the person dialog's card, face and fingerprint tabs.
class CEnrolmentCredentialTabs : public IPersonelCredentialTabs {
public:
    CEnrolmentCredentialTabs(const QString& personelId, QWidget* parent);

    // The factory the plugin installs into the person dialog.
    static PersonelCredentialTabsFactory Factory();

    QWidget* CardWidget() override;
    QWidget* FaceWidget() override;
    QWidget* FingerWidget() override;
    void LoadCards(const std::vector<std::string>& cardIds) override;
    void GetCardInfos(std::vector<CardInfo>& cards) override;
    void ClearCards() override;
    void SetFingerprints(const std::map<int, FingerData>& fingers) override;
    void GetFingerprints(std::map<int, FingerData>& fingers) override;
    void ResetFingerprints() override;
    void SetPersonelID(const std::string& personelId) override;
    void SetFaceInfo(const FaceTableRecord& face) override;
    void GetFaceInfo(FaceTableRecord& face) override;
    bool IsFaceChanged() override;
    void ResetFace() override;
    void RefreshCardBindings() override;

private:
    CCardTab* m_pCardTab = nullptr;
    CFaceTabWidget* m_pFaceTab = nullptr;
    CFingerTab* m_pFingerTab = nullptr;
};

} // namespace Doorward
