#include "ui/InformationQuery/ACSInfomation/SelectCardComboBoxViewContainer.h"

#include "ui/InformationQuery/ACSInfomation/CardPersonModel.h"

#include "TesselGUIToolkit/SearchLineEdit.h"
#include "TesselGUIToolkit/TreeView.h"

#include <QComboBox>
#include <QGridLayout>
#include <QMouseEvent>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace Doorward {

CSelectCardComboBoxViewContainer::CSelectCardComboBoxViewContainer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CSelectCardComboBoxViewContainer"));
    resize(400, 300);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pSearchEdit = new TesselGUIToolkit::CSearchLineEdit(this);
    m_pSearchEdit->setObjectName(QStringLiteral("widget"));
    grid->addWidget(m_pSearchEdit, 0, 0);
    m_pTreeView = new TesselGUIToolkit::CTreeView(this);
    m_pTreeView->setObjectName(QStringLiteral("treeView"));
    m_pTreeView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pTreeView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_pTreeView->setRootIsDecorated(false);
    grid->addWidget(m_pTreeView, 1, 0);

    m_pProxyModel = new QSortFilterProxyModel(this);
    setWindowFlags(Qt::Popup);
    m_pProxyModel->setFilterKeyColumn(-1);
    m_pProxyModel->setFilterCaseSensitivity(Qt::CaseSensitive);
    m_pTreeView->setModel(m_pProxyModel);
    connect(m_pTreeView, &QAbstractItemView::pressed, this, &CSelectCardComboBoxViewContainer::SignalPressed);
    connect(m_pTreeView, &QAbstractItemView::clicked, this, &CSelectCardComboBoxViewContainer::SignalClicked);
    connect(m_pSearchEdit, &TesselGUIToolkit::CSearchLineEdit::SignalFilterChanged, this,
            &CSelectCardComboBoxViewContainer::OnFilterChanged);
    connect(m_pSearchEdit, &TesselGUIToolkit::CSearchLineEdit::SignalSearch, this,
            &CSelectCardComboBoxViewContainer::OnSearchNext);
    setMinimumHeight(kMinimumHeight);
    m_pTreeView->setSortingEnabled(true);
    m_pSearchEdit->SetMaxLineEditLength(kSearchLength, this);
}

CSelectCardComboBoxViewContainer::~CSelectCardComboBoxViewContainer()
{
    // The shared list may outlive this pop-up: the proxy lets go of it first.
    m_pProxyModel->setSourceModel(nullptr);
}

void CSelectCardComboBoxViewContainer::EnsureModel()
{
    if (m_pModel)
        return;
    m_pModel = CCardPersonModel::Shared();
    // The view's sort order, set with the form, applies to the rows from here on.
    m_pProxyModel->setSourceModel(m_pModel.data());
}

QSortFilterProxyModel* CSelectCardComboBoxViewContainer::GetProxyModel()
{
    EnsureModel();
    return m_pProxyModel;
}

CCardPersonModel* CSelectCardComboBoxViewContainer::GetModel()
{
    EnsureModel();
    return m_pModel.data();
}

// Before the list is taken the filter is only kept: it applies to the list once taken.
void CSelectCardComboBoxViewContainer::OnFilterChanged(QString strFilterString)
{
    QRegExp pattern(strFilterString, Qt::CaseSensitive, QRegExp::RegExp);
    // A text that is no regular expression (a lone "(") is looked for as it is typed.
    if (!pattern.isValid())
        pattern = QRegExp(strFilterString, Qt::CaseSensitive, QRegExp::FixedString);
    m_pProxyModel->setFilterRegExp(pattern);
    if (m_pProxyModel->rowCount() > 0) {
        const QModelIndex first = m_pProxyModel->index(0, 0);
        m_pTreeView->setCurrentIndex(first);
        emit SignalCurrentIndexChanged(first);
    }
}

void CSelectCardComboBoxViewContainer::OnSearchNext()
{
    QAbstractItemModel* model = m_pTreeView->model();
    const int rows = model ? model->rowCount() : 0;
    if (rows <= 0)
        return;
    const int current = m_pTreeView->currentIndex().row();
    const QModelIndex next = model->index(current + 1 < rows ? current + 1 : 0, 0);
    m_pTreeView->setCurrentIndex(next);
    emit SignalCurrentIndexChanged(next);
}

void CSelectCardComboBoxViewContainer::mousePressEvent(QMouseEvent* event)
{
    auto* combo = qobject_cast<QComboBox*>(parentWidget());
    if (!combo) {
        QWidget::mousePressEvent(event);
        return;
    }
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_ComboBoxArrow;
    const QStyle::SubControl part = combo->style()->hitTestComplexControl(
        QStyle::CC_ComboBox, &option, combo->mapFromGlobal(event->globalPos()), combo);
    // The press that closes the pop-up must not open it again on the combo box.
    if ((combo->isEditable() && part == QStyle::SC_ComboBoxArrow) || (!combo->isEditable() && part != QStyle::SC_None))
        setAttribute(Qt::WA_NoMouseReplay);
    combo->hidePopup();
}

} // namespace Doorward
