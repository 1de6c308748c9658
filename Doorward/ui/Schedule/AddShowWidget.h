#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QString>

class QLabel;

namespace TesselGUIToolkit {
class CValidateLineEditEx;
}

namespace Doorward {

class CScheduleTemplateMgr;

// The name entry of a new week plan, holiday group or template: accepts only a name that is
// not empty and not yet used by the manager's records; the caller adds it.
class CAddShowWidget : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    CAddShowWidget(QWidget* parent, CScheduleTemplateMgr* pScheduleMgr);
    ~CAddShowWidget() override;

    // The typed name with outer white space removed and inner runs made one blank.
    QString GetInputName() const;
    void SetLabelText(const QString& text);

    QLabel* GetLabel() const { return m_pLabel; }
    TesselGUIToolkit::CValidateLineEditEx* GetLineEdit() const { return m_pLineEditAdd; }

private slots:
    void OnConfirmClicked();

private:
    QLabel* m_pLabel = nullptr;
    TesselGUIToolkit::CValidateLineEditEx* m_pLineEditAdd = nullptr;
    CScheduleTemplateMgr* m_pScheduleMgr = nullptr;
};

} // namespace Doorward
