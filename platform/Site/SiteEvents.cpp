#include "Site/SiteEvents.h"

#include "Site/SiteLayout.h"

#include "Keel/Log.h"

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Site {

namespace {

// The logged event of that serial number (a device's log is in serial order); null when none.
SiteEvent* FindSerial(std::vector<SiteEvent>& log, uint32_t serial)
{
    const auto it =
        std::lower_bound(log.begin(), log.end(), serial, [](const SiteEvent& e, uint32_t s) { return e.serialNo < s; });
    return it != log.end() && it->serialNo == serial ? &*it : nullptr;
}

// One line per device: the last serial number, a space, the device GUID.
std::map<std::string, uint32_t> ReadSerials(const std::string& path)
{
    std::map<std::string, uint32_t> serials;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        if (space == 0 || space == std::string::npos || space + 1 == line.size())
            continue;
        const std::string number = line.substr(0, space);
        // A damaged line is passed over: that device alone numbers from 1 again.
        if (number.size() > 10 || number.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const unsigned long long value = std::strtoull(number.c_str(), nullptr, 10);
        if (value == 0 || value > UINT32_MAX)
            continue;
        serials[line.substr(space + 1)] = static_cast<uint32_t>(value);
    }
    return serials;
}

// A kept event: its length, its fields and a check of them.
QByteArray EventRecord(const std::string& guid, const SiteEvent& e)
{
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_15);
        out << QByteArray::fromStdString(guid) << quint32(e.serialNo) << qint32(e.eventId)
            << QByteArray::fromStdString(e.time) << QByteArray::fromStdString(e.cardNo) << qint32(e.doorNo)
            << qint32(e.readerNo) << qint32(e.major) << qint32(e.minor) << qint32(e.alarmInNo) << qint32(e.caseNo)
            << qint32(e.direction);
    }
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    out << quint32(payload.size());
    record += payload;
    QDataStream check(&record, QIODevice::Append);
    check << quint32(qChecksum(payload.constData(), static_cast<uint>(payload.size())));
    return record;
}

} // namespace

int ReaderDirection(const DeviceLayout& device, int readerNo)
{
    int doorNo = -1;
    for (const ReaderLayout& reader : device.readers) {
        if (reader.number == readerNo)
            doorNo = reader.doorNo;
    }
    if (doorNo < 0)
        return 1;
    int place = 0;
    for (const ReaderLayout& reader : device.readers) {
        if (reader.doorNo != doorNo)
            continue;
        if (reader.number == readerNo)
            return place == 0 ? 1 : 2;
        ++place;
    }
    return 1;
}

CSiteEvents& CSiteEvents::Instance()
{
    static CSiteEvents events;
    return events;
}

void CSiteEvents::SetLiveFeed(LiveFeed feed)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_feed = std::move(feed);
}

void CSiteEvents::SetLeaveOutOfFeed(const std::string& guid, bool leaveOut)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (leaveOut)
        m_leftOut.insert(guid);
    else
        m_leftOut.erase(guid);
}

void CSiteEvents::KeepSerialsIn(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string path = folder.empty() ? std::string() : folder + (folder.back() == '/' ? "" : "/") + kSerialsFile;
    // The folder let go of keeps the exact numbers: its next run goes on without a gap.
    if (!m_serialsPath.empty() && path != m_serialsPath && m_reserved != m_lastSerials)
        SaveSerialsLocked(m_lastSerials);
    m_bSaveFailed = false;
    m_serialsPath = path;
    m_reserved.clear();
    if (path.empty()) {
        CloseLogLocked();
        return;
    }
    for (const auto& kept : ReadSerials(m_serialsPath)) {
        uint32_t& last = m_lastSerials[kept.first];
        last = std::max(last, kept.second);
        m_reserved[kept.first] = kept.second;
    }
    const std::string events = folder + (folder.back() == '/' ? "" : "/") + kEventsFile;
    if (events != m_eventsPath) {
        LoadLogsLocked(events);
        m_capturesPath = folder + (folder.back() == '/' ? "" : "/") + kCapturesFolder;
        LoadCapturesLocked();
    }
}

std::string CSiteEvents::CaptureFileLocked(const std::string& guid, uint32_t serial) const
{
    // The GUID in hex: a name of its own that stays inside the folder, whatever the GUID holds.
    return m_capturesPath + "/" + QByteArray::fromStdString(guid).toHex().toStdString() + "-" + std::to_string(serial) +
           ".jpg";
}

