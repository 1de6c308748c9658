#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QPixmap>

class QLineEdit;

namespace TesselGUIToolkit {

// The notice that a function is not supported here.
class CWarningExDlg : public CBaseDialogWithBottom {
    Q_OBJECT

public:
    CWarningExDlg(QWidget* parent, bool flag = true, const QPixmap& pixmap = QPixmap());
    ~CWarningExDlg() override;
};

} // namespace TesselGUIToolkit
