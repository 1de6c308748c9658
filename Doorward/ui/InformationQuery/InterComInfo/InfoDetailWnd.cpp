#include "ui/InformationQuery/InterComInfo/InfoDetailWnd.h"
#include "ui/Common/HeaderFit.h"

#include "controller/Auxiliary/RunWithChaseDialog.h"
#include "logical/NetWork/VideoIntercomSDK.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/InformationQuery/InterComInfo/NoticeCSVController.h"
#include "ui/InterCom/VideoIntercom/NoticeLogManager.h"
#include "ui/InterCom/VideoIntercom/NoticeSender.h"

#include "Keel/Log.h"
#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/TabWidget.h"
#include "TesselGUIToolkit/TextEdit.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/WaitWatcher.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <ctime>

namespace Doorward {

namespace {

QString FormText(const char* text)
{
    return QCoreApplication::translate("CInfoDetailUI", text);
}

QMap<int, QString> PathMap(const std::string& list)
{
    QMap<int, QString> paths;
    for (const std::string& p : NoticeInfoUnion::ListIds(list))
        paths.insert(paths.size(), TesselGUIToolkit::ConvertToUnicode(p, nullptr));
    return paths;
}

} // namespace

CInfoDetailWnd::CInfoDetailWnd(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    SetCloseBtnVisible(true);
    QWidget* content = GetSetUpUiWidget();
    auto* grid = new QGridLayout(content);
    grid->addWidget(new QLabel(FormText("Send object"), content), 0, 0);
    m_plabelSendObject = new QLabel(content);
    m_plabelSendObject->setObjectName(QStringLiteral("m_plabelSendObject"));
    m_plabelSendObject->setWordWrap(true);
    grid->addWidget(m_plabelSendObject, 0, 1);
    grid->addWidget(new QLabel(FormText("Subject"), content), 1, 0);
    m_plabelSubject = new QLabel(content);
    m_plabelSubject->setObjectName(QStringLiteral("m_plabelSubject"));
    grid->addWidget(m_plabelSubject, 1, 1);
    m_pteContent = new TesselGUIToolkit::CTextEdit(content);
    m_pteContent->setObjectName(QStringLiteral("m_pteContent"));
    grid->addWidget(m_pteContent, 2, 0, 1, 2);
    m_pTabWidget = new TesselGUIToolkit::CTabWidget(content);
    m_pTabWidget->setObjectName(QStringLiteral("tabWidget"));
    grid->addWidget(m_pTabWidget, 3, 0, 1, 2);
    auto tab = [&](const char* text, const char* viewName, QPushButton** button) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        auto* view = new TesselGUIToolkit::CTreeView(page);
        view->setObjectName(QString::fromLatin1(viewName));
        layout->addWidget(view);
        if (button) {
            *button = new QPushButton(FormText("ReSend"), page);
            layout->addWidget(*button, 0, Qt::AlignRight);
        }
        m_pTabWidget->addTab(page, FormText(text));
        return view;
    };
    m_pFailedTreeview = tab("Send failed", "m_pFailedTreeview", &m_pbtnReSendfailed);
    m_pbtnReSendfailed->setObjectName(QStringLiteral("m_pbtnReSendfailed"));
    m_pSuccTreeView = tab("Send success", "m_pSuccTreeView", nullptr);
    m_pUnreadTreeView = tab("Unread user", "m_pUnreadTreeView", &m_pbtnSendUnread);
    m_pbtnSendUnread->setObjectName(QStringLiteral("m_pbtnSendUnread"));
    m_pTabWidget->setCurrentIndex(0);
    SetTitle(tr("Information Details"));
    resize(600, 500);
    InitModels();
    connect(m_pbtnReSendfailed, &QPushButton::clicked, this, &CInfoDetailWnd::OnslotFailedResendClicked);
    connect(m_pbtnSendUnread, &QPushButton::clicked, this, &CInfoDetailWnd::OnslotUnReadResendClicked);
    m_pteContent->SetMaxTextLength(1023);
}

CInfoDetailWnd::~CInfoDetailWnd() = default;

void CInfoDetailWnd::InitModels()
{
    auto make = [this](TesselGUIToolkit::CTreeView* view) {
        auto* model = new QStandardItemModel(this);
        model->insertColumn(0);
        model->setHeaderData(0, Qt::Horizontal, tr("All"), Qt::DisplayRole);
        model->setHeaderData(0, Qt::Horizontal, QString(), Qt::CheckStateRole);
        model->setHeaderData(0, Qt::Horizontal, true, 386);
        model->setHeaderData(0, Qt::Horizontal, 128, Qt::TextAlignmentRole);
        view->setModel(model);
        WidenColumnsToContents(view);
        return model;
    };
    m_pFailedModel = make(m_pFailedTreeview);
    m_pSuccModel = make(m_pSuccTreeView);
    m_pUnreadModel = make(m_pUnreadTreeView);
}