void CSiteEvents::KeepCaptureLocked(const std::string& guid, const SiteEvent& event)
{
    std::deque<uint32_t>& captured = m_captured[guid];
    captured.push_back(event.serialNo);
    if (!m_capturesPath.empty()) {
        // Written to a file of its own and renamed into place: a kill leaves no half picture.
        const std::string path = CaptureFileLocked(guid, event.serialNo);
        const std::string part = path + ".part";
        auto openPart = [&] {
            return ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
        };
        int fd = openPart();
        if (fd < 0 && errno == ENOENT && ::mkdir(m_capturesPath.c_str(), S_IRWXU) == 0)
            fd = openPart();
        const std::string& bytes = event.picture;
        bool ok = fd >= 0 && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
                  ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        if (fd >= 0)
            ok = ::close(fd) == 0 && ok;
        ok = ok && std::rename(part.c_str(), path.c_str()) == 0;
        if (!ok) {
            const int error = errno;
            ::unlink(part.c_str());
            if (!m_bCaptureFailed)
                KLOG_WARN("Site", "cannot keep a capture in %s: %s; a restart forgets it", m_capturesPath.c_str(),
                          std::strerror(error));
            m_bCaptureFailed = true;
        }
    }
    // Past the limit the oldest capture goes, from memory and from the folder.
    std::vector<SiteEvent>& log = m_logs[guid];
    while (captured.size() > kCaptureLimit) {
        const uint32_t oldest = captured.front();
        captured.pop_front();
        if (SiteEvent* e = FindSerial(log, oldest))
            std::string().swap(e->picture);
        if (!m_capturesPath.empty())
            QFile::remove(QString::fromStdString(CaptureFileLocked(guid, oldest)));
    }
}

void CSiteEvents::LoadCapturesLocked()
{
    m_captured.clear();
    QDir dir(QString::fromStdString(m_capturesPath));
    // A write a kill cut short left its temporary file.
    for (const QString& leftover : dir.entryList({QStringLiteral("*.part")}, QDir::Files))
        dir.remove(leftover);
    const QStringList files = dir.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    std::map<std::string, std::vector<uint32_t>> kept; // by device, from the file names
    for (const QString& name : files) {
        const int dash = name.indexOf(QLatin1Char('-'));
        bool ok = false;
        const uint32_t serial = name.mid(dash + 1, name.size() - dash - 5).toUInt(&ok);
        if (dash <= 0 || !ok)
            continue;
        kept[QByteArray::fromHex(name.left(dash).toLatin1()).toStdString()].push_back(serial);
    }
    for (auto& device : kept) {
        std::vector<uint32_t>& serials = device.second;
        std::sort(serials.begin(), serials.end());
        std::vector<SiteEvent>& log = m_logs[device.first];
        std::deque<uint32_t>& captured = m_captured[device.first];
        for (uint32_t serial : serials) {
            SiteEvent* e = FindSerial(log, serial);
            QFile file(QString::fromStdString(CaptureFileLocked(device.first, serial)));
            // A capture of an event the log no longer holds is of no use.
            if (!e || !file.open(QIODevice::ReadOnly)) {
                file.remove();
                continue;
            }
            e->picture = file.readAll().toStdString();
            captured.push_back(serial);
        }
        while (captured.size() > kCaptureLimit) {
            const uint32_t oldest = captured.front();
            captured.pop_front();
            std::string().swap(FindSerial(log, oldest)->picture);
            QFile::remove(QString::fromStdString(CaptureFileLocked(device.first, oldest)));
        }
        if (log.empty())
            m_logs.erase(device.first);
    }
}

void CSiteEvents::CloseLogLocked()
{
    if (m_nEventsFd >= 0)
        ::close(m_nEventsFd);
    m_nEventsFd = -1;
    m_eventsPath.clear();
    m_capturesPath.clear();
    m_bAppendFailed = false;
    m_bCaptureFailed = false;
}

namespace {

// Reads one kept event from its payload; false when the fields do not read whole.
bool ReadEvent(const QByteArray& payload, std::string& guidOut, SiteEvent& e)
{
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_5_15);
    QByteArray guid, time, cardNo;
    quint32 serial = 0;
    qint32 eventId = 0, doorNo = 0, readerNo = 0, major = 0, minor = 0, alarmInNo = 0, caseNo = 0, direction = 0;
    in >> guid >> serial >> eventId >> time >> cardNo >> doorNo >> readerNo >> major >> minor >> alarmInNo >> caseNo >>
        direction;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return false;
    guidOut = guid.toStdString();
    e.serialNo = serial;
    e.eventId = eventId;
    e.time = time.toStdString();
    e.cardNo = cardNo.toStdString();
    e.doorNo = doorNo;
    e.readerNo = readerNo;
    e.major = major;
    e.minor = minor;
    e.alarmInNo = alarmInNo;
    e.caseNo = caseNo;
    e.direction = direction;
    return true;
}

