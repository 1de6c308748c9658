#pragma once

#include <QToolButton>

class QMenu;
class QSlider;

namespace TesselGUIToolkit {

// An icon button with a volume popup (0 to 100). SetVolumeValue shows a value; the operator's
// changes are reported as SignalVolumeChanged.
class CVolumeButton : public QToolButton {
    Q_OBJECT

public:
    explicit CVolumeButton(QWidget* parent = nullptr);
    ~CVolumeButton() override;

    void SetVolumeValue(int value);
    int GetVolumeValue() const;
    QSlider* GetSlider() const { return m_pSlider; }
    void SetVolumnRange(int minimum, int maximum);
    // Whether the value is written beside the icon.
    void SetVolumnVisible(bool visible);
    bool IsVolumnVisible() const { return m_bValueVisible; }
    // Shows the sound-on icon (the value then decides it).
    void OpenSound();
    // Whether the slider shows its value as a tip while dragged.
    void SetSliderTipVisible(bool visible);
    bool IsSliderTipVisible() const { return m_bSliderTip; }

signals:
    // Both carry the operator's changes.
    void SignalVolumeChanged(int value);
    void SignalVolumeValueChanged(int value);

private:
    QMenu* m_pPopup = nullptr;
    QSlider* m_pSlider = nullptr;
    bool m_bValueVisible = true;
    bool m_bSliderTip = false;
};

} // namespace TesselGUIToolkit
