#include "ui/AdvancedConfig/AddPicWidget.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CheckBox.h"
#include "TesselGUIToolkit/PicLabel.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/InformationMgr.h"
#include "controller/Auxiliary/RunWithChaseDialog.h"
#include "logical/AdvancedConfig/BlackListMgr.h"
#include "ui/AdvancedConfig/PicBrowseWidget.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

namespace Doorward {
namespace {

const char kLoadingGif[] = ":/TesselGUIToolkit/Dialog/Images/Dialog/Loading.gif";
const char kInfoIcon[] = ":/AccessControl/Icon/Images/AccessControl/Icon/Info.png";

QString Tr(const char* text) { return QCoreApplication::translate("CAddPicWidget", text); }

CAddPicWidget::ChooseFiles& ChooseFilesHook()
{
    static CAddPicWidget::ChooseFiles hook;
    return hook;
}

} // namespace

void CAddPicWidgetForm::setupUi(QWidget* form)
{
    form->setObjectName(QStringLiteral("CAddPicWidget"));
    verticalLayout_2 = new QVBoxLayout(form);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(11, 11, 11, 11);
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    horizontalLayout->addItem(new QSpacerItem(40, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pBtnSelectPic = new TesselGUIToolkit::CPushButton(form);
    m_pBtnSelectPic->setObjectName(QStringLiteral("m_pBtnSelectPic"));
    m_pBtnSelectPic->setFixedSize(250, 30);
    m_pBtnSelectPic->setStyleSheet(QString());
    horizontalLayout->addWidget(m_pBtnSelectPic);
    horizontalLayout->addItem(new QSpacerItem(40, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout);

    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(6);
    auto tool = [form](const char* name, const char* icon) {
        auto* b = new TesselGUIToolkit::CToolPushButton(form);
        b->setObjectName(QLatin1String(name));
        b->setMinimumSize(80, 23);
        b->setIcon(QIcon(QLatin1String(icon)));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return b;
    };
    m_pBtnAddPic = tool("m_pBtnAddPic", ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Add.png");
    m_pBtnDeletePic = tool("m_pBtnDeletePic", ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Delete.png");
    horizontalLayout_2->addWidget(m_pBtnAddPic);
    horizontalLayout_2->addWidget(m_pBtnDeletePic);
    horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pckSelectAll = new TesselGUIToolkit::CCheckBox(form);
    m_pckSelectAll->setObjectName(QStringLiteral("m_pckSelectAll"));
    // At least 80 pixels wide, wider where the font needs it, so the text is never cut.
    m_pckSelectAll->setFixedHeight(26);
    m_pckSelectAll->setMinimumWidth(80);
    horizontalLayout_2->addWidget(m_pckSelectAll);
    horizontalLayout_2->setStretch(2, 1);
    verticalLayout->addLayout(horizontalLayout_2);

    m_pScrollArea = new QScrollArea(form);
    m_pScrollArea->setObjectName(QStringLiteral("m_pScrollArea"));
    m_pScrollArea->setWidgetResizable(true);
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* grid = new QGridLayout(scrollAreaWidgetContents);
    grid->setObjectName(QStringLiteral("gridLayout_3"));
    grid->setSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pFrame_PictureList = new CPicBrowseWidget(scrollAreaWidgetContents);
    m_pFrame_PictureList->setObjectName(QStringLiteral("m_pFrame_PictureList"));
    m_pFrame_PictureList->setFrameShape(QFrame::Panel);
    m_pFrame_PictureList->setFrameShadow(QFrame::Raised);
    m_pFrame_PictureList->setLineWidth(0);
    grid->addWidget(m_pFrame_PictureList, 0, 0);
    m_pScrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout->addWidget(m_pScrollArea);
    verticalLayout->setStretch(2, 1);
    verticalLayout_2->addLayout(verticalLayout);
    retranslateUi(form);
}

void CAddPicWidgetForm::retranslateUi(QWidget* form)
{
    form->setWindowTitle(Tr("CAddPicWidget"));
    m_pBtnSelectPic->setText(Tr("SelectPic"));
    m_pBtnAddPic->setText(Tr("AddPic"));
    m_pBtnDeletePic->setText(Tr("DeletePic"));
    m_pckSelectAll->setText(Tr("SelectAll"));
}

CAddPicWidget::CAddPicWidget(QWidget* parent) : CBaseDialogWithBottom(parent)
{
    m_ui.setupUi(GetSetUpUiWidget());
    InitBrowserGaps();
    SetTitle(tr("Add Persons"));
    SetConfirmBtnText(tr("Save"));
    setFixedSize(820, 700);
    m_ui.m_pScrollArea->setWidgetResizable(true);

    connect(m_ui.m_pBtnSelectPic, &QPushButton::clicked, this, &CAddPicWidget::OnAddPictures);
    connect(m_ui.m_pBtnAddPic, &QToolButton::clicked, this, &CAddPicWidget::OnAddPictures);
    connect(m_ui.m_pBtnDeletePic, &QToolButton::clicked, this, &CAddPicWidget::OnDeletePictures);
    connect(m_ui.m_pckSelectAll, &QCheckBox::clicked, this, &CAddPicWidget::OnSelectAllPicBoxClicked);
    connect(m_ui.m_pFrame_PictureList, &CPicBrowseWidget::SignalPicCheckStateChanged, this,
            &CAddPicWidget::OnPicCheckStateChanged);
    ReConnect(GetConfirmBtn(), SIGNAL(clicked()), this, SLOT(OnApply()));

    SetShowState(0);
    m_ui.m_pckSelectAll->setEnabled(true);
    GetConfirmBtn()->clearFocus();
    SetCloseBtnVisible(true);
}

CAddPicWidget::~CAddPicWidget() = default;

void CAddPicWidget::SetChooseFilesForTesting(ChooseFiles choose) { ChooseFilesHook() = std::move(choose); }

bool CAddPicWidget::GetPicList(QList<PICTUREITEM_INFO>* out) const
{
    if (!out)
        return false;
    *out = m_ui.m_pFrame_PictureList->GetPics();
    return true;
}

void CAddPicWidget::InitBrowserGaps()
{
    m_ui.m_pFrame_PictureList->SetMargins(5, 5, 5, 5);
    m_ui.m_pFrame_PictureList->SetSpacing(5, 5);
}

void CAddPicWidget::SetShowState(int state)
{
    if (state != 0 && state != 1)
        return;
    const bool list = state == 1;
    m_ui.m_pBtnSelectPic->setVisible(!list);
    for (QWidget* w : std::initializer_list<QWidget*>{m_ui.m_pFrame_PictureList, m_ui.m_pBtnAddPic,
                                                      m_ui.m_pBtnDeletePic, m_ui.m_pckSelectAll, m_ui.m_pScrollArea})
        w->setVisible(list);
    if (list)
        m_ui.m_pBtnDeletePic->setEnabled(false);
    else
        m_ui.m_pckSelectAll->setEnabled(true);
}

void CAddPicWidget::RefreshSelection()
{
    const QSignalBlocker block(m_ui.m_pckSelectAll);
    m_ui.m_pckSelectAll->setChecked(m_ui.m_pFrame_PictureList->IsAllChecked());
    m_ui.m_pBtnDeletePic->setEnabled(!m_ui.m_pFrame_PictureList->CheckedULsh().isEmpty());
}

void CAddPicWidget::OnAddPictures()
{
    const QString caption = tr("Select Image");
    const QString filter = tr("Image Files") + QStringLiteral("(*.jpg *.jpeg)");
    const QStringList chosen = ChooseFilesHook() ? ChooseFilesHook()(this, caption, filter)
                                                 : QFileDialog::getOpenFileNames(this, caption, QString(), filter);
    if (chosen.isEmpty())
        return;
    QStringList unsupported, tooLarge, accepted;
    for (const QString& path : chosen) {
        const QFileInfo info(path);
        const QString suffix = info.suffix();
        const bool jpeg = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ||
                          suffix == QLatin1String("JPG") || suffix == QLatin1String("JPEG");
        if (!jpeg)
            unsupported << path;
        else if (info.isFile() && info.size() >= kMaxPictureBytes)
            tooLarge << path;
        else
            accepted << path;
    }
    if (!unsupported.isEmpty() || !tooLarge.isEmpty()) {
        QStringList lines;
        if (!unsupported.isEmpty())
            lines << tr("Unsupported picture") + QLatin1Char(':') << unsupported;
        if (!tooLarge.isEmpty())
            lines << tr("The Picture size can not bigger than is 200KB") + QLatin1Char(':') << tooLarge;
        TesselGUIToolkit::CWarningDlg::ShowMessageInfo(tr("Information"), lines, this, QPixmap(QLatin1String(kInfoIcon)));
    }
    if (!accepted.isEmpty()) {
        SetShowState(1);
        m_ui.m_pBtnDeletePic->setEnabled(false);
        const int room = kMaxPictures - static_cast<int>(m_ui.m_pFrame_PictureList->GetPics().size());
        QStringList taken;
        int walked = 0;
        for (int i = 0; i < room && i < accepted.size(); ++i, ++walked) {
            if (!accepted[i].isEmpty())
                taken << accepted[i];
        }
        if (!taken.isEmpty())
            m_ui.m_pFrame_PictureList->AddPics(taken);
        if (walked < accepted.size()) {
            QLabel* tip = GetTipLabel();
            SetTipLabelVisible(true);
            tip->setText(tr("The Picture count can not larger than 200"));
            QTimer::singleShot(3000, tip, &QLabel::clear);
        }
    }
    RefreshSelection();
}

void CAddPicWidget::OnApply()
{
    m_listSavePics.clear();
    m_listSavedLsh.clear();
    m_vecPrepared.clear();
    int failures = 0;
    bool showTips = true;
    for (const PICTUREITEM_INFO& pic : m_ui.m_pFrame_PictureList->GetPics()) {
        if (failures > 0)
            showTips = false;
        if (m_ui.m_pFrame_PictureList->CheckPic(pic.uLsh, showTips))
            m_listSavePics.append(pic);
        else
            ++failures;
    }
    if (m_listSavePics.isEmpty()) {
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
            tr("No staffing information found to meet the criteria!"), this, false, false, false);
        return;
    }
    // The pictures are encoded on the pool; the persons are stored here afterwards, because the
    // blacklist manager and the pages that read it live on this thread.
    RunWithChaseDialog(this, &CAddPicWidget::SaveBlackListPersons, this, QString::fromLatin1(kLoadingGif),
                       QCoreApplication::translate("CWaitWatcher", "Loading..."));
    CBlackListMgr* manager = Keel::CSingleton<CBlackListMgr>::Instance();
    for (int i = 0; i < m_listSavePics.size() && i < static_cast<int>(m_vecPrepared.size()); ++i) {
        const BlackListPersonalInfo& record = m_vecPrepared[static_cast<size_t>(i)];
        if (manager->IsVirtualCardNoExist(record.VirtualCardNo))
            continue;
        bool ok = false;
        manager->AddBlackListInfo(record, ok);
        if (ok)
            m_listSavedLsh.append(m_listSavePics[i].uLsh);
    }
    for (uint lsh : m_listSavedLsh)
        m_ui.m_pFrame_PictureList->RemovePic(lsh);
    {
        const QSignalBlocker block(m_ui.m_pckSelectAll);
        m_ui.m_pckSelectAll->setChecked(m_ui.m_pFrame_PictureList->IsAllChecked());
    }
    if (failures == 0)
        accept();
}

std::string CAddPicWidget::PhotoContentFromFile(const QString& path)
{
    const QImage image = TesselGUIToolkit::CPicLabel::LoadTilePicture(path);
    if (image.isNull())
        return std::string();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG"))
        return std::string();
    return jpeg.toHex().toStdString();
}

void CAddPicWidget::SaveBlackListPersons()
{
    std::vector<BlackListPersonalInfo> prepared;
    prepared.reserve(static_cast<size_t>(m_listSavePics.size()));
    for (const PICTUREITEM_INFO& pic : m_listSavePics) {
        BlackListPersonalInfo record;
        record.Sex = pic.iSex;
        record.PersonalName = pic.strTextName.trimmed().toUtf8().toStdString();
        record.VirtualCardNo = pic.strTextVirtualCard.trimmed().toUtf8().toStdString();
        record.PhotoContent = PhotoContentFromFile(pic.strPicPath);
        prepared.push_back(std::move(record));
    }
    m_vecPrepared = std::move(prepared);
}

void CAddPicWidget::OnDeletePictures()
{
    m_ui.m_pFrame_PictureList->RemovePics(m_ui.m_pFrame_PictureList->CheckedULsh());
    m_ui.m_pBtnDeletePic->setEnabled(false);
    RefreshSelection();
}

void CAddPicWidget::OnPicCheckStateChanged() { RefreshSelection(); }

void CAddPicWidget::OnSelectAllPicBoxClicked()
{
    const bool all = m_ui.m_pckSelectAll->isChecked();
    m_ui.m_pFrame_PictureList->SetAllCheckedStatus(all);
    m_ui.m_pBtnDeletePic->setEnabled(all);
}

} // namespace Doorward
