#include "ui/InformationQuery/ACSInfomation/EventMutiPageWidget.h"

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
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSpacerItem>

#include <algorithm>

namespace Doorward {

namespace {

QString FormText(const char* text)
{
    return QCoreApplication::translate("CMutiPageWidgetEx", text);
}

QPushButton* NavButton(QWidget* parent, const char* name, const char* icon, const char* disabledIcon, const char* tip)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(24, 24);
    button->setToolTip(FormText(tip));
    QIcon shown(QString::fromLatin1(icon));
    if (disabledIcon)
        shown.addFile(QString::fromLatin1(disabledIcon), QSize(), QIcon::Disabled);
    button->setIcon(shown);
    return button;
}

} // namespace

CEventMutiPageWidget::CEventMutiPageWidget(QWidget* parent) : QWidget(parent)
{
    m_pProxyModel = new QSortFilterProxyModel(this);

    setObjectName(QStringLiteral("CMutiPageWidgetEx"));
    setWindowTitle(FormText("Form"));
    resize(738, 456);
    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* container = new QWidget(this);
    container->setObjectName(QStringLiteral("pWidgetContainer"));
    auto* containerLayout = new QGridLayout(container);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    m_pTreeView = new CMultiTreeView(container);
    m_pTreeView->setObjectName(QStringLiteral("m_pTreeView"));
    m_pTreeView->setAlternatingRowColors(true);
    m_pTreeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    containerLayout->addWidget(m_pTreeView, 0, 0);
    outer->addWidget(container, 0, 0);

    m_pPageBar = new QWidget(this);
    m_pPageBar->setObjectName(QStringLiteral("widget_3"));
    m_pPageBar->setFixedHeight(30);
    auto* bar = new QGridLayout(m_pPageBar);
    bar->setHorizontalSpacing(0);
    bar->setContentsMargins(2, 0, 3, 0);
    int col = 0;
    m_pTotal = new TesselGUIToolkit::CLabel(m_pPageBar);
    m_pTotal->setObjectName(QStringLiteral("m_pTotal"));
    m_pTotal->SetText(FormText("Total:"));
    bar->addWidget(m_pTotal, 0, col++);
    m_pSumLabel = new TesselGUIToolkit::CLabel(m_pPageBar);
    m_pSumLabel->setObjectName(QStringLiteral("m_pSumLabel"));
    m_pSumLabel->setText(QStringLiteral("0"));
    // Room for totals of several digits.
    m_pSumLabel->setMinimumWidth(60);
    bar->addWidget(m_pSumLabel, 0, col++);
    bar->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, col++);
    m_pPageLabel = new TesselGUIToolkit::CLabel(m_pPageBar);
    m_pPageLabel->setObjectName(QStringLiteral("m_pPageLabel"));
    m_pPageLabel->SetText(FormText("Page"));
    m_pPageLabel->SetPunctuation(QStringLiteral(":"));
    bar->addWidget(m_pPageLabel, 0, col++);
    m_pShowPageLabel = new TesselGUIToolkit::CLabel(m_pPageBar);
    m_pShowPageLabel->setObjectName(QStringLiteral("m_pShowPageLabel"));
    m_pShowPageLabel->setText(QStringLiteral("1/1"));
    m_pShowPageLabel->setMinimumWidth(60);
    bar->addWidget(m_pShowPageLabel, 0, col++);
    bar->addItem(new QSpacerItem(6, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, col++);
    m_pPageCmbBox = new TesselGUIToolkit::CComboBox(m_pPageBar);
    m_pPageCmbBox->setObjectName(QStringLiteral("m_pPageCmbBox"));
    m_pPageCmbBox->setFixedSize(110, 30);
    bar->addWidget(m_pPageCmbBox, 0, col++);
    bar->addItem(new QSpacerItem(6, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, col++);
    bar->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, col++);
    auto* nav = new QHBoxLayout;
    nav->setSpacing(6);
    m_pHomePageBtn = NavButton(m_pPageBar, "m_pHomePageBtn", ":/Orvane/Tree/Images/Public/Control/Tree/HomePage.png",
                               nullptr, "Home Page");
    m_pPreviousBtn =
        NavButton(m_pPageBar, "m_pPreviousBtn", ":/Orvane/Tree/Images/Public/Control/Tree/PreviousPage.png",
                  ":/AccessControl/Log/Images/AccessControl/log/preDis.png", "Previous");
    m_pNextBtn = NavButton(m_pPageBar, "m_pNextBtn", ":/Orvane/Tree/Images/Public/Control/Tree/NextPage.png",
                           ":/AccessControl/Log/Images/AccessControl/log/nextDis.png", "Next");
    m_pLastPageBtn = NavButton(m_pPageBar, "m_pLastPageBtn", ":/Orvane/Tree/Images/Public/Control/Tree/LastPage.png",
                               ":/AccessControl/Log/Images/AccessControl/log/lastDis.png", "Last Page");
    for (QPushButton* b : {m_pHomePageBtn, m_pPreviousBtn, m_pNextBtn, m_pLastPageBtn})
        nav->addWidget(b);
    bar->addLayout(nav, 0, col++);
    bar->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, col++);
    auto* goLabel = new QLabel(FormText("Page"), m_pPageBar);
    goLabel->setObjectName(QStringLiteral("label_2"));
    m_pGoLabel = goLabel;
    bar->addWidget(goLabel, 0, col++);
    m_pPageEditLine = new TesselGUIToolkit::CLineEdit(m_pPageBar);
    m_pPageEditLine->setObjectName(QStringLiteral("m_pPageEditLine"));
    m_pPageEditLine->setFixedWidth(80);
    bar->addWidget(m_pPageEditLine, 0, col++);
    m_pJumpBtn = new TesselGUIToolkit::CPushButton(FormText("Go"), m_pPageBar);
    m_pJumpBtn->setObjectName(QStringLiteral("m_pJumpBtn"));
    bar->addWidget(m_pJumpBtn, 0, col++);
    outer->addWidget(m_pPageBar, 1, 0);
    setTabOrder(m_pTreeView, m_pPageCmbBox);
    setTabOrder(m_pPageCmbBox, m_pHomePageBtn);
    setTabOrder(m_pHomePageBtn, m_pPreviousBtn);
    setTabOrder(m_pPreviousBtn, m_pNextBtn);
    setTabOrder(m_pNextBtn, m_pLastPageBtn);
    setTabOrder(m_pLastPageBtn, m_pPageEditLine);

    OnCurrentPageChanged();
    OnPageReset(0, 1);
    connect(m_pHomePageBtn, &QPushButton::clicked, this, &CEventMutiPageWidget::OnHomePageClicked);
    connect(m_pPreviousBtn, &QPushButton::clicked, this, &CEventMutiPageWidget::OnPreviousBtnClicked);
    connect(m_pNextBtn, &QPushButton::clicked, this, &CEventMutiPageWidget::OnNextBtnClicked);
    connect(m_pLastPageBtn, &QPushButton::clicked, this, &CEventMutiPageWidget::OnLastPageBtnClicked);
    connect(m_pJumpBtn, &QPushButton::clicked, this, &CEventMutiPageWidget::OnJump);
    connect(m_pPageEditLine, &QLineEdit::returnPressed, this, &CEventMutiPageWidget::OnJump);
    // Connected first, so the bar shows the new page before the owner's slot runs.
    connect(this, &CEventMutiPageWidget::SignalPageChanged, this, &CEventMutiPageWidget::OnCurrentPageChanged);
    connect(m_pTreeView, qOverload<const QModelIndex&>(&TesselGUIToolkit::CAbstractItemView::SignalClicked), this,
            &CEventMutiPageWidget::OnCurrentIndexChanged);
    connect(m_pTreeView, &QAbstractItemView::doubleClicked, this, &CEventMutiPageWidget::OnItemDoubleClicked);
    connect(m_pTreeView,
            qOverload<const QModelIndex&, TesselGUIToolkit::CItemDataRole>(
                &TesselGUIToolkit::CAbstractItemView::SignalClicked),
            this, qOverload<QModelIndex, TesselGUIToolkit::CItemDataRole>(&CEventMutiPageWidget::SignalClicked));
    connect(m_pTreeView, qOverload<const QModelIndex&>(&TesselGUIToolkit::CAbstractItemView::SignalClicked), this,
            qOverload<QModelIndex>(&CEventMutiPageWidget::SignalClicked));
    connect(m_pPageEditLine, &QLineEdit::textChanged, this, &CEventMutiPageWidget::OnTextChanged);
    m_pPageCmbBox->hide();
}

