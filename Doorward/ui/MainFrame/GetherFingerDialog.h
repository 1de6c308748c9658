#pragma once

#include "logical/Personel/FingerData.h"

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QPixmap>

#include <map>

class QTimer;

namespace Doorward {

class CFingerTab;

// "Gether Finger": the person dialog's fingerprint tab in a dialog of the add-person guide,
// with the tab's prompts shown in red for five seconds.
class CGetherFingerDialog : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CGetherFingerDialog(QWidget* parent = nullptr);

    void SetSelectShown(bool shown);
    void GetFingerprints(std::map<int, FingerData>& fingers) const;
    QPixmap GetFingerPicture() const;
    CFingerTab* FingerTab() const { return m_wgt_GetherFinger; }

private slots:
    void OnClickedOk();
    void OnCloseDialog();
    void OnShowError(QString strErrorText);
    void OnTimeOut();

private:
    void StopGathering();

    QTimer* m_pMessageTimer = nullptr;
    CFingerTab* m_wgt_GetherFinger = nullptr;
};

} // namespace Doorward
