#include "ui/InformationQuery/ACSInfomation/SelectCardComboBox.h"

#include "ui/InformationQuery/ACSInfomation/CardPersonModel.h"
#include "ui/InformationQuery/ACSInfomation/SelectCardComboBoxViewContainer.h"

#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/SearchLineEdit.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/ValidateLineEdit.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace Doorward {

CSelectCardComboBox::CSelectCardComboBox(QWidget* parent, int mode)
    : TesselGUIToolkit::CComboBox(parent), m_pViewContainer(new CSelectCardComboBoxViewContainer(this)), m_iMode(mode)
{
    setEditable(true);
    connect(m_pViewContainer, &CSelectCardComboBoxViewContainer::SignalClicked, this,
            &CSelectCardComboBox::OnSetCurrentIndex);
}

CSelectCardComboBox::~CSelectCardComboBox() = default;

void CSelectCardComboBox::SetSelectMode(bool byName)
{
    m_iMode = byName ? 1 : 0;
    auto* edit = new TesselGUIToolkit::CValidateLineEdit(this);
    if (byName) {
        edit->setValidator(new TesselGUIToolkit::CRegExpValidator(kMaxLength, this));
    } else {
        const QString message = tr("Only numbers and X are accepted.");
        edit->SetRegExp(QRegExp(QStringLiteral("[^0-9xX]{1,20}$"), Qt::CaseSensitive), message);
        setToolTip(message);
    }
    edit->setMaxLength(kMaxLength);
    setLineEdit(edit);
}

void CSelectCardComboBox::showPopup()
{
    QSortFilterProxyModel* proxy = m_pViewContainer->GetProxyModel();
    TesselGUIToolkit::CTreeView* view = m_pViewContainer->GetTreeView();
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    const QPoint below = mapToGlobal(QPoint(0, height() - 2));
    const int width = qMin(this->width(), available.width());
    const int rowHeight = qMax(view->sizeHintForRow(0), 0);
    int popupHeight = qMin(maxVisibleItems(), proxy->rowCount()) * rowHeight + 6;
    if (view->horizontalScrollBar()->isVisible())
        popupHeight += view->horizontalScrollBar()->height();
    popupHeight = qMax(popupHeight, m_pViewContainer->minimumHeight());

    QRect geometry(below, QSize(width, popupHeight));
    if (geometry.right() > available.right())
        geometry.moveRight(available.right());
    if (geometry.left() < available.left())
        geometry.moveLeft(available.left());
    const QPoint top = mapToGlobal(QPoint(0, 0));
    const int above = top.y() - available.top();
    const int under = available.bottom() - geometry.top();
    if (geometry.height() > under) {
        geometry.setHeight(qMax(above, under));
        if (above > under)
            geometry.moveBottom(top.y() - 1);
    }
    view->setFixedWidth(geometry.width());
    m_pViewContainer->setGeometry(geometry);
    m_pViewContainer->resize(geometry.size());
    if (m_pViewContainer->layout())
        m_pViewContainer->layout()->activate();
    if (!m_pViewContainer->isVisible()) {
        m_pViewContainer->show();
        m_pViewContainer->activateWindow();
        m_pViewContainer->repaint();
    }
    // The row of what the box holds becomes the current one.
    const QString current = currentText();
    for (int r = 0; r < proxy->rowCount(); ++r) {
        const QModelIndex index = proxy->index(r, 0);
        const QString value =
            m_iMode == 0 ? index.data(CCardPersonModel::CardNoRole).toString() : index.data(Qt::DisplayRole).toString();
        if (value == current) {
            view->setCurrentIndex(index);
            break;
        }
    }
}

void CSelectCardComboBox::hidePopup()
{
    m_pViewContainer->GetSearchLineEdit()->ClearFilterText();
    m_pViewContainer->hide();
}

bool CSelectCardComboBox::IsArrowHit(const QPoint& pos) const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->hitTestComplexControl(QStyle::CC_ComboBox, &option, pos, this) == QStyle::SC_ComboBoxArrow;
}

void CSelectCardComboBox::mousePressEvent(QMouseEvent* event)
{
    if (m_pViewContainer->isVisible() && IsArrowHit(event->pos())) {
        m_pViewContainer->hide();
        return;
    }
    TesselGUIToolkit::CComboBox::mousePressEvent(event);
}

void CSelectCardComboBox::OnSetCurrentIndex(QModelIndex index)
{
    const int role = m_iMode == 0 ? CCardPersonModel::CardNoRole : CCardPersonModel::PersonelNameRole;
    if (lineEdit())
        lineEdit()->setText(index.data(role).toString());
    hidePopup();
}

} // namespace Doorward
