#include "ui/InformationQuery/InterComInfo/NoticeInfoQueryWnd.h"

#include "ui/InformationQuery/InterComInfo/InfoDetailWnd.h"
#include "ui/InformationQuery/InterComInfo/InterComLogCSV.h"
#include "ui/InformationQuery/InterComInfo/InterComLogTab.h"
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

const char kFormContext[] = "CNoticeInfoQueryUI";

QString FormText(const char* text)
{
    return QCoreApplication::translate(kFormContext, text);
}

using Item = TesselGUIToolkit::CTreeViewItem;

// The columns of the notice log, in order; the receivers' names are looked up through names,
// which a query keeps for its rows. The operation column is clicked to open the details.
std::vector<InterComLogTab::Column<NoticeInfo>> Columns(NoticeInfoUnion::ReceiverNameCache* names)
{
    return {
        {QT_TRANSLATE_NOOP("Doorward::CNoticeInfoQueryWnd", "Receiver"),
         [names](Item& item, int c, const NoticeInfo& r) {
             QString text = NoticeInfoUnion::ReceiverNames(r.Receiver, *names);
             text.chop(1);
             item.SetText(c, text);
         }},
        {QT_TRANSLATE_NOOP("Doorward::CNoticeInfoQueryWnd", "Subject"),
         [](Item& item, int c, const NoticeInfo& r) {
             item.SetText(c, TesselGUIToolkit::ConvertToUnicode(r.Subject, nullptr));
         }},
        {QT_TRANSLATE_NOOP("Doorward::CNoticeInfoQueryWnd", "Send time"),
         [](Item& item, int c, const NoticeInfo& r) { item.SetText(c, InterComLogTab::TimeText(r.SendTime)); }},
        {QT_TRANSLATE_NOOP("Doorward::CNoticeInfoQueryWnd", "Information type"),
         [](Item& item, int c, const NoticeInfo& r) { item.SetText(c, NoticeInfoUnion::InfoTypeText(r.InfoType)); }},
        {QT_TRANSLATE_NOOP("Doorward::CNoticeInfoQueryWnd", "Send State"),
         [](Item& item, int c, const NoticeInfo& r) { item.SetText(c, NoticeInfoUnion::SendStateText(r.SendState)); }},
        {QT_TRANSLATE_NOOP("Doorward::CNoticeInfoQueryWnd", "Operation"),
         [](Item& item, int c, const NoticeInfo& r) {
             // Loaded once: the pixmap cache keeps it.
             item.SetData(c, 436,
                          QPixmap(QStringLiteral(":/Orvane/Toolbar/Images/Public/Control/Toolbar/VCAConfigure.png")));
             item.SetData(c, CNoticeInfoQueryWnd::kNoticeIdRole, TesselGUIToolkit::ConvertToUnicode(r.GUIID, nullptr));
         },
         true},
    };
}

} // namespace

void CNoticeInfoQueryWnd::SetSaveFileHookForTesting(std::function<QString()> hook)
{
    InterComLogTab::SaveFileHook<CNoticeInfoQueryWnd>() = std::move(hook);
}

CNoticeInfoQueryWnd::CNoticeInfoQueryWnd(QWidget* parent) : QWidget(parent)
{
    BuildForm();
    m_pcbInfoType->AddItem(tr("All"), tr("All"), 0);
    for (int type : {1, 2, 3, 4}) {
        const QString text = NoticeInfoUnion::InfoTypeText(type);
        m_pcbInfoType->AddItem(text, text, type);
    }
    m_vecNotice.clear();
    connect(m_pbtnQuery, &QAbstractButton::clicked, this, &CNoticeInfoQueryWnd::OnSlotQuery);
    connect(m_pbtnReset, &QAbstractButton::clicked, this, &CNoticeInfoQueryWnd::OnSlotReset);
    connect(m_pbtnExport, &QAbstractButton::clicked, this, &CNoticeInfoQueryWnd::OnSlotExport);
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
    m_pbtnQuery = InterComLogTab::FormButton(this, kFormContext, "Query", "m_pbtnQuery");
    grid->addWidget(m_pbtnQuery, 1, 5);
    const InterComLogTab::SpanFormNames names{"label_16", "label_18", "line", "m_pNoticeInfoWidget"};
    InterComLogTab::BuildSpanForm(this, outer, grid, 2, kFormContext, names)
        .Take(m_pdateStart, m_pdateEnd, m_pbtnReset, m_pSearch, m_pbtnExport, m_pNoticeInfoWidget);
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
    const auto columns = Columns(nullptr);
    m_pModel =
        InterComLogTab::CreateModel(this, InterComLogTab::Headers(columns), InterComLogTab::ActionColumn(columns));
    connect(m_pNoticeInfoWidget->GetTableView(),
            qOverload<const QModelIndex&, TesselGUIToolkit::CItemDataRole>(
                &TesselGUIToolkit::CAbstractItemView::SignalClicked),
            this, &CNoticeInfoQueryWnd::OnClickAction);
    connect(m_pModel, &QAbstractItemModel::rowsInserted, this, &CNoticeInfoQueryWnd::OnSuorceRowsChanged);
    connect(m_pModel, &QAbstractItemModel::rowsRemoved, this, &CNoticeInfoQueryWnd::OnSuorceRowsChanged);
    InterComLogTab::AttachModel(m_pModel, m_pNoticeInfoWidget, m_pSearch, 2);
}

void CNoticeInfoQueryWnd::Notice(const QString& text)
{
    InterComLogCSV::ShowNotice(this, text);
}

void CNoticeInfoQueryWnd::SetOperRight(bool enable)
{
    InterComLogTab::SetOperRight(enable, m_pbtnQuery, m_pbtnReset, m_pbtnExport);
}

void CNoticeInfoQueryWnd::OnSlotQuery()
{
    const int infoType = m_pcbInfoType->currentData().toInt();
    const QString subject = m_pedSubject->text();
    const QString receiver = m_pedRecepient->text();
    int64_t begin = 0;
    int64_t end = 0;
    if (!InterComLogTab::ReadSpan(this, m_pdateStart, m_pdateEnd, begin, end))
        return;
    std::vector<NoticeInfo> found;
    if (CNoticeLogManager* notices = TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::Instance())
        notices->QueryNotices(found, subject, receiver, infoType, begin, end);
    std::sort(found.begin(), found.end(),
              [](const NoticeInfo& a, const NoticeInfo& b) { return a.SendTime > b.SendTime; });
    // The records are large: the result is moved, not copied.
    m_vecNotice = std::move(found);
    NoticeInfoUnion::ReceiverNameCache receivers;
    InterComLogTab::ShowRecords(m_pModel, Columns(&receivers), m_vecNotice);
    m_pbtnExport->setEnabled(!m_vecNotice.empty());
}

void CNoticeInfoQueryWnd::OnSlotReset()
{
    m_pcbInfoType->setCurrentIndex(0);
    m_pedSubject->clear();
    m_pedRecepient->clear();
    InterComLogTab::ResetSpan(m_pdateStart, m_pdateEnd);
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
    InterComLogCSV::ExportFromTab(this, InterComLogTab::SaveFileHook<CNoticeInfoQueryWnd>(),
                                  QT_TR_NOOP("Export Notice information succeed."),
                                  [this](const QString& path, QString& error) {
                                      NoticeInfoUnion::CNoticeCSVController controller(this);
                                      const bool ok = controller.Export(path, m_vecNotice);
                                      error = controller.GetError();
                                      return ok;
                                  });
}

} // namespace Doorward
