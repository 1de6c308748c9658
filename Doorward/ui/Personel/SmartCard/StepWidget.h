#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

namespace Doorward {

// Kinds and states of the smart-card collection steps, shared by the step list and the prompt.
enum CollectStepKind : int { StepFinger = 0, StepIDCard = 1, StepCard = 2 };
enum CollectStepState : int { StepSucceeded = 0, StepFailed = 1, StepWaiting = 2 };

// The folder of the collection pictures in the host's resources.
QString MafireImage(const char* name);

// The collection steps of a mode, top to bottom, each with its number or a "done" icon.
class CStepWidget : public QWidget {
    Q_OBJECT

public:
    explicit CStepWidget(QWidget* parent = nullptr);

    // Shows the rows of a collection mode (0 finger+card, 1 ID card+card, 2 all three).
    void SetMode(int mode);
    // State 0 shows "done", 2 the step's number; 1 changes nothing (the prompt shows failures).
    void SetStepState(int kind, int state);

private:
    QLabel* IconOf(int kind) const;
    const QPixmap& NumberOf(int kind) const;

    int m_eMode = 0;
    QLabel* m_pFingerLabel = nullptr;
    QLabel* m_pShowFingerLabel = nullptr;
    QLabel* m_pIDLabel = nullptr;
    QLabel* m_pShowIDLabel = nullptr;
    QLabel* m_pCardLabel = nullptr;
    QLabel* label = nullptr;
    QLabel* m_pOffset = nullptr;
    QLabel* m_pOffset_2 = nullptr;
    QWidget* m_pFingerRow = nullptr;
    QWidget* m_pIDRow = nullptr;
    QWidget* m_pOffsetRow = nullptr;
    QWidget* m_pOffsetRow_2 = nullptr;
    QPixmap m_pixSuccess;
    QPixmap m_pixStep1;
    QPixmap m_pixStep2;
    QPixmap m_pixStep3;
};

} // namespace Doorward