QStandardItemModel* CInfoDetailWnd::GetModel(int list) const
{
    return list == 0 ? m_pFailedModel : list == 1 ? m_pSuccModel : m_pUnreadModel;
}

void CInfoDetailWnd::LoadNotice()
{
    CNoticeLogManager* notices = TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::Instance();
    NoticeInfo notice;
    if (!notices || !notices->GetNotice(notice, TesselGUIToolkit::ConvertFromUnicode(m_strGUIID, nullptr)) ||
        notice.GUIID.empty())
        return;
    QString names = NoticeInfoUnion::ReceiverNames(notice.Receiver);
    names.chop(1);
    m_plabelSendObject->setText(names);
    m_plabelSubject->setText(TesselGUIToolkit::ConvertToUnicode(notice.Subject, nullptr));
    m_pteContent->setPlainText(TesselGUIToolkit::ConvertToUnicode(notice.Content, nullptr));
    CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
    auto fill = [persons](QStandardItemModel* model, const std::string& list) {
        for (const std::string& id : NoticeInfoUnion::ListIds(list)) {
            CRefPtr<CPersonel> person = persons->GetPersonelByID(id);
            if (!person)
                continue;
            auto* item = new QStandardItem(TesselGUIToolkit::ConvertToUnicode(person->GetFullPathName(), nullptr));
            item->setCheckable(true);
            item->setCheckState(Qt::Unchecked);
            item->setData(TesselGUIToolkit::ConvertToUnicode(person->GetPersonelID(), nullptr), kPersonIdRole);
            model->appendRow(item);
        }
    };
    fill(m_pFailedModel, notice.FailedRecv);
    fill(m_pSuccModel, notice.SucceedRecv);
    fill(m_pUnreadModel, notice.UnReader);
}

void CInfoDetailWnd::OnslotFailedResendClicked()
{
    Resend(0);
}

void CInfoDetailWnd::OnslotUnReadResendClicked()
{
    Resend(1);
}

void CInfoDetailWnd::Resend(int kind)
{
    int outcome = 1;
    QStandardItemModel* model = kind == 1 ? m_pUnreadModel : m_pFailedModel;
    std::vector<std::string> receivers;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStandardItem* item = model->item(r, 0);
        if (item && item->checkState() == Qt::Checked)
            receivers.push_back(TesselGUIToolkit::ConvertFromUnicode(item->data(kPersonIdRole).toString(), nullptr));
    }
    const QString subject = m_plabelSubject->text();
    const QString content = m_pteContent->toPlainText();
    // What the new record cannot hold is refused before any device hears of it, so nothing is
    // sent that the log would not show.
    if (TesselGUIToolkit::ConvertFromUnicode(content, nullptr).size() > kContentBytes ||
        NoticeSender::JoinList(receivers).size() > kReceiverBytes) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("The content or the receivers are too long to be sent."), this, false, false, false);
        return;
    }
    RunWithChaseDialog(this, &CInfoDetailWnd::ResendNotice, receivers, subject, content, &outcome, this,
                       QString::fromLatin1(kLoadingGif), tr("Processing..."));
    const QString text = outcome == 0   ? tr("Send to all succeed.")
                         : outcome == 1 ? tr("Send to all failed.")
                                        : tr("Send partly succeed.");
    TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(text, this, false, false, false);
}

bool CInfoDetailWnd::ResendNotice(std::vector<std::string> receivers, QString subject, QString content, int* outcome)
{
    if (receivers.empty())
        return false;
    CNoticeLogManager* notices = TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::Instance();
    NoticeInfo notice;
    if (!notices || !notices->GetNotice(notice, TesselGUIToolkit::ConvertFromUnicode(m_strGUIID, nullptr)) ||
        notice.GUIID.empty())
        return false;
    const NoticeSender::Outcome sent = NoticeSender::SendAndRecord(
        subject, content, notice.InfoType, PathMap(notice.PicPath), PathMap(notice.VideoPath), receivers);
    *outcome = sent.failed.empty() ? 0 : sent.failed.size() >= receivers.size() ? 1 : 2;
    return true;
}

} // namespace Doorward
