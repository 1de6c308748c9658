#include "ui/Personel/Face/DeviceSelect.h"
#include "ui/Personel/Face/FaceTabWidget.h"

#include "logical/HostPointerHolder.h"
#include "Keel/Testing.h"
#include "Quillon/Testing.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"
#include "TesselGUIToolkit/TableWidget.h"
#include "Viewhub/SiteDeviceManager.h"

#include "GuiTestMode.h"
#include "TempHome.h"

#include "Portraitkit/Portraitkit.h"
#include "Portraitkit/Testing.h"
#include "Site/Desk.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <random>

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

namespace {

// A JPEG of noise, so that its size follows the quality.
QByteArray NoiseJpeg(int side, int quality)
{
    QImage image(side, side, QImage::Format_RGB32);
    std::mt19937 random(7);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, qRgb(random() % 256, random() % 256, random() % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", quality);
    return bytes;
}

// A file of exactly size bytes that still decodes as that JPEG (JPEG readers ignore what
// follows the end mark).
QByteArray PaddedTo(QByteArray jpeg, int size)
{
    if (jpeg.size() < size)
        jpeg.append(QByteArray(size - jpeg.size(), '\0'));
    return jpeg;
}

class ScriptedFaceTab : public CFaceTabWidget {
public:
    using CFaceTabWidget::CFaceTabWidget;
    QString next;

protected:
    QString ChooseUploadFile() override { return next; }
};

class FaceTabTest : public DoorwardTest::CTempHomeTest {
protected:
    void SetUp() override
    {
        DoorwardTest::StartGuiTestMode();
        Site::CDesk::Instance().Reset();
        Portraitkit::Testing::Reset();
        Portraitkit::Testing::SetCaptureFolder(m_home.PathUtf8() + "captures");
    }
    void TearDown() override
    {
        Portraitkit::Testing::Reset();
        Site::CDesk::Instance().Reset();
        T::Reset();
    }
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_home.Path() + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    static bool WaitFor(const std::function<bool()>& done)
    {
        QElapsedTimer watchdog;
        watchdog.start();
        while (!done() && watchdog.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
    static int ImageSize(const CFaceTabWidget& tab)
    {
        FaceTableRecord face;
        tab.GetFaceInfo(face);
        return face.ImageSize;
    }
};

} // namespace

TEST_F(FaceTabTest, PicturesAtTheLimitAreKeptAndLargerOnesRecompressed)
{
    struct Row {
        const char* name;
        int size;       // 0: the noise picture as it is
        int sideQ = 95; // quality of the original
        int side = 200;
        bool stored = true;
        bool unchanged = false;
    };
    const Row rows[] = {
        {"exactly the limit", 204800, 95, 200, true, true},
        {"one byte over", 204801, 95, 200, true, false},
        {"over the limit and no picture", -1, 0, 0, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QByteArray bytes = row.size < 0 ? QByteArray(204801, 'x') : PaddedTo(NoiseJpeg(row.side, row.sideQ), row.size);
        const QString path = Write("capture.jpg", bytes);
        // A file named as a recompression try would be, beside the capture: never touched.
        const QString bystander = Write("capture_95.jpg", "keep");
        CFaceTabWidget tab;
        QSignalSpy errors(&tab, SIGNAL(SignalError(QString)));
        tab.DoStoreFaceData(path.toStdString(), false);
        FaceTableRecord face;
        tab.GetFaceInfo(face);
        EXPECT_EQ(row.stored, face.ImageSize > 0);
        EXPECT_EQ(row.stored, tab.IsFaceChanged());
        if (row.stored) {
            EXPECT_LE(face.ImageSize, CFaceTabWidget::kMaxPictureBytes);
            EXPECT_EQ(1, face.CollectionMode);
            EXPECT_EQ(row.unchanged, QByteArray(reinterpret_cast<char*>(face.FaceImage), face.ImageSize) == bytes);
        } else {
            ASSERT_GE(errors.count(), 1);
            EXPECT_EQ(QString("Face collection failed."), errors.last().at(0).toString());
        }
        QFile keep(bystander);
        ASSERT_TRUE(keep.open(QIODevice::ReadOnly));
        EXPECT_EQ(QByteArray("keep"), keep.readAll());
        EXPECT_TRUE(QFile::exists(path)) << "an upload keeps its file";
        EXPECT_EQ(QStringList({"capture.jpg", "capture_95.jpg"}),
                  QDir(m_home.Path()).entryList({"*.jpg"}, QDir::Files, QDir::Name));
    }
}

TEST_F(FaceTabTest, RecompressionStopsAtTheFirstQualityThatFits)
{
    const QByteArray original = NoiseJpeg(120, 100);
    const QByteArray fits = CFaceTabWidget::CompressToLimit(original, original.size() / 2);
    ASSERT_FALSE(fits.isEmpty());
    EXPECT_LE(fits.size(), original.size() / 2);
    QImage back;
    EXPECT_TRUE(back.loadFromData(fits, "JPG"));
    EXPECT_EQ(QSize(120, 120), back.size());
    EXPECT_TRUE(CFaceTabWidget::CompressToLimit(original, 200).isEmpty()) << "no quality fits";
}

TEST_F(FaceTabTest, ButtonStatesFollowModeCollectorAndPicture)
{
    struct Row {
        const char* name;
        int mode;
        bool camera;
        bool init;
        bool picture;
        bool collect, recollect, del, upload;
    };
    const Row rows[] = {
        {"upload", 1, false, false, false, false, false, false, true},
        {"local, no collector, picture", 2, false, false, true, false, false, true, false},
        {"local, no collector, none", 2, false, false, false, false, false, false, false},
        {"local, ready, none", 2, true, true, false, true, false, false, false},
        {"local, ready, picture", 2, true, true, true, false, true, true, false},
    };
    const QByteArray small = NoiseJpeg(40, 80);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Site::CDesk::Instance().SetCamera(row.camera, small.toStdString());
        CFaceTabWidget tab;
        if (row.init)
            tab.OnInitCollector();
        EXPECT_EQ(row.init, tab.IsCollectorReady());
        if (row.picture) {
            FaceTableRecord face;
            face.CollectionMode = 1;
            face.SetFaceImage(small.constData(), small.size());
            tab.SetFaceInfo(face);
        }
        if (row.mode == 1)
            tab.OnRadioUpload();
        Settle();
        EXPECT_EQ(row.collect, tab.findChild<QPushButton*>("m_pBtnCollect")->isEnabled());
        EXPECT_EQ(row.recollect, tab.findChild<QPushButton*>("m_pBtnReCollect")->isEnabled());
        EXPECT_EQ(row.del, tab.findChild<QPushButton*>("m_pBtnDelFace")->isEnabled());
        EXPECT_EQ(row.upload, tab.findChild<QPushButton*>("m_pBtnUpload")->isEnabled());
        Portraitkit::Testing::Reset();
        Site::CDesk::Instance().Reset();
    }
}

TEST_F(FaceTabTest, CaptureThroughTheCameraAndUnplugPlug)
{
    const QByteArray picture = NoiseJpeg(60, 90);
    Site::CDesk::Instance().SetCamera(true, picture.toStdString());
    CFaceTabWidget tab;
    QSignalSpy errors(&tab, SIGNAL(SignalError(QString)));
    tab.OnCollection();
    Settle();
    ASSERT_GE(errors.count(), 1);
    EXPECT_EQ(QString("Please initiate the collector."), errors.last().at(0).toString());

    tab.OnInitCollector();
    ASSERT_TRUE(tab.IsCollectorReady());
    EXPECT_TRUE(Portraitkit::FCIsCollectingFaceData()) << "the live picture runs without a face";
    tab.OnCollection();
    ASSERT_TRUE(Portraitkit::Testing::WaitIdle());
    ASSERT_TRUE(WaitFor([&] { return ImageSize(tab) > 0; }));
    EXPECT_EQ(picture.size(), ImageSize(tab));
    EXPECT_TRUE(tab.IsFaceChanged());
    EXPECT_TRUE(QDir(QString::fromStdString(Portraitkit::Testing::CaptureFolder())).entryList(QDir::Files).isEmpty())
        << "the capture file is removed once stored";

    tab.OnReCollection();
    EXPECT_EQ(0, ImageSize(tab));
    Settle();
    EXPECT_TRUE(tab.findChild<QPushButton*>("m_pBtnCollect")->isEnabled());
    Site::CDesk::Instance().SetCamera(false);
    ASSERT_TRUE(WaitFor([&] { return !tab.IsCameraPresent(); }));
    EXPECT_FALSE(Portraitkit::FCIsCollectingFaceData());
    EXPECT_FALSE(tab.findChild<QPushButton*>("m_pBtnCollect")->isEnabled());
    Site::CDesk::Instance().SetCamera(true, picture.toStdString());
    ASSERT_TRUE(WaitFor([&] { return tab.IsCameraPresent(); }));
    EXPECT_TRUE(Portraitkit::FCIsCollectingFaceData());
    EXPECT_TRUE(tab.findChild<QPushButton*>("m_pBtnCollect")->isEnabled());
}

TEST_F(FaceTabTest, DeletingPictureAndTemplatesSignalsThreeTimes)
{
    CFaceTabWidget tab;
    FaceTableRecord face;
    face.CollectionMode = 2;
    const char bytes[] = "abc";
    face.SetFaceImage(bytes, 3);
    face.SetTemplate1(bytes, 3);
    face.SetTemplate2(bytes, 3);
    tab.SetFaceInfo(face);
    EXPECT_FALSE(tab.IsFaceChanged());
    QSignalSpy removed(&tab, SIGNAL(SignalFaceRemoved()));
    tab.OnDelFace();
    EXPECT_EQ(3, removed.count());
    EXPECT_TRUE(tab.IsFaceChanged());
    FaceTableRecord after;
    tab.GetFaceInfo(after);
    EXPECT_EQ(0, after.ImageSize + after.Template1Size + after.Template2Size);
    tab.ResetFace();
    EXPECT_FALSE(tab.IsFaceChanged());
}

TEST_F(FaceTabTest, UploadChecksTheFile)
{
    struct Row {
        const char* name;
        QByteArray bytes; // empty: no such file
        bool verify = false;
        bool stored = false;
    };
    const QByteArray good = NoiseJpeg(50, 90);
    const Row rows[] = {
        {"missing file", QByteArray(), false, false},
        {"not a picture", QByteArray("plain text"), false, false},
        {"too large", PaddedTo(good, 204801), false, false},
        {"verify without a device", good, true, false},
        {"good", good, false, true},
    };
    QWidget window;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* tab = new ScriptedFaceTab(&window);
        tab->OnRadioUpload();
        tab->next = row.bytes.isEmpty() ? m_home.Path() + "none.jpg" : Write("upload.jpg", row.bytes);
        tab->findChild<QCheckBox*>("m_pDeviceCheck")->setChecked(row.verify);
        tab->OnUploadPhoto();
        EXPECT_EQ(row.stored, ImageSize(*tab) > 0);
        if (row.stored) {
            FaceTableRecord face;
            tab->GetFaceInfo(face);
            EXPECT_EQ(1, face.CollectionMode);
        }
        delete tab;
    }
}

TEST_F(FaceTabTest, RemoteCaptureThroughTheSite)
{
    Site::SiteLayout spec;
    Site::DeviceLayout face = Site::MakeDevice("dev-F", "Face Door", "AccessController");
    face.caps.faceSupport = true;
    Site::DeviceLayout plain = Site::MakeDevice("dev-P", "Plain Door", "AccessController");
    plain.caps.faceSupport = false;
    Site::DeviceLayout gone = Site::MakeDevice("dev-G", "Gone Door", "AccessController");
    gone.caps.faceSupport = true;
    spec.devices = {face, plain, gone};
    Site::CSite::Instance().Load(spec);
    Quillon::Testing::Reset();
    Viewhub::CSiteDeviceManager manager;
    Keel::CSingleton<CHostPointerHolder>::Instance()->SetDeviceManager(&manager);
    CFaceTabWidget tab;
    tab.findChild<QRadioButton*>("m_pRadioRemote")->click();
    ASSERT_EQ(CFaceTabWidget::ModeRemote, tab.GetMode());
    QSignalSpy errors(&tab, SIGNAL(SignalError(QString)));
    tab.OnCollection();
    ASSERT_GE(errors.count(), 1);
    EXPECT_EQ(QString("Please select the device to collect the data."), errors.last().at(0).toString());

    struct Row {
        const char* name;
        const char* device;
        const char* message;
        bool stored;
    };
    const Row rows[] = {
        {"an offline device", "dev-G", "The device is offline.", false},
        {"the face device", "dev-F", "Face collection succeeded.", true},
    };
    Site::CSite::Instance().SetOnline("dev-G", false);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QStringList listed;
        T::SetExecHandler([&](QDialog* d) {
            auto* select = qobject_cast<CDeviceSelect*>(d);
            ASSERT_NE(nullptr, select);
            for (int r = 0; r < select->Table()->GetRowCount(); ++r)
                listed << select->Table()->GetIndex(r, 0).data().toString();
            const int want = listed.indexOf(row.device == std::string("dev-F") ? "Face Door" : "Gone Door");
            if (want < 0) {
                T::ClickCancel(d);
                return;
            }
            select->Table()->setCurrentIndex(select->Table()->GetIndex(want, 0));
            T::ClickConfirm(d);
        });
        tab.OnSelectDevice();
        EXPECT_FALSE(listed.contains("Plain Door")) << "only devices that capture faces are listed";
        if (std::string(row.device) == "dev-G") {
            EXPECT_FALSE(listed.contains("Gone Door")) << "offline devices are not listed";
            continue;
        }
        tab.OnCollection();
        Settle();
        EXPECT_EQ(QString(row.message), errors.last().at(0).toString());
        FaceTableRecord got;
        tab.GetFaceInfo(got);
        EXPECT_EQ(row.stored, got.ImageSize > 0);
        if (row.stored) {
            EXPECT_EQ(2, got.CollectionMode);
            EXPECT_EQ(Quillon::Testing::DefaultFacePicture(),
                      std::string(reinterpret_cast<char*>(got.FaceImage), got.ImageSize));
            EXPECT_GT(got.Template1Size, 0);
            EXPECT_TRUE(tab.IsFaceChanged());
        }
    }
    Keel::CSingleton<CHostPointerHolder>::Instance()->SetDeviceManager(nullptr);
    Site::CSite::Instance().Reset();
}

// The single-picture upload is the picture import's: its checks, its device verification and
// its verdict decide; a refused upload leaves the face the tab held.
TEST_F(FaceTabTest, UploadGoesThroughThePictureImport)
{
    Site::SiteLayout spec;
    Site::DeviceLayout checker = Site::MakeDevice("dev-F", "Face Door", "AccessController");
    checker.caps.faceDownload = true;
    Site::DeviceLayout offline = Site::MakeDevice("dev-O", "Offline Door", "AccessController");
    offline.caps.faceDownload = true;
    offline.online = false;
    Site::DeviceLayout plain = Site::MakeDevice("dev-P", "Plain Door", "AccessController");
    plain.caps.faceDownload = false;
    spec.devices = {checker, offline, plain};
    Site::CSite::Instance().Load(spec);
    Viewhub::CSiteDeviceManager manager;
    Keel::CSingleton<CHostPointerHolder>::Instance()->SetDeviceManager(&manager);
    Keel::Testing::ResetSingleton<CPersonelFaceImExportManager>();
    Keel::CSingleton<CPersonelFaceImExportManager>::Instance()->SetDeviceSilenceLimitMs(200);

    struct Row {
        const char* name;
        QByteArray bytes;             // empty: no such file
        const char* device = nullptr; // verifying device; "" checked without a choice
        std::function<void(Site::DeviceScript&)> script;
        const char* notice = "Upload success.";
        bool checked = true; // the import ran behind the busy dialog
    };
    const QByteArray good = NoiseJpeg(50, 90);
    const QByteArray limit = PaddedTo(good, 204800);
    const auto none = [](Site::DeviceScript&) {};
    const Row rows[] = {
        {"missing file", QByteArray(), nullptr, none, "The file is not exist.", false},
        {"not a picture", QByteArray("plain text"), nullptr, none, "Incorrect file format.", false},
        {"one byte over the limit", PaddedTo(good, 204801), nullptr, none, "The Picture is bigger than is 200KB.",
         false},
        {"verification without a device", good, "", none, "Please select the device to collect the data.", false},
        {"at the limit", limit, nullptr, none},
        {"the device finds a face", good, "dev-F", none},
        {"the device finds no face", good, "dev-F", [](Site::DeviceScript& s) { s.faceCheckResults["upload.jpg"] = 4; },
         "Upload failed."},
        {"the device stays silent", good, "dev-F", [](Site::DeviceScript& s) { s.faceCheckSilent = true; },
         "Upload failed."},
        {"the device is offline", good, "dev-O", none, "Upload failed."},
    };
    QWidget window;
    const QByteArray before = NoiseJpeg(40, 60);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        T::Reset();
        DoorwardTest::StartGuiTestMode(20000);
        auto* info = TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
        info->ClearNotices();
        for (const char* id : {"dev-F", "dev-O"})
            Site::CSite::Instance().EditScript(id, [&](Site::DeviceScript& s) {
                s = Site::DeviceScript();
                row.script(s);
            });
        auto* tab = new ScriptedFaceTab(&window);
        FaceTableRecord held;
        held.CollectionMode = 2;
        held.SetFaceImage(before.constData(), before.size());
        tab->SetFaceInfo(held);
        auto* devices = tab->findChild<QComboBox*>("m_pComboxDevice");
        ASSERT_EQ(2, devices->count()) << "the devices that keep faces";
        tab->findChild<QRadioButton*>("m_pRadioUpload")->click();
        tab->next = row.bytes.isEmpty() ? m_home.Path() + "none.jpg" : Write("upload.jpg", row.bytes);
        tab->findChild<QCheckBox*>("m_pDeviceCheck")->setChecked(row.device != nullptr);
        devices->setCurrentIndex(row.device ? devices->findData(QString::fromLatin1(row.device)) : -1);
        tab->OnUploadPhoto();

        ASSERT_FALSE(info->Notices().empty());
        EXPECT_EQ(QString::fromLatin1(row.notice), info->Notices().back().text);
        EXPECT_EQ(row.checked, !T::ChaseRuns().empty());
        if (row.checked) {
            EXPECT_EQ(QStringLiteral("Loading..."), T::ChaseRuns().front().text);
        }
        const bool stored = QString::fromLatin1(row.notice) == QStringLiteral("Upload success.");
        FaceTableRecord face;
        tab->GetFaceInfo(face);
        const QByteArray now(reinterpret_cast<const char*>(face.FaceImage), face.ImageSize);
        EXPECT_EQ(stored ? row.bytes : before, now);
        EXPECT_EQ(stored ? 1 : 2, face.CollectionMode);
        EXPECT_EQ(stored, tab->IsFaceChanged());
        delete tab;
    }
    EXPECT_TRUE(Site::CSite::Instance().WaitIdle());
    Keel::CSingleton<CHostPointerHolder>::Instance()->SetDeviceManager(nullptr);
    Keel::Testing::ResetSingleton<CPersonelFaceImExportManager>();
    Site::CSite::Instance().Reset();
}
