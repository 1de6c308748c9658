#include "ui/AdvancedConfig/AddCardWidget.h"

#include "ui/AdvancedConfig/SetCardPassWordWidget.h"
#include "ui/InformationQuery/AdvancedMutiPageWidget.h"
#include "ui/InformationQuery/MultiTreeView.h"

#include "TesselGUIToolkit/FilterLineEdit.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/PasswordLineEdit.h"
#include "TesselGUIToolkit/SecondarySortFilterModelEx.h"
#include "TesselGUIToolkit/ToolTip.h"
#include "TesselGUIToolkit/TreeViewItem.h"

#include <QColor>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QRegExp>
#include <QSpacerItem>
#include <QStyledItemDelegate>

namespace Doorward {

namespace {

constexpr int kIconRole = 436;
constexpr int kIconHintRole = 466;
constexpr int kHeaderWidthRole = 388;
const char kEditIcon[] = ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Edit.png";

void SetHeader(TesselGUIToolkit::CTreeViewModel* model, const char* context,
               const std::vector<std::pair<const char*, int>>& columns)
{
    model->SetColumnCount(static_cast<int>(columns.size()));
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        model->setHeaderData(c, Qt::Horizontal, QCoreApplication::translate(context, columns[c].first));
        model->setHeaderData(c, Qt::Horizontal, int(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
        model->setHeaderData(c, Qt::Horizontal, columns[c].second, kHeaderWidthRole);
    }
}

// Draws a password cell as dots; the text itself stays in the model for the opener.
class CMaskedTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale&) const override
    {
        return QString(value.toString().size(), QChar(0x25CF));
    }
};

} // namespace

CACCAddFirstCardModel::CACCAddFirstCardModel(QObject* parent) : TesselGUIToolkit::CTreeViewModel(parent)
{
    SetHeader(this, "Doorward::CACCAddFirstCardModel", {{"Card No.", 200}, {"Person Name", 200}});
}

CACCAddCardPWAuthModel::CACCAddCardPWAuthModel(QObject* parent) : TesselGUIToolkit::CTreeViewModel(parent)
{
    SetHeader(this, "Doorward::CACCAddCardPWAuthModel",
              {{"Card No.", 120}, {"Person Name", 120}, {"Password", 100}, {"Operation", 60}});
}

CAddCardWidget::CAddCardWidget(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    QWidget* form = GetSetUpUiWidget();
    form->setObjectName(QStringLiteral("CAddCardWidget"));
    auto* grid = new QGridLayout(form);
    grid->setSpacing(4);
    grid->setContentsMargins(5, 0, 5, 0);
    auto* bar = new QWidget(form);
    bar->setObjectName(QStringLiteral("widget"));
    bar->setFixedHeight(30);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setSpacing(4);
    barLayout->setContentsMargins(0, 0, 0, 0);
    m_pOperationLabelName = new TesselGUIToolkit::CLabel(bar);
    m_pOperationLabelName->setObjectName(QStringLiteral("m_pOperationLabelName"));
    barLayout->addWidget(m_pOperationLabelName);
    barLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addWidget(bar, 0, 0);
    m_pFilterLineEdit = new TesselGUIToolkit::CFilterLineEdit(form);
    m_pFilterLineEdit->setObjectName(QStringLiteral("m_pFilterLineEdit"));
    m_pFilterLineEdit->setFixedHeight(23);
    m_pFilterLineEdit->setMaxLength(1024);
    grid->addWidget(m_pFilterLineEdit, 1, 0);
    m_pMultiPageWidget = new CAdvancedMutiPageWidget(form);
    m_pMultiPageWidget->setObjectName(QStringLiteral("m_pMultiPageWidget"));
    m_pMultiPageWidget->SetIndentation(0);
    m_pMultiPageWidget->SetItemPerPageVisible(false);
    grid->addWidget(m_pMultiPageWidget, 2, 0);
    grid->setRowStretch(2, 1);

    setFixedSize(450, 600);
    SetCloseBtnVisible(true);
    SetConfirmBtnText(QStringLiteral("OK"));
    ReConnect(GetConfirmBtn(), &QPushButton::clicked, this, &CAddCardWidget::OnConfirmBtnClicked);
    connect(m_pFilterLineEdit, &TesselGUIToolkit::CFilterLineEdit::SignalFilterChanged, this,
            &CAddCardWidget::OnReapplyLineEditFilter);
    connect(m_pMultiPageWidget, &CAdvancedMutiPageWidget::SignalPageChanged, this, &CAddCardWidget::OnPageChanged);
    connect(m_pMultiPageWidget,
            qOverload<QModelIndex, TesselGUIToolkit::CItemDataRole>(&CAdvancedMutiPageWidget::SignalClicked), this,
            &CAddCardWidget::OnEditPassWordItemClicked);
    connect(m_pMultiPageWidget, &CAdvancedMutiPageWidget::SignalSectionClicked, this, &CAddCardWidget::OnHeaderClicked);
    connect(m_pMultiPageWidget, &CAdvancedMutiPageWidget::SignalItemDoubleClicked, this,
            &CAddCardWidget::SignalItemDoubleClicked);
}

