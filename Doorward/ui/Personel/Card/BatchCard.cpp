#include "ui/Personel/Card/BatchCard.h"

#include "logical/ACSEvent/AlarmSearchObject.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/FixedText.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/Personel/Card/CardMode.h"
#include "controller/Personel/CardResultModel.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/TreeViewModel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTimer>

#include <unordered_map>

namespace Doorward {
namespace {

void SetHeaders(TesselGUIToolkit::CTreeViewModel* model, const QStringList& headers)
{
    model->SetColumnCount(headers.size());
    for (int i = 0; i < headers.size(); ++i) {
        model->setHeaderData(i, Qt::Horizontal, headers[i], Qt::DisplayRole);
        model->setHeaderData(i, Qt::Horizontal, 129, Qt::TextAlignmentRole);
    }
}

} // namespace

CBatchCard::CBatchCard(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    SetCloseBtnVisible(true);
    QWidget* content = GetSetUpUiWidget();
    content->setObjectName(QStringLiteral("uiBatchCard"));
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(3, 3, 3, 3);
    m_pWidgetCardMode = new CCardMode(content);
    m_pWidgetCardMode->setObjectName(QStringLiteral("m_pWidgetCardMode"));
    m_pWidgetCardMode->setMinimumHeight(113);
    grid->addWidget(m_pWidgetCardMode, 0, 0, 1, 2);
    auto* left = new QLabel(tr("Personel Not Issued Card"), content);
    left->setObjectName(QStringLiteral("label"));
    left->setMinimumHeight(18);
    auto* right = new QLabel(tr("Personel Issued Card"), content);
    right->setObjectName(QStringLiteral("label_2"));
    right->setMinimumHeight(18);
    grid->addWidget(left, 1, 0);
    grid->addWidget(right, 1, 1);
    m_pNIssuedTable = new TesselGUIToolkit::CTreeView(content);
    m_pNIssuedTable->setObjectName(QStringLiteral("m_pNIssuedTable"));
    m_pIssuedTable = new TesselGUIToolkit::CTreeView(content);
    m_pIssuedTable->setObjectName(QStringLiteral("m_pIssuedTable"));
    grid->addWidget(m_pNIssuedTable, 2, 0);
    grid->addWidget(m_pIssuedTable, 2, 1);
    SetTitle(tr("Batch Issue Card"));
    setFixedSize(720, 660);
    SetTipLabelVisible(true);

    m_pWidgetCardMode->SetBatchMode(true);
    m_pWidgetCardMode->m_pBatchCard = this;
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CBatchCard::OnClickedOk, Qt::AutoConnection);
    connect(m_pWidgetCardMode, &CCardMode::SignalCardNo, this, &CBatchCard::OnReceiveCardNo);
    connect(m_pWidgetCardMode, &CCardMode::SignalCardQuanlityChanged, this, &CBatchCard::OnCardQuanlityChanged);
    connect(m_pWidgetCardMode, &CCardMode::SignalStartIssueCard, this, &CBatchCard::OnStartIssueCard);
    connect(m_pWidgetCardMode, &CCardMode::SignalEndIssueCard, this, &CBatchCard::OnEndIssueCard);
    connect(m_pWidgetCardMode, &CCardMode::SignalErrorString, this, &CBatchCard::OnShowError);

    m_vecCardInfo.clear();
    LoadPersonels();
    m_pIssuedModel = new TesselGUIToolkit::CTreeViewModel(this);
    SetHeaders(m_pIssuedModel,
               {tr("Name"), tr("Card No."), tr("Gender"), tr("Department"), tr("Card Type"), tr("Card Lifttime")});
    m_pIssuedTable->setModel(m_pIssuedModel);
    m_pWidgetCardMode->setFocus();
}

CBatchCard::~CBatchCard()
{
    m_pNIssuedTable->setModel(nullptr);
    m_pIssuedTable->setModel(nullptr);
}

void CBatchCard::LoadPersonels()
{
    m_pPersonelModel = new TesselGUIToolkit::CTreeViewModel(this);
    SetHeaders(m_pPersonelModel, {tr("Name"), tr("Gender"), tr("Department")});
    m_pProxyModel = new QSortFilterProxyModel(this);
    m_pProxyModel->setDynamicSortFilter(true);
    m_pProxyModel->setSourceModel(m_pPersonelModel);
    m_pNIssuedTable->setModel(m_pProxyModel);
    m_pNIssuedTable->setSortingEnabled(true);
    m_pNIssuedTable->sortByColumn(0, Qt::AscendingOrder);

    std::vector<CRefPtr<CPersonel>> persons;
    Keel::CSingleton<CPersonelManager>::Instance()->GetAllPersonels(persons);
    // The organisation path is built once per organisation, not once per person.
    std::unordered_map<std::string, QString> paths;
    COrgnizationManager* orgs = Keel::CSingleton<COrgnizationManager>::Instance();
    QList<TesselGUIToolkit::CTreeViewItem*> rows;
    for (const CRefPtr<CPersonel>& person : persons) {
        if (person->GetCardCount() != 0)
            continue;
        const std::string orgId = person->GetPersonelOrgID();
        auto path = paths.find(orgId);
        if (path == paths.end())
            path = paths.emplace(orgId, TesselGUIToolkit::ConvertToUnicode(orgs->GetOrgnizationPath(orgId))).first;
        PersonelInfo info;
        person->GetPersonelInfo(info);
        const QString id = QString::fromStdString(person->GetPersonelID());
        auto* item = new TesselGUIToolkit::CTreeViewItem();
        item->SetText(0, TesselGUIToolkit::ConvertToUnicode(person->GetPersonelName()));
        item->SetData(0, kPersonelCodeRole, TesselGUIToolkit::ConvertToUnicode(person->GetPersonelCode()));
        item->SetText(1, info.PersonelGender == 2 ? tr("Female") : tr("Male"));
        item->SetText(2, path->second);
        for (int c = 0; c < 3; ++c)
            item->SetData(c, kPersonelIdRole, id);
        rows << item;
        m_mapIssuedCount[person->GetPersonelID()] = 0;
    }
    m_pPersonelModel->insertRows(0, rows);
    if (!m_mapIssuedCount.empty())
        m_pNIssuedTable->setCurrentIndex(m_pProxyModel->index(0, 0));
    connect(m_pPersonelModel, &QAbstractItemModel::rowsRemoved, this, &CBatchCard::OnRowRemoved);
}

