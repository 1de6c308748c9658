#include "ui/InterCom/VideoIntercom/InfoSendWnd.h"

#include "controller/Auxiliary/RunWithChaseDialog.h"
#include "logical/HostPointerHolder.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/InformationQuery/InterComInfo/NoticeCSVController.h"
#include "ui/InterCom/VideoIntercom/NoticeLogManager.h"
#include "ui/InterCom/VideoIntercom/NoticeSender.h"
#include "ui/InterCom/VideoIntercom/OneNoticeWidget.h"
#include "ui/InterCom/VideoIntercom/PictureWidget.h"
#include "ui/InterCom/VideoIntercom/UserSelectWnd.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/TableWidget.h"
#include "TesselGUIToolkit/TextEdit.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/ToolTip.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/TreeViewModel.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/WaitWatcher.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMetaType>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace Doorward {

namespace {

const char* const kPanelStyle =
    "#%1{border-image: url(:/Orvane/Tree/Images/Public/Control/Tree/TreeBg.png) 34 5 16 5;}";

CInfoSendWnd::FileChooser& Chooser()
{
    static CInfoSendWnd::FileChooser chooser;
    return chooser;
}

QString FormText(const char* text)
{
    return QCoreApplication::translate("CInfoSendUI", text);
}

template <class T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

void CInfoSendWnd::SetFileChooser(FileChooser chooser)
{
    Chooser() = std::move(chooser);
}

CInfoSendWnd::CInfoSendWnd(QWidget* parent) : QWidget(parent)
{
    BuildForm();
    m_peditThemes->setValidator(new TesselGUIToolkit::CRegExpValidator(63, this));
    m_pteContent->SetMaxTextLength(1023);
    m_pLabelSendObject->SetText(m_pLabelSendObject->GetText() + QStringLiteral(":"));

    connect(m_pPushButtonSendNotice, &QPushButton::clicked, this, &CInfoSendWnd::OnSendNoticeClicked);
    connect(m_pBtnSendObject, &QToolButton::clicked, this, &CInfoSendWnd::OnSlotBtnSendObject);
    connect(m_peditSendObject, &TesselGUIToolkit::CLineEdit::SignalDoubleClicked, this,
            &CInfoSendWnd::OnSlotBtnSendObject);
    connect(m_pbtnAddPic, &QPushButton::clicked, this, &CInfoSendWnd::OnSlotBtnAddPic);
    connect(m_pbtnAddVideo, &QPushButton::clicked, this, &CInfoSendWnd::OnSlotBtnAddVideo);
    connect(m_pbtnClear, &QPushButton::clicked, this, &CInfoSendWnd::OnSlotBtnClear);
    connect(m_pbtnSend, &QPushButton::clicked, this, &CInfoSendWnd::OnSlotBtnSend);
    connect(m_pteContent, &TesselGUIToolkit::CTextEdit::SignalTextChanged, this, &CInfoSendWnd::OnEditTextChanged);
    connect(m_plabelSendFialText, &TesselGUIToolkit::CLabel::SignalMouseEnter, this,
            &CInfoSendWnd::OnSlotFailLabelMouseEnter);
    connect(m_plabelSendFialText, &TesselGUIToolkit::CLabel::SignalMouseLeave, this,
            &CInfoSendWnd::OnSlotFailLabelMouseLeave);
    connect(m_plabelSendFialText, &TesselGUIToolkit::CLabel::SignalMouseClicked, this,
            &CInfoSendWnd::OnSlotFailLabelMouseClicked);

    // Notices are added on the send's pool thread: they arrive queued, as copies.
    qRegisterMetaType<NoticeInfo>("NoticeInfo");
    if (CNoticeLogManager* notices = TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::Instance())
        connect(notices, &CNoticeLogManager::SiganlAddNotice, this, &CInfoSendWnd::OnAddNotice);

    m_plabelSucsIcon->hide();
    m_plabelSuccess->hide();
    m_plabelSendFialText->hide();
    m_plabelReSendTip->hide();
    m_pbtnClear->setEnabled(false);
    InitInfoType();
    m_mapPicture.clear();
    m_mapVideo.clear();
    InitNoticeList();
    m_pbtnAddVideo->hide();
    m_plabel6->hide();
}

CInfoSendWnd::~CInfoSendWnd() = default;

void CInfoSendWnd::BuildForm()
{
    setObjectName(QStringLiteral("CInfoSendUI"));
    resize(960, 591);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);

