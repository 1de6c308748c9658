#pragma once

#include "TesselGUIToolkit/BaseDialog.h"

#include <QString>

#include <string>

class QLabel;

namespace Doorward {

// Shows the capture picture of an access event, fetched from the device that took it through
// a temporary file in the data folder's "tempSnapshot", which is removed once shown.
class CPicturePreviewDlg : public TesselGUIToolkit::CBaseDialog {
    Q_OBJECT

public:
    static constexpr unsigned kBufferSize = 0x300000;

    CPicturePreviewDlg(const std::string& deviceGuid, const QString& url, QWidget* parent = nullptr);
    ~CPicturePreviewDlg() override;

    // Downloads the picture into a new temporary file; false, no file, on any failure.
    static bool GetPicture(const std::string& deviceGuid, const QString& url, QString& path);
    // The picture of a device by its address, into at most bufferSize bytes; false when the
    // device is unknown or not logged in, the download fails or the device reports more bytes
    // than the buffer. The device is handed back on every road.
    static bool DownloadPicture(const std::string& deviceGuid, const QString& url, unsigned bufferSize,
                                QByteArray& out);
    // A new file path in the temporary folder (created when missing).
    static QString GetTempPicturePath();
    static QString TempFolder();

    QLabel* GetPreviewLabel() const { return m_pLabelPixmapPreview; }

private:
    QLabel* m_pLabelPixmapPreview = nullptr;
};

} // namespace Doorward
