/*
 * Builds a read-only form of a photo, seven single-line fields and an address box, and fills it
 * from one person record. The constructor creates the editors and leaves them empty;
 * SetCardholderInfo then either clears them for a null person or overwrites every one of them, so
 * nothing of the person shown before remains. The photo is handled last and falls back to a
 * default picture when the record has none or its data cannot be decoded.
 */
#include "ui/InformationQuery/ACSInfomation/CardholderInfoWidget.h"

#include "logical/Database/PersonelSession.h"
#include "logical/Orgnization/OrgnizationFullPath.h"

#include "Keel/StringUtil.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/TextEdit.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>

namespace Doorward {

namespace {

// The leading ":/" makes this a Qt resource path, so the picture comes from the resources built
// into the program and not from a file on disk.
const char* const kDefaultPhoto = ":/Orvane/Doorward/Images/Doorward/Doorward/Personel/default_photo.png";

// Looks captions up in a context named without the namespace. The class's own tr() uses the
// qualified class name and CredentialsText uses QObject, so moving a text between these calls
// changes where its translation is looked up.
QString FormText(const char* text)
{
    return QCoreApplication::translate("CCardholderInfoWidget", text);
}

} // namespace

CCardholderInfoWidget::CCardholderInfoWidget(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(FormText("CCardStaffInfoWidget"));
    resize(401, 521);
    auto* outer = new QGridLayout(this);
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    auto* title = new QLabel(FormText("Card Holder Information"), this);
    title->setObjectName(QStringLiteral("m_pCardHolderLabel"));
    outer->addWidget(title, 0, 0);
    auto* photoRow = new QHBoxLayout;
    photoRow->addStretch();
    m_pHeadLabel = new QLabel(this);
    m_pHeadLabel->setObjectName(QStringLiteral("m_pHeadLabel"));
    // Empty until an event row is chosen; the default photo belongs to a clear.
    m_pHeadLabel->setFixedSize(178, 198);
    m_pHeadLabel->setAlignment(Qt::AlignCenter);
    photoRow->addWidget(m_pHeadLabel);
    photoRow->addStretch();
    outer->addLayout(photoRow, 1, 0);
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    struct Field {
        const char* label;
        const char* name;
        TesselGUIToolkit::CLineEdit** edit;
    };
    // The table order is the row order on screen. Each entry holds the address of a member
    // pointer, through which the loop below stores the new editor in that member;
    // SetCardholderInfo relies on all seven being set.
    const Field fields[] = {
        {"Person No.", "m_pStuffNumberEdit", &m_pStuffNumberEdit},
        {"Name", "m_pNameEdit", &m_pNameEdit},
        {"Gender", "m_pGenderEdit", &m_pGenderEdit},
        {"ID Type", "m_pCertiTypeEdit", &m_pCertiTypeEdit},
        {"ID No.", "m_pCertiNumberEdit", &m_pCertiNumberEdit},
        {"Belong to Department", "m_pDepartmentEdit", &m_pDepartmentEdit},
        {"Contact No.", "m_pPhoneEdit", &m_pPhoneEdit},
    };
    int row = 0;
    auto addLabel = [&](const char* text, int r) {
        auto* l = new QLabel(FormText(text) + QStringLiteral(":"), this);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Long captions wrap rather than squeeze the fields in the narrow panel.
        l->setWordWrap(true);
        l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        grid->addWidget(l, r, 0);
    };
    for (const Field& f : fields) {
        addLabel(f.label, row);
        *f.edit = new TesselGUIToolkit::CLineEdit(this);
        (*f.edit)->setObjectName(QString::fromLatin1(f.name));
        (*f.edit)->setReadOnly(true);
        (*f.edit)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        (*f.edit)->setMinimumWidth(120);
        // The increment comes after both the caption and the editor have used the row, so the two
        // stay side by side.
        grid->addWidget(*f.edit, row++, 1);
    }
    // The loop has used rows 0 to 6, so row is 7 here: the caption takes row 7 and the address box
    // spans rows 7 and 8.
    addLabel("Contact Address", row);
    m_pAddressEdit = new TesselGUIToolkit::CTextEdit(this);
    m_pAddressEdit->setObjectName(QStringLiteral("m_pAddressEdit"));
    m_pAddressEdit->setReadOnly(true);
    grid->addWidget(m_pAddressEdit, row, 1, 2, 1);
    // Spare width goes to the editors, not to the captions.
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid, 2, 0);
    outer->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
}