CEventMutiPageWidget::~CEventMutiPageWidget() = default;

void CEventMutiPageWidget::SetPageValidator(int top)
{
    const QValidator* old = m_pPageEditLine->validator();
    m_pPageEditLine->setValidator(new TesselGUIToolkit::CIntValidator(1, top, this));
    delete old;
}

void CEventMutiPageWidget::SetModel(QAbstractItemModel* model, int mode)
{
    if (!model)
        return;
    m_iModelMode = mode;
    m_pTreeView->SetSortMode(true, 0);
    connect(m_pTreeView->header(), &QHeaderView::sectionClicked, this, &CEventMutiPageWidget::SignalSectionClicked,
            Qt::UniqueConnection);
    if (mode == 0) {
        m_pTreeView->setModel(model);
    } else if (mode == 1) {
        m_pProxyModel->setSourceModel(model);
        m_pTreeView->setModel(m_pProxyModel);
        connect(m_pTreeView->header(), &QHeaderView::sectionClicked, this, &CEventMutiPageWidget::OnSortTable,
                Qt::UniqueConnection);
    }
    m_pModel = model;
}

void CEventMutiPageWidget::SetPageInfo(int iTotalNum, int iCurrentPage)
{
    // A page size of 0 or less (a view without rows to fit) counts as one event a page.
    const int perPage = std::max(1, m_iItemsPerPage);
    m_iTotalNum = iTotalNum;
    m_iCurrentPage = iCurrentPage == 0 ? 1 : iCurrentPage;
    const int count = iTotalNum <= 0 ? 1 : (iTotalNum - 1) / perPage + 1;
    const int pages = std::max(count, iCurrentPage);
    m_pSumLabel->setText(QString::number(iTotalNum));
    m_pShowPageLabel->setText(QStringLiteral("%1/%2").arg(m_iCurrentPage).arg(pages));
    SetPageValidator(pages);
    if (pages != m_iTotalPage) {
        m_pPageEditLine->clear();
        m_iTotalPage = pages;
    }
    OnCurrentPageChanged();
}