quint32 ReadU32(const QByteArray& bytes, qint64 at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// Whether the bytes at that offset have the shape of a record (a length inside the file whose
// fields' own lengths end exactly at the record's end): a few reads, so that a search through a
// damaged span looks at every offset without a check of each.
bool HasRecordShape(const QByteArray& bytes, qint64 at, quint32& size)
{
    const qint64 n = bytes.size();
    if (at + 8 > n)
        return false;
    size = ReadU32(bytes, at);
    if (size > static_cast<quint64>(n - at - 8))
        return false;
    const qint64 end = at + 4 + size;
    qint64 field = at + 4;
    // guid, serial and event id, time, card number, then seven numbers.
    auto text = [&] {
        if (field + 4 > end)
            return false;
        const quint32 length = ReadU32(bytes, field);
        field += 4;
        if (length == 0xffffffffu) // a null text
            return true;
        if (length > static_cast<quint64>(end - field))
            return false;
        field += length;
        return true;
    };
    if (!text())
        return false;
    field += 8;
    return text() && text() && field + 7 * 4 == end;
}

// The record at that offset when it reads whole: its length inside the file, its check right
// and its fields read.
bool ReadRecordAt(const QByteArray& bytes, qint64 at, quint32& size, std::string& guid, SiteEvent& e)
{
    if (!HasRecordShape(bytes, at, size))
        return false;
    const char* payload = bytes.constData() + at + 4;
    return ReadU32(bytes, at + 4 + size) == qChecksum(payload, static_cast<uint>(size)) &&
           ReadEvent(QByteArray::fromRawData(payload, static_cast<int>(size)), guid, e);
}

} // namespace

void CSiteEvents::LoadLogsLocked(const std::string& path)
{
    CloseLogLocked();
    m_eventsPath = path;
    QFile file(QString::fromStdString(path));
    qint64 whole = 0;  // the bytes the file keeps: all but a tail that does not read
    int damaged = 0;   // damaged spans passed over: one record or more each, their number unknown
    qint64 passed = 0; // the bytes of those spans
    qint64 clean = 0;  // the end of the records before the first damaged span
    QByteArray intact; // the records that read whole after it
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        file.close();
        qint64 at = 0;
        while (at < bytes.size()) {
            quint32 size = 0;
            std::string guid;
            SiteEvent e;
            if (!ReadRecordAt(bytes, at, size, guid, e)) {
                // A damaged length or check: the next record is wherever a whole one reads again
                // (a length no longer tells where this one ends). Where none does, the rest is a
                // tail a kill cut short, or damage no record survives.
                qint64 next = at + 1;
                while (next < bytes.size() && !ReadRecordAt(bytes, next, size, guid, e))
                    ++next;
                if (next >= bytes.size())
                    break;
                ++damaged;
                passed += next - at;
                at = next;
            }
            m_logs[guid].push_back(e);
            uint32_t& last = m_lastSerials[guid];
            last = std::max(last, e.serialNo);
            if (damaged > 0)
                intact += bytes.mid(static_cast<int>(at), static_cast<int>(8 + size));
            else
                clean = at + 8 + size;
            at += 8 + size;
        }
        whole = at;
        const qint64 cut = bytes.size() - at;
        if (damaged > 0 || cut > 0) {
            // A span's length no longer tells how many records it held: the spans and their bytes
            // are what is known.
            std::string lost;
            if (damaged > 0)
                lost = std::to_string(damaged) + (damaged == 1 ? " damaged span" : " damaged spans") + " of " +
                       std::to_string(passed) + " bytes in all passed over";
            if (cut > 0)
                lost += (lost.empty() ? "a tail of " : ", and a tail of ") + std::to_string(cut) +
                        " bytes that does not read cut off";
            KLOG_WARN("Site", "the devices' event log %s is damaged: %s; the other events are kept", path.c_str(),
                      lost.c_str());
        }
        // The damaged records go from the file, so the next start finds it whole.
        if (damaged > 0) {
            intact.prepend(bytes.left(static_cast<int>(clean)));
            QSaveFile rewrite(QString::fromStdString(path));
            if (!rewrite.open(QIODevice::WriteOnly) ||
                !rewrite.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
                rewrite.write(intact) != intact.size() || !rewrite.commit())
                KLOG_WARN("Site", "cannot write the devices' event log %s without its damaged records: %s",
                          path.c_str(), rewrite.errorString().toStdString().c_str());
            else
                whole = intact.size();
        }
    }
    m_nEventsFd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    // Appends follow the records that read.
    if (m_nEventsFd < 0 || ::fchmod(m_nEventsFd, S_IRUSR | S_IWUSR) != 0 || ::ftruncate(m_nEventsFd, whole) != 0) {
        KLOG_WARN("Site", "cannot keep the devices' event log in %s: %s; a restart forgets the events", path.c_str(),
                  std::strerror(errno));
        m_bAppendFailed = true;
    }
}

