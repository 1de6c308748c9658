#include "ui/InformationQuery/AdvancedMutiPageWidget.h"

#include "ui/InformationQuery/MultiTreeView.h"

#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/IntValidator.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/PushButton.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace Doorward {

namespace {

QString FormText(const char* text)
{
    return QCoreApplication::translate("CAdvancedMutiPageWidget", text);
}

TesselGUIToolkit::CLabel* Caption(QWidget* parent, const char* text, const char* name)
{
    auto* label = new TesselGUIToolkit::CLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->SetText(FormText(text));
    label->SetPunctuation(QStringLiteral(":"));
    return label;
}

QToolButton* NavButton(QWidget* parent, const char* name, const char* icon, const char* tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(24, 24);
    button->setStyleSheet(QStringLiteral("border:none;"));
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setToolTip(FormText(tip));
    return button;
}

} // namespace

CAdvancedMutiPageWidget::CAdvancedMutiPageWidget(QWidget* parent) : QWidget(parent)
{
    m_pProxyModel = new QSortFilterProxyModel(this);

    // The form.
    resize(738, 463);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pTreeView = new CMultiTreeView(this);
    m_pTreeView->setObjectName(QStringLiteral("m_pTreeView"));
    m_pTreeView->setAlternatingRowColors(true);
    m_pTreeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_pTreeView, 1);

    m_pFooter = new QWidget(this);
    m_pFooter->setObjectName(QStringLiteral("widget_4"));
    m_pFooter->setFixedHeight(30);
    auto* grid = new QGridLayout(m_pFooter);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    int col = 0;
    grid->addWidget(Caption(m_pFooter, "Total", "label"), 0, col++);
    m_pSumLabel = new TesselGUIToolkit::CLabel(m_pFooter);
    m_pSumLabel->setObjectName(QStringLiteral("m_pSumLabel"));
    m_pSumLabel->setText(QStringLiteral("0"));
    grid->addWidget(m_pSumLabel, 0, col++);
    grid->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, col++);
    grid->addWidget(Caption(m_pFooter, "Page", "label_2"), 0, col++);
    m_pShowPageLabel = new TesselGUIToolkit::CLabel(m_pFooter);
    m_pShowPageLabel->setObjectName(QStringLiteral("m_pShowPageLabel"));
    m_pShowPageLabel->setText(QStringLiteral("1/1"));
    grid->addWidget(m_pShowPageLabel, 0, col++);
    grid->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, col++);
    m_pItemPerPageLabel = Caption(m_pFooter, "Item Per Page", "label_4");
    grid->addWidget(m_pItemPerPageLabel, 0, col++);
    m_pPageCmbBox = new TesselGUIToolkit::CComboBox(m_pFooter);
    m_pPageCmbBox->setObjectName(QStringLiteral("m_pPageCmbBox"));
    m_pPageCmbBox->setFixedWidth(100);
    grid->addWidget(m_pPageCmbBox, 0, col++);
    grid->addItem(new QSpacerItem(142, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, col++);
    auto* nav = new QHBoxLayout;
    nav->setSpacing(6);
    m_pHomePageBtn =
        NavButton(m_pFooter, "m_pHomePageBtn", ":/Orvane/Tree/Images/Public/Control/Tree/HomePage.png", "Home Page");
    m_pPreviousBtn =
        NavButton(m_pFooter, "m_pPreviousBtn", ":/Orvane/Tree/Images/Public/Control/Tree/PreviousPage.png", "Previous");
    m_pNextBtn = NavButton(m_pFooter, "m_pNextBtn", ":/Orvane/Tree/Images/Public/Control/Tree/NextPage.png", "Next");
    m_pLastPageBtn =
        NavButton(m_pFooter, "m_pLastPageBtn", ":/Orvane/Tree/Images/Public/Control/Tree/LastPage.png", "Last Page");
    for (QToolButton* b : {m_pHomePageBtn, m_pPreviousBtn, m_pNextBtn, m_pLastPageBtn})
        nav->addWidget(b);
    grid->addLayout(nav, 0, col++);
    grid->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, col++);
    auto* pageLabel = new QLabel(FormText("Page"), m_pFooter);
    pageLabel->setObjectName(QStringLiteral("label_3"));
    grid->addWidget(pageLabel, 0, col++);
    m_pPageEditLine = new TesselGUIToolkit::CLineEdit(m_pFooter);
    m_pPageEditLine->setObjectName(QStringLiteral("m_pPageEditLine"));
    grid->addWidget(m_pPageEditLine, 0, col++);
    m_pJumpBtn = new TesselGUIToolkit::CPushButton(FormText("Go"), m_pFooter);
    m_pJumpBtn->setObjectName(QStringLiteral("m_pJumpBtn"));
    grid->addWidget(m_pJumpBtn, 0, col++);
    layout->addWidget(m_pFooter);

    OnCurrentPageChanged();
    OnPageReset(0, 1);
    m_pPageCmbBox->addItem(QStringLiteral("100"));

    connect(m_pHomePageBtn, &QToolButton::clicked, this, &CAdvancedMutiPageWidget::OnHomePageClicked);
    connect(m_pPreviousBtn, &QToolButton::clicked, this, &CAdvancedMutiPageWidget::OnPreviousBtnClicked);
    connect(m_pNextBtn, &QToolButton::clicked, this, &CAdvancedMutiPageWidget::OnNextBtnClicked);
    connect(m_pLastPageBtn, &QToolButton::clicked, this, &CAdvancedMutiPageWidget::OnLastPageBtnClicked);
    connect(m_pJumpBtn, &QPushButton::clicked, this, &CAdvancedMutiPageWidget::OnJump);
    connect(m_pPageEditLine, &QLineEdit::returnPressed, this, &CAdvancedMutiPageWidget::OnJump);
    connect(this, &CAdvancedMutiPageWidget::SignalPageChanged, this, &CAdvancedMutiPageWidget::OnCurrentPageChanged);
    connect(m_pTreeView, qOverload<const QModelIndex&>(&TesselGUIToolkit::CAbstractItemView::SignalClicked), this,
            &CAdvancedMutiPageWidget::OnCurrentIndexChanged);
    connect(m_pTreeView, &QAbstractItemView::doubleClicked, this, &CAdvancedMutiPageWidget::OnItemDoubleClicked);
    connect(m_pTreeView,
            qOverload<const QModelIndex&, TesselGUIToolkit::CItemDataRole>(
                &TesselGUIToolkit::CAbstractItemView::SignalClicked),
            this, qOverload<QModelIndex, TesselGUIToolkit::CItemDataRole>(&CAdvancedMutiPageWidget::SignalClicked));
    connect(m_pTreeView, qOverload<const QModelIndex&>(&TesselGUIToolkit::CAbstractItemView::SignalClicked), this,
            qOverload<QModelIndex>(&CAdvancedMutiPageWidget::SignalClicked));
    connect(m_pPageEditLine, &QLineEdit::textChanged, this, &CAdvancedMutiPageWidget::OnTextChanged);
    m_pPageCmbBox->setVisible(true);
}

