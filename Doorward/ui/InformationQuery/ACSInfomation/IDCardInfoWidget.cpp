#include "ui/InformationQuery/ACSInfomation/IDCardInfoWidget.h"

#include "ui/InformationQuery/ACSInfomation/PicturePreviewDlg.h"

#include "TesselGUIToolkit/IConButton.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/TextEdit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QStyleOption>
#include <QVBoxLayout>

namespace Doorward {

namespace {

const char* const kFront = ":/Orvane/Doorward/Images/Doorward/Doorward/Personel/id-card-face.png";
const char* const kBack = ":/Orvane/Doorward/Images/Doorward/Doorward/Personel/id-card-back.png";
const QPoint kOrigin(75, 63);

QString FormText(const char* text)
{
    return QCoreApplication::translate("CIDCardInfoWidget", text);
}

// The nations in the order of their codes, from 1.
const char* const kNations[] = {
    "Han",    "Mongol", "Hui",     "Tibetan",  "Uyghur", "Miao",      "Yi",    "Zhuang", "Buyei",  "Korean",
    "Manchu", "Dong",   "Yao",     "Bai",      "Tujia",  "Hani",      "Kazak", "Dai",    "Li",     "Lisu",
    "Va",     "She",    "Gaoshan", "Lahu",     "Sui",    "Dongxiang", "Naxi",  "Jingpo", "Kirgiz", "Tu",
    "Daur",   "Mulao",  "Qiang",   "Blang",    "Salar",  "Maonan",    "Gelao", "Xibe",   "Achang", "Pumi",
    "Tajik",  "Nu",     "Uzbek",   "Russians", "Ewenki", "De'ang",    "Bonan", "Yugur",  "Gin",    "Tatar",
    "Derung", "Oroqen", "Hezhen",  "Monba",    "Lhoba",  "Jino",
};

} // namespace

CIDCardInfoWidget::CIDCardInfoWidget(QWidget* parent) : QWidget(parent)
{
    for (const char* nation : kNations)
        m_lstNations << tr(nation);
    resize(371, 531);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    auto* title = new QLabel(FormText("Identity Card Holder Information"), this);
    title->setObjectName(QStringLiteral("m_pIDCardHolderLabel"));
    layout->addWidget(title);
    m_pIDCardPixmap = new QLabel(this);
    m_pIDCardPixmap->setObjectName(QStringLiteral("m_pIDCardPixmap"));
    m_pIDCardPixmap->setMinimumHeight(200);
    m_pIDCardPixmap->setAlignment(Qt::AlignCenter);
    m_pIDCardPixmap->setPixmap(QPixmap(QString::fromLatin1(kFront)));
    layout->addWidget(m_pIDCardPixmap);

    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    auto label = [&](const char* text, const char* name, int row) {
        auto* l = new QLabel(FormText(text) + QStringLiteral(":"), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, 0);
        return l;
    };
    auto edit = [&](const char* name, int row) {
        auto* e = new TesselGUIToolkit::CLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        grid->addWidget(e, row, 1);
        return e;
    };
    label("Name", "label_Name", 0);
    m_pNameEdit = edit("m_pNameEdit", 0);
    label("Sex", "label_Sex", 1)->setMinimumHeight(20);
    auto* sexRow = new QHBoxLayout;
    m_pMale = new QRadioButton(FormText("male"), this);
    m_pMale->setObjectName(QStringLiteral("p_radioBtnMale"));
    m_pFemale = new QRadioButton(FormText("female"), this);
    m_pFemale->setObjectName(QStringLiteral("p_radioBtnFemale"));
    // Set by the panel alone: both states are written explicitly.
    m_pMale->setAutoExclusive(false);
    m_pFemale->setAutoExclusive(false);
    sexRow->addWidget(m_pMale);
    sexRow->addWidget(m_pFemale);
    grid->addLayout(sexRow, 1, 1);
    label("Nation", "label_Nation", 2);
    m_pNationEdit = edit("m_pNationEdit", 2);
    label("Birthday", "label_Born", 3);
    m_pBornEdit = edit("m_pBornEdit", 3);
    label("Address", "label_Addr", 5)->setMaximumHeight(20);
    m_pAddrEdit = new TesselGUIToolkit::CTextEdit(this);
    m_pAddrEdit->setObjectName(QStringLiteral("m_pAddrEdit"));
    m_pAddrEdit->setReadOnly(true);
    grid->addWidget(m_pAddrEdit, 5, 1, 2, 1);
    grid->addItem(new QSpacerItem(20, 50, QSizePolicy::Minimum, QSizePolicy::Fixed), 6, 0);
    label("Identity Card", "label_ID", 7);
    m_pIDEdit = edit("m_pIDEdit", 7);
    label("Id Issued", "label_Issued", 8);
    m_pIssuedEdit = edit("m_pIssuedEdit", 8);
    label("Period of Validity", "label_Vaild", 9);
    m_pValidEdit = edit("m_pValidEdit", 9);
    m_pValidEdit->setMaxLength(32);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 10, 0);
    layout->addLayout(grid);
    setTabOrder(m_pNameEdit, m_pMale);
    setTabOrder(m_pMale, m_pFemale);
    setTabOrder(m_pFemale, m_pNationEdit);
    setTabOrder(m_pNationEdit, m_pBornEdit);
    setTabOrder(m_pBornEdit, m_pAddrEdit);
    setTabOrder(m_pAddrEdit, m_pIDEdit);
    setTabOrder(m_pIDEdit, m_pIssuedEdit);
    setTabOrder(m_pIssuedEdit, m_pValidEdit);