void CSiteEvents::AppendLocked(const std::string& guid, const SiteEvent& event)
{
    if (m_nEventsFd < 0)
        return;
    const QByteArray record = EventRecord(guid, event);
    if (::write(m_nEventsFd, record.constData(), static_cast<size_t>(record.size())) == record.size())
        return;
    if (!m_bAppendFailed)
        KLOG_WARN("Site", "cannot keep an event in %s: %s; a restart forgets it", m_eventsPath.c_str(),
                  std::strerror(errno));
    m_bAppendFailed = true;
}

// Written whole to a temporary file and renamed over the old one, so a kill at any point
// leaves either the old numbers or the new ones.
bool CSiteEvents::SaveSerialsLocked(const std::map<std::string, uint32_t>& serials)
{
    std::string text;
    for (const auto& device : serials) {
        if (device.first.find('\n') == std::string::npos)
            text += std::to_string(device.second) + ' ' + device.first + '\n';
    }
    const std::string part = m_serialsPath + ".part";
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    FILE* out = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (fd >= 0 && !out)
        ::close(fd);
    bool ok =
        out && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (out)
        ok = std::fclose(out) == 0 && ok;
    ok = ok && std::rename(part.c_str(), m_serialsPath.c_str()) == 0;
    if (ok)
        return true;
    const int error = errno;
    ::unlink(part.c_str());
    if (!m_bSaveFailed)
        KLOG_WARN("Site", "cannot keep the devices' serial numbers in %s: %s; a restart numbers anew",
                  m_serialsPath.c_str(), std::strerror(error));
    m_bSaveFailed = true;
    return false;
}

SiteEvent CSiteEvents::Generate(const std::string& guid, SiteEvent passage)
{
    LiveFeed feed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        uint32_t& last = m_lastSerials[guid];
        passage.serialNo = ++last;
        m_logs[guid].push_back(passage);
        AppendLocked(guid, passage);
        if (!passage.picture.empty())
            KeepCaptureLocked(guid, passage);
        const auto reserved = m_reserved.find(guid);
        if (!m_serialsPath.empty() && (reserved == m_reserved.end() || reserved->second < last)) {
            // The next block, ending at a multiple of the block size.
            const uint64_t end = (uint64_t(last) - 1) / kSerialBlock * kSerialBlock + kSerialBlock;
            std::map<std::string, uint32_t> next = m_reserved;
            // Devices that numbered without a reservation of their own (none kept) are kept too.
            for (const auto& device : m_lastSerials)
                next.emplace(device.first, device.second);
            next[guid] = static_cast<uint32_t>(std::min<uint64_t>(end, UINT32_MAX));
            if (SaveSerialsLocked(next))
                m_reserved.swap(next);
        }
        if (!m_leftOut.count(guid))
            feed = m_feed;
    }
    if (feed)
        feed(guid, passage);
    return passage;
}

uint32_t CSiteEvents::LastSerial(const std::string& guid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_lastSerials.find(guid);
    return it == m_lastSerials.end() ? 0 : it->second;
}

std::vector<SiteEvent> CSiteEvents::Logged(const std::string& guid, uint32_t first, uint32_t last) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<SiteEvent> out;
    const auto it = m_logs.find(guid);
    if (it == m_logs.end())
        return out;
    for (const SiteEvent& e : it->second) {
        if (e.serialNo >= first && e.serialNo <= last)
            out.push_back(e);
    }
    return out;
}

std::string CSiteEvents::StorePicture(const std::string& guid, const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string url = "http://site.pictures/" + guid + "/" + std::to_string(m_nextPicture++) + ".jpg";
    m_pictures[url] = bytes;
    return url;
}

bool CSiteEvents::Picture(const std::string& url, std::string& bytes) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_pictures.find(url);
    if (it == m_pictures.end())
        return false;
    bytes = it->second;
    return true;
}

void CSiteEvents::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_logs.clear();
    m_lastSerials.clear();
    m_reserved.clear();
    m_serialsPath.clear();
    CloseLogLocked();
    m_bSaveFailed = false;
    m_captured.clear();
    m_pictures.clear();
    m_leftOut.clear();
    m_feed = nullptr;
}

} // namespace Site
