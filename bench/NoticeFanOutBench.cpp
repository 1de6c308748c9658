// A notice with 6 pictures from the composer to 2,000 households: 1,000 behind their own indoor
// stations and 1,000 rooms behind 10 door stations, through the household choice, the send on
// the pool behind the busy dialog and the notice log; against a bare loop of the network
// library's notice command to the same 1,010 stations with the same records, the pictures read
// from their files as the send reads them.
#include "BenchSize.h"
#include "EventBenchSupport.h"

#include "logical/HostPointerHolder.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/NoticeLogSession.h"
#include "logical/Database/PersonelSession.h"
#include "logical/NetWork/VideoIntercomSDK.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/InterCom/VideoIntercom/InfoSendWnd.h"
#include "ui/InterCom/VideoIntercom/NoticeLogManager.h"
#include "ui/InterCom/VideoIntercom/UserSelectWnd.h"

#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"
#include "Quillon/IntercomTesting.h"
#include "Quillon/Quillon.h"
#include "Quillon/QuillonIntercom.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/TextEdit.h"
#include "Viewhub/DBSchema.h"
#include "Viewhub/SiteDeviceManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Doorward;

namespace {

namespace T = TesselGUIToolkit::Testing;
const int kIndoor = DoorwardBench::Sized(1000, 10);
const int kDoors = DoorwardBench::Sized(10, 2);
const int kRoomsPerDoor = DoorwardBench::Sized(100, 5);
constexpr int kPictures = 6;
// The simulated stations keep what they are sent, pictures included: 16 KB pictures keep a
// send to 1,000 stations near 100 MB.
constexpr int kPictureBytes = 16 * 1024;

void Check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

std::string Indoor(int i)
{
    return "IN-" + std::to_string(i);
}
std::string Door(int d)
{
    return "DOOR-" + std::to_string(d);
}

// The site, the households and the pictures, once for every benchmark of the run.
struct Site2000 {
    std::unique_ptr<DoorwardBench::CBenchHome> home;
    std::unique_ptr<Viewhub::CSiteDeviceManager> devices;
    QMap<int, QString> pictures;
    std::vector<int> indoorLogins, doorLogins;

    Site2000()
    {
        Keel::Testing::ResetSingleton<CAccessControllerDBConn>();
        home = std::make_unique<DoorwardBench::CBenchHome>();
        for (const Viewhub::DBSchema::TableDecl& decl : Viewhub::DBSchema::AccessControlTables())
            Check(CAccessControllerDBConn::Instance()->Execute(decl.createSql), "schema");
        Site::SiteLayout spec;
        for (int i = 0; i < kIndoor; ++i)
            spec.devices.push_back(Site::MakeDevice(Indoor(i), "Indoor " + std::to_string(i), "IndoorStation"));
        for (int d = 0; d < kDoors; ++d)
            spec.devices.push_back(Site::MakeDevice(Door(d), "Door " + std::to_string(d), "DoorStation"));
        Site::CSite::Instance().Load(spec);
        devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        CHostPointerHolder::Instance()->SetDeviceManager(devices.get());
        for (int i = 0; i < kIndoor; ++i)
            indoorLogins.push_back(Site::CSite::Instance().LoginIdOf(Indoor(i)));
        for (int d = 0; d < kDoors; ++d)
            doorLogins.push_back(Site::CSite::Instance().LoginIdOf(Door(d)));

        Check(CAccessControllerDBConn::Instance()->Begin(), "begin");
        int code = 1;
        auto add = [&](const std::string& id, int bindType, const std::string& device, const std::string& parent) {
            PersonelInfo info;
            DBSessionUtil::CopyFixedText(info.PersonelID, id);
            DBSessionUtil::CopyFixedText(info.PersonelName, "Household " + id);
            DBSessionUtil::CopyFixedText(info.PersonelCode, std::to_string(code++));
            info.BindDeviceType = bindType;
            DBSessionUtil::CopyFixedText(info.BindDeviceID, device);
            DBSessionUtil::CopyFixedText(info.DeviceParentID, parent);
            Check(PersonelSession::AddPersonel(info), "person");
        };
        for (int i = 0; i < kIndoor; ++i)
            add("P-IN-" + std::to_string(i), 2, Indoor(i), "");
        for (int d = 0; d < kDoors; ++d)
            for (int r = 0; r < kRoomsPerDoor; ++r)
                add("P-RM-" + std::to_string(d * kRoomsPerDoor + r), 1, "ROOM-" + std::to_string(r), Door(d));
        Check(CAccessControllerDBConn::Instance()->Commit(), "commit");
        Check(CAccessControllerDBConn::Instance()->Execute("SELECT count(*) FROM NoticeLog"), "notice log");
        Keel::CSingleton<COrgnizationManager>::Instance()->Init();
        Keel::CSingleton<CCardManager>::Instance()->Init();
        Keel::CSingleton<CPersonelManager>::Instance()->Init();
        Check(Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelCount() == kIndoor + kDoors * kRoomsPerDoor,
              "households");

        // A picture the composer can decode (it refuses one that does not decode as a JPEG),
        // filled out after its end marker to the size.
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        Check(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "JPG"), "jpeg");
        if (jpeg.size() < kPictureBytes)
            jpeg.append(kPictureBytes - jpeg.size(), '\0');
        for (int p = 0; p < kPictures; ++p) {
            const QString path = QString::fromStdString(home->Path()) + QStringLiteral("pic%1.jpg").arg(p);
            QFile file(path);
            Check(file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size(), "picture");
            pictures.insert(p, path);
        }
        TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::CreateInstance(nullptr)->Init();
    }
};

