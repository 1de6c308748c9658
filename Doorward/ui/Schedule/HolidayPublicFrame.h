#pragma once

#include "ui/Schedule/ScheduleFormParts.h"
#include "ui/Schedule/ScheduleSaveResult.h"

#include "TesselGUIToolkit/BaseDialogWithBottom.h"
#include "TesselGUIToolkit/ScheduleRecords.h"

#include <QWidget>

class QGroupBox;

namespace Doorward {

class CHolidayTableWidget;

// The form of one holiday group, shared by the embedded editor of the holiday-group tab and the
// add dialog of the template editor: its widgets, the group last loaded or stored, and the save
// steps.
class CHolidayFrame {
public:
    using SaveResult = ScheduleSaveResult;

    void SetHolidayGroupData(const TesselGUIToolkit::HolidayGroupPair& data);
    // Disables (true) or enables every editing control, the holiday table included.
    void SetDisableEdit(bool bDisable);
    void UpdatePageButtons();

    // The group as last loaded or last stored successfully.
    const TesselGUIToolkit::HolidayGroupPair& GetStoredHolidayGroupData() const { return m_holidayGroupData; }
    TesselGUIToolkit::CValidateLineEditEx* GetNameEdit() const { return m_names.name; }
    CMarkTextEdit* GetRemarkEdit() const { return m_names.mark; }
    CHolidayTableWidget* GetHolidayTable() const { return m_pHolidayTableView; }
    TesselGUIToolkit::CPushButton* GetAddHolidayButton() const { return m_pBtnAddHoliday; }
    TesselGUIToolkit::CPushButton* GetPreviousButton() const { return m_pBtnPrePage; }
    TesselGUIToolkit::CPushButton* GetNextButton() const { return m_pBtnNextPage; }
    TesselGUIToolkit::CPushButton* GetSaveButton() const { return m_title.save; }
    SaveResult LastSaveResult() const { return m_eLastResult; }

protected:
    // Builds the form on `host`; `context` is the owner's translation context.
    void SetupUi(QWidget* host, const char* context);
    QString Tr(const char* text) const;
    void AddHoliday(QWidget* noticeParent);
    // Checks and stores the form. The kept group takes the stored values only once the
    // database accepted them (a group added on the way keeps its GUID and number, so that a
    // retry changes it). The date errors give the offending line or lines in `nLine`.
    SaveResult Save(QWidget* noticeParent, int& nLine);

    TesselGUIToolkit::HolidayGroupPair m_holidayGroupData;
    SaveResult m_eLastResult = SaveResult::Saved;
    const char* m_pContext = "CHolidayPublicFrame";
    QGroupBox* groupBox = nullptr;
    ScheduleForm::TitleStrip m_title; // m_pTitleHoliday with its label and m_pBtnSaveHoliday
    ScheduleForm::NameRows m_names;   // m_pLabelName, m_pTextGroupName, m_pLabelMark, m_pTextGroupMark
    TesselGUIToolkit::CLabel* label_2 = nullptr;
    TesselGUIToolkit::CPushButton* m_pBtnAddHoliday = nullptr;
    TesselGUIToolkit::CPushButton* m_pBtnPrePage = nullptr;
    TesselGUIToolkit::CPushButton* m_pBtnNextPage = nullptr;
    CHolidayTableWidget* m_pHolidayTableView = nullptr;
};

// The holiday-group editor of the schedule page's holiday-group tab.
class CHolidayPublicFrame : public QWidget, public CHolidayFrame {
    Q_OBJECT

public:
    explicit CHolidayPublicFrame(QWidget* parent = nullptr);
    ~CHolidayPublicFrame() override;

    void GetCurHolidayGroupData(TesselGUIToolkit::HolidayGroupPair& out);
    void ResetHolidayGroupData();
    void SetEnableEdit(bool bEnable);

public slots:
    void OnSaveHoliday();

private slots:
    void OnAddHoliday();
    void OnNextPage();
    void OnPrePage();
    void OnRemoveHoliday();
};

// The modal "Add Holiday Group" dialog: starts with an empty group and closes only after a save
// that stored the whole group.
class CHolidayGrpDialog : public TesselGUIToolkit::CBaseDialogWithBottom, public CHolidayFrame {
    Q_OBJECT

public:
    explicit CHolidayGrpDialog(QWidget* parent = nullptr);
    ~CHolidayGrpDialog() override;

private slots:
    void OnAddHoliday();
    void OnNextPage();
    void OnPrePage();
    void OnRemoveHoliday();
    void OnSaveHoliday();
};

} // namespace Doorward
