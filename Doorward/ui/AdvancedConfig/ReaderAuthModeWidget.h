#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"
#include "TesselGUIToolkit/ItemDataRole.h"

#include <QModelIndex>
#include <QString>

#include <vector>

class QGridLayout;
class QVBoxLayout;

namespace TesselGUIToolkit {
class CLabel;
class CPushButton;
class CStandardItemModel;
class CTableView;
} // namespace TesselGUIToolkit

namespace Doorward {

// The widgets of the mode picker, built once by Setup on the set-up widget.
struct CReaderAuthModeWidgetForm {
    QGridLayout* gridLayout = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    TesselGUIToolkit::CLabel* m_pAllConfigLabel = nullptr;
    TesselGUIToolkit::CTableView* m_pAllConfigTreeView = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    TesselGUIToolkit::CPushButton* m_pAddPushButton = nullptr;
    TesselGUIToolkit::CPushButton* m_pDeletePushButton = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    TesselGUIToolkit::CLabel* m_pAddedConfigLabel = nullptr;
    TesselGUIToolkit::CTableView* m_pAddedConfigTreeView = nullptr;

    void Setup(QWidget* content);
};

// Chooses which authentication modes the reader page offers as buttons, and their order: the
// modes the controller supports on the left, at most eight chosen ones on the right.
class CReaderAuthModeWidget : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    static constexpr int kModeRole = Qt::UserRole + 1;
    static constexpr int kMaxSelected = 8;

    explicit CReaderAuthModeWidget(QWidget* parent = nullptr);
    ~CReaderAuthModeWidget() override;

    // The mode's text, translated in the plain object context; empty below 2, from 25 to 99
    // and above 100.
    static QString ModeText(int mode);
    void SetOptionalModes(const std::vector<int>& modes);
    void SetSelectedModes(const std::vector<int>& modes);
    void GetSelectedModes(std::vector<int>& modes) const;
    void AddSelectedMode(int mode);
    bool IsModeSelected(int mode) const;
    void UpdateMoveIcons();

    const CReaderAuthModeWidgetForm& Form() const { return m_ui; }
    TesselGUIToolkit::CStandardItemModel* OptionalModel() const { return m_pOptionalModel; }
    TesselGUIToolkit::CStandardItemModel* SelectedModel() const { return m_pSelectedModel; }

private slots:
    void OnAddBtnClicked();
    void OnDeleteBtnClicked();
    void OnAddedConfigChange(QModelIndex iIndex, TesselGUIToolkit::CItemDataRole enumItemDataRole);
    void OnConfirmBtnClicked();

private:
    void ShowNotice(const QString& text);

    CReaderAuthModeWidgetForm m_ui;
    TesselGUIToolkit::CStandardItemModel* m_pOptionalModel = nullptr;
    TesselGUIToolkit::CStandardItemModel* m_pSelectedModel = nullptr;
};

} // namespace Doorward
