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

signals:
    void SignalVolumeChanged(int value);

private:
    QMenu* m_pPopup = nullptr;
    QSlider* m_pSlider = nullptr;
};

} // namespace TesselGUIToolkit
