#pragma once

#include "logical/AdvancedConfig/CustomWiegandMgr.h"

#include <QModelIndex>
#include <QString>
#include <QWidget>

#include <array>
#include <map>
#include <string>
#include <vector>

class QFrame;
class QLineEdit;
class QValidator;

namespace TesselGUIToolkit {
class CCheckBox;
class CComboBox;
class CLabel;
class CLineEdit;
class CPushButton;
class CStandardItemModel;
class CValidateLineEdit;
} // namespace TesselGUIToolkit

namespace Viewhub {
class CIACSDeviceManagerModel;
}

namespace Doorward {

class CControlToolWidget;
class CSelectedHostWidget;
class CTreeViewWidget;

using CustomWiegandParamStruct = CustomWiegandParam;
using CustomWiegandOutputRuleStruct = CustomWiegandOutputRule;

// Which output field holds each bit 1 to 80 of a format (0 free, else output type + 1).
struct WiegandBitMap {
    static constexpr int kBits = 80;
    std::array<int, kBits + 1> owners{};

    // 0 when the range was free and is now the owner's; -1 for a range or owner out of bounds;
    // otherwise the owner of the first taken bit, and nothing is marked.
    int Occupy(int start, int length, int owner);
};

// The widgets of the custom Wiegand tab, built once by Setup.
struct CCustomWiegandWidgetForm {
    static constexpr int kSlots = 4;

    CTreeViewWidget* m_pCustomWGTree = nullptr;
    CControlToolWidget* m_pToolWidget = nullptr;
    TesselGUIToolkit::CCheckBox* m_pEnableCheckBox = nullptr;
    TesselGUIToolkit::CLabel* m_pCustomNameLabel = nullptr;
    TesselGUIToolkit::CLineEdit* m_pCustomNameLineEdit = nullptr;
    TesselGUIToolkit::CLabel* m_pSelectHostLabel = nullptr;
    TesselGUIToolkit::CPushButton* m_pSelectHostPushButton = nullptr;
    CSelectedHostWidget* m_pSelectedHostWidget = nullptr;
    TesselGUIToolkit::CLabel* m_pVerifyModeLabel = nullptr;
    TesselGUIToolkit::CComboBox* m_pVerifyModeComb = nullptr;
    TesselGUIToolkit::CLabel* m_pLengthLabel = nullptr;
    TesselGUIToolkit::CLineEdit* m_pLengthLineEdit = nullptr;
    TesselGUIToolkit::CLabel* m_pOddStartLabel = nullptr;
    TesselGUIToolkit::CLineEdit* m_pOddStartLineEdit = nullptr;
    TesselGUIToolkit::CLabel* m_pOddLengthLabel = nullptr;
    TesselGUIToolkit::CLineEdit* m_pOddLengthLineEdit = nullptr;
    TesselGUIToolkit::CLabel* m_pEvenStartLabel = nullptr;
    TesselGUIToolkit::CLineEdit* m_pEvenStartLineEdit = nullptr;
    TesselGUIToolkit::CLabel* m_pEvenLengthLabel = nullptr;
    TesselGUIToolkit::CLineEdit* m_pEvenLengthLineEdit = nullptr;
    TesselGUIToolkit::CLabel* m_pXorStartLabel = nullptr;
    TesselGUIToolkit::CLineEdit* m_pXorStartLineEdit = nullptr;
    TesselGUIToolkit::CLabel* m_pXorLengthLabel = nullptr;
    TesselGUIToolkit::CLineEdit* m_pXorLengthLineEdit = nullptr;
    TesselGUIToolkit::CLabel* m_pXorLengthSumLabel = nullptr;
    TesselGUIToolkit::CLineEdit* m_pXorLengthSumLineEdit = nullptr;
    TesselGUIToolkit::CLabel* m_pOutputRuleLabel = nullptr;
    TesselGUIToolkit::CPushButton* m_pOutputRulePushButton = nullptr;
    std::array<TesselGUIToolkit::CLabel*, kSlots> m_pRuleNameLabel{};
    std::array<TesselGUIToolkit::CLabel*, kSlots> m_pStartBitLabel{};
    std::array<TesselGUIToolkit::CLabel*, kSlots> m_pRuleLengthLabel{};
    std::array<TesselGUIToolkit::CLabel*, kSlots> m_pDecimalDigitsLabel{};
    std::array<TesselGUIToolkit::CValidateLineEdit*, kSlots> m_pStartBitLineEdit{};
    // The slots' length edits, object names "m_pLengthLineEdit1" to "m_pLengthLineEdit4".
    std::array<TesselGUIToolkit::CValidateLineEdit*, kSlots> m_pRuleLengthLineEdit{};
    std::array<TesselGUIToolkit::CValidateLineEdit*, kSlots> m_pDecimalDigitsLineEdit{};
    // line_3 to line_5: the separators before slots 1 to 3.
    std::array<QFrame*, kSlots - 1> m_pLines{};

