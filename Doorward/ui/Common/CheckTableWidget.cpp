#include "ui/Common/CheckTableWidget.h"
#include "ui/Common/CheckTableWidgetEx.h"

#include "TesselGUIToolkit/HeaderView.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"

namespace Doorward {

CCheckTableWidget::CCheckTableWidget(QWidget* parent) : TesselGUIToolkit::CTableWidget(parent)
{
    SetColumnCount(1);
    SetHeaderCheckable(0, true);
    SetHeaderCheckState(0, Qt::Unchecked);
}

CCheckTableWidget::~CCheckTableWidget() = default;

void CCheckTableWidget::SetMaxCheckNum(int maximum)
{
    if (maximum == m_iMaxCheckNum)
        return;
    m_iMaxCheckNum = maximum;
    auto* header = qobject_cast<TesselGUIToolkit::CHeaderView*>(this->header());
    if (!header)
        return;
    header->SetAutoCheckEnabled(false);
    header->setSectionsClickable(true);
    disconnect(header, &TesselGUIToolkit::CHeaderView::SignalHeadClicked, this, &CCheckTableWidget::OnHeadClicked);
    connect(header, &TesselGUIToolkit::CHeaderView::SignalHeadClicked, this, &CCheckTableWidget::OnHeadClicked);
    if (header->model())
        header->model()->setHeaderData(0, Qt::Horizontal, maximum, Qt::UserRole + 1);
    if (model()) {
        disconnect(model(), &QAbstractItemModel::dataChanged, this, &CCheckTableWidget::OnModelDataChanged);
        connect(model(), &QAbstractItemModel::dataChanged, this, &CCheckTableWidget::OnModelDataChanged);
    }
}

void CCheckTableWidget::UncheckAll()
{
    for (int row = 0; row < GetRowCount(); ++row)
        SetCheckState(row, 0, false);
}

void CCheckTableWidget::OnHeadClicked(Qt::CheckState checkState)
{
    if (checkState == Qt::Unchecked) {
        UncheckAll();
        return;
    }
    if (checkState != Qt::Checked)
        return;
    int count = 0;
    for (int row = 0; row < GetRowCount(); ++row) {
        if (count <= m_iMaxCheckNum) {
            SetCheckState(row, 0, true);
            ++count;
        } else {
            SetCheckState(row, 0, false);
        }
    }
}

void CCheckTableWidget::OnModelDataChanged(const QModelIndex&, const QModelIndex&)
{
    int count = 0;
    for (int row = 0; row < GetRowCount(); ++row) {
        if (!GetIndex(row, 0).data(Qt::CheckStateRole).toBool())
            continue;
        ++count;
        if (count > m_iMaxCheckNum)
            SetCheckState(row, 0, false);
    }
    if (count > m_iMaxCheckNum) {
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
            tr("Reach maximum number %1.").arg(m_iMaxCheckNum), this, false, false, false);
    }
}

CCheckTableWidgetEx::CCheckTableWidgetEx(QWidget* parent) : CCheckTableWidget(parent)
{
    SetColumnCount(2);
    SetHeaderLabel(1, QString());
    setColumnWidth(0, 120);
}

CCheckTableWidgetEx::~CCheckTableWidgetEx() = default;

} // namespace Doorward