CAddCardWidget::~CAddCardWidget() = default;

void CAddCardWidget::ClearSelectedIndexes()
{
    m_pMultiPageWidget->ClearSelectedIndexes();
}

void CAddCardWidget::SetOperationText(const QString& text)
{
    m_pOperationLabelName->SetText(text);
}

void CAddCardWidget::ClearFilterText()
{
    m_pFilterLineEdit->clear();
}

QAbstractItemModel* CAddCardWidget::ShownModel() const
{
    return PasswordLayout() ? m_pPWAuthModel : m_pFirstCardModel;
}

void CAddCardWidget::SetCardModel(QAbstractItemModel* pModel, int iMode)
{
    if (!pModel || iMode == -1)
        return;
    m_iMode = iMode;
    m_iTotalNum = pModel->rowCount();
    m_iCurPage = 1;
    m_pMultiPageWidget->UpdatePageInfo(m_iTotalNum, 1);
    m_listMarkedIndex.clear();
    m_editIndex = QPersistentModelIndex();

    auto* proxy = new TesselGUIToolkit::CSecondarySortFilterModelEx(this);
    if (m_pSortFilterModel) {
        // The view lets go of the old proxy before it goes.
        m_pSortFilterModel->setSourceModel(nullptr);
        m_pSortFilterModel->deleteLater();
    }
    m_pSortFilterModel = proxy;

    TesselGUIToolkit::CTreeViewModel* oldPage = m_pPageModel;
    m_pPageModel = nullptr;
    m_pFirstCardSrcModel = PasswordLayout() ? nullptr : pModel;
    m_pPWAuthSrcModel = PasswordLayout() ? pModel : nullptr;
    if (m_iTotalNum > kRowsPerPage) {
        if (PasswordLayout())
            m_pPageModel = new CACCAddCardPWAuthModel(this);
        else
            m_pPageModel = new CACCAddFirstCardModel(this);
    }
    m_pFirstCardModel = PasswordLayout() ? nullptr : (m_pPageModel ? m_pPageModel : pModel);
    m_pPWAuthModel = PasswordLayout() ? (m_pPageModel ? m_pPageModel : pModel) : nullptr;
    if (m_pPageModel)
        CopyPage();

    CMultiTreeView* view = m_pMultiPageWidget->GetTreeView();
    view->setItemDelegateForColumn(2, PasswordLayout() ? new CMaskedTextDelegate(view) : nullptr);
    SetUpProxy();
    // Through the view, so that its sort indicator agrees and a page change keeps the order.
    view->sortByColumn(0, Qt::AscendingOrder);
    SelectFirstRow();
    if (oldPage)
        oldPage->deleteLater();
}

void CAddCardWidget::CopyPage()
{
    QAbstractItemModel* source = PasswordLayout() ? m_pPWAuthSrcModel : m_pFirstCardSrcModel;
    if (!m_pPageModel || !source)
        return;
    int rows = m_iTotalNum;
    if (m_iTotalNum > kRowsPerPage)
        rows = m_iCurPage * kRowsPerPage > m_iTotalNum ? m_iTotalNum % kRowsPerPage : kRowsPerPage;
    m_pPageModel->Clear();
    QList<TesselGUIToolkit::CTreeViewItem*> items;
    const int first = (m_iCurPage - 1) * kRowsPerPage;
    for (int r = first; r < first + rows && r < source->rowCount(); ++r) {
        auto* item = new TesselGUIToolkit::CTreeViewItem();
        const QModelIndex card = source->index(r, 0);
        item->SetText(0, card.data().toString());
        item->SetData(0, kCardIdRole, card.data(kCardIdRole));
        item->SetText(1, source->index(r, 1).data().toString());
        if (PasswordLayout()) {
            item->SetText(2, source->index(r, 2).data().toString());
            item->SetData(3, kIconRole, QPixmap(QString::fromLatin1(kEditIcon)));
            item->SetData(3, kIconHintRole, tr("Edit"));
        }
        items.append(item);
    }
    m_pPageModel->insertRows(0, items);
}