Site2000& TheSite()
{
    static Site2000 site;
    return site;
}

size_t StationNotices()
{
    size_t n = 0;
    for (int i = 0; i < kIndoor; ++i)
        n += Quillon::Testing::IntercomStateOf(Indoor(i)).notices.size();
    for (int d = 0; d < kDoors; ++d)
        n += Quillon::Testing::IntercomStateOf(Door(d)).notices.size();
    return n;
}

// The sent-notice list holds this many notices before the sends (arg), stored in one go.
void PreloadNotices(int count)
{
    static int stored = 0;
    if (count <= stored)
        return;
    Check(CAccessControllerDBConn::Instance()->Begin(), "begin");
    for (int i = stored; i < count; ++i) {
        NoticeInfo notice;
        notice.GUIID = "OLD-" + std::to_string(i);
        notice.Receiver = notice.SucceedRecv = notice.UnReader = "P-IN-" + std::to_string(i % kIndoor) + ";";
        notice.Subject = "Notice " + std::to_string(i);
        notice.Content = "An older notice.";
        notice.SendTime = 1700000000 + i;
        notice.InfoType = 1 + i % 4;
        Check(NoticeLogSession::AddNoticeLog(notice), "old notice");
    }
    Check(CAccessControllerDBConn::Instance()->Commit(), "commit");
    stored = count;
    CNoticeLogManager* notices = TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::Instance();
    notices->UnInit();
    notices->Init();
}

void BM_ComposerSend(benchmark::State& state)
{
    Site2000& site = TheSite();
    PreloadNotices(static_cast<int>(state.range(0)));
    T::Reset();
    T::SetTestMode(true);
    T::SetModalWatchdogMs(0);
    CInfoSendWnd wnd;
    wnd.show();
    // Every household ticked in the dialog, once.
    T::SetExecHandler([](QDialog* dialog) {
        auto* select = qobject_cast<CUserSelectWnd*>(dialog);
        if (!select)
            return;
        for (int r = 0; r < select->GetModel()->rowCount(); ++r)
            select->GetModel()->item(r)->setCheckState(Qt::Checked);
        T::ClickConfirm(dialog);
    });
    wnd.findChild<QAbstractButton*>("m_pBtnSendObject")->click();
    T::SetExecHandler(nullptr);
    Check(wnd.GetSendObjects().size() == static_cast<size_t>(kIndoor + kDoors * kRoomsPerDoor), "chosen");
    for (int p = 0; p < kPictures; ++p) {
        const QString path = site.pictures.value(p);
        CInfoSendWnd::SetFileChooser([path](QWidget*, const QString&, const QString&, const QString&) { return path; });
        wnd.findChild<QAbstractButton*>("m_pbtnAddPic")->click();
    }
    CInfoSendWnd::SetFileChooser(nullptr);
    Check(wnd.GetPictures().size() == kPictures, "pictures");
    wnd.findChild<QLineEdit*>("m_peditThemes")->setText(QStringLiteral("Water"));
    wnd.findChild<QTextEdit*>("m_pteContent")->setPlainText(QStringLiteral("The water is off tomorrow from 9 to 12."));
    auto* send = wnd.findChild<QAbstractButton*>("m_pbtnSend");
    for (auto _ : state) {
        send->click();
        QCoreApplication::processEvents(); // the new row arrives queued
        state.PauseTiming();
        Check(wnd.GetFailedObjects().empty(), "every household reached");
        Check(T::Notices().empty(), "stored in the notice log");
        Check(StationNotices() == static_cast<size_t>(kIndoor + kDoors), "one send a station");
        Quillon::Testing::ResetIntercom();
        state.ResumeTiming();
    }
    state.counters["households"] = static_cast<double>(wnd.GetSucceededObjects().size());
    state.counters["stations"] = kIndoor + kDoors;
    T::Reset();
}