    m_pLeftPanel = Named(new QWidget(this), "widget_2");
    m_pLeftPanel->setStyleSheet(QString::fromLatin1(kPanelStyle).arg(QStringLiteral("widget_2")));
    m_pLeftPanel->setFixedWidth(270);
    auto* left = new QVBoxLayout(m_pLeftPanel);
    left->setContentsMargins(6, 6, 6, 6);
    m_pPushButtonSendNotice =
        Named(new TesselGUIToolkit::CPushButton(FormText("Send Notice"), m_pLeftPanel), "m_pPushButtonSendNotice");
    left->addWidget(m_pPushButtonSendNotice);
    m_pTreeView = Named(new TesselGUIToolkit::CTableWidget(m_pLeftPanel), "m_pTreeView");
    m_pTreeView->header()->hide();
    m_pTreeView->ShowGridLine(false);
    m_pTreeView->setRootIsDecorated(false);
    m_pTreeView->setIndentation(0);
    left->addWidget(m_pTreeView);
    outer->addWidget(m_pLeftPanel);

    m_pRightPanel = Named(new QWidget(this), "widget_3");
    m_pRightPanel->setStyleSheet(QString::fromLatin1(kPanelStyle).arg(QStringLiteral("widget_3")));
    auto* grid = new QGridLayout(m_pRightPanel);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(8);
    int row = 0;

    m_pLabelSendObject = Named(new TesselGUIToolkit::CLabel(m_pRightPanel), "m_pLabelSendObject");
    m_pLabelSendObject->SetText(FormText("Send object"));
    grid->addWidget(m_pLabelSendObject, row, 0);
    auto* objectRow = new QHBoxLayout;
    m_peditSendObject = Named(new TesselGUIToolkit::CLineEdit(m_pRightPanel), "m_peditSendObject");
    m_peditSendObject->setReadOnly(true);
    objectRow->addWidget(m_peditSendObject);
    m_pBtnSendObject = Named(new TesselGUIToolkit::CToolPushButton(m_pRightPanel), "m_pBtnSendObject");
    const QIcon add(QStringLiteral(":/Orvane/Icon/Images/Public/Icon/Add.png"));
    m_pBtnSendObject->setIcon(add);
    m_pBtnSendObject->setToolTip(FormText("Send object"));
    objectRow->addWidget(m_pBtnSendObject);
    grid->addLayout(objectRow, row++, 1);

    grid->addWidget(Named(new QLabel(FormText("Subject:"), m_pRightPanel), "label_2"), row, 0);
    m_peditThemes = Named(new TesselGUIToolkit::CLineEdit(m_pRightPanel), "m_peditThemes");
    grid->addWidget(m_peditThemes, row++, 1);

    grid->addWidget(Named(new QLabel(FormText("Info type:"), m_pRightPanel), "label_3"), row, 0);
    m_pcbInfoType = Named(new TesselGUIToolkit::CComboBox(m_pRightPanel), "m_pcbInfoType");
    grid->addWidget(m_pcbInfoType, row++, 1);

    grid->addWidget(Named(new QLabel(FormText("Picture:"), m_pRightPanel), "label_5"), row, 0);
    m_pPicLayout = new QHBoxLayout;
    m_pPicLayout->setObjectName(QStringLiteral("m_pPicLayout"));
    m_pbtnAddPic = Named(new TesselGUIToolkit::CPushButton(FormText("Add picture"), m_pRightPanel), "m_pbtnAddPic");
    auto* picRow = new QHBoxLayout;
    picRow->addWidget(m_pbtnAddPic);
    picRow->addLayout(m_pPicLayout);
    picRow->addStretch(1);
    grid->addLayout(picRow, row++, 1);

    m_plabel6 = Named(new QLabel(FormText("Video:"), m_pRightPanel), "label_6");
    grid->addWidget(m_plabel6, row, 0);
    m_pVideoLayout = new QHBoxLayout;
    m_pVideoLayout->setObjectName(QStringLiteral("m_pVideoLayout"));
    m_pbtnAddVideo = Named(new TesselGUIToolkit::CPushButton(FormText("Add video"), m_pRightPanel), "m_pbtnAddVideo");
    auto* videoRow = new QHBoxLayout;
    videoRow->addWidget(m_pbtnAddVideo);
    videoRow->addLayout(m_pVideoLayout);
    videoRow->addStretch(1);
    grid->addLayout(videoRow, row++, 1);

