#pragma once

#include "Tamlin/TamlinRecords.h"

#include <QImage>
#include <QString>

namespace Doorward {

// Turns the encoded photo of an ID-card record into a picture through the decoder module the
// host ships beside its program ("Dewlt"). The module is loaded by absolute path from the
// program's folder only; its input and output files live in a private temporary folder that
// is removed again before Decode returns.
class CIDPhotoDecoder {
public:
    enum Result {
        Decoded,      // image holds the picture
        NoPhoto,      // the record carries no photo
        NoDecoder,    // the module or its entry is missing
        DecodeFailed, // the module refused the photo or wrote no picture
        NoPicture,    // what the module wrote is no picture
    };

    static constexpr int kMaxPhotoBytes = static_cast<int>(sizeof(TAMLIN_CERTIFICATE_INFO::byData));

    static Result Decode(const TAMLIN_CERTIFICATE_INFO& record, QImage* image);
    static QString ModulePath();
    // The module's file name inside the program's folder (tests point it at a missing one);
    // empty restores the shipped name.
    static void SetModuleFileName(const QString& fileName);
};

} // namespace Doorward