void BM_BareRemoteControl(benchmark::State& state)
{
    Site2000& site = TheSite();
    for (auto _ : state) {
        auto full = std::make_unique<QUIL_NOTICE_DATA>();
        std::memset(full.get(), 0, sizeof(QUIL_NOTICE_DATA));
        full->size = QUIL_NOTICE_DATA_SIZE;
        std::strncpy(full->subject, "Water", sizeof full->subject);
        std::strncpy(full->content, "The water is off tomorrow from 9 to 12.", sizeof full->content);
        full->infoType = 1;
        auto bare = std::make_unique<QUIL_NOTICE_DATA>(*full);
        std::vector<QByteArray> bytes;
        for (const QString& path : site.pictures) {
            QFile file(path);
            Check(file.open(QIODevice::ReadOnly), "read");
            bytes.push_back(file.readAll());
        }
        for (size_t i = 0; i < bytes.size(); ++i) {
            full->pictures[i].data = reinterpret_cast<uint8_t*>(bytes[i].data());
            full->pictures[i].length = static_cast<uint32_t>(bytes[i].size());
        }
        full->pictureCount = static_cast<uint8_t>(bytes.size());
        for (int login : site.indoorLogins)
            Check(QUIL_RemoteControl(login, QUIL_REMOTECONTROL_NOTICE_DATA, full.get(), QUIL_NOTICE_DATA_SIZE) != 0,
                  "send");
        for (int login : site.doorLogins)
            Check(QUIL_RemoteControl(login, QUIL_REMOTECONTROL_NOTICE_DATA, bare.get(), QUIL_NOTICE_DATA_SIZE) != 0,
                  "send");
        state.PauseTiming();
        Check(StationNotices() == static_cast<size_t>(kIndoor + kDoors), "one send a station");
        Quillon::Testing::ResetIntercom();
        state.ResumeTiming();
    }
    state.counters["stations"] = kIndoor + kDoors;
}

// The parts of a send: the device calls alone, and the log's insert alone.
void BM_DeviceCallsOnly(benchmark::State& state)
{
    Site2000& site = TheSite();
    std::vector<std::string> receivers;
    std::vector<CRefPtr<CPersonel>> persons;
    Keel::CSingleton<CPersonelManager>::Instance()->GetAllPersonels(persons);
    for (const auto& p : persons)
        receivers.push_back(p->GetPersonelID());
    for (auto _ : state) {
        std::vector<std::string> ok, failed;
        std::string guid;
        QString receiverText, pictureText, videoText;
        int64_t sendTime = 0;
        Keel::CSingleton<CVideoIntercomSDK>::Instance()->SendNoticeData(
            QStringLiteral("Water"), QStringLiteral("The water is off tomorrow from 9 to 12."), 1, site.pictures, {},
            receivers, ok, failed, guid, receiverText, pictureText, videoText, sendTime);
        state.PauseTiming();
        Check(failed.empty() && StationNotices() == static_cast<size_t>(kIndoor + kDoors), "one send a station");
        Quillon::Testing::ResetIntercom();
        state.ResumeTiming();
    }
}

void BM_LogInsertOnly(benchmark::State& state)
{
    TheSite();
    std::string list;
    for (int i = 0; i < kIndoor + kDoors * kRoomsPerDoor; ++i)
        list += "P-IN-" + std::to_string(i) + ";";
    static int n = 0; // the benchmark body runs more than once
    for (auto _ : state) {
        NoticeInfo notice;
        notice.GUIID = "BENCH-" + std::to_string(n++);
        notice.Receiver = notice.SucceedRecv = notice.UnReader = list;
        notice.Subject = "Water";
        notice.SendTime = 1700000000;
        notice.InfoType = 1;
        Check(TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::Instance()->AddNotice(notice), "insert");
    }
}

BENCHMARK(BM_ComposerSend)
    ->Arg(0)
    ->Arg(DoorwardBench::Sized(10000))
    ->Unit(benchmark::kMillisecond)
    ->MinTime(DoorwardBench::MinSeconds(2.0));
BENCHMARK(BM_BareRemoteControl)->Unit(benchmark::kMillisecond)->MinTime(DoorwardBench::MinSeconds(2.0));
BENCHMARK(BM_DeviceCallsOnly)->Unit(benchmark::kMillisecond)->MinTime(DoorwardBench::MinSeconds(1.0));
BENCHMARK(BM_LogInsertOnly)->Unit(benchmark::kMillisecond)->MinTime(DoorwardBench::MinSeconds(1.0));

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Quillon::Testing::ResetIntercom();
    return 0;
}