    grid->addWidget(Named(new QLabel(FormText("Information:"), m_pRightPanel), "label_4"), row, 0, Qt::AlignTop);
    m_pteContent = Named(new TesselGUIToolkit::CTextEdit(m_pRightPanel), "m_pteContent");
    grid->addWidget(m_pteContent, row++, 1);
    grid->setRowStretch(row - 1, 1);

    auto* clearRow = new QHBoxLayout;
    clearRow->addStretch(1);
    m_pbtnClear = Named(new TesselGUIToolkit::CPushButton(FormText("Clear"), m_pRightPanel), "m_pbtnClear");
    clearRow->addWidget(m_pbtnClear);
    grid->addLayout(clearRow, row++, 1);

    auto* resultRow = new QHBoxLayout;
    resultRow->setSpacing(8);
    m_plabelSucsIcon = Named(new QLabel(m_pRightPanel), "m_plabelSucsIcon");
    m_plabelSucsIcon->setPixmap(QPixmap(QStringLiteral(":/Orvane/VideoIntercom/Images/VideoIntercom/tips.png")));
    m_plabelSucsIcon->setScaledContents(true);
    m_plabelSucsIcon->setFixedSize(16, 16);
    resultRow->addWidget(m_plabelSucsIcon);
    m_plabelSuccess = Named(new TesselGUIToolkit::CLabel(m_pRightPanel), "m_plabelSuccess");
    resultRow->addWidget(m_plabelSuccess);
    m_plabelSendFialText = Named(new TesselGUIToolkit::CLabel(m_pRightPanel), "m_plabelSendFialText");
    m_plabelSendFialText->SetText(FormText("The failled send user list"));
    QFont underlined = m_plabelSendFialText->font();
    underlined.setUnderline(true);
    m_plabelSendFialText->setFont(underlined);
    m_plabelSendFialText->setStyleSheet(QStringLiteral("color: rgb(85, 170, 255);"));
    resultRow->addWidget(m_plabelSendFialText);
    m_plabelReSendTip = Named(new TesselGUIToolkit::CLabel(m_pRightPanel), "m_plabelReSendTip");
    resultRow->addWidget(m_plabelReSendTip);
    resultRow->addStretch(1);
    m_pbtnSend = Named(new TesselGUIToolkit::CPushButton(FormText("Send"), m_pRightPanel), "m_pbtnSend");
    resultRow->addWidget(m_pbtnSend);
    grid->addLayout(resultRow, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    outer->addWidget(m_pRightPanel, 1);
}

void CInfoSendWnd::InitInfoType()
{
    for (int type = 1; type <= 4; ++type) {
        const QString name = NoticeInfoUnion::InfoTypeText(type);
        m_pcbInfoType->AddItem(name, name, type);
    }
}

void CInfoSendWnd::InitNoticeList()
{
    // Rows carry their notice's GUID; the row widgets exist for the rows in view only, so that
    // a list of thousands of notices costs a new notice no more than a short one.
    connect(m_pTreeView->verticalScrollBar(), &QScrollBar::valueChanged, this, &CInfoSendWnd::ShowRowsInView);
    m_pTreeView->viewport()->installEventFilter(this);
    CNoticeLogManager* notices = TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::Instance();
    if (!notices)
        return;
    std::vector<NoticeInfo> all;
    notices->GetAllNotices(all);
    QList<TesselGUIToolkit::CTreeViewItem*> items;
    for (const NoticeInfo& notice : all) {
        if (!notice.ClearFlag)
            items.push_back(MakeNoticeItem(notice));
    }
    m_pTreeView->GetModel()->insertRows(0, items);
    ShowRowsInView();
}

TesselGUIToolkit::CTreeViewItem* CInfoSendWnd::MakeNoticeItem(const NoticeInfo& notice)
{
    auto* item = new TesselGUIToolkit::CTreeViewItem;
    item->SetData(0, Qt::SizeHintRole, QSize(248, 60));
    item->SetData(0, kNoticeGuidRole, QString::fromStdString(notice.GUIID));
    return item;
}

void CInfoSendWnd::AddNoticeRow(const NoticeInfo& notice, int row)
{
    auto* widget = new COneNoticeWidget;
    widget->SetNoticeInfo(notice);
    connect(widget, &COneNoticeWidget::SignalClick, this, &CInfoSendWnd::OnSignalNoticeClick);
    m_pTreeView->SetItemWidget(row, 0, widget);
}

void CInfoSendWnd::ShowRowsInView()
{
    const int count = m_pTreeView->GetRowCount();
    if (count == 0)
        return;
    m_pTreeView->doItemsLayout();
    QModelIndex top = m_pTreeView->indexAt(QPoint(0, 0));
    QModelIndex bottom = m_pTreeView->indexAt(QPoint(0, m_pTreeView->viewport()->height() - 1));
    const int first = top.isValid() ? top.row() : 0;
    const int last = bottom.isValid() ? bottom.row() : std::min(count - 1, first + kRowsWithoutView);
    // Rows that left the view give their widgets back.
    for (auto it = m_shownRows.begin(); it != m_shownRows.end();) {
        if (!it->isValid() || it->row() < first || it->row() > last) {
            if (it->isValid())
                m_pTreeView->setIndexWidget(*it, nullptr);
            it = m_shownRows.erase(it);
        } else {
            ++it;
        }
    }
    CNoticeLogManager* notices = TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::Instance();
    for (int row = first; row <= last && notices; ++row) {
        const QModelIndex index = m_pTreeView->GetIndex(row, 0);
        if (m_pTreeView->indexWidget(index))
            continue;
        NoticeInfo notice;
        if (!notices->GetNotice(notice,
                                m_pTreeView->GetUserDefineData(row, 0, kNoticeGuidRole).toString().toStdString()))
            continue;
        AddNoticeRow(notice, row);
        m_shownRows.push_back(QPersistentModelIndex(index));
    }
}

bool CInfoSendWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pTreeView->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        QTimer::singleShot(0, this, &CInfoSendWnd::ShowRowsInView);
    return QWidget::eventFilter(watched, event);
}

