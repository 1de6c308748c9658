/*
 * Shows a tree under a title bar, with a search field and a download button, and relays what
 * happens in it as signals. Setup creates the child widgets and must run before anything else uses
 * m_ui; the constructor then sets the texts and links the search field to the tree. SetModel puts
 * in the model and connects its row signals and the tree's selection to the slots at the end,
 * which pass them on. The other public methods mainly hand a call on to a child.
 */
#include "ui/Common/TreeViewWidget.h"

#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/LocationViewWidget.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/TreeView.h"

#include <QAbstractItemModel>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QSpacerItem>

namespace Doorward {

void CTreeViewWidgetForm::Setup(QWidget* panel)
{
    // The style sheet below finds the panel by this name. A panel named beforehand keeps its own
    // name, and the rule then does not match it.
    if (panel->objectName().isEmpty())
        panel->setObjectName(QStringLiteral("CTreeViewWidgetClass"));
    panel->resize(287, 563);
    panel->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
    panel->setMinimumSize(QSize(0, 0));
    panel->setWindowTitle(QStringLiteral("Form"));
    panel->setStyleSheet(
        QStringLiteral("QWidget#CTreeViewWidgetClass\n{\n\tborder-image:url(:/Orvane/Tree/Images/Public/Control/Tree/"
                       "TreeBgExA.png) 34 5 16 5;\n\tborder-width:34 5 16 5;\n}"));

    gridLayout_4 = new QGridLayout(panel);
    gridLayout_4->setObjectName(QStringLiteral("gridLayout_4"));
    gridLayout_4->setSpacing(0);
    gridLayout_4->setContentsMargins(0, 0, 0, 0);

    m_pShow = new QWidget(panel);
    m_pShow->setObjectName(QStringLiteral("m_pShow"));
    m_pShow->setStyleSheet(
        QStringLiteral("QWidget#m_pShow\n{\n\tborder-image: url(:/TesselGUIToolkit/Tree/Images/TesselGUIToolKit/"
                       "Tree/TreeBg.png) 34 5 0 5;\n\tborder-width:34 5 0 5;\n}"));
    gridLayout_4->addWidget(m_pShow, 0, 0, 1, 1);

    gridLayout_3 = new QGridLayout(m_pShow);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->setHorizontalSpacing(0);
    gridLayout_3->setVerticalSpacing(4);
    gridLayout_3->setContentsMargins(0, 0, 0, 0);

    m_pTittleFrame = new QFrame(m_pShow);
    m_pTittleFrame->setObjectName(QStringLiteral("m_pTittleFrame"));
    // Minimum and maximum height are both 35, which fixes it; 16777215 is Qt's largest widget size
    // and so leaves the width free.
    m_pTittleFrame->setMinimumSize(QSize(0, 35));
    m_pTittleFrame->setMaximumSize(QSize(16777215, 35));
    // Without a selector the sheet also reaches the label and button in the frame, unlike the rule
    // for m_pShow, which is bound to one name.
    m_pTittleFrame->setStyleSheet(
        QStringLiteral("border-image: url(:/Orvane/Doorward/Images/Doorward/Doorward/Tab/title_bg.png);"));
    m_pTittleFrame->setFrameShape(QFrame::StyledPanel);
    m_pTittleFrame->setFrameShadow(QFrame::Raised);
    gridLayout_3->addWidget(m_pTittleFrame, 0, 0, 1, 1);

    gridLayout_2 = new QGridLayout(m_pTittleFrame);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setHorizontalSpacing(0);
    gridLayout_2->setVerticalSpacing(4);
    gridLayout_2->setContentsMargins(0, 0, 0, 0);

    // Made without a parent: addLayout below gives it to gridLayout_2, which then owns it.
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);

