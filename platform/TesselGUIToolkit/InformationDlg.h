#pragma once

#include <QFrame>

namespace TesselGUIToolkit {

// A passing notice at the bottom right of the screen that closes itself after about 3 s.
class CInformationDlg : public QFrame {
    Q_OBJECT

public:
    CInformationDlg(const QString& text, QWidget* parent);
    ~CInformationDlg() override;

    // Returns at once. In test mode the notice is only recorded.
    static void ShowInformationAtScreenRightBottom(const QString& text, QWidget* parent = nullptr, bool = false,
                                                   bool = false, bool = false);
};

} // namespace TesselGUIToolkit
