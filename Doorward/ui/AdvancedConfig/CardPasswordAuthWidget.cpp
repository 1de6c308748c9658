#include "ui/AdvancedConfig/CardPasswordAuthWidget.h"

#include "controller/AdvancedConfig/DeviceRuleReader.h"
#include "logical/HostPointerHolder.h"
#include "controller/Auxiliary/RunWithChaseDialog.h"
#include "logical/AdvancedConfig/CardPassWordAuthMgr.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/AdvancedConfig/ConfigPageParts.h"
#include "ui/Common/ControlToolWidget.h"
#include "ui/Common/DownLoadWidget.h"
#include "ui/Common/TreeViewWidget.h"
#include "ui/InformationQuery/AdvancedMutiPageWidget.h"
#include "ui/InformationQuery/MultiTreeView.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/FilterLineEdit.h"
#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/SecondarySortFilterModelEx.h"
#include "TesselGUIToolkit/StandardItem.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/ToolTip.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/InformationMgr.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExp>
#include <QSpacerItem>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <unordered_set>

namespace Doorward {

namespace {

using Model = CACCCardPasswordAuthWidgetModel;
constexpr int kPasswordColumn = 2;
constexpr int kStatusColumn = 3;

QString FormText(const char* text)
{
    return QCoreApplication::translate("CCardPasswordAuthWidget", text);
}

// The password column shows dots and edits in password mode.
class CPasswordDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale&) const override
    {
        return QString(value.toString().size(), QChar(0x25CF));
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setEchoMode(QLineEdit::Password);
        return editor;
    }
};

CardPwdParam ToParam(const conduit::CardPwdCfg& cfg)
{
    CardPwdParam param;
    param.Reserved1 = cfg.reserved1;
    param.Reserved2 = cfg.reserved2;
    for (const conduit::CardPwdInfo& card : cfg.cards)
        param.Cards.push_back({card.isValid, card.cardNo, card.passwd});
    return param;
}

} // namespace

