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

#include <QGridLayout>
#include <QPixmap>
#include <QVBoxLayout>

namespace Doorward {

namespace {

const char kFormContext[] = "CNoticeInfoQueryUI";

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
             // A list of a thousand names grew by doubling: the cell keeps only its text.
             text.squeeze();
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
    InterComLogTab::ConnectButtons(this, m_form);
    InitModel();
}

CNoticeInfoQueryWnd::~CNoticeInfoQueryWnd() = default;

void CNoticeInfoQueryWnd::BuildForm()
{
    QVBoxLayout* outer = nullptr;
    QGridLayout* grid = InterComLogTab::StartForm(this, outer);
    auto label = [&](const char* text, const char* name, int row, int col) {
        InterComLogTab::AddLabel(this, grid, kFormContext, text, name, row, col);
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
    auto* query = InterComLogTab::FormButton(this, kFormContext, "Query", "m_pbtnQuery");
    grid->addWidget(query, 1, 5);
    const InterComLogTab::SpanFormNames names{"label_16", "label_18", "line", "m_pNoticeInfoWidget"};
    m_form = InterComLogTab::BuildSpanForm(this, outer, grid, 2, kFormContext, names);
    m_form.query = query;
    InterComLogTab::ChainFocus({m_pcbInfoType, m_pedSubject, m_pedRecepient}, m_form);
}

void CNoticeInfoQueryWnd::InitModel()
{
    if (m_pModel)
        return;
    InterComLogTab::ConnectClicks(this, m_form);
    m_pModel = InterComLogTab::MakeModel(this, m_form, Columns(nullptr), 2);
}

void CNoticeInfoQueryWnd::SetOperRight(bool enable)
{
    InterComLogTab::SetOperRight(enable, m_form.query, m_form.reset, m_form.exportButton);
}

void CNoticeInfoQueryWnd::OnSlotQuery()
{
    const int infoType = m_pcbInfoType->currentData().toInt();
    const QString subject = m_pedSubject->text();
    const QString receiver = m_pedRecepient->text();
    int64_t begin = 0;
    int64_t end = 0;
    if (!InterComLogTab::ReadSpan(this, m_form.start, m_form.end, begin, end))
        return;
    // The last query's notices are let go before this one's are read: a notice with a thousand
    // receivers is large, and nothing reads the old ones once a new query runs.
    std::vector<NoticeInfo>().swap(m_vecNotice);
    std::vector<NoticeInfo> found;
    if (CNoticeLogManager* notices = TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::Instance())
        notices->QueryNotices(found, subject, receiver, infoType, begin, end);
    // Neither the rows nor the export show who got, missed or has not read a notice (the detail
    // window reads those lists by the notice's GUID): the kept records go without them.
    for (NoticeInfo& n : found) {
        std::string().swap(n.FailedRecv);
        std::string().swap(n.SucceedRecv);
        std::string().swap(n.UnReader);
    }
    NoticeInfoUnion::ReceiverNameCache receivers;
    InterComLogTab::TakeRecords(std::move(found), &NoticeInfo::SendTime, m_vecNotice, m_pModel, Columns(&receivers),
                                m_form);
}

void CNoticeInfoQueryWnd::OnSlotReset()
{
    m_pcbInfoType->setCurrentIndex(0);
    m_pedSubject->clear();
    m_pedRecepient->clear();
    InterComLogTab::ResetSpan(m_form.start, m_form.end);
}

void CNoticeInfoQueryWnd::OnSlotClear()
{
    InterComLogTab::Clear(m_pModel, m_vecNotice);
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
    m_form.table->UpdatePage();
}

void CNoticeInfoQueryWnd::OnSlotExport()
{
    InterComLogTab::ExportRecords<NoticeInfoUnion::CNoticeCSVController>(
        this, QT_TR_NOOP("Export Notice information succeed."), m_vecNotice);
}

} // namespace Doorward
