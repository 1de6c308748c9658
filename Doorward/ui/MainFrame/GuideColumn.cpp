/*
 * Builds the picture column of a guide page and switches it between two states. The widgets become
 * children of the page, while the layout starts without a parent and is handed out through Layout
 * for the page to install. A click on the picture only emits the wanted size; the column does not
 * connect that signal itself, so the page has to answer it by calling ShowPicture with the widgets
 * of its form.
 */
#include "ui/MainFrame/GuideColumn.h"

#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/PublicClientController.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Doorward {

namespace {
const char kPictureFolder[] = ":/Orvane/Guide/Images/Guide/AccessGuide/";
} // namespace

void CGuideLabel::mousePressEvent(QMouseEvent* event)
{
    // The flag flips on a press of any mouse button. It starts false, so the first click emits
    // true and the second false. ShowPicture does not touch this flag, so a page that changes the
    // size without a click puts the two out of step.
    QLabel::mousePressEvent(event);
    m_bLarge = !m_bLarge;
    emit SignalLabelClicked(m_bLarge);
}

CGuideColumn::CGuideColumn(QWidget* page, const Pictures& pictures, const Names& names, const QString& caption,
                           const QString& hint)
    : m_pictures(pictures)
{
    m_pLayout = new QVBoxLayout;
    m_pLayout->setSpacing(0);
    m_pFrame = new QFrame(page);
    m_pFrame->setObjectName(QStringLiteral("m_frame_Page"));
    m_pFrame->setMinimumSize(328, 241);
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    m_pFrame->setFrameShadow(QFrame::Raised);
    auto* logo = new QLabel(m_pFrame);
    logo->setObjectName(QString::fromLatin1(names.logo));
    logo->setGeometry(120, 60, 71, 71);
    logo->setStyleSheet(QStringLiteral("border-image: url(:/Orvane/ControlPanel/Images/ControlPanel/Doorward.png);"));
    auto* name = new QLabel(caption, m_pFrame);
    name->setObjectName(QStringLiteral("label_3"));
    // Centred under the logo and wide enough for its text.
    name->setGeometry(55, 130, 201, 21);
    name->setAlignment(Qt::AlignCenter);
    auto* arrow = new QLabel(m_pFrame);
    arrow->setObjectName(QStringLiteral("m_Label_GuidePic"));
    arrow->setGeometry(120, 170, 70, 53);
    arrow->setStyleSheet(QStringLiteral("border-image: url(:/Orvane/Guide/Images/Guide/AccessGuide/row.png);"));
    m_pLayout->addWidget(m_pFrame);

    auto* pictureRow = new QHBoxLayout;
    pictureRow->setSpacing(0);
    pictureRow->addSpacing(14);
    m_pPicture = new CGuideLabel(page);
    m_pPicture->setObjectName(QString::fromLatin1(names.picture));
    m_pPicture->setMinimumSize(kSmallWidth, kSmallHeight);
    m_pPicture->setCursor(Qt::PointingHandCursor);
    pictureRow->addWidget(m_pPicture);
    pictureRow->addSpacing(14);
    m_pLayout->addLayout(pictureRow);

    auto* hintRow = new QHBoxLayout;
    hintRow->setSpacing(6);
    // Equal expanding spacers at both ends of the row keep the icon and hint centred under the
    // picture.
    hintRow->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pTipIcon = new QLabel(page);
    m_pTipIcon->setObjectName(QString::fromLatin1(names.tipIcon));
    m_pTipIcon->setFixedSize(16, 16);
    m_pTipIcon->setStyleSheet(
        QStringLiteral("border-image: url(:/Orvane/Guide/Images/Guide/AccessGuide/TipAccess.png);"));
    hintRow->addWidget(m_pTipIcon);
    m_pTipText = new QLabel(hint, page);
    m_pTipText->setObjectName(QString::fromLatin1(names.tipText));
    hintRow->addWidget(m_pTipText);
    hintRow->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pLayout->addLayout(hintRow);

    // Starts in the small state. The page's form is not known here, so no form widgets are passed.
    ShowPicture(false, {});
}

QString CGuideColumn::PicturePath(const Pictures& pictures, bool large)
{
    const CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    // Without a host the English pictures are used. For a large picture, language 1 gives
    // pictures.large, while language 2 or a missing host gives pictures.largeEnglish.
    const bool english = !host || host->GetClientLanguage() != 1;
    const char* name =
        english ? (large ? pictures.largeEnglish : pictures.smallEnglish) : (large ? pictures.large : pictures.small);
    return QString::fromLatin1(kPictureFolder) + QString::fromLatin1(name);
}

void CGuideColumn::ShowPicture(bool large, std::initializer_list<QWidget*> form)
{
    // The casts give the braced list one element type, which the loop needs to deduce it from
    // QFrame and QLabel pointers.
    for (QWidget* w :
         {static_cast<QWidget*>(m_pFrame), static_cast<QWidget*>(m_pTipIcon), static_cast<QWidget*>(m_pTipText)})
        w->setVisible(!large);
    // The form's widgets are shown again without regard to their earlier state, so a widget the
    // page keeps hidden on purpose must not be in this list.
    for (QWidget* w : form)
        w->setVisible(!large);
    const QPixmap picture(PicturePath(m_pictures, large));
    if (large) {
        m_pPicture->resize(kLargeWidth, kLargeHeight);
        // Stretched to exactly 1502 by 601 whatever its proportions: a 751 by 601 picture would
        // become twice as wide. The small picture is set at its own size.
        m_pPicture->setPixmap(picture.scaled(kLargeWidth, kLargeHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    } else {
        m_pPicture->resize(kSmallWidth, kSmallHeight);
        m_pPicture->setPixmap(picture);
    }
}

} // namespace Doorward