CACCCardPasswordAuthWidgetModel::CACCCardPasswordAuthWidgetModel(QObject* parent)
    : TesselGUIToolkit::CTreeViewModel(parent)
{
    SetColumnCount(4);
    const char* headers[] = {"Card No.", "Person Name", "Password", "Status"};
    const int widths[] = {110, 110, 120, 160};
    for (int c = 0; c < 4; ++c) {
        setHeaderData(c, Qt::Horizontal, QCoreApplication::translate("Doorward::CCardPasswordAuthWidget", headers[c]));
        setHeaderData(c, Qt::Horizontal, widths[c], 388);
        setHeaderData(c, Qt::Horizontal, int(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
    }
}

void CCardPasswordAuthWidgetForm::Setup(QWidget* page)
{
    const ConfigPageParts::Frame frame =
        ConfigPageParts::SetupFrame(page, "CCardPasswordAuthWidget", 1020, 666, "widget1", "m_pDeviceTreeWidget");
    widget1 = frame.left;
    m_pDeviceTreeWidget = frame.tree;
    m_pShow = frame.show;
    QVBoxLayout* main = frame.main;
    m_pToolWidget = new CControlToolWidget(m_pShow);
    m_pToolWidget->setObjectName(QStringLiteral("m_pToolWidget"));
    main->addWidget(m_pToolWidget);
    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(8, 0, 8, 0);
    m_pBtn_Enable = new QPushButton(FormText("Enable"), m_pShow);
    m_pBtn_Enable->setObjectName(QStringLiteral("m_pBtn_Enable"));
    m_pBtn_Enable->setFixedSize(80, 23);
    m_pBtn_Disable = new QPushButton(FormText("Disable"), m_pShow);
    m_pBtn_Disable->setObjectName(QStringLiteral("m_pBtn_Disable"));
    m_pBtn_Disable->setFixedSize(80, 23);
    buttons->addWidget(m_pBtn_Enable);
    buttons->addWidget(m_pBtn_Disable);
    buttons->addItem(new QSpacerItem(178, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pComboBox_Filter = new TesselGUIToolkit::CComboBox(m_pShow);
    m_pComboBox_Filter->setObjectName(QStringLiteral("m_pComboBox_Filter"));
    m_pComboBox_Filter->setFixedWidth(80);
    buttons->addWidget(m_pComboBox_Filter);
    m_pFilterLineEdit = new TesselGUIToolkit::CFilterLineEdit(m_pShow);
    m_pFilterLineEdit->setObjectName(QStringLiteral("m_pFilterLineEdit"));
    m_pFilterLineEdit->setFixedSize(230, 23);
    buttons->addWidget(m_pFilterLineEdit);
    main->addLayout(buttons);
    m_pCardPasswordAuthWidget = new CAdvancedMutiPageWidget(m_pShow);
    m_pCardPasswordAuthWidget->setObjectName(QStringLiteral("m_pCardPasswordAuthWidget"));
    main->addWidget(m_pCardPasswordAuthWidget, 1);
}

CCardPasswordAuthWidget::CCardPasswordAuthWidget(QWidget* parent) : QWidget(parent)
{
    m_ui.Setup(this);
    m_ui.m_pDeviceTreeWidget->SetDownLoadBtnToolTip(tr("Password Authentication Downloading"));
    m_ui.m_pFilterLineEdit->setMaxLength(1024);
    m_ui.m_pComboBox_Filter->addItem(tr("All"), 0);
    m_ui.m_pComboBox_Filter->addItem(tr("Unsettled"), 1);
    m_ui.m_pComboBox_Filter->addItem(tr("Settled"), 2);

    m_pModel = new CACCCardPasswordAuthWidgetModel(this);
    m_pFilter = new TesselGUIToolkit::CSecondarySortFilterModelEx(this);
    m_pFilter->SetFilterMode(0);
    m_pFilter->setFilterKeyColumn(-1);
    m_pFilter->SetSecondaryFilterRole(Model::kPasswordSetRole);
    m_pFilter->SetSecondaryFilterKeyColumn(kPasswordColumn);
    m_pFilter->setSourceModel(m_pModel);
    m_ui.m_pCardPasswordAuthWidget->SetModel(m_pFilter, 0);
    m_ui.m_pCardPasswordAuthWidget->GetTreeView()->setItemDelegateForColumn(kPasswordColumn,
                                                                            new CPasswordDelegate(this));
    m_pDownloadModel = new TesselGUIToolkit::CStandardItemModel(this);
    Viewhub::ZebDeviceNodeParam filter;
    m_pDeviceModel = new Viewhub::CIACSDeviceManagerModel(
        filter, Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager(),
        Viewhub::ControllerDeviceAbilityParam(), this);

    m_ui.m_pBtn_Enable->setEnabled(false);
    m_ui.m_pBtn_Disable->setEnabled(false);
    m_ui.m_pCardPasswordAuthWidget->GetTreeView()->setColumnHidden(kStatusColumn, true);
    m_ui.m_pToolWidget->SetAddBtnHidden(true);
    m_ui.m_pToolWidget->SetDeleteBtnHidden(true);
    m_ui.m_pToolWidget->SetCopyToBtnHidden(true);
    m_ui.m_pToolWidget->SetSaveBtnEnabled(false);
    m_ui.m_pToolWidget->SetTitle(tr("Card List"));
    m_ui.m_pDeviceTreeWidget->SetModel(m_pDeviceModel);
    m_ui.m_pDeviceTreeWidget->GetTreeView()->SetColumnResizeToContents(0);
    if (m_pDeviceModel->rowCount() == 0)
        m_ui.m_pDeviceTreeWidget->EnableDownLoadBtn(false);

    CAdvancedMutiPageWidget* table = m_ui.m_pCardPasswordAuthWidget;
    CMultiTreeView* view = table->GetTreeView();
    connect(table, &CAdvancedMutiPageWidget::SignalPageChanged, this, &CCardPasswordAuthWidget::OnPageChanged);
    connect(m_ui.m_pDeviceTreeWidget, &CTreeViewWidget::SignalDownLoadBtnClicked, this,
            &CCardPasswordAuthWidget::OnDownLoadBtnClicked);
    connect(m_ui.m_pDeviceTreeWidget, &CTreeViewWidget::SignalItemSelected, this, [this](QModelIndex index) {
        m_bFromPanel = true;
        OnContrllerTreeItemChange(index);
    });
    connect(m_ui.m_pFilterLineEdit, &TesselGUIToolkit::CFilterLineEdit::SignalFilterChanged, this,
            &CCardPasswordAuthWidget::OnReapplyLineEditFilter);
    connect(table, &CAdvancedMutiPageWidget::SignalSectionClicked, this, &CCardPasswordAuthWidget::OnHeaderClicked);
    connect(table, qOverload<QModelIndex>(&CAdvancedMutiPageWidget::SignalClicked), this,
            &CCardPasswordAuthWidget::OnBtnStateChanged);
    ConnectPasswordChanges(true);
    connect(m_ui.m_pBtn_Enable, &QPushButton::clicked, this, &CCardPasswordAuthWidget::OnEnableBtnClicked);
    connect(m_ui.m_pBtn_Disable, &QPushButton::clicked, this, &CCardPasswordAuthWidget::OnDisableBtnClicked);
    connect(m_ui.m_pToolWidget, &CControlToolWidget::SignalSaveBtnClicked, this,
            &CCardPasswordAuthWidget::OnSaveBtnClicked);
    connect(m_ui.m_pComboBox_Filter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CCardPasswordAuthWidget::OnFileterComboxChanged);
    if (view->selectionModel())
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &CCardPasswordAuthWidget::OnSelectionChanged);
    connect(view, &CMultiTreeView::SignalTextChanged, this, &CCardPasswordAuthWidget::OnPasswordEditTextChanged);
    connect(view, qOverload<const QModelIndex&>(&TesselGUIToolkit::CAbstractItemView::SignalClicked), this,
            &CCardPasswordAuthWidget::OnItemClicked);
    m_ui.m_pBtn_Enable->hide();
    m_ui.m_pBtn_Disable->hide();
    m_ui.m_pComboBox_Filter->hide();
}

CCardPasswordAuthWidget::~CCardPasswordAuthWidget() = default;

void CCardPasswordAuthWidget::ConnectPasswordChanges(bool on)
{
    if (on)
        connect(m_pModel, &QAbstractItemModel::dataChanged, this, &CCardPasswordAuthWidget::OnPasswordChanged,
                Qt::UniqueConnection);
    else
        disconnect(m_pModel, &QAbstractItemModel::dataChanged, this, &CCardPasswordAuthWidget::OnPasswordChanged);
}

void CCardPasswordAuthWidget::ShowNotice(const QString& text)
{
    TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
        text, this, false, false, false);
}

bool CCardPasswordAuthWidget::HasCurrentDevice() const
{
    return m_ui.m_pDeviceTreeWidget->GetCurrentIndex().isValid();
}

void CCardPasswordAuthWidget::OnContrllerTreeItemChange(QModelIndex index)
{
    const bool fromPanel = m_bFromPanel;
    m_bFromPanel = false;
    if (!index.isValid() || isHidden()) {
        m_pModel->Clear();
        m_ui.m_pToolWidget->SetSaveBtnEnabled(false);
        return;
    }
    m_pModel->Clear();
    if (fromPanel)
        m_bReload = true;
    m_ui.m_pCardPasswordAuthWidget->setEnabled(m_bHasRight);
    if (index.row() != m_nLastDeviceRow) {
        m_nLastDeviceRow = index.row();
        m_ui.m_pCardPasswordAuthWidget->UpdatePageInfo(0, 1);
        m_nCurrentPage = 1;
        m_ui.m_pCardPasswordAuthWidget->ClearSelectedIndexes();
    }
    const std::string guid = index.data(Model::kDeviceGuidRole).toString().toStdString();
    if (m_bReload) {
        const int read = RunWithChaseDialog(this, &CCardPasswordAuthWidget::LoadDevicePasswordConfig, guid, this,
                                            QString::fromLatin1(kLoadingGif), tr("Processing..."));
        m_strConfigDevice = guid;
        m_bConfigRead = read == 0;
        if (m_bConfigRead) {
            std::unordered_set<std::string> reported;
            for (const conduit::CardPwdInfo& card : m_cfg.cards)
                reported.insert(card.cardNo);
            for (const conduit::CardParamItem& card : m_cards.vecCards) {
                if (reported.insert(card.strCardNo).second)
                    m_cfg.cards.push_back({0, card.strCardNo, std::string()});
            }
        } else {
            // A partial configuration would wipe the controller's other passwords when sent.
            m_cfg = conduit::CardPwdCfg();
        }
        m_bReload = false;
    }
    m_ui.m_pToolWidget->SetSaveBtnEnabled(m_bHasRight && m_bConfigRead);
    m_nTotal = static_cast<int>(m_cfg.cards.size());
    if (!m_bPageChanged)
        m_ui.m_pCardPasswordAuthWidget->UpdatePageInfo(m_nTotal, m_ui.m_pCardPasswordAuthWidget->GetCurrentPage());
    m_bPageChanged = false;
    const int pages = std::max(1, (m_nTotal + kRowsPerPage - 1) / kRowsPerPage);
    if (m_nCurrentPage > pages) {
        m_nCurrentPage = pages;
        m_ui.m_pCardPasswordAuthWidget->UpdatePageInfo(m_nTotal, m_nCurrentPage);
    }
    ShowCurrentPage();
}

int CCardPasswordAuthWidget::LoadDevicePasswordConfig(std::string device)
{
    m_cfg = conduit::CardPwdCfg();
    m_cards = conduit::AllCardParam();
    const bool passwords = CDeviceRuleReader::GetCardPasswords(device, m_cfg);
    const bool cards = CDeviceRuleReader::GetDeviceCards(device, m_cards);
    return passwords && cards ? 0 : -1;
}

void CCardPasswordAuthWidget::ShowCurrentPage()
{
    ConnectPasswordChanges(false);
    m_pModel->Clear();
    const int total = static_cast<int>(m_cfg.cards.size());
    const int pages = std::max(1, (total + kRowsPerPage - 1) / kRowsPerPage);
    if (m_nCurrentPage > pages)
        m_nCurrentPage = pages;
    const QString device = QString::fromStdString(m_strConfigDevice);
    CCardManager* cards = Keel::CSingleton<CCardManager>::Instance();
    CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
    QList<TesselGUIToolkit::CTreeViewItem*> rows;
    for (int i = (m_nCurrentPage - 1) * kRowsPerPage; i < std::min(total, m_nCurrentPage * kRowsPerPage); ++i) {
        const conduit::CardPwdInfo& entry = m_cfg.cards[i];
        const QString cardNo = QString::fromStdString(entry.cardNo);
        QString cardGuid;
        QString person = cardNo;
        if (CRefPtr<CCard> card = cards->GetCardByCardNo(entry.cardNo)) {
            cardGuid = QString::fromStdString(card->GetCardID());
            if (CRefPtr<CPersonel> holder = persons->GetPersonelByID(card->GetCardHolderID()))
                person = QString::fromUtf8(holder->GetPersonelName().c_str());
        }
        auto* item = new TesselGUIToolkit::CTreeViewItem();
        item->SetText(0, cardNo);
        item->SetData(0, Model::kCardGuidRole, cardGuid);
        item->SetData(0, Model::kDeviceGuidRole, device);
        item->SetText(1, person);
        const QString password = QString::fromStdString(entry.passwd);
        item->SetText(kPasswordColumn, password);
        item->SetData(kPasswordColumn, Model::kValueRole, password);
        item->SetData(kPasswordColumn, Model::kPasswordSetRole, password.isEmpty() ? "0" : "1");
        item->SetData(kPasswordColumn, Model::kPromptRole, tr("Please input authentication password."));
        item->SetData(kPasswordColumn, Qt::ForegroundRole, QColor(Qt::blue));
        item->SetFlags(kPasswordColumn, Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
        QString status;
        if (entry.isValid != 0)
            status = tr("Enable");
        else if (!password.isEmpty())
            status = tr("Disable");
        item->SetText(kStatusColumn, status);
        item->SetData(kStatusColumn, Model::kValueRole, entry.isValid != 0 ? 1 : 0);
        rows.append(item);
    }
    m_pModel->insertRows(0, rows);
    ConnectPasswordChanges(true);
}

bool CCardPasswordAuthWidget::CheckPassword(const QString& text, const QModelIndex& cell)
{
    CMultiTreeView* view = m_ui.m_pCardPasswordAuthWidget->GetTreeView();
    const QModelIndex shown = m_pFilter->mapFromSource(cell);
    const QRect rect = shown.isValid() ? view->visualRect(shown) : QRect();
    const QPoint at = view->viewport()->mapToGlobal(rect.bottomLeft());
    if (!QRegExp(QStringLiteral("[0-9]{4,8}")).exactMatch(text)) {
        TesselGUIToolkit::CToolTip::ShowText(at, tr("The password must be 4 to 8 numbers."), view);
        return false;
    }
    for (int r = 0; r < m_pModel->rowCount(); ++r) {
        if (r == cell.row())
            continue;
        const QString other = m_pModel->index(r, kPasswordColumn).data(Model::kValueRole).toString();
        if (!other.isEmpty() && other == text) {
            TesselGUIToolkit::CToolTip::ShowText(at, tr("Duplicated password. Please try again."), view);
            return false;
        }
    }
    return true;
}

void CCardPasswordAuthWidget::OnPasswordChanged(QModelIndex topLeft, QModelIndex bottomRight)
{
    if (topLeft != bottomRight || topLeft.column() != kPasswordColumn)
        return;
    const QString text = topLeft.data(Qt::DisplayRole).toString();
    const QString old = topLeft.data(Model::kValueRole).toString();
    if (text == old)
        return; // a change of another role of the cell
    const QModelIndex status = topLeft.sibling(topLeft.row(), kStatusColumn);
    const QModelIndex number = topLeft.sibling(topLeft.row(), 0);
    if (!status.isValid() || !number.isValid())
        return;
    const std::string cardNo = number.data().toString().toStdString();
    ConnectPasswordChanges(false);
    if (!text.isEmpty()) {
        if (!CheckPassword(text, topLeft)) {
            m_pModel->setData(topLeft, old, Qt::DisplayRole);
            m_pModel->setData(topLeft, old, Model::kValueRole);
            ConnectPasswordChanges(true);
            return;
        }
        for (conduit::CardPwdInfo& card : m_cfg.cards) {
            if (card.cardNo == cardNo)
                card.passwd = text.toStdString();
        }
        m_pModel->setData(topLeft, "1", Model::kPasswordSetRole);
        if (old.isEmpty()) {
            m_pModel->setData(status, tr("Enable"), Qt::DisplayRole);
            m_pModel->setData(status, 1, Model::kValueRole);
        }
        m_pModel->setData(topLeft, text, Model::kValueRole);
    } else {
        if (!old.isEmpty())
            m_pModel->setData(status, QString(), Qt::DisplayRole);
        for (conduit::CardPwdInfo& card : m_cfg.cards) {
            if (card.cardNo == cardNo)
                card.passwd.clear();
        }
        m_pModel->setData(status, 0, Model::kValueRole);
        m_pModel->setData(topLeft, "0", Model::kPasswordSetRole);
        m_pModel->setData(topLeft, QString(), Model::kValueRole);
    }
    ConnectPasswordChanges(true);
}

void CCardPasswordAuthWidget::OnSaveBtnClicked()
{
    if (!HasCurrentDevice())
        return;
    // Only the controller the configuration came from, and only a whole configuration.
    if (!m_bConfigRead || m_strConfigDevice.empty()) {
        ShowNotice(tr("Saving failed!"));
        return;
    }
    int withPassword = 0;
    for (const conduit::CardPwdInfo& card : m_cfg.cards)
        withPassword += card.passwd.empty() ? 0 : 1;
    if (withPassword > kMaxPasswords) {
        ShowNotice(tr("Only support %1 auth.").arg(kMaxPasswords));
        return;
    }
    const int result = RunWithChaseDialog(this, &CCardPasswordAuthWidget::SaveToDevice, m_strConfigDevice, this,
                                          QString::fromLatin1(kLoadingGif), tr("Processing..."));
    ShowNotice(result == 1 ? tr("Saving succeeded.") : tr("Saving failed!"));
}

int CCardPasswordAuthWidget::SaveToDevice(std::string device)
{
    return Keel::CSingleton<CCardPassWordAuthMgr>::Instance()->LGCCardPassWordAuthSet(device, ToParam(m_cfg)) ? 1 : 0;
}

void CCardPasswordAuthWidget::FillDownloadDeviceModel()
{
    ConfigPageParts::FillDeviceChoiceModel(m_pDownloadModel, m_pDeviceModel, tr("All Devices"), false);
}

void CCardPasswordAuthWidget::OnDownLoadBtnClicked()
{
    if (!m_bConfigRead) {
        // The shown controller's read failed: its partial list would overwrite the others.
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("Password authentication downloading failed."), TesselGUIToolkit::GetIndependentWindow(this));
        return;
    }
    CDownLoadWidget dialog(this);
    dialog.SetTitle(tr("Download Password Authentication"));
    dialog.SetTreeTitle(tr("Please select the controller to download for Password Authentication") + tr(":"));
    FillDownloadDeviceModel();
    dialog.SetModel(m_pDownloadModel);
    dialog.ExpandAll(QModelIndex());
    dialog.ClearTreeItemsCheck();
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QList<std::string> devices = dialog.GetCheckedItems();
    const int result = RunWithChaseDialog(this, &CCardPasswordAuthWidget::DownloadToDevices, devices, this,
                                          QString::fromLatin1(kLoadingGif), tr("Processing"));
    const QString texts[] = {tr("Password authentication downloading succeeded."),
                             tr("Password authentication downloading partially succeeded."),
                             tr("Password authentication downloading failed.")};
    if (result >= 0 && result <= 2)
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            texts[result], TesselGUIToolkit::GetIndependentWindow(this));
}

int CCardPasswordAuthWidget::DownloadToDevices(QList<std::string> devices)
{
    int succeeded = 0;
    for (const std::string& device : devices) {
        if (Keel::CSingleton<CCardPassWordAuthMgr>::Instance()->LGCCardPassWordAuthSet(device, ToParam(m_cfg)))
            ++succeeded;
    }
    if (!devices.isEmpty() && succeeded == devices.size())
        return 0;
    return succeeded > 0 ? 1 : 2;
}

void CCardPasswordAuthWidget::OnPageChanged()
{
    m_bPageChanged = true;
    m_nCurrentPage = m_ui.m_pCardPasswordAuthWidget->GetCurrentPage();
    OnContrllerTreeItemChange(m_ui.m_pDeviceTreeWidget->GetCurrentIndex());
    m_ui.m_pCardPasswordAuthWidget->UpdatePageInfo(m_nTotal, m_nCurrentPage);
}

void CCardPasswordAuthWidget::SelectFirstRow()
{
    CAdvancedMutiPageWidget* table = m_ui.m_pCardPasswordAuthWidget;
    table->ClearSelectedIndexes();
    if (m_pFilter->rowCount() == 0)
        return;
    CMultiTreeView* view = table->GetTreeView();
    const QModelIndex first = view->model()->index(0, 0);
    view->setCurrentIndex(first);
    view->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->AppendSelectedIndex(first);
}

void CCardPasswordAuthWidget::OnReapplyLineEditFilter(QString text)
{
    const QString trimmed = text.trimmed();
    m_pFilter->setFilterRegExp(QRegExp(trimmed, Qt::CaseInsensitive));
    m_ui.m_pFilterLineEdit->setToolTip(trimmed);
    SelectFirstRow();
}

void CCardPasswordAuthWidget::OnHeaderClicked(int column)
{
    Q_UNUSED(column);
    if (m_pFilter->rowCount() > 0)
        SelectFirstRow();
}

void CCardPasswordAuthWidget::OnBtnStateChanged(QModelIndex index)
{
    Q_UNUSED(index);
}

void CCardPasswordAuthWidget::OnEnableBtnClicked() {}

void CCardPasswordAuthWidget::OnDisableBtnClicked() {}

void CCardPasswordAuthWidget::OnFileterComboxChanged() {}

void CCardPasswordAuthWidget::OnSelectionChanged() {}

void CCardPasswordAuthWidget::OnPasswordEditTextChanged(QString strNewText)
{
    Q_UNUSED(strNewText);
    m_ui.m_pToolWidget->SetSaveBtnEnabled(m_bHasRight && HasCurrentDevice() && m_bConfigRead);
}

void CCardPasswordAuthWidget::OnItemClicked(QModelIndex miIndex)
{
    if (miIndex.column() == kPasswordColumn)
        m_ui.m_pToolWidget->SetSaveBtnEnabled(false);
}

void CCardPasswordAuthWidget::SetOperationRight(bool bRight)
{
    m_bHasRight = bRight;
    m_ui.m_pCardPasswordAuthWidget->setEnabled(bRight);
    if (!bRight) {
        m_ui.m_pToolWidget->SetSaveBtnEnabled(false);
        return;
    }
    if (m_pDeviceModel->rowCount() > 0)
        m_ui.m_pToolWidget->SetSaveBtnEnabled(HasCurrentDevice() && m_bConfigRead && !m_strConfigDevice.empty());
}

} // namespace Doorward