void CEventMutiPageWidget::ShowPageControls(bool show)
{
    if (!show) {
        m_pPageBar->hide();
        return;
    }
    m_pPageBar->show();
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_pPageLabel, m_pShowPageLabel, m_pSumLabel, m_pTotal, m_pHomePageBtn,
                                         m_pLastPageBtn, m_pGoLabel, m_pJumpBtn, m_pPageEditLine})
        w->show();
}

void CEventMutiPageWidget::HidePageControls()
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_pPageCmbBox, m_pPageLabel, m_pShowPageLabel, m_pSumLabel, m_pTotal,
                                         m_pHomePageBtn, m_pLastPageBtn, m_pGoLabel, m_pJumpBtn, m_pPageEditLine})
        w->hide();
}

void CEventMutiPageWidget::SetPageSizeOptions(std::map<int, QString> options)
{
    m_pPageCmbBox->show();
    m_mapPageSizes = std::move(options);
    m_pPageCmbBox->blockSignals(true);
    m_pPageCmbBox->clear();
    for (const auto& option : m_mapPageSizes)
        m_pPageCmbBox->addItem(option.second, option.first);
    m_pPageCmbBox->blockSignals(false);
    connect(m_pPageCmbBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CEventMutiPageWidget::OnItemPerPageChanged, Qt::UniqueConnection);
}

void CEventMutiPageWidget::SetPageSizeIndex(int index)
{
    if (index >= m_pPageCmbBox->count())
        index = 0;
    m_pPageCmbBox->setCurrentIndex(index);
}

void CEventMutiPageWidget::SetPageSizeBoxVisible(bool visible)
{
    m_pPageCmbBox->setVisible(visible);
}

