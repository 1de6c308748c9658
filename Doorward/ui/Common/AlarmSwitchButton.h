#pragma once

#include <QStringList>
#include <QWidget>

namespace TesselGUIToolkit {
class CLabel;
class CSwitchButton;
} // namespace TesselGUIToolkit

namespace Doorward {

// A picture switch with a short state text beside it.
class CAlarmSwitchButton : public QWidget {
    Q_OBJECT

public:
    CAlarmSwitchButton(QWidget* parent, bool showLabel);
    ~CAlarmSwitchButton() override;

    bool GetOnorOff() const;
    void SetOnorOff(bool on);
    // Taken only when it holds exactly two texts: off (0) and on (1).
    void SetStateTexts(QStringList texts);
    TesselGUIToolkit::CSwitchButton* GetSwitch() const { return m_pSwitchBtn; }
    TesselGUIToolkit::CLabel* GetStateLabel() const { return m_pStateLabel; }

signals:
    void SignalClicked();

private slots:
    void OnSwitchBtnStatusChanged(bool bOn);

private:
    TesselGUIToolkit::CSwitchButton* m_pSwitchBtn = nullptr;
    TesselGUIToolkit::CLabel* m_pStateLabel = nullptr;
    QStringList m_listStateTexts;
};

} // namespace Doorward