CAdvancedMutiPageWidget::~CAdvancedMutiPageWidget() = default;

void CAdvancedMutiPageWidget::SetPageValidator(int top)
{
    const QValidator* old = m_pPageEditLine->validator();
    m_pPageEditLine->setValidator(new TesselGUIToolkit::CIntValidator(1, top, this));
    delete old;
}

void CAdvancedMutiPageWidget::OnCurrentPageChanged()
{
    m_pHomePageBtn->setEnabled(m_iCurrentPage != 1);
    m_pPreviousBtn->setEnabled(m_iCurrentPage != 1);
    m_pNextBtn->setEnabled(m_iCurrentPage != m_iTotalPage);
    m_pLastPageBtn->setEnabled(m_iCurrentPage != m_iTotalPage);
    m_pShowPageLabel->setText(QStringLiteral("%1/%2").arg(m_iCurrentPage).arg(m_iTotalPage));
    SetPageValidator(m_iTotalPage);
}

void CAdvancedMutiPageWidget::OnPageReset(int iTotalNum, int iTotalPage)
{
    m_iTotalPage = iTotalPage;
    m_iTotalNum = iTotalNum;
    m_iCurrentPage = 1;
    m_pSumLabel->setText(QString::number(iTotalNum));
    m_pShowPageLabel->setText(QStringLiteral("1/%1").arg(iTotalPage));
    SetPageValidator(iTotalPage);
    m_pPageEditLine->clear();
    OnCurrentPageChanged();
}

void CAdvancedMutiPageWidget::UpdatePageInfo(int iTotalNum, int iCurrentPage)
{
    m_iTotalNum = iTotalNum;
    const int pages = (iTotalNum - 1) / m_iItemPerPage + 1;
    m_iCurrentPage = iCurrentPage == 0 ? 1 : iCurrentPage;
    m_pSumLabel->setText(QString::number(iTotalNum));
    const int shown = qMax(pages, iCurrentPage);
    m_pShowPageLabel->setText(QStringLiteral("%1/%2").arg(m_iCurrentPage).arg(shown));
    SetPageValidator(shown);
    if (shown != m_iTotalPage) {
        m_pPageEditLine->clear();
        m_iTotalPage = shown;
    }
    OnCurrentPageChanged();
}