void CInfoSendWnd::OnAddNotice(const NoticeInfo& struNoticeInfo)
{
    m_pTreeView->GetModel()->insertRow(0, MakeNoticeItem(struNoticeInfo));
    ShowRowsInView();
    m_pTreeView->viewport()->update();
}

void CInfoSendWnd::OnSendNoticeClicked()
{
    m_peditSendObject->clear();
    m_peditThemes->clear();
    m_pteContent->clear();
    m_pcbInfoType->setCurrentIndex(0);
}

void CInfoSendWnd::ShowSendObjects()
{
    CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
    QString text;
    for (const std::string& id : m_vecSendObject) {
        CRefPtr<CPersonel> person = persons->GetPersonelByID(id);
        if (person)
            text += TesselGUIToolkit::ConvertToUnicode(person->GetFullPathName(), nullptr) + QStringLiteral(" ;");
    }
    m_peditSendObject->setText(text);
    m_peditSendObject->setToolTip(text);
}

void CInfoSendWnd::FindVideoAbility()
{
    bool found = false;
    CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
    orvane::IAbstractZebDeviceManager* devices = CHostPointerHolder::Instance()->GetDeviceManager();
    for (size_t i = 0; devices && !found && i < m_vecSendObject.size(); ++i) {
        CRefPtr<CPersonel> person = persons->GetPersonelByID(m_vecSendObject[i]);
        if (!person || person->GetBindDeviceID().empty())
            continue;
        orvane::IAbstractZebDevice* device = devices->GetDevice(person->GetBindDeviceID());
        if (!device)
            continue;
        const DeviceCapabilities* caps = device->GetDeviceCapabilities();
        if (caps && caps->struNoticeVideoAbility.bSupport) {
            m_nMaxVideoSize = static_cast<qint64>(caps->struNoticeVideoAbility.dwMaxVideoSize);
            found = true;
        }
        devices->ReleaseDevice(device);
    }
    if (found) {
        m_pbtnAddVideo->show();
        m_plabel6->show();
    } else {
        m_pbtnAddVideo->hide();
        m_plabel6->hide();
        DropVideo();
        m_pbtnAddVideo->setEnabled(true);
    }
}

void CInfoSendWnd::DropVideo()
{
    for (int i = m_pVideoLayout->count() - 1; i >= 0; --i) {
        if (QWidget* widget = m_pVideoLayout->itemAt(i)->widget())
            widget->close();
    }
    m_mapVideo.clear();
}

void CInfoSendWnd::OnSlotBtnSendObject()
{
    CUserSelectWnd dialog(this, true);
    dialog.LoadHousehold();
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_vecSendObject = dialog.GetSelectedUser();
    ShowSendObjects();
    FindVideoAbility();
}