bool CBatchCard::IsCardNoExist(const std::string& cardNo) const
{
    for (int row = 0; row < m_pIssuedModel->rowCount(); ++row) {
        if (TesselGUIToolkit::ConvertFromUnicode(m_pIssuedModel->index(row, 1).data(kCardNoRole).toString()) == cardNo)
            return true;
    }
    return false;
}

QModelIndex CBatchCard::CurrentSource() const
{
    const QModelIndex current = m_pNIssuedTable->currentIndex();
    return current.isValid() ? m_pProxyModel->mapToSource(current.sibling(current.row(), 0)) : QModelIndex();
}

std::string CBatchCard::CurrentPersonelID() const
{
    const QModelIndex source = CurrentSource();
    return source.isValid() ? source.data(kPersonelIdRole).toString().toStdString() : std::string();
}

void CBatchCard::MoveOn()
{
    const QModelIndex current = m_pNIssuedTable->currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    if (row >= 0 && row + 1 < m_pProxyModel->rowCount())
        m_pNIssuedTable->setCurrentIndex(m_pProxyModel->index(row + 1, 0));
    else
        m_pNIssuedTable->setCurrentIndex(m_pProxyModel->index(0, 0));
}

void CBatchCard::RemoveCurrent()
{
    const QPersistentModelIndex source = CurrentSource();
    if (!source.isValid())
        return;
    MoveOn();
    m_bRowRemoved = false;
    m_pPersonelModel->removeRows(source.row(), 1);
}

void CBatchCard::IssueTo(const QModelIndex& source, CardInfo card)
{
    const std::string id = source.data(kPersonelIdRole).toString().toStdString();
    auto* item = new TesselGUIToolkit::CTreeViewItem();
    const QString number = TesselGUIToolkit::ConvertToUnicode(FixedText(card.CardNo));
    item->SetText(0, source.sibling(source.row(), 0).data().toString());
    item->SetText(1, number);
    item->SetData(1, kCardNoRole, number);
    item->SetText(2, source.sibling(source.row(), 1).data().toString());
    item->SetText(3, source.sibling(source.row(), 2).data().toString());
    item->SetText(4, CAlarmSearchObject::GetCardTypeText(card.CardType));
    item->SetText(5, CardLifeTimeText(card.EffectiveDate, card.ExpireDate));
    m_pIssuedModel->insertRow(m_pIssuedModel->rowCount(), item);
    ++m_mapIssuedCount[id];
    SetFixedText(card.CardHolderID, id);
    m_vecCardInfo.push_back(card);
}

void CBatchCard::OnReceiveCardNo(std::string strCardNo)
{
    if (strCardNo.empty())
        return;
    CardInfo card;
    SetFixedText(card.CardNo, strCardNo);
    const QString password = m_pWidgetCardMode->GetCardPassword();
    if (!password.isEmpty())
        SetFixedText(card.CardPassword, TesselGUIToolkit::ConvertFromUnicode(password));
    card.CardType = m_pWidgetCardMode->GetCardType();
    time_t start = 0, end = 0;
    m_pWidgetCardMode->GetValidPeriod(start, end);
    card.EffectiveDate = start;
    card.ExpireDate = end;
    // A guest card keeps its swipe limit and every card its identifier, as single issue does.
    if (card.CardType == 7)
        card.MaxCardTimes = m_pWidgetCardMode->GetMaxSwipeTimes();
    card.CardIdentifier = TesselGUIToolkit::ConvertFromUnicode(m_pWidgetCardMode->GetCardIdentifier());
    const int quantity = m_pWidgetCardMode->GetCardQuantity();
    QModelIndex source = CurrentSource();
    if (!source.isValid() || CurrentPersonelID().empty())
        return;
    if (m_mapIssuedCount[CurrentPersonelID()] >= quantity) {
        RemoveCurrent();
        source = CurrentSource();
        if (!source.isValid() || CurrentPersonelID().empty())
            return;
    }
    const std::string id = CurrentPersonelID();
    IssueTo(source, card);
    if (m_mapIssuedCount[id] >= quantity)
        RemoveCurrent();
}

void CBatchCard::OnCardQuanlityChanged(int nCurrentQuanlity)
{
    const std::string id = CurrentPersonelID();
    if (!id.empty() && m_mapIssuedCount[id] >= nCurrentQuanlity)
        RemoveCurrent();
}

void CBatchCard::OnStartIssueCard() {}

void CBatchCard::OnEndIssueCard() {}

void CBatchCard::OnRowRemoved()
{
    m_bRowRemoved = true;
}

void CBatchCard::OnShowError(QString strText)
{
    if (strText.isEmpty())
        return;
    GetTipLabel()->setText(strText);
    QTimer::singleShot(5000, this, &CBatchCard::OnTimeOut);
}

void CBatchCard::OnTimeOut()
{
    if (!GetTipLabel()->text().isEmpty())
        GetTipLabel()->clear();
}

void CBatchCard::OnClickedOk()
{
    accept();
}

} // namespace Doorward