    void Setup(QWidget* page);
};

// Five custom Wiegand formats, edited one at a time: checked, stored and downloaded to the
// devices chosen for the format.
class CCustomWiegandWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFormats = 5;
    static constexpr int kMaxDigits = 20;

    explicit CCustomWiegandWidget(QWidget* parent = nullptr);
    ~CCustomWiegandWidget() override;

    // The operator's right; the tab widget hands it in under either name.
    void SetEnable(bool bEnable);
    void SetOperationRight(bool bRight) { SetEnable(bRight); }

    bool IsConfigChanged();
    bool CheckConfigValid();
    int SaveConfig(bool bDownload);
    void DownloadCustomWiegand();
    static int CheckRuleRange(WiegandBitMap& map, QLineEdit* start, QLineEdit* length, int owner);
    static QString RuleName(int type);

    const CCustomWiegandWidgetForm& Form() const { return m_ui; }
    TesselGUIToolkit::CStandardItemModel* ListModel() const { return m_pCustomWiegandModel; }
    const std::vector<CustomWiegandOutputRuleStruct>& OutputRules() const { return m_vecOutputRule; }
    const std::vector<std::string>& SelectedHosts() const { return m_vecSelectedHost; }
    const CustomWiegandParamStruct& StoredFormat(int row) const { return m_stuCustomWiegand[row]; }
    QModelIndex CurrentIndex() const { return m_curIndex; }
    // The validators in use; replaced ones are released.
    size_t OwnedValidatorCount() const;

signals:
    void SignalShowDownStatus(int iStatus);

private slots:
    void OnShowDownSatus(int iStatus);
    void OnSaveBtnClicked();
    void OnSelectHostBtnClicked();
    void OnOutputRuleBtnClicked();
    void OnContrllerTreeItemChange(QModelIndex index);
    void OnVerifyModeChanged(int iIndex);
    void OnEnableStateChanged(int iIndex);
    void OnSelectHostChanged();
    void OnUpdateAllValidator(QString text);

public:
    // The slots as the tests reach them.
    void Save() { OnSaveBtnClicked(); }
    void ChooseRules() { OnOutputRuleBtnClicked(); }
    void ChooseHosts() { OnSelectHostBtnClicked(); }
    void SwitchTo(const QModelIndex& index) { OnContrllerTreeItemChange(index); }

private:
    void LoadCustomWiegand(int row);
    void ShowRuleSlot(int slot, const CustomWiegandOutputRuleStruct& rule);
    void HideRuleSlots();
    void ClearRuleSlots();
    void GetRulesFromEdits(std::vector<CustomWiegandOutputRuleStruct>& rules);
    void InitHostModel();
    void SetRange(QLineEdit* edit, int bottom, int top);
    std::vector<QWidget*> FormControls() const;
    // The labels and edits of one rule slot.
    std::vector<QWidget*> SlotWidgets(int slot) const;

    CCustomWiegandWidgetForm m_ui;
    Viewhub::CIACSDeviceManagerModel* m_pDeviceModel = nullptr;
    TesselGUIToolkit::CStandardItemModel* m_pHostItemModel = nullptr;
    TesselGUIToolkit::CStandardItemModel* m_pCustomWiegandModel = nullptr;
    std::array<CustomWiegandParamStruct, kFormats> m_stuCustomWiegand{};
    CustomWiegandParamStruct m_stuEditParam;
    std::vector<CustomWiegandOutputRuleStruct> m_vecOutputRule;
    std::vector<std::string> m_vecSelectedHost;
    QModelIndex m_curIndex;
    bool m_bEditEnabled = true;
    CCustomWiegandMgr m_mgr;
    // The validator each edit has now, so a replaced one can be released.
    std::map<QLineEdit*, QValidator*> m_mapValidators;
};

} // namespace Doorward
