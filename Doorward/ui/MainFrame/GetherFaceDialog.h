#pragma once

#include "logical/Database/FaceDBManager.h"

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QPixmap>

namespace Doorward {

class CFaceTabWidget;

// "Gether Face": the person dialog's face tab in a dialog of the add-person guide.
class CGetherFaceDialog : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CGetherFaceDialog(QWidget* parent = nullptr);

    void GetFaceInfo(FaceTableRecord& face) const;
    bool HasFace() const;
    QPixmap GetFacePicture() const;
    CFaceTabWidget* FaceTab() const { return m_wgt_face; }

private slots:
    void OnClickedOk();

private:
    CFaceTabWidget* m_wgt_face = nullptr;
};

} // namespace Doorward
