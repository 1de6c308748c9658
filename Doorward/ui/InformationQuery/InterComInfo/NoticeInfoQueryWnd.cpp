#include "ui/InformationQuery/InterComInfo/NoticeInfoQueryWnd.h"

#include "ui/InformationQuery/InterComInfo/InfoDetailWnd.h"
#include "ui/InformationQuery/InterComInfo/InterComLogCSV.h"
#include "ui/InformationQuery/InterComInfo/NoticeCSVController.h"
#include "ui/InterCom/VideoIntercom/NoticeLogManager.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/DateTimeEdit.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/LocationViewWidget.h"
#include "TesselGUIToolkit/MultiPageTableView.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/TreeViewModel.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"

#include <QBrush>
#include <QCoreApplication>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

namespace Doorward {

namespace {

std::function<QString()>& SaveFileHook()
{
    static std::function<QString()> hook;
    return hook;
}

QString FormText(const char* text)
{
    return QCoreApplication::translate("CNoticeInfoQueryUI", text);
}

} // namespace

void CNoticeInfoQueryWnd::SetSaveFileHookForTesting(std::function<QString()> hook)
{
    SaveFileHook() = std::move(hook);
}

CNoticeInfoQueryWnd::CNoticeInfoQueryWnd(QWidget* parent) : QWidget(parent)
{
    BuildForm();
    m_pcbInfoType->AddItem(tr("All"), tr("All"), 0);
    for (int type : {1, 2, 3, 4}) {
        const QString text = NoticeInfoUnion::InfoTypeText(type);
        m_pcbInfoType->AddItem(text, text, type);
    }
    m_pdateStart->setMinimumDateTime(QDateTime::fromSecsSinceEpoch(0));
    m_pdateEnd->setTime(QTime(23, 59, 59));
    m_vecNotice.clear();
    connect(m_pbtnQuery, &QAbstractButton::clicked, this, &CNoticeInfoQueryWnd::OnSlotQuery);
    connect(m_pbtnReset, &QAbstractButton::clicked, this, &CNoticeInfoQueryWnd::OnSlotReset);
    connect(m_pbtnExport, &QAbstractButton::clicked, this, &CNoticeInfoQueryWnd::OnSlotExport);
    m_pbtnExport->setEnabled(false);
    InitModel();
}

CNoticeInfoQueryWnd::~CNoticeInfoQueryWnd() = default;

void CNoticeInfoQueryWnd::BuildForm()
{
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    auto label = [&](const char* text, const char* name, int row, int col) {
        auto* l = new QLabel(FormText(text), this);
        l->setObjectName(QString::fromLatin1(name));
        grid->addWidget(l, row, col);
    };
    auto button = [&](const char* text, const char* name) {
        auto* b = new TesselGUIToolkit::CPushButton(FormText(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedSize(100, 30);
        return b;
    };
    auto edit = [&](const char* name) {
        auto* e = new TesselGUIToolkit::CLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumWidth(300);
        return e;
    };
    label("Information type:", "label_14", 0, 0);
    m_pcbInfoType = new TesselGUIToolkit::CComboBox(this);
    m_pcbInfoType->setObjectName(QStringLiteral("m_pcbInfoType"));
    m_pcbInfoType->setMaximumWidth(320);
    grid->addWidget(m_pcbInfoType, 0, 1);
    label("Subject:", "label_15", 1, 0);
    m_pedSubject = edit("m_pedSubject");
    grid->addWidget(m_pedSubject, 1, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    label("Recepient:", "label_17", 1, 3);
    m_pedRecepient = edit("m_pedRecepient");
    grid->addWidget(m_pedRecepient, 1, 4);
    m_pbtnQuery = button("Query", "m_pbtnQuery");
    grid->addWidget(m_pbtnQuery, 1, 5);
    label("Start Time:", "label_16", 2, 0);
    m_pdateStart = new TesselGUIToolkit::CDateTimeEdit(this);
    m_pdateStart->setObjectName(QStringLiteral("m_pdateStart"));
    grid->addWidget(m_pdateStart, 2, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 2);
    label("End Time:", "label_18", 2, 3);
    m_pdateEnd = new TesselGUIToolkit::CDateTimeEdit(this);
    m_pdateEnd->setObjectName(QStringLiteral("m_pdateEnd"));
    grid->addWidget(m_pdateEnd, 2, 4);
    m_pbtnReset = button("Reset", "m_pbtnReset");
    grid->addWidget(m_pbtnReset, 2, 5);
    for (QDateTimeEdit* e : {m_pdateStart, m_pdateEnd}) {
        e->setMinimumWidth(300);
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    grid->addWidget(line, 3, 0, 1, 6);
    m_pSearch = new TesselGUIToolkit::CLocationViewWidget(this);
    m_pSearch->setObjectName(QStringLiteral("m_pSearch"));
    grid->addWidget(m_pSearch, 4, 4);
    m_pbtnExport = button("Export", "m_pbtnExport");
    m_pbtnExport->setFixedSize(100, 24);
    grid->addWidget(m_pbtnExport, 4, 5);
    m_pNoticeInfoWidget = new TesselGUIToolkit::CMultiPageTableView(this);
    m_pNoticeInfoWidget->setObjectName(QStringLiteral("m_pNoticeInfoWidget"));
    outer->addWidget(m_pNoticeInfoWidget, 1);
    setTabOrder(m_pcbInfoType, m_pedSubject);
    setTabOrder(m_pedSubject, m_pedRecepient);
    setTabOrder(m_pedRecepient, m_pbtnQuery);
    setTabOrder(m_pbtnQuery, m_pdateStart);
    setTabOrder(m_pdateStart, m_pdateEnd);
    setTabOrder(m_pdateEnd, m_pbtnReset);
    setTabOrder(m_pbtnReset, m_pbtnExport);
}

void CNoticeInfoQueryWnd::InitModel()
{
    if (m_pModel)
        return;
    m_pModel = new TesselGUIToolkit::CTreeViewModel(this);
    const char* headers[] = {QT_TR_NOOP("Receiver"),         QT_TR_NOOP("Subject"),    QT_TR_NOOP("Send time"),
                             QT_TR_NOOP("Information type"), QT_TR_NOOP("Send State"), QT_TR_NOOP("Operation")};
    m_pModel->insertColumns(0, 6);
    for (int c = 0; c < 6; ++c) {
        m_pModel->setHeaderData(c, Qt::Horizontal, tr(headers[c]), Qt::DisplayRole);
        m_pModel->setHeaderData(c, Qt::Horizontal, 129, Qt::TextAlignmentRole);
    }
    m_pModel->setHeaderData(5, Qt::Horizontal, QBrush(Qt::black), Qt::ForegroundRole);
    m_pNoticeInfoWidget->SetModel(m_pModel);
    connect(m_pNoticeInfoWidget->GetTableView(),
            SIGNAL(SignalClicked(const QModelIndex&, TesselGUIToolkit::CItemDataRole)), this,
            SLOT(OnClickAction(QModelIndex, TesselGUIToolkit::CItemDataRole)));
    connect(m_pModel, &QAbstractItemModel::rowsInserted, this, &CNoticeInfoQueryWnd::OnSuorceRowsChanged);
    connect(m_pModel, &QAbstractItemModel::rowsRemoved, this, &CNoticeInfoQueryWnd::OnSuorceRowsChanged);
    m_pNoticeInfoWidget->SetSortingEnabled(true, 0);
    m_pNoticeInfoWidget->GetTableView()->sortByColumn(2, Qt::DescendingOrder);
    m_pSearch->SetView(m_pNoticeInfoWidget->GetTableView());
}

void CNoticeInfoQueryWnd::Notice(const QString& text)
{
    InterComLogCSV::ShowNotice(this, text);
}

void CNoticeInfoQueryWnd::SetOperRight(bool enable)
{
    m_pbtnExport->setEnabled(enable);
    m_pbtnQuery->setEnabled(enable);
    m_pbtnReset->setEnabled(enable);
}

void CNoticeInfoQueryWnd::OnSlotQuery()
{
    const int infoType = m_pcbInfoType->currentData().toInt();
    const QString subject = m_pedSubject->text();
    const QString receiver = m_pedRecepient->text();
    const int64_t begin = m_pdateStart->dateTime().toSecsSinceEpoch();
    const int64_t end = m_pdateEnd->dateTime().toSecsSinceEpoch();
    if (end <= begin) {
        Notice(tr("The start time can't be later than or equal to end time."));
        return;
    }
    std::vector<NoticeInfo> found;
    if (CNoticeLogManager* notices = TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::Instance())
        notices->QueryNotices(found, subject, receiver, infoType, begin, end);
    std::sort(found.begin(), found.end(),
              [](const NoticeInfo& a, const NoticeInfo& b) { return a.SendTime > b.SendTime; });
    // The records are large: the result is moved, not copied.
    m_vecNotice = std::move(found);
    QList<TesselGUIToolkit::CTreeViewItem*> items;
    const QPixmap details(QStringLiteral(":/Orvane/Toolbar/Images/Public/Control/Toolbar/VCAConfigure.png"));
    NoticeInfoUnion::ReceiverNameCache receivers;
    for (const NoticeInfo& r : m_vecNotice) {
        auto* item = new TesselGUIToolkit::CTreeViewItem;
        QString names = NoticeInfoUnion::ReceiverNames(r.Receiver, receivers);
        names.chop(1);
        item->SetText(0, names);
        item->SetText(1, TesselGUIToolkit::ConvertToUnicode(r.Subject, nullptr));
        item->SetText(2, QDateTime::fromSecsSinceEpoch(r.SendTime).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        item->SetText(3, NoticeInfoUnion::InfoTypeText(r.InfoType));
        item->SetText(4, NoticeInfoUnion::SendStateText(r.SendState));
        item->SetData(5, 436, details);
        item->SetData(5, kNoticeIdRole, TesselGUIToolkit::ConvertToUnicode(r.GUIID, nullptr));
        items << item;
    }
    m_pModel->Clear();
    if (!items.isEmpty())
        m_pModel->insertRows(0, items);
    m_pbtnExport->setEnabled(!m_vecNotice.empty());
}

void CNoticeInfoQueryWnd::OnSlotReset()
{
    m_pcbInfoType->setCurrentIndex(0);
    m_pedSubject->clear();
    m_pedRecepient->clear();
    const QDate today = QDate::currentDate();
    m_pdateStart->setDateTime(QDateTime(today, QTime(0, 0, 0)));
    m_pdateEnd->setDateTime(QDateTime(today, QTime(23, 59, 59)));
}

void CNoticeInfoQueryWnd::OnSlotClear()
{
    m_pModel->Clear();
    m_vecNotice.clear();
}

void CNoticeInfoQueryWnd::OnSlotSearchNoticeInfo(QString text)
{
    text = text.trimmed();
}

void CNoticeInfoQueryWnd::OnClickAction(QModelIndex miIndex, TesselGUIToolkit::CItemDataRole)
{
    if (miIndex.column() != 5)
        return;
    const QString guid = miIndex.data(kNoticeIdRole).toString();
    if (guid.isEmpty())
        return;
    CInfoDetailWnd details(this);
    details.m_strGUIID = guid;
    details.LoadNotice();
    details.exec();
}

void CNoticeInfoQueryWnd::OnSuorceRowsChanged()
{
    m_pNoticeInfoWidget->UpdatePage();
}

void CNoticeInfoQueryWnd::OnSlotExport()
{
    InterComLogCSV::ExportFromTab(this, SaveFileHook(), QT_TR_NOOP("Export Notice information succeed."),
                                  [this](const QString& path, QString& error) {
                                      NoticeInfoUnion::CNoticeCSVController controller(this);
                                      const bool ok = controller.Export(path, m_vecNotice);
                                      error = controller.GetError();
                                      return ok;
                                  });
}

} // namespace Doorward
