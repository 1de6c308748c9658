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
    // Opens a notice at the bottom right of the screen its parent is on (the primary screen
    // without a parent) and returns it; it closes itself.
    static CInformationDlg* Pop(const QString& text, QWidget* parent);

protected:
    // Placed again once shown: the size is only final after the style has polished the text,
    // and a window manager may have put the window elsewhere.
    void showEvent(QShowEvent* event) override;

private:
    void PlaceAtScreenRightBottom();
};

} // namespace TesselGUIToolkit