    auto overlay = [&](QLabel*& target, const char* name, QPoint offset, QSize size) {
        target = new QLabel(this);
        target->setObjectName(QString::fromLatin1(name));
        target->move(kOrigin + offset);
        if (size.isValid())
            target->resize(size);
    };
    overlay(m_pName, "m_pName", {0, 0}, {100, 30});
    overlay(m_pSex, "m_pSex", {0, 19}, {100, 30});
    overlay(m_pNation, "m_pNation", {51, 19}, {100, 30});
    overlay(m_pYear, "m_pYear", {-1, 36}, {100, 30});
    overlay(m_pMonth, "m_pMonth", {37, 36}, {100, 30});
    overlay(m_pDay, "m_pDay", {61, 36}, {100, 30});
    overlay(m_pAddress, "m_pAddress", {0, 65}, {100, 50});
    m_pAddress->setWordWrap(true);
    m_pAddress->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    overlay(m_pIDNum, "m_pIDNum", {40, 112}, QSize());
    overlay(m_pPhoto, "m_pPhoto", {100, 10}, {75, 90});
    m_pPhoto->setScaledContents(true);
    overlay(m_pIssued, "m_pIssued", {50, 97}, QSize());
    overlay(m_pValid, "m_pValid", {50, 115}, QSize());
    m_pIssued->hide();
    m_pValid->hide();
    m_pSwitchBtn = new TesselGUIToolkit::CIConButton(this);
    m_pSwitchBtn->setObjectName(QStringLiteral("m_pSwitchBtn"));
    m_pSwitchBtn->move(238, 180);
    m_pSwitchBtn->setAutoRaise(true);
    m_pSwitchBtn->setStyleSheet(QStringLiteral("border:none;"));
    m_pSwitchBtn->setIcon(
        QIcon(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Personel/switch-id-card.png")));
    connect(m_pSwitchBtn, &TesselGUIToolkit::CIConButton::SignalClicked, this, &CIDCardInfoWidget::OnChangePixmap);
    m_pMale->installEventFilter(this);
    m_pFemale->installEventFilter(this);
    SetIDCardInfo(IDCardDisplayInfo());
}

CIDCardInfoWidget::~CIDCardInfoWidget() = default;

void CIDCardInfoWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

bool CIDCardInfoWidget::Ready() const
{
    for (QLabel* l :
         {m_pName, m_pSex, m_pNation, m_pYear, m_pMonth, m_pDay, m_pAddress, m_pIDNum, m_pPhoto, m_pIssued, m_pValid})
        if (!l)
            return false;
    return true;
}

QList<QLabel*> CIDCardInfoWidget::FrontLabels() const
{
    return {m_pName, m_pSex, m_pNation, m_pYear, m_pMonth, m_pDay, m_pAddress, m_pIDNum, m_pPhoto};
}

QString CIDCardInfoWidget::NationText(int code) const
{
    return code >= 1 && code <= m_lstNations.size() ? m_lstNations.at(code - 1) : QString();
}

bool CIDCardInfoWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The sex buttons only display the sex.
    if ((watched == m_pMale || watched == m_pFemale) &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick ||
         event->type() == QEvent::MouseButtonRelease))
        return true;
    return QWidget::eventFilter(watched, event);
}