CCardholderInfoWidget::~CCardholderInfoWidget() = default;

// A QWidget subclass does not draw a style sheet's background and border by itself; without this
// primitive they would be missing from the panel.
void CCardholderInfoWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// Maps the stored document type to its display name. A code without a case, such as 0 or 7, gives
// an empty string, so the field stays blank rather than showing a number.
QString CCardholderInfoWidget::CredentialsText(int credentials)
{
    switch (credentials) {
    case 1:
        return QObject::tr("ID Card");
    case 2:
        return QObject::tr("Student Card");
    case 3:
        return QObject::tr("Officer Card");
    case 4:
        return QObject::tr("Hong Kong and Macao Passport");
    case 5:
        return QObject::tr("Driver's license");
    case 6:
        return QObject::tr("Passport");
    case 8:
        return QObject::tr("Residence Permit of Hongkong Macao");
    case 9:
        return QObject::tr("Residence Permit of Taiwan");
    default:
        return QString();
    }
}

void CCardholderInfoWidget::ShowDefaultPhoto()
{
    m_pHeadLabel->setPixmap(QPixmap(QString::fromLatin1(kDefaultPhoto)));
}

void CCardholderInfoWidget::SetCardholderInfo(CRefPtr<CPersonel> person)
{
    if (!person) {
        for (TesselGUIToolkit::CLineEdit* e : {m_pStuffNumberEdit, m_pNameEdit, m_pGenderEdit, m_pCertiTypeEdit,
                                               m_pCertiNumberEdit, m_pDepartmentEdit, m_pPhoneEdit})
            e->setText(QString());
        // The department is the one field that also has a tool tip; left alone, it would still
        // show the previous person's department on hover.
        m_pDepartmentEdit->setToolTip(QString());
        m_pAddressEdit->setPlainText(QString());
        ShowDefaultPhoto();
        return;
    }
    PersonelInfo info;
    person->GetPersonelInfo(info);
    using TesselGUIToolkit::ConvertToUnicode;
    m_pStuffNumberEdit->setText(ConvertToUnicode(info.PersonelCode));
    m_pNameEdit->setText(ConvertToUnicode(info.PersonelName));
    m_pGenderEdit->setText(info.PersonelGender == 1 ? tr("Male") : tr("Female"));
    m_pCertiTypeEdit->setText(CredentialsText(info.Credentials));
    m_pCertiNumberEdit->setText(ConvertToUnicode(info.CredentialsNo));
    m_pPhoneEdit->setText(ConvertToUnicode(info.PersonelPhone));
    m_pAddressEdit->setPlainText(ConvertToUnicode(info.HomeAddress));
    // path starts empty and the call's result is not looked at, so a department for which nothing
    // is written shows as blank. The tool tip repeats the full path for when it is wider than the
    // field.
    std::string path;
    GetOrgnizationFullPath(path, info.PersonelOrgID);
    const QString department = ConvertToUnicode(path);
    m_pDepartmentEdit->setText(department);
    m_pDepartmentEdit->setToolTip(department);

    // The photo is stored as hexadecimal text, two digits to a byte. The length is rounded down to
    // an even number before decoding: 7 digits give 7 / 2 * 2 = 6, that is three bytes.
    const std::string photo = person->GetPhoto();
    if (photo.empty()) {
        ShowDefaultPhoto();
        return;
    }
    // A trailing odd digit is ignored.
    const std::string bytes = Keel::StringUtil::HexString2Value(photo.substr(0, photo.size() / 2 * 2));
    QPixmap picture;
    // No format is passed, so Qt recognises the picture type from the bytes themselves.
    if (!picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size()))) {
        // Not a picture: the default photo rather than whoever was shown before.
        ShowDefaultPhoto();
        return;
    }
    // The label has a fixed size, so this is 178 by 198 even before the panel is first shown. The
    // aspect ratio is not kept: a picture of 356 by 198 is squeezed to half its width.
    m_pHeadLabel->setPixmap(picture.scaled(m_pHeadLabel->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace Doorward