void CAddCardWidget::SetUpProxy()
{
    m_pSortFilterModel->setSourceModel(ShownModel());
    m_pSortFilterModel->SetFilterMode(0);
    m_pSortFilterModel->setFilterKeyColumn(-1);
    m_pMultiPageWidget->SetModel(m_pSortFilterModel, 0);
}

void CAddCardWidget::SelectFirstRow()
{
    CMultiTreeView* view = m_pMultiPageWidget->GetTreeView();
    if (!m_pSortFilterModel || m_pSortFilterModel->rowCount() == 0) {
        view->ClearSelectedIndexes();
        return;
    }
    const QModelIndex first = m_pSortFilterModel->index(0, 0);
    view->setCurrentIndex(first);
    view->ClearSelectedIndexes();
    view->AppendSelectedIndex(first);
}

void CAddCardWidget::OnPageChanged()
{
    if (m_iMode == -1)
        return;
    m_iCurPage = m_pMultiPageWidget->GetCurrentPage();
    // Marks and an open edit belong to the rows of the page left.
    m_listMarkedIndex.clear();
    m_editIndex = QPersistentModelIndex();
    CopyPage();
    SetUpProxy();
    SelectFirstRow();
    m_pMultiPageWidget->UpdatePageInfo(m_iTotalNum, m_iCurPage);
}

void CAddCardWidget::OnReapplyLineEditFilter(QString text)
{
    const QString t = text.trimmed();
    m_pFilterLineEdit->setToolTip(t);
    if (!m_pSortFilterModel)
        return;
    m_pSortFilterModel->setFilterKeyColumn(-1);
    m_pSortFilterModel->setFilterRegExp(QRegExp(t, Qt::CaseInsensitive, QRegExp::RegExp));
    SelectFirstRow();
}

void CAddCardWidget::OnHeaderClicked(int)
{
    SelectFirstRow();
}

QList<std::string> CAddCardWidget::GetSelectedCards()
{
    QList<std::string> out;
    if (!m_pSortFilterModel || !m_pSortFilterModel->sourceModel())
        return out;
    QAbstractItemModel* shown = m_pSortFilterModel->sourceModel();
    for (const QModelIndex& index : m_pMultiPageWidget->GetTreeView()->GetSelectedIndexes()) {
        const QModelIndex row = m_pSortFilterModel->mapToSource(index);
        out << shown->index(row.row(), 0).data(kCardIdRole).toString().toStdString();
    }
    return out;
}

QList<QMap<std::string, std::string>> CAddCardWidget::GetSelectedCardPasswords()
{
    QList<QMap<std::string, std::string>> out;
    if (!m_pSortFilterModel || !m_pSortFilterModel->sourceModel())
        return out;
    QAbstractItemModel* shown = m_pSortFilterModel->sourceModel();
    for (const QModelIndex& index : m_pMultiPageWidget->GetTreeView()->GetSelectedIndexes()) {
        const int row = m_pSortFilterModel->mapToSource(index).row();
        QMap<std::string, std::string> entry;
        entry.insert(shown->index(row, 0).data(kCardIdRole).toString().toStdString(),
                     shown->index(row, 2).data().toString().toStdString());
        out << entry;
    }
    return out;
}

bool CAddCardWidget::IsPasswordDuplicated(const QList<QMap<std::string, std::string>>& list)
{
    for (int i = 0; i < list.size(); ++i) {
        const std::string a = list[i].isEmpty() ? std::string() : list[i].first();
        for (int j = i + 1; j < list.size(); ++j) {
            const std::string b = list[j].isEmpty() ? std::string() : list[j].first();
            if (a == b) {
                m_bPassWordEmpty = a.empty();
                return true;
            }
        }
    }
    return false;
}

void CAddCardWidget::PaintRows(const QList<QPersistentModelIndex>& shownRows, const QColor& colour)
{
    for (const QPersistentModelIndex& row : shownRows) {
        if (!row.isValid())
            continue;
        QAbstractItemModel* model = const_cast<QAbstractItemModel*>(row.model());
        for (int c = 0; c < 3; ++c)
            model->setData(model->index(row.row(), c), colour, Qt::ForegroundRole);
    }
}

