#pragma once

#include "logical/AdvancedConfig/CustomWiegandMgr.h"
#include "ui/AdvancedConfig/ReaderAuthModeWidget.h"

#include "TesselGUIToolkit/BaseDialogWithBottom.h"
#include "TesselGUIToolkit/ItemDataRole.h"

#include <QModelIndex>

#include <vector>

namespace TesselGUIToolkit {
class CStandardItemModel;
}

namespace Doorward {

// The two lists of the picker: the same form as the reader mode picker.
using COutputConfigWidgetForm = CReaderAuthModeWidgetForm;

// Chooses the output fields of a custom Wiegand format and their order; each of the four
// types at most once. The rules come back with every bit number 0.
class COutputConfigWidget : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    static constexpr int kTypeRole = Qt::UserRole + 1;

    explicit COutputConfigWidget(QWidget* parent = nullptr);
    ~COutputConfigWidget() override;

    // "Card ID", "Issuer Code", "Site Code", "OEM" (never translated); empty for other types.
    static QString RuleName(int type);

    void SetSelectedRules(const std::vector<CustomWiegandOutputRule>& rules);
    void GetSelectedRules(std::vector<CustomWiegandOutputRule>& rules) const;

    const COutputConfigWidgetForm& Form() const { return m_ui; }
    TesselGUIToolkit::CStandardItemModel* OptionalModel() const { return m_pOptionalRuleModel; }
    TesselGUIToolkit::CStandardItemModel* SelectedModel() const { return m_pSelectedRuleModel; }

private slots:
    void OnAddRuleBtnClicked();
    void OnDeleteRuleBtnClicked();
    void OnAddedConfigChange(QModelIndex iIndex, TesselGUIToolkit::CItemDataRole enumItemDataRole);
    void OnConfirmBtnClicked();

private:
    void AddSelectedRule(int type);
    bool IsRuleSelected(int type) const;
    void UpdateMoveIcons();
    void ShowNotice(const QString& text);

    COutputConfigWidgetForm m_ui;
    TesselGUIToolkit::CStandardItemModel* m_pOptionalRuleModel = nullptr;
    TesselGUIToolkit::CStandardItemModel* m_pSelectedRuleModel = nullptr;
};

} // namespace Doorward
