#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"
#include "TesselGUIToolkit/ScheduleRecords.h"
#include "ui/Schedule/ScheduleFormParts.h"
#include "ui/Schedule/ScheduleSaveResult.h"

#include <QWidget>

class QFrame;
class QGroupBox;

namespace TesselGUIToolkit {
class CLabel;
class CPushButton;
class CValidateLineEditEx;
class ScheduleFrame;
} // namespace TesselGUIToolkit

namespace Doorward {

class CMarkTextEdit;

// The form of one week plan, shared by the embedded editor of the week-plan tab and the add
// dialog of the template editor: its widgets, the record being edited and the save steps.
class CWeekPlanFrame {
public:
    // How a save ended.
    using SaveResult = ScheduleSaveResult;
    static constexpr int kMaxDaySegments = ScheduleForm::kMaxDaySegments;

    void SetEnableEdit(bool enable);

    TesselGUIToolkit::ScheduleFrame* GetTimeSchedule() const { return m_pTimeSchedule; }
    TesselGUIToolkit::CValidateLineEditEx* GetNameEdit() const { return m_names.name; }
    CMarkTextEdit* GetRemarkEdit() const { return m_names.mark; }
    // The record as last loaded or last saved successfully.
    const TesselGUIToolkit::stuWeekData& GetStoredWeekPlanData() const { return m_stuWeekData; }

protected:
    // Builds the form on `host`; `context` is the owner's translation context.
    void SetupUi(QWidget* host, const char* context);
    void LoadWeekPlan(const TesselGUIToolkit::stuWeekData& data);
    // The form's state over the kept GUID, index and editable flag.
    void FillFromForm(TesselGUIToolkit::stuWeekData& out) const;
    // Checks and stores the form. The kept record takes the saved values only when the
    // database accepted them; `noticeParent` gets the result notices.
    SaveResult Save(bool alwaysCheckName, QWidget* noticeParent);
    void CopyToWeek(QWidget* parent);
    bool CanDelete(QWidget* parent) const;
    // A text in the owner's translation context.
    QString Tr(const char* text) const;
    // Copy and Delete Duration can be pressed only while a segment is selected.
    void FollowSelection(bool bSelected);

    TesselGUIToolkit::stuWeekData m_stuWeekData;
    const char* m_pContext = "CWeekPlanPublicFrame"; // the owner's translation context
    QGroupBox* groupBox = nullptr;
    ScheduleForm::TitleStrip m_title; // m_pTitleWeekPlan with its label_2 and m_pBtnSaveWeek
    ScheduleForm::NameRows m_names;   // m_pLabelName, m_pTextWeekName, m_pLabelMark, m_pTextWeekMark
    QFrame* frame = nullptr;
    TesselGUIToolkit::CPushButton* m_pBtnCopyToWeek = nullptr;
    TesselGUIToolkit::CPushButton* m_pBtnDelTime = nullptr;
    TesselGUIToolkit::CPushButton* m_pBtnClean = nullptr;
    TesselGUIToolkit::ScheduleFrame* m_pTimeSchedule = nullptr;
};

// The week-plan editor of the schedule page's week-plan tab.
class CWeekPlanPublicFrame : public QWidget, public CWeekPlanFrame {
    Q_OBJECT

public:
    explicit CWeekPlanPublicFrame(QWidget* parent = nullptr);
    ~CWeekPlanPublicFrame() override;

    void SetWeekPlanData(const TesselGUIToolkit::stuWeekData& data);
    void GetCurWeekPlanData(TesselGUIToolkit::stuWeekData& out) const;
    void ResetWeekPlanData();
    TesselGUIToolkit::CPushButton* GetSaveButton() const { return m_title.save; }
    SaveResult LastSaveResult() const { return m_eLastResult; }

public slots:
    void OnSaveWeekPlan();

signals:
    void SignalDeleteSelectItem();

private slots:
    void OnSelectScence(bool bSec);
    void OnCopyWeek();
    void OnDelWeekTimeSec();
    void OnEmptyWeekTimeSec();

private:
    SaveResult m_eLastResult = SaveResult::Saved;
};

// The modal "Add Week Plan" dialog: starts empty and closes only after a save that stored the
// whole week plan.
class CWeekPlanDialog : public TesselGUIToolkit::CBaseDialogWithBottom, public CWeekPlanFrame {
    Q_OBJECT

public:
    explicit CWeekPlanDialog(QWidget* parent = nullptr);
    ~CWeekPlanDialog() override;

    void SetWeekPlanData(const TesselGUIToolkit::stuWeekData& data);

signals:
    void SignalDeleteSelectItem();

private slots:
    void OnSelectScence(bool bSec);
    void OnCopyWeek();
    void OnDelWeekTimeSec();
    void OnEmptyWeekTimeSec();
    void OnSaveWeekPlan();
};

} // namespace Doorward
