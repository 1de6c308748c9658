#pragma once

#include <QItemSelection>
#include <QModelIndex>
#include <QModelIndexList>
#include <QWidget>

class QAbstractItemModel;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QSpacerItem;

namespace TesselGUIToolkit {
class CLabel;
class CLocationViewWidget;
class CToolPushButton;
class CTreeView;
} // namespace TesselGUIToolkit

namespace Doorward {

// The widgets of the side panel, built once by Setup.
struct CTreeViewWidgetForm {
    QGridLayout* gridLayout_4 = nullptr;
    QWidget* m_pShow = nullptr;
    QGridLayout* gridLayout_3 = nullptr;
    QFrame* m_pTittleFrame = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    TesselGUIToolkit::CLabel* m_pLabelName = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pDownLoadBtn = nullptr;
    QGridLayout* gridLayout = nullptr;
    TesselGUIToolkit::CLocationViewWidget* m_pLocationViewWidget = nullptr;
    TesselGUIToolkit::CTreeView* m_pDeviceTreeView = nullptr;

    void Setup(QWidget* panel);
};

// The device tree side panel of the configuration screens: a title bar with a download
// button, a search field and a tree view over whatever model the screen hands it. It owns no
// data and adds no proxy, so every index it hands out belongs to the screen's model.
class CTreeViewWidget : public QWidget {
    Q_OBJECT

public:
    explicit CTreeViewWidget(QWidget* parent = nullptr);
    ~CTreeViewWidget() override;

    void SetModel(QAbstractItemModel* model);
    QAbstractItemModel* GetModel() const;
    TesselGUIToolkit::CTreeView* GetTreeView() const;
    QModelIndex GetCurrentIndex() const;
    void SetCurrentIndex(const QModelIndex& index);
    void SetCurrentIndexDirect(const QModelIndex& index);
    QModelIndexList GetSelectedIndexes() const;
    void ExpandAll(const QModelIndex& index);
    void CollapseAll(const QModelIndex& index);
    void SetExpanded(const QModelIndex& index, bool expanded);
    void SetHeaderHidden(bool hidden);
    void SetIndentation(int indentation);
    void SetTitle(const QString& title);
    void SetDownLoadBtnEnabled(bool enabled);
    void EnableDownLoadBtn(bool enabled);
    void HideDownLoadBtn();
    void SetDownLoadBtnToolTip(const QString& tip);
    void HideSearchWidget();
    void ClearFilterText();

    const CTreeViewWidgetForm& Form() const { return m_ui; }

signals:
    void SignalCurrentIndexChanged(QModelIndex miIndex);
    void SignalDownLoadBtnClicked();
    void SignalItemSelected(QModelIndex miIndex);
    void SignalClickSearchWidget();
    void SignalRowsInserted(QModelIndex miIndex);
    void SignalRowsToBeRemoved(QModelIndex miIndex);

public slots:
    void OnSlotSelectionChanged(QItemSelection selected, QItemSelection deselected);
    void OnRowsAboutToBeRemoved(QModelIndex indexRemoved, int first, int last);
    void OnRowsInserted(QModelIndex indexRemoved, int first, int last);

private:
    CTreeViewWidgetForm m_ui;
    // Not owned: the screen that created the model owns it.
    QAbstractItemModel* m_pModel = nullptr;
};

} // namespace Doorward
