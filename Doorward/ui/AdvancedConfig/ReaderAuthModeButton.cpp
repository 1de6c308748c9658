#include "ui/AdvancedConfig/ReaderAuthModeButton.h"

namespace Doorward {

CReaderAuthModeButton::CReaderAuthModeButton(QWidget* parent) : TesselGUIToolkit::CToolPushButton(parent) {}

CReaderAuthModeButton::~CReaderAuthModeButton() = default;

void CReaderAuthModeButton::SetMode(int mode)
{
    m_nMode = mode;
    setIcon(ModeIcon(mode));
}

QIcon CReaderAuthModeButton::ModeIcon(int mode)
{
    // Index = mode - 2 for the modes 2 to 24.
    static const char* const kFiles[] = {
        "CardAndPassWord.png",
        "CardOnly.png",
        "CardOrPassWord.png",
        "FingerPrint.png",
        "PasswordAndFingerPrint.png",
        "CardOrFingerPrint.png",
        "CardAndFingerPrint.png",
        "CardAndPasswordAndFingerPrint.png",
        "FaceOrFingerprintOrCardOrPassword.png",
        "FaceAndFingerprint.png",
        "FaceAndPassword.png",
        "FaceAndCard.png",
        "Face.png",
        "EmployeeAndPsw.png",
        "FingerprintOrPassword.png",
        "IDAndFingerprint.png",
        "IDAndFingerprintAndPassword.png",
        "FaceAndCardAndFingerprint.png",
        "FaceAndFingerprintAndPassword.png",
        "IDAndFace.png",
        "FaceOrFaceAndCard.png",
        "FingerPrintOrFace.png",
        "SwipecardOrFaceOrPwd.png",
    };
    if (mode < 2 || mode > 24)
        return QIcon();
    return QIcon(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/ReaderAuth/") +
                 QString::fromLatin1(kFiles[mode - 2]));
}

} // namespace Doorward