void CIDCardInfoWidget::OnChangePixmap()
{
    if (!Ready())
        return;
    m_pIDCardPixmap->setPixmap(QPixmap(QString::fromLatin1(m_bFront ? kBack : kFront)));
    for (QLabel* l : FrontLabels())
        l->setVisible(!m_bFront);
    m_pIssued->setVisible(m_bFront);
    m_pValid->setVisible(m_bFront);
    m_bFront = !m_bFront;
}

void CIDCardInfoWidget::ClearIDCardInfo()
{
    if (!Ready())
        return;
    if (!m_bFront)
        OnChangePixmap();
    for (QLabel* l : FrontLabels())
        l->clear();
    m_pIssued->clear();
    m_pValid->clear();
    m_pFemale->setChecked(false);
    for (TesselGUIToolkit::CLineEdit* e :
         {m_pNameEdit, m_pNationEdit, m_pBornEdit, m_pIDEdit, m_pIssuedEdit, m_pValidEdit})
        e->clear();
    m_pAddrEdit->clear();
}

void CIDCardInfoWidget::SetIDCardInfo(const IDCardDisplayInfo& info)
{
    if (!Ready())
        return;
    const bool male = info.iSex == 1;
    m_pSex->setText(male ? tr("Male") : tr("Female"));
    m_pMale->setChecked(male);
    m_pFemale->setChecked(!male);
    m_pValid->setText(info.strValidity);
    m_pValid->adjustSize();
    m_pValidEdit->setText(info.strValidity);
    const QString nation = NationText(info.iNation);
    if (!nation.isEmpty()) {
        m_pNation->setText(nation);
        m_pNationEdit->setText(nation);
    }
    m_pName->setText(info.strName);
    m_pNameEdit->setText(info.strName);
    m_pYear->setText(info.strBirth.mid(0, 4));
    m_pMonth->setText(info.strBirth.mid(4, 2));
    m_pDay->setText(info.strBirth.mid(6, 2));
    QString born = info.strBirth;
    if (born.size() > 4)
        born.insert(4, QLatin1Char('.'));
    if (born.size() > 3)
        born.insert(born.size() - 2, QLatin1Char('.'));
    m_pBornEdit->setText(born);
    m_pAddress->setText(info.strAddress);
    m_pAddrEdit->setPlainText(info.strAddress);
    m_pIDNum->setText(info.strIdNum);
    m_pIDNum->adjustSize();
    m_pIDEdit->setText(info.strIdNum);
    m_pIssued->setText(info.strIssuingAuthority);
    m_pIssued->adjustSize();
    m_pIssuedEdit->setText(info.strIssuingAuthority);
    if (info.strDeviceGuid.isEmpty() || info.strPicUrl.isEmpty()) {
        m_pPhoto->setPixmap(QPixmap());
        return;
    }
    QByteArray bytes;
    if (!CPicturePreviewDlg::DownloadPicture(info.strDeviceGuid.toStdString(), info.strPicUrl, kPhotoBufferSize, bytes))
        return;
    QPixmap photo;
    if (photo.loadFromData(bytes))
        m_pPhoto->setPixmap(photo);
    else
        m_pPhoto->clear();
}

} // namespace Doorward