QString CInfoSendWnd::ChooseFile(const QString& caption, const QString& filter)
{
    if (Chooser())
        return Chooser()(this, caption, QStringLiteral("."), filter);
    return QFileDialog::getOpenFileName(this, caption, QStringLiteral("."), filter);
}

void CInfoSendWnd::OnSlotBtnAddPic()
{
    const QString path =
        ChooseFile(tr("Please select a picture file"), tr("Pictures files") + QStringLiteral("(*.jpg)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (QFileInfo(path).size() > kMaxPictureBytes) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("The picture size can not big than 512KB."), this);
        return;
    }
    // The stations show JPEG pictures only; an empty or unreadable file, or one that does not
    // start as a JPEG does or does not decode as one, would go out as a picture no station can
    // show. A file cut short decodes as far as it goes, so its end marker must be there too.
    const QByteArray data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    bool readable = data.startsWith(QByteArray("\xFF\xD8\xFF", 3)) && data.indexOf(QByteArray("\xFF\xD9", 2), 3) >= 0;
    if (readable) {
        QBuffer buffer(const_cast<QByteArray*>(&data));
        QImageReader reader(&buffer, "jpeg");
        reader.setDecideFormatFromContent(false);
        readable = !reader.read().isNull();
    }
    if (!readable) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("The picture is not a readable JPEG file."), this);
        return;
    }
    m_mapPicture.insert(m_nPicIndex, path);
    auto* row = new CPictureWidget(this);
    row->setAttribute(Qt::WA_DeleteOnClose);
    row->SetPicInfo(QFileInfo(path).fileName(), m_nPicIndex);
    connect(row, &CPictureWidget::signalCloseWidget, this, &CInfoSendWnd::OnSlotClosePicWidget);
    m_pPicLayout->addWidget(row);
    ++m_nPicIndex;
    if (m_mapPicture.size() >= kMaxPictures)
        m_pbtnAddPic->setEnabled(false);
}

void CInfoSendWnd::OnSlotBtnAddVideo()
{
    const QString path = ChooseFile(tr("Please select a video file"), tr("Video files") + QStringLiteral("(*.mp4)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (QFileInfo(path).size() > m_nMaxVideoSize) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("The video size can not big than %1(MB).").arg(m_nMaxVideoSize / 1048576), this);
        return;
    }
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(tr("The video file cannot be read."),
                                                                              this);
        return;
    }
    m_mapVideo.insert(m_nVideoIndex, path);
    auto* row = new CPictureWidget(this);
    row->setAttribute(Qt::WA_DeleteOnClose);
    row->SetPicInfo(QFileInfo(path).fileName(), m_nVideoIndex);
    connect(row, &CPictureWidget::signalCloseWidget, this, &CInfoSendWnd::OnSlotCloseVideoWidget);
    m_pVideoLayout->addWidget(row);
    ++m_nVideoIndex;
    if (m_mapVideo.size() >= 1)
        m_pbtnAddVideo->setEnabled(false);
}

void CInfoSendWnd::OnSlotClosePicWidget(int iIndex)
{
    m_pbtnAddPic->setEnabled(true);
    if (!m_mapPicture.isEmpty())
        m_mapPicture.remove(iIndex);
}

void CInfoSendWnd::OnSlotCloseVideoWidget(int iIndex)
{
    m_pbtnAddVideo->setEnabled(true);
    if (!m_mapVideo.isEmpty())
        m_mapVideo.remove(iIndex);
}

void CInfoSendWnd::OnSlotBtnClear()
{
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(
            tr("Information"), tr("Are you sure you want to delete the content?"), this, QPixmap()) != 0)
        m_pteContent->clear();
}

void CInfoSendWnd::OnEditTextChanged(const QString& strText)
{
    m_pbtnClear->setEnabled(!strText.isEmpty());
}

bool CInfoSendWnd::CheckInput()
{
    auto refuse = [](QWidget* field, const QString& text) {
        field->setFocus();
        TesselGUIToolkit::CToolTip::ShowText(field->mapToGlobal(QPoint(0, 0)), text, field);
        return false;
    };
    if (m_peditSendObject->text().isEmpty())
        return refuse(m_peditSendObject, tr("Please select object to send."));
    if (m_peditThemes->text().isEmpty())
        return refuse(m_peditThemes, tr("Please fill in the themes."));
    return true;
}