    m_pLabelName = new TesselGUIToolkit::CLabel(m_pTittleFrame);
    m_pLabelName->setObjectName(QStringLiteral("m_pLabelName"));
    m_pLabelName->setMinimumSize(QSize(0, 0));
    m_pLabelName->setMaximumSize(QSize(16777215, 16777215));
    m_pLabelName->setIndent(5);
    horizontalLayout->addWidget(m_pLabelName);

    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);

    m_pDownLoadBtn = new TesselGUIToolkit::CToolPushButton(m_pTittleFrame);
    m_pDownLoadBtn->setObjectName(QStringLiteral("m_pDownLoadBtn"));
    m_pDownLoadBtn->setMinimumSize(QSize(0, 23));
    m_pDownLoadBtn->setMaximumSize(QSize(16777215, 23));
    QIcon icon;
    icon.addFile(QStringLiteral(":/AccessControl/Icon/Images/AccessControl/Icon/dowload.png"), QSize(), QIcon::Normal,
                 QIcon::Off);
    m_pDownLoadBtn->setIcon(icon);
    m_pDownLoadBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    horizontalLayout->addWidget(m_pDownLoadBtn);

    gridLayout_2->addLayout(horizontalLayout, 0, 0, 1, 1);

    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(0);
    gridLayout->setVerticalSpacing(4);
    int left = 0, top = 0, right = 0, bottom = 0;
    gridLayout->getContentsMargins(&left, &top, &right, &bottom);
    // Only the top margin stays as the layout reports it; the other three become 4.
    gridLayout->setContentsMargins(4, top, 4, 4);

    m_pLocationViewWidget = new TesselGUIToolkit::CLocationViewWidget(m_pShow);
    m_pLocationViewWidget->setObjectName(QStringLiteral("m_pLocationViewWidget"));
    m_pLocationViewWidget->setMinimumSize(QSize(0, 23));
    gridLayout->addWidget(m_pLocationViewWidget, 0, 0, 1, 1);

    m_pDeviceTreeView = new TesselGUIToolkit::CTreeView(m_pShow);
    m_pDeviceTreeView->setObjectName(QStringLiteral("m_pDeviceTreeView"));
    m_pDeviceTreeView->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding));
    m_pDeviceTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pDeviceTreeView->setRootIsDecorated(true);
    gridLayout->addWidget(m_pDeviceTreeView, 1, 0, 1, 1);

    gridLayout_3->addLayout(gridLayout, 1, 0, 1, 1);

    // Left empty here; the constructor puts in the translated texts after Setup returns.
    m_pLabelName->SetText(QString());
    m_pDownLoadBtn->setText(QString());
}

CTreeViewWidget::CTreeViewWidget(QWidget* parent) : QWidget(parent)
{
    m_ui.Setup(this);
    m_ui.m_pDeviceTreeView->header()->setHidden(true);
    // One column: the names take the whole width.
    m_ui.m_pDeviceTreeView->header()->setStretchLastSection(true);
    m_ui.m_pLocationViewWidget->SetView(m_ui.m_pDeviceTreeView);
    m_ui.m_pDownLoadBtn->setText(tr("Download Settings"));
    m_ui.m_pDownLoadBtn->setToolTip(tr("Download Settings"));
    // Starts hidden. SetDownLoadBtnEnabled and EnableDownLoadBtn change only whether it can be
    // pressed, not whether it shows.
    m_ui.m_pDownLoadBtn->hide();
    m_ui.m_pLabelName->SetText(tr("Controller List"));
    m_ui.m_pLabelName->setToolTip(tr("Controller List"));

    connect(m_ui.m_pDownLoadBtn, &QAbstractButton::clicked, this, &CTreeViewWidget::SignalDownLoadBtnClicked);
    connect(m_ui.m_pDeviceTreeView, qOverload<const QModelIndex&>(&TesselGUIToolkit::CTreeView::SignalClicked), this,
            &CTreeViewWidget::SignalItemSelected);
    connect(m_ui.m_pLocationViewWidget, &TesselGUIToolkit::CLocationViewWidget::SignalFocusIn, this,
            &CTreeViewWidget::SignalClickSearchWidget);
}

CTreeViewWidget::~CTreeViewWidget() = default;

void CTreeViewWidget::SetModel(QAbstractItemModel* model)
{
    // Read before setModel, which gives the view a new selection model for a new model; afterwards
    // the old one could no longer be reached from the view.
    QItemSelectionModel* oldSelection = m_ui.m_pDeviceTreeView->selectionModel();
    if (m_ui.m_pDeviceTreeView->model() != nullptr && oldSelection != nullptr) {
        disconnect(oldSelection, &QItemSelectionModel::selectionChanged, this,
                   &CTreeViewWidget::OnSlotSelectionChanged);
    }
    m_pModel = model;
    if (model == nullptr)
        return;
    // Has to come before the connects below, as they need the new selection model. If the same
    // model is set again, Qt keeps the selection model; the comparison then saves it from
    // deletion, and its signal, cut off above, is connected anew.
    m_ui.m_pDeviceTreeView->setModel(model);
    // The view does not delete a replaced selection model itself.
    if (oldSelection != nullptr && oldSelection != m_ui.m_pDeviceTreeView->selectionModel())
        delete oldSelection;
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &CTreeViewWidget::OnRowsAboutToBeRemoved);
    connect(model, &QAbstractItemModel::rowsInserted, this, &CTreeViewWidget::OnRowsInserted);
    connect(m_ui.m_pDeviceTreeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CTreeViewWidget::OnSlotSelectionChanged);
}

QAbstractItemModel* CTreeViewWidget::GetModel() const
{
    return m_pModel;
}

