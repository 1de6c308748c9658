#include "ui/AdvancedConfig/AddPicWidget.h"

#include "controller/Auxiliary/RunWithChaseDialog.h"
#include "logical/AdvancedConfig/BlackListMgr.h"
#include "ui/AdvancedConfig/PicBrowseWidget.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CheckBox.h"
#include "TesselGUIToolkit/PicLabel.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/InformationMgr.h"

#include <QBuffer>
#include <QDir>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace Doorward {

namespace {

CAddPicWidget::FileChooser& Chooser()
{
    static CAddPicWidget::FileChooser chooser;
    return chooser;
}

QString FormText(const char* text)
{
    return QCoreApplication::translate("CAddPicWidget", text);
}

bool IsJpegSuffix(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1);
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") || suffix == QLatin1String("JPG") ||
           suffix == QLatin1String("JPEG");
}

} // namespace

void CAddPicWidget::SetFileChooserForTesting(FileChooser chooser)
{
    Chooser() = std::move(chooser);
}

CAddPicWidget::CAddPicWidget(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    QWidget* form = GetSetUpUiWidget();
    form->setObjectName(QStringLiteral("CAddPicWidget"));
    form->setWindowTitle(FormText("CAddPicWidget"));
    auto* outer = new QVBoxLayout(form);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(11, 11, 11, 11);
    auto* box = new QVBoxLayout;
    box->setObjectName(QStringLiteral("verticalLayout"));
    box->setSpacing(0);
    outer->addLayout(box);

    auto* chooseRow = new QHBoxLayout;
    chooseRow->setObjectName(QStringLiteral("horizontalLayout"));
    chooseRow->setSpacing(6);
    m_pBtnSelectPic = new TesselGUIToolkit::CPushButton(form);
    m_pBtnSelectPic->setObjectName(QStringLiteral("m_pBtnSelectPic"));
    m_pBtnSelectPic->setFixedSize(250, 30);
    m_pBtnSelectPic->setStyleSheet(QString());
    m_pBtnSelectPic->setText(FormText("SelectPic"));
    chooseRow->addSpacerItem(new QSpacerItem(40, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    chooseRow->addWidget(m_pBtnSelectPic);
    chooseRow->addSpacerItem(new QSpacerItem(40, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    box->addLayout(chooseRow);

    auto* actionRow = new QHBoxLayout;
    actionRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    actionRow->setSpacing(6);
    auto makeButton = [form](const char* name, const char* text, const char* icon) {
        auto* button = new TesselGUIToolkit::CToolPushButton(form);
        button->setObjectName(QString::fromLatin1(name));
        button->setMinimumSize(80, 23);
        button->setIcon(QIcon(QString::fromLatin1(icon)));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setText(FormText(text));
        return button;
    };
    m_pBtnAddPic = makeButton("m_pBtnAddPic", "AddPic", ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Add.png");
    m_pBtnDeletePic =
        makeButton("m_pBtnDeletePic", "DeletePic", ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Delete.png");
    m_pckSelectAll = new TesselGUIToolkit::CCheckBox(FormText("SelectAll"), form);
    m_pckSelectAll->setObjectName(QStringLiteral("m_pckSelectAll"));
    m_pckSelectAll->setFixedSize(80, 26);
    actionRow->addWidget(m_pBtnAddPic);
    actionRow->addWidget(m_pBtnDeletePic);
    actionRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    actionRow->addWidget(m_pckSelectAll);
    actionRow->setStretch(2, 1);
    box->addLayout(actionRow);

    m_pScrollArea = new QScrollArea(form);
    m_pScrollArea->setObjectName(QStringLiteral("m_pScrollArea"));
    m_pScrollArea->setWidgetResizable(true);
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* grid = new QGridLayout(contents);
    grid->setObjectName(QStringLiteral("gridLayout_3"));
    grid->setSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pFrame_PictureList = new CPicBrowseWidget(contents);
    m_pFrame_PictureList->setObjectName(QStringLiteral("m_pFrame_PictureList"));
    m_pFrame_PictureList->setFrameShape(QFrame::Panel);
    m_pFrame_PictureList->setFrameShadow(QFrame::Raised);
    m_pFrame_PictureList->setLineWidth(0);
    grid->addWidget(m_pFrame_PictureList, 0, 0);
    m_pScrollArea->setWidget(contents);
    box->addWidget(m_pScrollArea);
    box->setStretch(2, 1);

    InitBrowserGaps();
    SetTitle(tr("Add Persons"));
    SetConfirmBtnText(tr("Save"));
    setFixedSize(820, 700);

    connect(m_pBtnSelectPic, &QPushButton::clicked, this, &CAddPicWidget::OnAddPictures);
    connect(m_pBtnAddPic, &QToolButton::clicked, this, &CAddPicWidget::OnAddPictures);
    connect(m_pBtnDeletePic, &QToolButton::clicked, this, &CAddPicWidget::OnDeletePictures);
    connect(m_pckSelectAll, &QCheckBox::clicked, this, &CAddPicWidget::OnSelectAllPicBoxClicked);
    connect(m_pFrame_PictureList, &CPicBrowseWidget::SignalPicCheckStateChanged, this,
            &CAddPicWidget::OnPicCheckStateChanged);
    ReConnect(GetConfirmBtn(), &QPushButton::clicked, this, &CAddPicWidget::OnApply);

    SetShowState(0);
    m_pckSelectAll->setEnabled(true);
    GetConfirmBtn()->clearFocus();
    SetCloseBtnVisible(true);
}

CAddPicWidget::~CAddPicWidget() = default;

void CAddPicWidget::InitBrowserGaps()
{
    m_pFrame_PictureList->SetMargins(5, 5, 5, 5);
    m_pFrame_PictureList->SetSpacing(5, 5);
}

bool CAddPicWidget::GetPicList(QList<PICTUREITEM_INFO>* out) const
{
    if (!out)
        return false;
    *out = m_pFrame_PictureList->GetPics();
    return true;
}

void CAddPicWidget::SetShowState(int state)
{
    if (state != 0 && state != 1)
        return;
    const bool list = state == 1;
    m_pBtnSelectPic->setVisible(!list);
    for (QWidget* widget : {static_cast<QWidget*>(m_pFrame_PictureList), static_cast<QWidget*>(m_pBtnAddPic),
                            static_cast<QWidget*>(m_pBtnDeletePic), static_cast<QWidget*>(m_pckSelectAll),
                            static_cast<QWidget*>(m_pScrollArea)})
        widget->setVisible(list);
    if (list)
        m_pBtnDeletePic->setEnabled(false);
    else
        m_pckSelectAll->setEnabled(true);
}

void CAddPicWidget::SyncSelectAll()
{
    const bool blocked = m_pckSelectAll->blockSignals(true);
    m_pckSelectAll->setChecked(m_pFrame_PictureList->IsAllChecked());
    m_pckSelectAll->blockSignals(blocked);
}

void CAddPicWidget::OnAddPictures()
{
    const QString caption = tr("Select Image");
    const QString filter = tr("Image Files") + QStringLiteral("(*.jpg *.jpeg)");
    const QStringList chosen =
        Chooser() ? Chooser()(this, caption, filter) : QFileDialog::getOpenFileNames(this, caption, QString(), filter);
    if (chosen.isEmpty())
        return;
    QStringList unsupported;
    QStringList tooLarge;
    QStringList accepted;
    for (const QString& path : chosen) {
        const QFileInfo info(path);
        if (!IsJpegSuffix(path))
            unsupported.append(path);
        else if (info.isFile() && info.size() >= kMaxPictureBytes)
            tooLarge.append(path);
        else
            accepted.append(path);
    }
    if (!unsupported.isEmpty() || !tooLarge.isEmpty()) {
        ShowListedPictures({{tr("Unsupported picture"), unsupported},
                            {tr("The Picture size can not bigger than is 200KB"), tooLarge}});
    }
    if (!accepted.isEmpty()) {
        SetShowState(1);
        const int room = kMaxPictureCount - m_pFrame_PictureList->GetPics().size();
        QStringList taken;
        for (int i = 0; i < room && i < accepted.size(); ++i) {
            if (!accepted[i].isEmpty())
                taken.append(accepted[i]);
        }
        m_pFrame_PictureList->AddPics(taken);
        if (taken.size() < accepted.size()) {
            SetTipLabelVisible(true);
            GetTipLabel()->setText(tr("The Picture count can not larger than 200"));
            QTimer::singleShot(3000, GetTipLabel(), &QLabel::clear);
        }
    }
    SyncSelectAll();
    m_pBtnDeletePic->setEnabled(!m_pFrame_PictureList->CheckedULsh().isEmpty());
}

void CAddPicWidget::OnApply()
{
    m_listSavePics.clear();
    m_listSavedLsh.clear();
    m_listRefusedNames.clear();
    m_listUnreadablePics.clear();
    int failures = 0;
    bool showTips = true;
    for (const PICTUREITEM_INFO& pic : m_pFrame_PictureList->GetPics()) {
        if (failures > 0)
            showTips = false;
        if (m_pFrame_PictureList->CheckPic(pic.uLsh, showTips))
            m_listSavePics.append(pic);
        else
            ++failures;
    }
    if (m_listSavePics.isEmpty()) {
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
            tr("No staffing information found to meet the criteria!"), this, false, false, false);
        return;
    }
    RunWithChaseDialog(this, &CAddPicWidget::SaveBlackListPersons, this, QString::fromLatin1(kLoadingGif),
                       QCoreApplication::translate("CWaitWatcher", "Loading..."));
    for (uint lsh : m_listSavedLsh)
        m_pFrame_PictureList->RemovePic(lsh);
    SyncSelectAll();
    // A tile that was not stored stays, and the operator is told which, so nobody is lost
    // behind a dialog that closed as if all went well.
    if (!m_listRefusedNames.isEmpty() || !m_listUnreadablePics.isEmpty()) {
        ShowListedPictures({{tr("These persons could not be stored"), m_listRefusedNames},
                            {tr("These pictures could not be read"), m_listUnreadablePics}});
        return;
    }
    if (failures == 0)
        accept();
}

void CAddPicWidget::ShowListedPictures(const std::vector<std::pair<QString, QStringList>>& groups)
{
    QStringList lines;
    for (const auto& group : groups) {
        if (!group.second.isEmpty())
            lines << group.first + QStringLiteral(":") << group.second;
    }
    TesselGUIToolkit::CWarningDlg::ShowMessageInfo(
        tr("Information"), lines, this,
        QPixmap(QStringLiteral(":/AccessControl/Icon/Images/AccessControl/Icon/Info.png")));
}

std::string CAddPicWidget::StoredPhoto(const QString& path)
{
    // The file is read again at Save: only a small regular file, and only a picture of bounded
    // size, so a FIFO cannot stall the job and a tiny file cannot decode huge.
    const QImage image = TesselGUIToolkit::CPicLabel::LoadTilePicture(path);
    if (image.isNull())
        return std::string();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG"))
        return std::string();
    return bytes.toHex().toStdString();
}

int CAddPicWidget::SaveBlackListPersons()
{
    for (const PICTUREITEM_INFO& pic : qAsConst(m_listSavePics)) {
        BlackListPersonalInfo person;
        person.Sex = pic.iSex;
        person.PersonalName = pic.strTextName.trimmed().toUtf8().toStdString();
        person.VirtualCardNo = pic.strTextVirtualCard.trimmed().toUtf8().toStdString();
        person.PhotoContent = StoredPhoto(pic.strPicPath);
        // A blacklist person without the face it was chosen for is no use at a door.
        if (person.PhotoContent.empty()) {
            m_listUnreadablePics.append(QDir::toNativeSeparators(pic.strPicPath));
            continue;
        }
        bool ok = false;
        if (!Keel::CSingleton<CBlackListMgr>::Instance()->IsVirtualCardNoExist(person.VirtualCardNo))
            Keel::CSingleton<CBlackListMgr>::Instance()->AddBlackListInfo(person, ok);
        if (ok)
            m_listSavedLsh.append(pic.uLsh);
        else
            m_listRefusedNames.append(pic.strTextName.trimmed());
    }
    return static_cast<int>(m_listSavedLsh.size());
}

void CAddPicWidget::OnDeletePictures()
{
    m_pFrame_PictureList->RemovePics(m_pFrame_PictureList->CheckedULsh());
    m_pBtnDeletePic->setEnabled(false);
    SyncSelectAll();
    m_pBtnDeletePic->setEnabled(!m_pFrame_PictureList->CheckedULsh().isEmpty());
}

void CAddPicWidget::OnPicCheckStateChanged()
{
    SyncSelectAll();
    m_pBtnDeletePic->setEnabled(!m_pFrame_PictureList->CheckedULsh().isEmpty());
}

void CAddPicWidget::OnSelectAllPicBoxClicked()
{
    const bool all = m_pckSelectAll->isChecked();
    m_pFrame_PictureList->SetAllCheckedStatus(all);
    m_pBtnDeletePic->setEnabled(all);
}

} // namespace Doorward