void CEventMutiPageWidget::SetIndentation(int indentation)
{
    m_pTreeView->setIndentation(indentation);
}

QList<QModelIndex> CEventMutiPageWidget::GetSelectedIndexes()
{
    return m_pTreeView->GetSelectedIndexes();
}

void CEventMutiPageWidget::ClearSelectedIndexes()
{
    m_pTreeView->ClearSelectedIndexes();
}

void CEventMutiPageWidget::OnHomePageClicked()
{
    m_iCurrentPage = 1;
    emit SignalPageChanged(0);
}

void CEventMutiPageWidget::OnPreviousBtnClicked()
{
    --m_iCurrentPage;
    emit SignalPageChanged(1);
}

void CEventMutiPageWidget::OnNextBtnClicked()
{
    ++m_iCurrentPage;
    emit SignalPageChanged(2);
}

void CEventMutiPageWidget::OnLastPageBtnClicked()
{
    m_iCurrentPage = m_iTotalPage;
    emit SignalPageChanged(3);
}

void CEventMutiPageWidget::OnJump()
{
    const QString text = m_pPageEditLine->text().trimmed();
    if (text.isEmpty())
        return;
    // The validator lets intermediate input such as "0" stand while typing.
    const auto* validator = qobject_cast<const TesselGUIToolkit::CIntValidator*>(m_pPageEditLine->validator());
    if (validator && !validator->IsInRange(text))
        return;
    const int page = text.toInt(nullptr, 10);
    if (page == m_iCurrentPage)
        return;
    m_iCurrentPage = page;
    emit SignalPageChanged(4);
}

void CEventMutiPageWidget::OnCurrentPageChanged(int)
{
    m_pHomePageBtn->setEnabled(m_iCurrentPage != 1);
    m_pPreviousBtn->setEnabled(m_iCurrentPage != 1);
    m_pNextBtn->setEnabled(m_iCurrentPage != m_iTotalPage);
    m_pLastPageBtn->setEnabled(m_iCurrentPage != m_iTotalPage);
    m_pShowPageLabel->setText(QStringLiteral("%1/%2").arg(m_iCurrentPage).arg(m_iTotalPage));
    SetPageValidator(m_iTotalPage);
}

void CEventMutiPageWidget::OnPageReset(int iTotalNum, int iTotalPage)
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

void CEventMutiPageWidget::OnItemPerPageChanged(int iIndex)
{
    int perPage = m_pPageCmbBox->itemData(iIndex, Qt::UserRole).toInt();
    if (perPage == 0) {
        // Fit to the view; a view without a row height gives one event a page.
        const int rowHeight = m_pTreeView->sizeHintForRow(0);
        const int free = m_pTreeView->height() - m_pTreeView->header()->sizeHint().height() -
                         m_pTreeView->horizontalScrollBar()->sizeHint().height();
        perPage = rowHeight > 0 ? free / rowHeight : 1;
    }
    m_iItemsPerPage = std::max(1, perPage);
    m_iCurrentPage = 1;
    SetPageInfo(m_iTotalNum, 1);
    emit SignalPageChanged(5);
}

void CEventMutiPageWidget::OnSortTable(int iColumn)
{
    auto* header = qobject_cast<QHeaderView*>(sender());
    if (!header)
        return;
    m_pProxyModel->sort(iColumn, header->sortIndicatorOrder());
}

QModelIndex CEventMutiPageWidget::Forwarded(const QModelIndex& index) const
{
    return m_iModelMode == 1 ? m_pProxyModel->mapToSource(index) : index;
}

void CEventMutiPageWidget::OnCurrentIndexChanged(QModelIndex index)
{
    if (m_iModelMode == 0 || m_iModelMode == 1)
        emit SignalCurrentIndexChanged(Forwarded(index));
}

void CEventMutiPageWidget::OnItemDoubleClicked(QModelIndex index)
{
    if (m_iModelMode == 0 || m_iModelMode == 1)
        emit SignalItemDoubleClicked(Forwarded(index));
}

void CEventMutiPageWidget::OnTextChanged(QString text)
{
    m_pPageEditLine->setToolTip(text);
}

} // namespace Doorward
