#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

class QLabel;

namespace TesselGUIToolkit {

// A preview of a captured picture with its name and time. This platform has no print path,
// so the dialog previews only.
class CPrintCaptureDialog : public CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CPrintCaptureDialog(QWidget* parent = nullptr);
    ~CPrintCaptureDialog() override;

    void SetName(const QString& name);
    void SetTime(const QString& time);
    void SetPixmapPath(const QString& path);
    // Shows what was set; false when the picture does not load.
    bool LoadPrint();

private:
    QString m_strName, m_strTime, m_strPath;
    QLabel* m_pPicture = nullptr;
    QLabel* m_pCaption = nullptr;
};

} // namespace TesselGUIToolkit