void CInfoSendWnd::OnSlotBtnSend()
{
    if (!CheckInput())
        return;
    if (m_pteContent->toPlainText().isEmpty() &&
        TesselGUIToolkit::CWarningDlg::CheckMessageInfo(
            tr("Information"), tr("The Content is empty, Are you sure to send the info?"), this, QPixmap()) == 0)
        return;
    m_strSendSubject = m_peditThemes->text();
    m_strSendContent = m_pteContent->toPlainText();
    m_nSendInfoType = m_pcbInfoType->currentData(Qt::UserRole).toInt();
    m_bNoticeStored = false;
    RunWithChaseDialog(this, &CInfoSendWnd::SendNotice, this, QString::fromLatin1(kLoadingGif), tr("Processing..."));

    if (m_vecFailedObject.empty()) {
        m_plabelSucsIcon->show();
        m_plabelSuccess->SetText(tr("The message had send to all the household successfuly."));
        m_plabelSuccess->show();
        m_plabelSendFialText->hide();
        m_plabelReSendTip->hide();
    } else if (m_vecFailedObject.size() >= m_vecSendObject.size()) {
        m_plabelSucsIcon->hide();
        m_plabelReSendTip->hide();
        m_plabelSuccess->SetText(tr("The message sent all fail."));
        m_plabelSuccess->show();
        m_plabelSendFialText->show();
    } else {
        m_plabelSucsIcon->show();
        m_plabelSuccess->SetText(tr("Information sent successfully."));
        m_plabelSuccess->show();
        m_plabelReSendTip->SetText(tr("Some households did not receive the information, please resend."));
        m_plabelReSendTip->show();
        m_plabelSendFialText->show();
    }
    if (!m_bNoticeStored)
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("The notice was sent but could not be stored in the notice log."), this);
    if (!m_pTimer) {
        m_pTimer = new QTimer(this);
        m_pTimer->setInterval(kResultShowMs);
        m_pTimer->setSingleShot(true);
        connect(m_pTimer, &QTimer::timeout, this, &CInfoSendWnd::OnTimeOut);
    }
    m_pTimer->start();
}

void CInfoSendWnd::SendNotice()
{
    m_vecFailedObject.clear();
    m_vecSucceedObject.clear();
    NoticeSender::Outcome sent = NoticeSender::SendAndRecord(m_strSendSubject, m_strSendContent, m_nSendInfoType,
                                                             m_mapPicture, m_mapVideo, m_vecSendObject);
    m_vecSucceedObject = std::move(sent.succeeded);
    m_vecFailedObject = std::move(sent.failed);
    m_bNoticeStored = sent.stored;
}

void CInfoSendWnd::OnSlotFailLabelMouseEnter()
{
    setCursor(Qt::OpenHandCursor);
}

void CInfoSendWnd::OnSlotFailLabelMouseLeave()
{
    setCursor(Qt::ArrowCursor);
}

void CInfoSendWnd::OnSlotFailLabelMouseClicked()
{
    setCursor(Qt::ClosedHandCursor);
    CUserSelectWnd dialog(this, false);
    dialog.SetShowUser(m_vecFailedObject);
    dialog.LoadHousehold();
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_vecSendObject = dialog.GetSelectedUser();
    ShowSendObjects();
}

void CInfoSendWnd::OnTimeOut()
{
    m_plabelSucsIcon->hide();
    m_plabelReSendTip->hide();
    m_plabelSuccess->hide();
    m_plabelSendFialText->hide();
}

void CInfoSendWnd::OnSignalNoticeClick(const QString& strGUID)
{
    CNoticeLogManager* notices = TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::Instance();
    NoticeInfo notice;
    if (!notices || !notices->GetNotice(notice, TesselGUIToolkit::ConvertFromUnicode(strGUID, nullptr)))
        return;
    CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
    m_vecSendObject.clear();
    for (const std::string& id : NoticeInfoUnion::ListIds(notice.Receiver)) {
        if (persons->GetPersonelByID(id))
            m_vecSendObject.push_back(id);
    }
    ShowSendObjects();
    m_peditThemes->setText(TesselGUIToolkit::ConvertToUnicode(notice.Subject, nullptr));
    const int type = m_pcbInfoType->findData(notice.InfoType, Qt::UserRole);
    if (type >= 0)
        m_pcbInfoType->setCurrentIndex(type);
    m_pteContent->setPlainText(TesselGUIToolkit::ConvertToUnicode(notice.Content, nullptr));
}

} // namespace Doorward