void CAddCardWidget::OnConfirmBtnClicked()
{
    if (m_iMode == -1)
        return;
    if (!PasswordLayout()) {
        emit SignalConfirmBtnClicked();
        return;
    }
    if (!IsPasswordDuplicated(GetSelectedCardPasswords())) {
        emit SignalConfirmBtnClicked();
        return;
    }
    if (m_bPassWordEmpty) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(tr("Password cannot be empty!"), this,
                                                                              false, false, false);
        m_bPassWordEmpty = false;
        return;
    }
    m_listMarkedIndex.clear();
    for (const QModelIndex& index : m_pMultiPageWidget->GetTreeView()->GetSelectedIndexes())
        m_listMarkedIndex << QPersistentModelIndex(m_pSortFilterModel->mapToSource(index));
    PaintRows(m_listMarkedIndex, QColor(Qt::red));
    TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(tr("Duplicated password. Please try again."),
                                                                          this, false, false, false);
}

void CAddCardWidget::OnEditPassWordItemClicked(QModelIndex index, TesselGUIToolkit::CItemDataRole role)
{
    if (static_cast<int>(role) != kIconRole || !PasswordLayout() || !m_pSortFilterModel ||
        !m_pMultiPageWidget->GetTreeView()->model())
        return;
    EditCardPassword(m_pSortFilterModel->mapToSource(index));
}

void CAddCardWidget::EditCardPassword(const QModelIndex& shownIndex)
{
    if (!shownIndex.isValid())
        return;
    QAbstractItemModel* shown = m_pSortFilterModel->sourceModel();
    const QString cardNo = shown->index(shownIndex.row(), 0).data().toString();
    const QString password = shown->index(shownIndex.row(), 2).data().toString();
    if (!m_pSetCardPassWordWidget) {
        m_pSetCardPassWordWidget = new CSetCardPassWordWidget(this);
        connect(m_pSetCardPassWordWidget, &CSetCardPassWordWidget::SignalConfirmBtnClicked, this,
                &CAddCardWidget::OnCardSettingConfirmBtnClicked);
    }
    m_pSetCardPassWordWidget->SetTitle(tr("Password Settings"));
    m_pSetCardPassWordWidget->SetCardNo(cardNo);
    m_pSetCardPassWordWidget->SetPassWord(password);
    m_pSetCardPassWordWidget->SetPassWordFocus();
    m_editIndex = QPersistentModelIndex(shown->index(shownIndex.row(), 0));
    const int result = m_pSetCardPassWordWidget->exec();
    const QPersistentModelIndex edited = m_editIndex;
    m_editIndex = QPersistentModelIndex();
    if (result != QDialog::Accepted || !edited.isValid())
        return;
    const QString newPassword = m_pSetCardPassWordWidget->GetPassWord();
    shown->setData(shown->index(edited.row(), 2), newPassword, Qt::EditRole);
    // A page copy is rebuilt from the opener's rows at the next page change: the opener's row
    // takes the password too, so it is not lost.
    if (m_pPageModel && shown == m_pPageModel) {
        QAbstractItemModel* source = m_pPWAuthSrcModel;
        const int sourceRow = (m_iCurPage - 1) * kRowsPerPage + edited.row();
        if (source && sourceRow < source->rowCount())
            source->setData(source->index(sourceRow, 2), newPassword, Qt::EditRole);
    }
}

void CAddCardWidget::OnCardSettingConfirmBtnClicked()
{
    if (!m_pSetCardPassWordWidget)
        return;
    const QString password = m_pSetCardPassWordWidget->GetPassWord();
    if (!QRegExp(QStringLiteral("[0-9]{4,8}"), Qt::CaseSensitive).exactMatch(password)) {
        TesselGUIToolkit::CPasswordLineEdit* edit = m_pSetCardPassWordWidget->GetPassWordLineEdit();
        TesselGUIToolkit::CToolTip::ShowText(edit->mapToGlobal(QPoint(0, 0)),
                                             tr("The password must be 4 to 8 numbers."), nullptr);
        return;
    }
    PaintRows(m_listMarkedIndex, QColor(Qt::black));
    m_listMarkedIndex.clear();
    m_pSetCardPassWordWidget->accept();
}

} // namespace Doorward