void CAdvancedMutiPageWidget::OnHomePageClicked()
{
    m_iCurrentPage = 1;
    emit SignalPageChanged();
}

void CAdvancedMutiPageWidget::OnPreviousBtnClicked()
{
    --m_iCurrentPage;
    emit SignalPageChanged();
}

void CAdvancedMutiPageWidget::OnNextBtnClicked()
{
    ++m_iCurrentPage;
    emit SignalPageChanged();
}

void CAdvancedMutiPageWidget::OnLastPageBtnClicked()
{
    m_iCurrentPage = m_iTotalPage;
    emit SignalPageChanged();
}

void CAdvancedMutiPageWidget::OnJump()
{
    const QString text = m_pPageEditLine->text().trimmed();
    if (text.isEmpty())
        return;
    // The validator lets intermediate input such as "0" stand while typing; a page outside
    // 1 to the number of pages is refused here.
    const auto* validator = qobject_cast<const TesselGUIToolkit::CIntValidator*>(m_pPageEditLine->validator());
    if (!validator || !validator->IsInRange(text))
        return;
    const int page = text.toInt(nullptr, 10);
    if (page == m_iCurrentPage)
        return;
    m_iCurrentPage = page;
    emit SignalPageChanged();
}

void CAdvancedMutiPageWidget::OnTextChanged(const QString& text)
{
    m_pPageEditLine->setToolTip(text);
}

void CAdvancedMutiPageWidget::SetModel(QAbstractItemModel* model, int type)
{
    if (!model)
        return;
    m_iModelType = type;
    m_pTreeView->SetSortMode(true, 0);
    connect(m_pTreeView->header(), &QHeaderView::sectionClicked, this, &CAdvancedMutiPageWidget::SignalSectionClicked,
            Qt::UniqueConnection);
    if (type == 0) {
        m_pTreeView->setModel(model);
    } else if (type == 1) {
        m_pProxyModel->setSourceModel(model);
        m_pTreeView->setModel(m_pProxyModel);
        connect(m_pTreeView->header(), &QHeaderView::sectionClicked, this, &CAdvancedMutiPageWidget::OnSortTable,
                Qt::UniqueConnection);
    }
    m_pModel = model;
}

void CAdvancedMutiPageWidget::OnSortTable(int iColumn)
{
    auto* header = qobject_cast<QHeaderView*>(sender());
    if (!header)
        return;
    m_pProxyModel->sort(iColumn, header->sortIndicatorOrder());
}

QModelIndex CAdvancedMutiPageWidget::Forwarded(const QModelIndex& index) const
{
    return m_iModelType == 1 ? m_pProxyModel->mapToSource(index) : index;
}

void CAdvancedMutiPageWidget::OnCurrentIndexChanged(const QModelIndex& index)
{
    if (m_iModelType == 0 || m_iModelType == 1)
        emit SignalCurrentIndexChanged(Forwarded(index));
}

void CAdvancedMutiPageWidget::OnItemDoubleClicked(const QModelIndex& index)
{
    if (m_iModelType == 0 || m_iModelType == 1)
        emit SignalItemDoubleClicked(Forwarded(index));
}

int CAdvancedMutiPageWidget::GetCurrentPage() const
{
    return m_iCurrentPage;
}
int CAdvancedMutiPageWidget::GetTotalPage() const
{
    return m_iTotalPage;
}
int CAdvancedMutiPageWidget::GetItemPerPage() const
{
    return m_iItemPerPage;
}
QAbstractItemModel* CAdvancedMutiPageWidget::GetModel() const
{
    return m_pModel;
}
CMultiTreeView* CAdvancedMutiPageWidget::GetTreeView() const
{
    return m_pTreeView;
}
QModelIndexList CAdvancedMutiPageWidget::GetSelectedIndexes() const
{
    return m_pTreeView->GetSelectedIndexes();
}
void CAdvancedMutiPageWidget::ClearSelectedIndexes()
{
    m_pTreeView->ClearSelectedIndexes();
}
void CAdvancedMutiPageWidget::SetIndentation(int indentation)
{
    m_pTreeView->setIndentation(indentation);
}

void CAdvancedMutiPageWidget::SetItemPerPageVisible(bool visible)
{
    m_pItemPerPageLabel->setVisible(visible);
    m_pPageCmbBox->setVisible(visible);
}

void CAdvancedMutiPageWidget::SetFooterVisible(bool visible)
{
    m_pFooter->setVisible(visible);
}

} // namespace Doorward
