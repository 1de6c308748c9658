#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

class QLabel;

namespace Doorward {

// The one-time choice of the application scene: a press on a picture chooses it, confirming
// ends the run; there is no way to cancel.
class CSceneSelect : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CSceneSelect(QWidget* parent = nullptr);

    int GetScene() const { return m_nScene; }
    QLabel* ResidentPicture() const { return m_pLabelHouse; }
    QLabel* NonResidentPicture() const { return m_pLabelCompany; }
    QLabel* SecondHint() const { return m_pLabelTipText2; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private slots:
    void OnClickedOk();

private:
    void ShowChoice();

    int m_nScene = 2;
    QLabel* m_pLabelCompany = nullptr;
    QLabel* m_pLabelHouse = nullptr;
    QLabel* m_pLabelTipText2 = nullptr;
};

} // namespace Doorward
