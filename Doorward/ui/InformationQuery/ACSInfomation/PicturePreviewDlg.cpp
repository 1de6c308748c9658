#include "ui/InformationQuery/ACSInfomation/PicturePreviewDlg.h"

#include "controller/InformationQuery/DevicePictureController.h"

#include "Keel/FileUtil.h"
#include "Keel/Log.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QThread>

namespace Doorward {

namespace {

const char kLogger[] = "ACC";
QAtomicInt g_nextFile;

} // namespace

CPicturePreviewDlg::CPicturePreviewDlg(const std::string& deviceGuid, const QString& url, QWidget* parent)
    : TesselGUIToolkit::CBaseDialog(parent)
{
    QWidget* content = GetSetUpUiWidget();
    auto* grid = new QGridLayout(content);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_pLabelPixmapPreview = new QLabel(content);
    m_pLabelPixmapPreview->setObjectName(QStringLiteral("m_pLabelPixmapPreview"));
    m_pLabelPixmapPreview->setScaledContents(true);
    m_pLabelPixmapPreview->setAlignment(Qt::AlignCenter);
    grid->addWidget(m_pLabelPixmapPreview, 0, 0);
    SetCloseBtnVisible(true);
    SetTitle(tr("Picture preview"));
    setFixedSize(400, 300);

    QString path;
    if (!GetPicture(deviceGuid, url, path)) {
        m_pLabelPixmapPreview->setText(tr("The picture preview is not exists."));
        return;
    }
    QPixmap picture;
    if (!picture.load(path)) {
        m_pLabelPixmapPreview->setText(tr("Load the picture preview failed."));
        return;
    }
    m_pLabelPixmapPreview->setPixmap(picture);
    if (QFile::exists(path))
        QFile::remove(path);
}

CPicturePreviewDlg::~CPicturePreviewDlg() = default;

QString CPicturePreviewDlg::TempFolder()
{
    QString dir = QString::fromStdString(Keel::FileUtil::GetCurExeDirUtf8());
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + QStringLiteral("tempSnapshot");
}

QString CPicturePreviewDlg::GetTempPicturePath()
{
    const QString folder = TempFolder();
    Keel::FileUtil::MakePrivateDir(folder.toStdString());
    return QStringLiteral("%1/%2_%3_%4.jpg")
        .arg(folder)
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(reinterpret_cast<quintptr>(QThread::currentThreadId()))
        .arg(g_nextFile.fetchAndAddRelaxed(1));
}

bool CPicturePreviewDlg::DownloadPicture(const std::string& deviceGuid, const QString& url, unsigned bufferSize,
                                         QByteArray& out)
{
    return CDevicePictureController::DownloadPicture(deviceGuid, url, bufferSize, out);
}

bool CPicturePreviewDlg::GetPicture(const std::string& deviceGuid, const QString& url, QString& path)
{
    QByteArray bytes;
    if (!DownloadPicture(deviceGuid, url, kBufferSize, bytes))
        return false;
    const QString file = GetTempPicturePath();
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        KLOG_ERROR(kLogger, "[CPicturePreviewDlg::GetPicture] Open local picture file failed : %s.",
                   file.toUtf8().constData());
        return false;
    }
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const bool written = out.write(bytes) == bytes.size();
    out.close();
    if (!written || out.error() != QFileDevice::NoError) {
        out.remove();
        return false;
    }
    path = file;
    return true;
}

} // namespace Doorward
