#pragma once

#include "TesselGUIToolkit/BaseDialog.h"
#include "TesselGUIToolkit/ScheduleData.h"

#include <QMap>

#include <string>
#include <vector>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace TesselGUIToolkit {
class CToolPushButton;
class ScheduleFrame;
} // namespace TesselGUIToolkit

namespace Doorward {

// The widgets of the door status period dialog, built once by Setup on the content widget.
struct CStatusPeriodDlgForm {
    QGridLayout* gridLayout = nullptr;
    QWidget* widget = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* label_2 = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnNormalOpen = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnNormalClose = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnCopyToWeekdays = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnDeletePeriod = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnClear = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnSave = nullptr;
    TesselGUIToolkit::ScheduleFrame* m_pFrameSchedule = nullptr;

    void Setup(QWidget* content);
};

// The week of remain-open and remain-closed periods of one door, read from its controller
// when the dialog opens and sent back by Save.
class CStatusPeriodDlg : public TesselGUIToolkit::CBaseDialog {
    Q_OBJECT

public:
    using WeekMap = QMap<int, std::vector<TesselGUIToolkit::ScheduleData>>;

    CStatusPeriodDlg(std::string doorGUID, QWidget* parent);
    ~CStatusPeriodDlg() override;

    const CStatusPeriodDlgForm& Form() const { return m_ui; }
    // The week last read from the controller or last sent to it.
    const WeekMap& GetSavedWeek() const { return m_mapSaved; }

signals:
    void SignalTypeChange(TesselGUIToolkit::ScheduleData::ScheduleItemType type);
    void SignalDeleteSelectItem();

public slots:
    void OnBtnNormalOpenClicked();
    void OnBtnNormalCloseClicked();
    void OnBtnCopyToWeekdaysClicked();
    void OnBtnDeletePeriodClicked();
    void OnBtnClearClicked();
    void OnBtnSaveClicked();
    void OnScenceSelected(bool bSel);
    void OnBtnCloseClicked();

private:
    void ElideButtonTexts();
    void InitAndLoad();
    bool ReadWeek(WeekMap& week);
    static WeekMap EmptyWeek();
    std::vector<TesselGUIToolkit::CToolPushButton*> Buttons() const;

    CStatusPeriodDlgForm m_ui;
    std::string m_strDoorGUID;
    WeekMap m_mapSaved;
};

} // namespace Doorward
