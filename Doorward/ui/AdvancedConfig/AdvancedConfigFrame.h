/*
 * Declares the main frame page that hosts the advanced function tabs and hands them the operator's
 * right.
 */
#pragma once

#include "ui/MainFrame/BaseFrame.h"

#include <QFrame>

class QGridLayout;

namespace Doorward {

class CAdvanceFunctionTabWidget;

// The "Advanced Config" page: one tab widget over the advanced door functions.
class CAdvancedConfigFrame : public QFrame, public CBaseFrame {
    Q_OBJECT

public:
    explicit CAdvancedConfigFrame(QWidget* parent = nullptr);
    ~CAdvancedConfigFrame() override;

    QString GetFrameName() override;
    QString GetFrameTitle() override;
    QPixmap GetFrameIcon() override;
    QWidget* GetFrameWidget() override;
    void RefreshRights() override;

    CAdvanceFunctionTabWidget* TabWidget() const { return m_pAdvancedWidge; }

private:
    QGridLayout* m_pGridLayout = nullptr;
    // Created in the constructor as a child of the frame, so Qt deletes it together with the frame
    // and it is not null in between.
    CAdvanceFunctionTabWidget* m_pAdvancedWidge = nullptr;
};

} // namespace Doorward