TesselGUIToolkit::CTreeView* CTreeViewWidget::GetTreeView() const
{
    return m_ui.m_pDeviceTreeView;
}

QModelIndex CTreeViewWidget::GetCurrentIndex() const
{
    return m_ui.m_pDeviceTreeView->currentIndex();
}

// An invalid index is ignored, so the current row stays; SetCurrentIndexDirect passes it on, which
// leaves the tree with no current row.
void CTreeViewWidget::SetCurrentIndex(const QModelIndex& index)
{
    if (index.isValid())
        m_ui.m_pDeviceTreeView->setCurrentIndex(index);
}

void CTreeViewWidget::SetCurrentIndexDirect(const QModelIndex& index)
{
    m_ui.m_pDeviceTreeView->setCurrentIndex(index);
}

QModelIndexList CTreeViewWidget::GetSelectedIndexes() const
{
    // The view has no selection model until a model is set; the list is then empty.
    QItemSelectionModel* selection = m_ui.m_pDeviceTreeView->selectionModel();
    return selection != nullptr ? selection->selectedIndexes() : QModelIndexList();
}

void CTreeViewWidget::ExpandAll(const QModelIndex& index)
{
    // Opens the whole tree whatever the index; the index matters only to the toolkit's ExpandAll
    // after it.
    m_ui.m_pDeviceTreeView->expandAll();
    m_ui.m_pDeviceTreeView->ExpandAll(index);
}

void CTreeViewWidget::CollapseAll(const QModelIndex& index)
{
    // An invalid index is dropped here, whereas ExpandAll passes it on.
    if (index.isValid())
        m_ui.m_pDeviceTreeView->CollapseAll(index);
}

void CTreeViewWidget::SetExpanded(const QModelIndex& index, bool expanded)
{
    m_ui.m_pDeviceTreeView->setExpanded(index, expanded);
}

void CTreeViewWidget::SetHeaderHidden(bool hidden)
{
    // Passing false brings back the header that the constructor hid.
    m_ui.m_pDeviceTreeView->setHeaderHidden(hidden);
}

void CTreeViewWidget::SetIndentation(int indentation)
{
    m_ui.m_pDeviceTreeView->setIndentation(indentation);
}

void CTreeViewWidget::SetTitle(const QString& title)
{
    m_ui.m_pLabelName->SetText(title);
    m_ui.m_pLabelName->setToolTip(title);
}

void CTreeViewWidget::SetDownLoadBtnEnabled(bool enabled)
{
    m_ui.m_pDownLoadBtn->setEnabled(enabled);
}

void CTreeViewWidget::EnableDownLoadBtn(bool enabled)
{
    SetDownLoadBtnEnabled(enabled);
}

void CTreeViewWidget::HideDownLoadBtn()
{
    m_ui.m_pDownLoadBtn->hide();
}

void CTreeViewWidget::SetDownLoadBtnToolTip(const QString& tip)
{
    m_ui.m_pDownLoadBtn->setToolTip(tip);
}

void CTreeViewWidget::HideSearchWidget()
{
    m_ui.m_pLocationViewWidget->hide();
}

void CTreeViewWidget::ClearFilterText()
{
    m_ui.m_pLocationViewWidget->ClearFilterText();
}

void CTreeViewWidget::OnSlotSelectionChanged(QItemSelection selected, QItemSelection deselected)
{
    Q_UNUSED(deselected);
    const QModelIndexList indexes = selected.indexes();
    // selected holds just the newly selected indexes, not the whole selection. One is reported as
    // it is; with none (a row deselected) or several (a range of three rows) the tree's current
    // index is reported instead, and that may be invalid.
    const QModelIndex result = indexes.size() == 1 ? indexes.first() : m_ui.m_pDeviceTreeView->currentIndex();
    emit SignalCurrentIndexChanged(result);
}

// Runs while the rows still exist. Whichever rows go, the current index is dropped first, so Qt
// does not move it to a neighbouring row. indexRemoved is the parent of the rows, not a removed
// row, and is invalid for top-level rows; the row range is not passed on.
void CTreeViewWidget::OnRowsAboutToBeRemoved(QModelIndex indexRemoved, int first, int last)
{
    Q_UNUSED(first);
    Q_UNUSED(last);
    m_ui.m_pDeviceTreeView->setCurrentIndex(QModelIndex());
    emit SignalRowsToBeRemoved(indexRemoved);
}

// Here too the index is the parent: the new rows already exist under it when the signal goes out.
// The selection is left alone.
void CTreeViewWidget::OnRowsInserted(QModelIndex indexRemoved, int first, int last)
{
    Q_UNUSED(first);
    Q_UNUSED(last);
    emit SignalRowsInserted(indexRemoved);
}

} // namespace Doorward
