#pragma once

#include "logical/Database/CardTableSession.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Personel/FingerData.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace Doorward {

// The card, face and fingerprint tabs of the person dialog, as one seam: the enrolment
// widgets plug in through the factory, and the dialog works on its own records while none is
// installed (the person's cards, face and fingerprints then stay as they are stored).
class IPersonelCredentialTabs {
public:
    virtual ~IPersonelCredentialTabs() = default;

    // The widgets of the inner tabs, owned by the dialog's widget tree; null leaves a tab out.
    virtual QWidget* CardWidget() = 0;
    virtual QWidget* FaceWidget() = 0;
    virtual QWidget* FingerWidget() = 0;

    virtual void LoadCards(const std::vector<std::string>& cardIds) = 0;
    virtual void GetCardInfos(std::vector<CardInfo>& cards) = 0;
    virtual void ClearCards() = 0;
    virtual void SetFingerprints(const std::map<int, FingerData>& fingers) = 0;
    virtual void GetFingerprints(std::map<int, FingerData>& fingers) = 0;
    virtual void ResetFingerprints() = 0;
    virtual void SetPersonelID(const std::string& personelId) = 0;
    virtual void SetFaceInfo(const FaceTableRecord& face) = 0;
    virtual void GetFaceInfo(FaceTableRecord& face) = 0;
    virtual bool IsFaceChanged() = 0;
    virtual void ResetFace() = 0;
    // The card tab learns the current fingerprints and face before it is shown.
    virtual void RefreshCardBindings() = 0;
};

using PersonelCredentialTabsFactory =
    std::function<std::unique_ptr<IPersonelCredentialTabs>(const QString& personelId, QWidget* parent)>;

} // namespace Doorward
