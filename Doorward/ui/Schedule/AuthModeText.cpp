/*
 * Maps the number of an authentication mode to its translated text through a table indexed by the
 * mode, with one extra value handled apart.
 */
#include "ui/Schedule/AuthModeText.h"

#include <QCoreApplication>

namespace Doorward {

// The table strings serve as lookup keys and are shown as they are when no translation is loaded,
// so a changed spelling loses its translation. The order of the entries is fixed by the mode
// values; a new one goes at the end, together with the upper bound.
QString GetAuthModeText(int type)
{
    // The keys are translation sources; index = mode value - 2 for 2..24.
    static const char* const kKeys[] = {
        QT_TRANSLATE_NOOP("QObject", "SwingCardAndPasswordType"),
        QT_TRANSLATE_NOOP("QObject", "SwingCardType"),
        QT_TRANSLATE_NOOP("QObject", "SwingCardOrPasswordType"),
        QT_TRANSLATE_NOOP("QObject", "FingerPrintType"),
        QT_TRANSLATE_NOOP("QObject", "PasswordAndFingerPrintType"),
        QT_TRANSLATE_NOOP("QObject", "SwingCardOrFingerPrintType"),
        QT_TRANSLATE_NOOP("QObject", "SwingCardAndFingerPrintType"),
        QT_TRANSLATE_NOOP("QObject", "SwingCardAndPasswordAndFingerPrintType"),
        QT_TRANSLATE_NOOP("QObject", "FaceOrFingerPrintOrSwingCardOrPwdType"),
        QT_TRANSLATE_NOOP("QObject", "FaceAndFingerPrint"),
        QT_TRANSLATE_NOOP("QObject", "FaceAndPwd"),
        QT_TRANSLATE_NOOP("QObject", "FaceAndSwingCard"),
        QT_TRANSLATE_NOOP("QObject", "Face"),
        QT_TRANSLATE_NOOP("QObject", "IDAndPwd"),
        QT_TRANSLATE_NOOP("QObject", "FingerPrintOrPwd"),
        QT_TRANSLATE_NOOP("QObject", "IDAndFingerPrint"),
        QT_TRANSLATE_NOOP("QObject", "IDAndFingerPrintAndPwd"),
        QT_TRANSLATE_NOOP("QObject", "FaceAndFingerPrintAndSwingCard"),
        QT_TRANSLATE_NOOP("QObject", "FaceAndFingerPrintAndPwd"),
        QT_TRANSLATE_NOOP("QObject", "IDAndFace"),
        QT_TRANSLATE_NOOP("QObject", "FaceOrFaceAndSwingCard"),
        QT_TRANSLATE_NOOP("QObject", "FingerPrintOrFace"),
        QT_TRANSLATE_NOOP("QObject", "SwipecardOrFaceOrPwd"),
    };
    // Mode 2 reads entry 0, mode 14 entry 12 ("Face") and mode 24 entry 22, the last of the 23.
    if (type >= 2 && type <= 24)
        return QCoreApplication::translate("QObject", kKeys[type - 2]);
    if (type == 100)
        return QCoreApplication::translate("QObject", QT_TRANSLATE_NOOP("QObject", "ResrvedType"));
    // Values such as 0, 1 or 25 end here.
    return QString();
}

} // namespace Doorward
